#pragma once
// Starts a named animation each time its object is shown: the state of the
// object's animation controller, or, without one, the clip of its clip player.

#include <string>

#include "engine/core/component.h"

namespace engine {
class AnimationController;
class ClipPlayer;
}  // namespace engine

class PlayAnimationScript : public engine::Component {
    ENGINE_COMPONENT(PlayAnimationScript)
public:
    engine::Handle<engine::AnimationController> animator;
    engine::Handle<engine::ClipPlayer> animation;
    // The state or clip to play.
    std::string stateName;

private:
    void on_enable() override;
};
