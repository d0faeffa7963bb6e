#include "content/human_animator.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/animation/bone_search.h"
#include "engine/core/object.h"

namespace content {

namespace {

using P = HumanPose;

// A new state's pose takes over from the bones' last placement within this.
constexpr float ease_in_seconds = 0.2f;
// While time stands still (speed 0) the pose still comes in, this share a frame.
constexpr float least_ease = 0.2f;

// The actors' later steps outrank their earlier ones: the alert's look
// around and the shots over any starting pose, running over walking, and
// the set pieces' own poses over the plain stances.
constexpr std::array<HumanPose, human_pose_count> ranking = {
    P::death,        P::idle_shooting,  P::police_shoot,   P::looking_around, P::shooter_looking_around,
    P::shooter_gunplay, P::run_now,     P::running,        P::forward_run,    P::after_briefcase_exchange,
    P::dealer_walking, P::walking_gun,  P::simple_walk,    P::hostage,        P::hostage_victim,
    P::sitting_sniper, P::car_drive,    P::fight_idle,     P::angry_gesture,  P::humanoid_idle,
    P::idle,
};

std::string state_name(HumanPose pose) { return std::string(human_pose_info(pose).name); }

// A state's pose, eased in from where the bones were.
engine::StatePose eased_pose(std::shared_ptr<const HumanRig> rig, HumanPose pose) {
    return [rig = std::move(rig), pose](engine::Object& root, float phase) {
        const auto* animator = root.get_component<engine::AnimationController>();
        const float time = animator ? animator->state_time() : ease_in_seconds;
        const float weight = time >= ease_in_seconds ? 1.0f : std::max(least_ease, time / ease_in_seconds);
        apply_human_posture(root, *rig, evaluate_human_pose(*rig, pose, phase), weight);
    };
}

}  // namespace

const std::array<HumanPose, human_pose_count>& human_pose_ranking() { return ranking; }

void apply_human_posture(engine::Object& root, const HumanRig& rig, const HumanPosture& posture, float weight) {
    const float w = std::clamp(weight, 0.0f, 1.0f);
    for (std::size_t i = 0; i < rig.bones.size(); ++i) {
        const HumanBone& b = rig.bones[i];
        engine::Object* bone = engine::find_bone(root, b.name);
        if (!bone) continue;
        engine::Transform& t = bone->transform();
        const engine::Vec3 position = b.parent < 0 ? posture.hips_position : b.rest_position;
        t.set_local_rotation(w >= 1.0f ? posture.rotations[i] : engine::math::slerp(t.local_rotation(), posture.rotations[i], w));
        t.set_local_position(w >= 1.0f ? position : engine::math::lerp(t.local_position(), position, w));
    }
}

void add_human_states(engine::AnimationController& controller, std::shared_ptr<const HumanRig> rig) {
    // The starting state first: the controller begins in the first one added.
    for (auto it = ranking.rbegin(); it != ranking.rend(); ++it) {
        const HumanPose pose = *it;
        const HumanPoseInfo& info = human_pose_info(pose);
        controller.add_state(std::string(info.name), info.length, info.loop, eased_pose(rig, pose));
        controller.set_bool(info.name, false);
    }
    for (std::size_t from = 1; from < ranking.size(); ++from)
        for (std::size_t to = 0; to < from; ++to)
            controller.add_transition(state_name(ranking[from]), state_name(ranking[to]), state_name(ranking[to]), true);
    const std::string idle = state_name(P::idle);
    for (std::size_t i = 1; i + 1 < ranking.size(); ++i)
        controller.add_transition(state_name(ranking[i]), idle, state_name(ranking[i]), false);
}

void show_pose_as(engine::AnimationController& controller, std::shared_ptr<const HumanRig> rig, HumanPose state,
                  HumanPose shown) {
    const HumanPoseInfo& info = human_pose_info(shown);
    controller.add_state(state_name(state), info.length, info.loop, eased_pose(std::move(rig), shown));
}

}  // namespace content
