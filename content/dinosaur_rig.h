#pragma once
// The bone layout of a dinosaur: names, parents and rest poses, derived from
// its body plan. The bones are objects under the body's root; every clip pose
// writes its rotations on top of these rest poses.

#include <string>
#include <string_view>
#include <vector>

#include "content/dinosaur_plan.h"
#include "engine/math/math.h"

namespace content {

enum class BoneRole { hips, spine, chest, neck, head, jaw, tail, thigh, shin, foot, arm, forearm, hand };

struct RigBone {
    std::string name;
    BoneRole role;
    // Place in the neck or tail chain, counted from the body.
    int chain = 0;
    // -1 on the left (-x), +1 on the right, 0 on the midline.
    int side = 0;
    // Index of the parent bone; -1 for the bones right under the root.
    int parent = -1;
    engine::Vec3 rest_position{0.0f};
    engine::Quat rest_rotation{1.0f, 0.0f, 0.0f, 0.0f};
    // Along the bone to where its child joins (limbs grow down -y, the neck
    // and head forward +z, the tail back -z).
    float length = 0.0f;
};

struct Rig {
    DinosaurKind kind;
    bool quadruped;
    float hip_height;
    // Height of the hip joint once the body lies on its side.
    float lying_height;
    int neck_count;
    int tail_count;
    float agility;
    // Bigger animals take slower strides: clip lengths scale with this.
    float pace;
    // Every parent comes before its children.
    std::vector<RigBone> bones;

    // The bone's index, or -1.
    int find(std::string_view name) const;
};

Rig make_rig(const BodyPlan& plan);

}  // namespace content
