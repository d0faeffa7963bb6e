/*
 * Caches the animation controller at start, then feeds it the spine rotation and hand goals from
 * its IK callback.
 */
#include "game/rifle/IK_Snap1.h"

#include "engine/animation/animation_controller.h"

using engine::AvatarGoal;

void IK_Snap1::on_start() { anim = get_component<engine::AnimationController>(); }

void IK_Snap1::on_animator_ik(int /*layer*/) {
    if (!useIK) return;
    if (MoveSpine) anim->set_bone_local_rotation(spnie, SpineRot);
    // Weight and position are sent again on each pass, so the hand follows a grip that moves. The
    // two hands are switched independently.
    if (leftHandIK) {
        anim->set_ik_position_weight(AvatarGoal::left_hand, lefthandIKWeight);
        anim->set_ik_position(AvatarGoal::left_hand, StratureLeftPoint->transform().position());
    }
    if (rightHandIK) {
        anim->set_ik_position_weight(AvatarGoal::right_hand, righthandIKWeight);
        anim->set_ik_position(AvatarGoal::right_hand, StratureRightPoint->transform().position());
    }
}
