#pragma once
// Moves every animation once a frame, after the frame updates: each enabled
// animation controller and clip player of the running scenes advances by the
// frame's scaled time, writes its pose, and controllers run their IK pass.
// Controllers and players sign in when enabled and out when disabled, so
// nothing is searched per frame; add the system before scenes are loaded.

#include <vector>

#include "engine/core/handle.h"
#include "engine/core/system.h"

namespace engine {

class AnimationController;
class ClipPlayer;

class AnimationSystem : public System {
public:
    AnimationSystem();
    ~AnimationSystem() override;

    // Controllers first, then clip players, each in the order they were enabled.
    void animate(World& world, float delta) override;

private:
    friend class AnimationController;
    friend class ClipPlayer;

    void add(AnimationController& controller);
    void remove(const AnimationController& controller);
    void add(ClipPlayer& player);
    void remove(const ClipPlayer& player);

    // Removal only empties the entry, so that a hook which disables an
    // animation in the middle of the pass leaves the list intact; animate()
    // compacts afterwards.
    std::vector<Handle<AnimationController>> controllers_;
    std::vector<Handle<ClipPlayer>> players_;
};

}  // namespace engine
