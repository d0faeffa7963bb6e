#pragma once
// Everything a person does, as procedural pose cycles: standing, walking and
// running in their variants, the gun poses (holding a rifle at the ready, at
// port while running, shouldered and firing, raised while scanning), the
// poses of the city's set pieces (hands up, a fighter's guard, an angry
// shout, a sniper sitting, a driver at the wheel, the dealers' swagger, the
// bomber's flight) and a death that falls on the back and lies still.
//
// A pose is a set of rotations on top of the rig's rest pose; where hands
// hold something (a rifle's grip and fore-end, a steering wheel) the arms
// reach for it, so the rifle a right hand carries sits in both hands.

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "content/human_rig.h"
#include "engine/math/math.h"

namespace content {

enum class HumanPose {
    idle,
    running,
    hostage,
    walking_gun,
    forward_run,
    simple_walk,
    hostage_victim,
    idle_shooting,
    humanoid_idle,
    fight_idle,
    angry_gesture,
    sitting_sniper,
    car_drive,
    looking_around,
    police_shoot,
    shooter_looking_around,
    shooter_gunplay,
    dealer_walking,
    after_briefcase_exchange,
    run_now,
    death,
};

inline constexpr int human_pose_count = 21;

struct HumanPoseInfo {
    HumanPose pose;
    // The name of the animation state and of the bool parameter that enters it.
    std::string_view name;
    float length;
    bool loop;
};

// Every pose, in the order of HumanPose; the first thirteen are the enemy
// soldier's starting poses in the order of its enumeration.
const std::array<HumanPoseInfo, human_pose_count>& human_pose_table();
const HumanPoseInfo& human_pose_info(HumanPose pose);
std::optional<HumanPose> human_pose_by_name(std::string_view name);

// A driver sits with the body's root on the vehicle's floor under the seat:
// the pelvis this high above it, the hands on a wheel of this radius at this
// centre, its face tilted back from upright by this much (degrees), as the
// vehicles build their steering wheels.
inline constexpr float driver_pelvis_height = 0.5f;
inline constexpr engine::Vec3 driver_wheel_center{0.0f, 0.78f, 0.42f};
inline constexpr float driver_wheel_radius = 0.18f;
inline constexpr float driver_wheel_tilt = 30.0f;

// A pose of the rig: every bone's local rotation (in rig order, in place of
// its rest rotation) and where the pelvis is in the root's space.
struct HumanPosture {
    std::vector<engine::Quat> rotations;
    engine::Vec3 hips_position{0.0f};
};

// The pose `phase` (0...1) of the way through one cycle.
HumanPosture evaluate_human_pose(const HumanRig& rig, HumanPose pose, float phase);

}  // namespace content
