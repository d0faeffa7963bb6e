#pragma once
// A dinosaur's body plan: the proportions, colours and special features of a
// species, with a little seeded variation between individuals. The part
// meshes, the bone layout and the clips are all derived from it.

#include <cstdint>

#include "content/dinosaur_kind.h"
#include "engine/math/math.h"

namespace content {

struct BodyPlan {
    DinosaurKind kind;
    bool quadruped;
    // Ground to the hip joint, and (quadrupeds) to the shoulder joint.
    float hip_height;
    float shoulder_height;
    // Hips to chest along the back, and the body's half width and half height.
    float torso_length;
    float torso_half_width;
    float torso_half_height;
    int neck_segments;
    float neck_length;
    float neck_radius;
    // Degrees above level of the neck at rest.
    float neck_raise;
    float head_length;
    float head_half_width;
    float head_half_height;
    int tail_segments;
    float tail_length;
    float tail_radius;
    float leg_radius;
    // Degrees the knees bend at rest (the hind legs of runners are crooked).
    float knee_bend;
    float foot_length;
    // Front limbs: arms of the bipeds, front legs of the quadrupeds.
    float arm_length;
    float arm_radius;
    engine::Vec4 skin;
    engine::Vec4 belly;
    engine::Vec4 markings;
    // Plates, crest, sail, horns, osteoderms.
    engine::Vec4 accent;
    engine::Vec4 claw;
    // How lively the animal moves: scales the swing of its clips.
    float agility;
};

BodyPlan body_plan(DinosaurKind kind, std::uint32_t seed);

}  // namespace content
