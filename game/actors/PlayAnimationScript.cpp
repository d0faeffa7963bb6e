/*
 * Plays stateName each time the component is enabled, preferring an animation controller to a clip
 * player; a handle already set serves when neither component is found.
 */
#include "game/actors/PlayAnimationScript.h"

#include "engine/animation/animation_controller.h"
#include "engine/animation/clip_player.h"

void PlayAnimationScript::on_enable() {
    if (auto* controller = get_component<engine::AnimationController>()) {
        animator = controller;
    } else if (auto* clips = get_component<engine::ClipPlayer>()) {
        animation = clips;
    }
    if (animator) {
        animator->play(stateName);
    } else if (animation) {
        animation->play(stateName);
    }
}
