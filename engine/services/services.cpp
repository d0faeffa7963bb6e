/*
 * Holds one set of services for the whole program and hands out references to them. Each
 * replaceable slot starts with a recorder, and an install call swaps in another implementation.
 * Replacing a service destroys the old one, so references fetched earlier must not be used
 * afterwards.
 */
#include "engine/services/services.h"

#include "engine/services/ad_recorder.h"
#include "engine/services/analytics_recorder.h"
#include "engine/services/browser_recorder.h"

namespace engine {
namespace {

struct Slots {
    std::unique_ptr<AnalyticsSink> analytics = std::make_unique<AnalyticsRecorder>();
    std::unique_ptr<AdMediation> ad_mediation = std::make_unique<AdRecorder>();
    std::unique_ptr<BrowserOpener> browser_opener = std::make_unique<BrowserRecorder>();
    Application application;
};

Slots& slots() {
    // Built on first use, so callers need no set-up order.
    static Slots instance;
    return instance;
}

// A null service installs a fresh recorder, which keeps the slot filled; the accessors dereference
// it unchecked.
template <class Recorder, class Service>
void put(std::unique_ptr<Service>& slot, std::unique_ptr<Service> service) {
    slot = service ? std::move(service) : std::make_unique<Recorder>();
}

}  // namespace

AnalyticsSink& analytics() { return *slots().analytics; }
AdMediation& ad_mediation() { return *slots().ad_mediation; }
BrowserOpener& browser_opener() { return *slots().browser_opener; }
Application& application() { return slots().application; }

void install_analytics(std::unique_ptr<AnalyticsSink> sink) {
    put<AnalyticsRecorder>(slots().analytics, std::move(sink));
}

void install_ad_mediation(std::unique_ptr<AdMediation> mediation) {
    put<AdRecorder>(slots().ad_mediation, std::move(mediation));
}

void install_browser_opener(std::unique_ptr<BrowserOpener> opener) {
    put<BrowserRecorder>(slots().browser_opener, std::move(opener));
}

// Also sets the quit count back to zero.
void reset_services() { slots() = Slots{}; }

}  // namespace engine
