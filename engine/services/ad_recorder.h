#pragma once
// An ad plug-in for tests and headless runs: it shows nothing, records every
// call in order with its arguments, answers the loaded/ready questions as the
// test sets them, and lets the test finish initialisation or a rewarded video.

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/services/ad_mediation.h"

namespace engine {

enum class AdOperation {
    initialise,
    fallback_present,
    load_banner,
    show_banner,
    hide_banner,
    destroy_banner,
    load_interstitial,
    is_interstitial_loaded,
    show_interstitial,
    load_rewarded,
    is_rewarded_ready,
    show_rewarded,
    show_rewarded_with_last_callbacks,
    show_app_open,
};

// Fields an operation does not take keep their defaults.
struct AdCall {
    AdOperation operation;
    BannerSlot slot = BannerSlot::standard;
    AdSize size{};
    AdPosition position = AdPosition::top_left;
    AdNetwork network = AdNetwork::primary;
    bool flag = false;  // consent for initialise, personalised for the app-open ad
    friend bool operator==(const AdCall&, const AdCall&) = default;
};

// Reads like the call, e.g. "show_banner(large, 300x250, top_left)".
std::string to_string(const AdCall& call);

class AdRecorder final : public AdMediation {
public:
    void initialise(const AdUnits& units, bool consent, std::function<void()> on_ready) override;
    bool fallback_present() const override;
    void load_banner(BannerSlot slot, AdSize size, AdPosition position) override;
    void show_banner(BannerSlot slot, AdSize size, AdPosition position) override;
    void hide_banner(BannerSlot slot) override;
    void destroy_banner(BannerSlot slot) override;
    void load_interstitial() override;
    bool is_interstitial_loaded() const override;
    void show_interstitial() override;
    void load_rewarded(AdNetwork network) override;
    bool is_rewarded_ready(AdNetwork network) const override;
    void show_rewarded(AdNetwork network, RewardCallbacks callbacks) override;
    void show_rewarded_with_last_callbacks(AdNetwork network) override;
    void show_app_open(bool personalised) override;

    const std::vector<AdCall>& calls() const { return calls_; }
    // The calls as text, for comparing a whole sequence at a glance.
    std::vector<std::string> call_log() const;
    std::size_t count(AdOperation operation) const;
    void clear_calls() { calls_.clear(); }
    const AdUnits& units() const { return units_; }

    void set_fallback_present(bool present) { fallback_present_ = present; }
    void set_interstitial_loaded(bool loaded) { interstitial_loaded_ = loaded; }
    void set_rewarded_ready(AdNetwork network, bool ready);

    // Runs the pending initialisation callback; false if there is none.
    bool complete_initialisation();
    // Ends the rewarded video now showing with one of its callbacks; false if none shows.
    bool finish_rewarded(bool rewarded);

private:
    // The queries are const for the game, yet the test still sees them asked.
    mutable std::vector<AdCall> calls_;
    AdUnits units_;
    std::function<void()> on_ready_;
    RewardCallbacks last_callbacks_;
    RewardCallbacks showing_;
    bool fallback_present_ = false;
    bool interstitial_loaded_ = false;
    std::array<bool, 2> rewarded_ready_{};  // by network
};

}  // namespace engine
