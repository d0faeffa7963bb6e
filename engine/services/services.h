#pragma once
// The process-wide services the game reaches without a scene reference:
// analytics, the ad plug-in, the browser opener and the application. Until the
// app installs real ones each slot holds a recorder, so a headless run touches
// no disk, network or browser. Main thread only. Fetch a service at each use
// rather than keeping the reference: installing replaces (and frees) the old one.

#include <memory>
#include <type_traits>
#include <utility>

#include "engine/services/ad_mediation.h"
#include "engine/services/analytics_sink.h"
#include "engine/services/application.h"
#include "engine/services/browser_opener.h"

namespace engine {

AnalyticsSink& analytics();
AdMediation& ad_mediation();
BrowserOpener& browser_opener();
Application& application();

// A null service puts a fresh recorder back.
void install_analytics(std::unique_ptr<AnalyticsSink> sink);
void install_ad_mediation(std::unique_ptr<AdMediation> mediation);
void install_browser_opener(std::unique_ptr<BrowserOpener> opener);

// Fresh recorders in every slot and no quit request: a clean start for a test.
void reset_services();

// Builds a service, installs it in its slot and hands it back, so a test keeps
// its recorder at hand: `auto& sent = install_service<AnalyticsRecorder>();`
template <class Service, class... Args>
Service& install_service(Args&&... args) {
    auto service = std::make_unique<Service>(std::forward<Args>(args)...);
    Service& installed = *service;
    if constexpr (std::is_base_of_v<AnalyticsSink, Service>)
        install_analytics(std::move(service));
    else if constexpr (std::is_base_of_v<AdMediation, Service>)
        install_ad_mediation(std::move(service));
    else {
        static_assert(std::is_base_of_v<BrowserOpener, Service>, "not a service that can be installed");
        install_browser_opener(std::move(service));
    }
    return installed;
}

}  // namespace engine
