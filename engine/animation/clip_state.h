#pragma once
// One named clip of a clip player as the game sees it: where it is, how fast
// it runs and how much it shows while clips cross-fade.

#include <functional>
#include <string>

namespace engine {

class Object;

enum class WrapMode {
    // Plays to the end, holds normalised time 1 there and stops playing.
    once,
    // Starts over at the end; normalised time keeps growing past 1, one per lap.
    loop,
    // Plays to the end and holds the last pose while still counting as playing.
    clamp_forever,
};

// Writes a clip's pose on the bones under `root`: `phase` is the clip's
// normalised time within one cycle (0...1), `weight` how much of the pose to
// blend in over what is there. During a cross-fade every weighted clip is
// called, lightest first, so the dominant one has the last word.
using ClipPose = std::function<void(Object& root, float phase, float weight)>;

struct ClipState {
    std::string name;
    float length = 1.0f;
    WrapMode wrap = WrapMode::loop;
    float time = 0.0f;
    float speed = 1.0f;
    float weight = 0.0f;

    float normalized_time() const { return time / length; }
};

}  // namespace engine
