/*
 * Runs named clips side by side, each with its own time and weight, and shows them by calling
 * their poses one after another. play() and cross_fade() set up times, weights and fade rates;
 * advance() then carries them forward, stepping each playing clip's time before its fade and
 * posing those that still have weight. halt() is the common reset for clips that are stopped,
 * displaced or faded out.
 */
#include "engine/animation/clip_player.h"

#include <algorithm>
#include <exception>

#include "engine/animation/animation_system.h"
#include "engine/animation/cycle_phase.h"
#include "engine/core/error_boundary.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

namespace {
constexpr float minimum_length = 1e-4f;
}

void ClipPlayer::on_enable() {
    if (auto* system = world().system<AnimationSystem>()) system->add(*this);
}

void ClipPlayer::on_disable() {
    if (auto* system = world().system<AnimationSystem>()) system->remove(*this);
}

void ClipPlayer::add_clip(std::string name, float length_seconds, WrapMode wrap, ClipPose pose) {
    Clip clip;
    clip.state.name = std::move(name);
    clip.state.length = std::max(length_seconds, minimum_length);
    clip.state.wrap = wrap;
    clip.pose = std::move(pose);
    // Replacing happens in place, while push_back may move every clip, so a pointer from
    // clip_state() must not be kept across adding a new name.
    if (Clip* existing = find(clip.state.name)) {
        *existing = std::move(clip);
    } else {
        clips_.push_back(std::move(clip));
    }
}

bool ClipPlayer::has_clip(std::string_view name) const { return find(name) != nullptr; }

ClipPlayer::Clip* ClipPlayer::find(std::string_view name) {
    for (Clip& c : clips_)
        if (c.state.name == name) return &c;
    return nullptr;
}

const ClipPlayer::Clip* ClipPlayer::find(std::string_view name) const {
    for (const Clip& c : clips_)
        if (c.state.name == name) return &c;
    return nullptr;
}

ClipPlayer::Clip* ClipPlayer::find_or_warn(std::string_view name) {
    if (Clip* c = find(name)) return c;
    if (warned_.insert(std::string(name)).second)
        log::warning("ClipPlayer on '" + object().name() + "' has no clip '" + std::string(name) + "'");
    return nullptr;
}

ClipState* ClipPlayer::clip_state(std::string_view name) {
    Clip* c = find(name);
    return c ? &c->state : nullptr;
}

const ClipState* ClipPlayer::clip_state(std::string_view name) const {
    const Clip* c = find(name);
    return c ? &c->state : nullptr;
}

bool ClipPlayer::is_playing(std::string_view name) const {
    const Clip* c = find(name);
    return c && c->playing;
}

// Length, speed and wrap mode survive, so a speed set through clip_state() still holds when the
// clip is played again.
void ClipPlayer::halt(Clip& clip) {
    clip.playing = false;
    clip.state.time = 0.0f;
    clip.state.weight = 0.0f;
    clip.target_weight = 0.0f;
    clip.fade_rate = 0.0f;
}

// Playing the clip that is already running restarts it from 0. An unknown name returns before
// anything is halted, so the present clips go on.
bool ClipPlayer::play(std::string_view name) {
    Clip* target = find_or_warn(name);
    if (!target) return false;
    for (Clip& c : clips_)
        if (&c != target) halt(c);
    target->playing = true;
    target->state.time = 0.0f;
    target->state.weight = target->target_weight = 1.0f;
    target->fade_rate = 0.0f;
    current_ = target->state.name;
    return true;
}

bool ClipPlayer::cross_fade(std::string_view name, float fade_seconds) {
    Clip* target = find_or_warn(name);
    if (!target) return false;
    current_ = target->state.name;
    // A clip caught while fading out keeps its time and weight and rises again from there, without
    // a jump.
    if (!target->playing) {
        target->playing = true;
        target->state.time = 0.0f;
        target->state.weight = 0.0f;
    }
    // Switches at once, which also keeps the divisions below from dividing by zero.
    if (fade_seconds <= 0.0f) {
        for (Clip& c : clips_)
            if (&c != target) halt(c);
        target->state.weight = target->target_weight = 1.0f;
        target->fade_rate = 0.0f;
        return true;
    }
    // Every weight arrives at the same moment, whatever it starts from.
    target->target_weight = 1.0f;
    // With a fade of 0.5 seconds, a target at weight 0.25 rises by 1.5 per second, and another
    // clip at 0.75 falls by 1.5 per second; both arrive after half a second.
    target->fade_rate = (1.0f - target->state.weight) / fade_seconds;
    for (Clip& c : clips_) {
        if (&c == target) continue;
        // A clip at weight 0 would get a rate of 0, which step_fade() reads as not fading, so it
        // would keep running unseen. It is halted here instead.
        if (!c.playing || c.state.weight <= 0.0f) {
            halt(c);
            continue;
        }
        c.target_weight = 0.0f;
        c.fade_rate = c.state.weight / fade_seconds;
    }
    return true;
}

void ClipPlayer::stop() {
    for (Clip& c : clips_) halt(c);
}

void ClipPlayer::step_time(Clip& clip, float delta) {
    ClipState& s = clip.state;
    s.time = std::max(0.0f, s.time + delta * s.speed);
    switch (s.wrap) {
        case WrapMode::once:
            // The clip stops playing, but advance() still poses it in this frame if it has weight,
            // so its end pose is written once. clamp_forever keeps playing and writes that pose
            // every frame.
            if (s.time >= s.length) {
                s.time = s.length;
                clip.playing = false;
            }
            break;
        case WrapMode::clamp_forever:
            s.time = std::min(s.time, s.length);
            break;
        case WrapMode::loop:
            break;
    }
}

void ClipPlayer::step_fade(Clip& clip, float delta) {
    if (clip.fade_rate <= 0.0f) return;
    clip.state.weight = math::move_towards(clip.state.weight, clip.target_weight, clip.fade_rate * delta);
    // The exact comparison relies on move_towards landing on the target itself. Until it does, the
    // fade goes on next frame.
    if (clip.state.weight != clip.target_weight) return;
    clip.fade_rate = 0.0f;
    if (clip.target_weight <= 0.0f) halt(clip);
}

void ClipPlayer::advance(float delta) {
    if (!enabled()) return;
    std::vector<const Clip*> shown;
    for (Clip& c : clips_) {
        if (!c.playing) continue;
        step_time(c, delta);
        step_fade(c, delta);
        if (c.state.weight > 0.0f) shown.push_back(&c);
    }
    apply_poses(shown);
}

void ClipPlayer::apply_poses(std::vector<const Clip*>& shown) {
    // The heaviest clip is posed last, so at weights 0.3 and 0.7 the 0.7 pose is written over the
    // other. How far it covers it is up to the pose function, which receives the weight. Equal
    // weights keep the order in which the clips were added.
    std::stable_sort(shown.begin(), shown.end(),
                     [](const Clip* a, const Clip* b) { return a->state.weight < b->state.weight; });
    for (const Clip* c : shown) {
        if (!c->pose) continue;
        const ClipState& s = c->state;
        // A pose comes from content; one that throws costs this frame's pose, not the frame.
        guard(type_name(), "pose '" + s.name + "'", object().name(),
              [&] { c->pose(object(), cycle_phase(s.normalized_time(), s.wrap == WrapMode::loop), s.weight); });
    }
}

}  // namespace engine
