#pragma once
// The clip player of a rifle or a dinosaur: named clips with lengths, played
// one at a time or cross-faded, each with a time that runs with scaled game
// time. The rifle's fire cycle reads its clips' normalised time; the
// dinosaurs switch between walking, running and dying with it. A disabled
// player freezes in its pose.

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/clip_state.h"
#include "engine/core/component.h"

namespace engine {

class ClipPlayer : public Component {
    ENGINE_COMPONENT(ClipPlayer)
public:
    static constexpr float default_fade_seconds = 0.3f;

    // Kept for the renderer, which may skip posing bodies it does not draw.
    bool keep_animating_off_screen = false;

    // Lengths below a tenth of a millisecond are raised to it. Adding a name
    // again replaces that clip (and stops it).
    void add_clip(std::string name, float length_seconds, WrapMode wrap = WrapMode::loop, ClipPose pose = {});
    bool has_clip(std::string_view name) const;

    // Plays only that clip, from 0 at full weight, and stops every other.
    // An unknown name warns once per name and returns false.
    bool play(std::string_view name);
    // Over `fade_seconds` the clip's weight rises to 1 while every other
    // playing clip's falls to 0; those stop when they get there. A clip that
    // is already playing goes on from where it is; one that is not starts at 0.
    bool cross_fade(std::string_view name, float fade_seconds = default_fade_seconds);
    // Stops every clip; the current clip's name stays.
    void stop();

    bool is_playing(std::string_view name) const;
    // The clip most recently played or faded to; empty before the first.
    const std::string& current_clip() const { return current_; }
    // nullptr for an unknown name. Time, speed and weight may be set.
    ClipState* clip_state(std::string_view name);
    const ClipState* clip_state(std::string_view name) const;

    // One frame of `delta` scaled seconds: clip times, fades, poses. The
    // animation system calls it; tests may call it directly.
    void advance(float delta);

private:
    struct Clip {
        ClipState state;
        ClipPose pose;
        bool playing = false;
        float target_weight = 0.0f;
        // Weight per second toward target_weight; 0 when not fading.
        float fade_rate = 0.0f;
    };

    void on_enable() override;
    void on_disable() override;

    Clip* find(std::string_view name);
    const Clip* find(std::string_view name) const;
    Clip* find_or_warn(std::string_view name);
    static void halt(Clip& clip);
    static void step_time(Clip& clip, float delta);
    static void step_fade(Clip& clip, float delta);
    void apply_poses(std::vector<const Clip*>& shown);

    std::vector<Clip> clips_;
    std::string current_;
    std::set<std::string, std::less<>> warned_;
};

}  // namespace engine
