/*
 * Stands in for an ad plug-in by appending one AdCall per interface call and doing nothing else on
 * its own. Queries are recorded too and answer from flags the test sets, whatever was loaded or
 * shown before. Callbacks handed to initialise or a rewarded show are stored, and run only when
 * the test calls complete_initialisation() or finish_rewarded(). The text log is built from the
 * recorded calls on request, so clearing the calls empties it as well but leaves flags and waiting
 * callbacks alone.
 */
#include "engine/services/ad_recorder.h"

#include <algorithm>
#include <utility>

namespace engine {
namespace {

// Position in rewarded_ready_, which has two entries; the setter and the query both go through
// here so they agree on the order.
std::size_t index(AdNetwork network) { return network == AdNetwork::primary ? 0 : 1; }

std::string banner_arguments(const AdCall& call) {
    return std::string(to_string(call.slot)) + ", " + to_string(call.size) + ", " +
           std::string(to_string(call.position));
}

}  // namespace

// Prints only the arguments the operation takes, since the other fields of the call just hold
// defaults.
std::string to_string(const AdCall& call) {
    const std::string flag = call.flag ? "true" : "false";
    const std::string network(to_string(call.network));
    const std::string slot(to_string(call.slot));
    switch (call.operation) {
    case AdOperation::initialise: return "initialise(consent " + flag + ")";
    case AdOperation::fallback_present: return "fallback_present()";
    case AdOperation::load_banner: return "load_banner(" + banner_arguments(call) + ")";
    case AdOperation::show_banner: return "show_banner(" + banner_arguments(call) + ")";
    case AdOperation::hide_banner: return "hide_banner(" + slot + ")";
    case AdOperation::destroy_banner: return "destroy_banner(" + slot + ")";
    case AdOperation::load_interstitial: return "load_interstitial()";
    case AdOperation::is_interstitial_loaded: return "is_interstitial_loaded()";
    case AdOperation::show_interstitial: return "show_interstitial()";
    case AdOperation::load_rewarded: return "load_rewarded(" + network + ")";
    case AdOperation::is_rewarded_ready: return "is_rewarded_ready(" + network + ")";
    case AdOperation::show_rewarded: return "show_rewarded(" + network + ")";
    case AdOperation::show_rewarded_with_last_callbacks: return "show_rewarded_with_last_callbacks(" + network + ")";
    case AdOperation::show_app_open: return "show_app_open(personalised " + flag + ")";
    }
    // Reached only by a value outside the enum; the switch has no default, so compilers can warn
    // when a new operation lacks a case.
    return "?";
}

void AdRecorder::initialise(const AdUnits& units, bool consent, std::function<void()> on_ready) {
    calls_.push_back({.operation = AdOperation::initialise, .flag = consent});
    units_ = units;
    // Kept rather than run, as the interface promises that callbacks never run inside the call. A
    // second initialise replaces a callback still waiting.
    on_ready_ = std::move(on_ready);
}

bool AdRecorder::fallback_present() const {
    calls_.push_back({.operation = AdOperation::fallback_present});
    return fallback_present_;
}

void AdRecorder::load_banner(BannerSlot slot, AdSize size, AdPosition position) {
    calls_.push_back({.operation = AdOperation::load_banner, .slot = slot, .size = size, .position = position});
}

void AdRecorder::show_banner(BannerSlot slot, AdSize size, AdPosition position) {
    calls_.push_back({.operation = AdOperation::show_banner, .slot = slot, .size = size, .position = position});
}

void AdRecorder::hide_banner(BannerSlot slot) {
    calls_.push_back({.operation = AdOperation::hide_banner, .slot = slot});
}

void AdRecorder::destroy_banner(BannerSlot slot) {
    calls_.push_back({.operation = AdOperation::destroy_banner, .slot = slot});
}

void AdRecorder::load_interstitial() { calls_.push_back({.operation = AdOperation::load_interstitial}); }

bool AdRecorder::is_interstitial_loaded() const {
    calls_.push_back({.operation = AdOperation::is_interstitial_loaded});
    return interstitial_loaded_;
}

void AdRecorder::show_interstitial() { calls_.push_back({.operation = AdOperation::show_interstitial}); }

void AdRecorder::load_rewarded(AdNetwork network) {
    calls_.push_back({.operation = AdOperation::load_rewarded, .network = network});
}

bool AdRecorder::is_rewarded_ready(AdNetwork network) const {
    calls_.push_back({.operation = AdOperation::is_rewarded_ready, .network = network});
    return rewarded_ready_[index(network)];
}

void AdRecorder::show_rewarded(AdNetwork network, RewardCallbacks callbacks) {
    calls_.push_back({.operation = AdOperation::show_rewarded, .network = network});
    // Copied before the move below empties the argument. This copy outlives finish_rewarded(), so
    // a later show can use the same callbacks again.
    last_callbacks_ = callbacks;
    showing_ = std::move(callbacks);
}

void AdRecorder::show_rewarded_with_last_callbacks(AdNetwork network) {
    calls_.push_back({.operation = AdOperation::show_rewarded_with_last_callbacks, .network = network});
    // With no earlier rewarded request this copies empty callbacks, so finish_rewarded() then
    // finds nothing showing.
    showing_ = last_callbacks_;
}

void AdRecorder::show_app_open(bool personalised) {
    calls_.push_back({.operation = AdOperation::show_app_open, .flag = personalised});
}

std::vector<std::string> AdRecorder::call_log() const {
    std::vector<std::string> log;
    log.reserve(calls_.size());
    for (const auto& call : calls_) log.push_back(to_string(call));
    return log;
}

std::size_t AdRecorder::count(AdOperation operation) const {
    return static_cast<std::size_t>(
        std::count_if(calls_.begin(), calls_.end(), [&](const AdCall& c) { return c.operation == operation; }));
}

void AdRecorder::set_rewarded_ready(AdNetwork network, bool ready) { rewarded_ready_[index(network)] = ready; }

bool AdRecorder::complete_initialisation() {
    // Taken out before it runs, so it runs once at most, and a callback that calls initialise
    // again keeps the new one it registers.
    auto on_ready = std::exchange(on_ready_, {});
    if (!on_ready) return false;
    on_ready();
    return true;
}

bool AdRecorder::finish_rewarded(bool rewarded) {
    // Cleared before the callback runs, so a callback may start the next rewarded video without
    // having it wiped afterwards.
    auto showing = std::exchange(showing_, {});
    auto& callback = rewarded ? showing.on_rewarded : showing.on_failed;
    // A video counts as showing if either callback is set. With only on_failed set, finishing as
    // rewarded runs nothing yet returns true.
    if (!showing.on_rewarded && !showing.on_failed) return false;
    if (callback) callback();
    return true;
}

}  // namespace engine
