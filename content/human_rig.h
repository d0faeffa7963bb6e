#pragma once
// The bone layout of a person, derived from the body plan: a pelvis with the
// spine, chest, neck and head above it, two arms from the chest, two legs
// from the pelvis, each with its middle joint and its hand or foot. The
// names are the humanoid ones the animation controller's IK pass looks for
// ("LeftHand", "RightHand", "Head"). Every pose writes its rotations on top of
// the rest poses, and forward kinematics here turns a pose into where the
// bones are, so that poses can reach for a rifle's grip.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "content/human_plan.h"
#include "engine/math/math.h"

namespace content {

enum class HumanBoneRole { hips, spine, chest, neck, head, upper_arm, lower_arm, hand, upper_leg, lower_leg, foot };

struct HumanBone {
    std::string name;
    HumanBoneRole role;
    // -1 on the left (-x), +1 on the right, 0 on the midline.
    int side = 0;
    // Index of the parent bone; -1 for the pelvis, right under the root.
    int parent = -1;
    engine::Vec3 rest_position{0.0f};
    engine::Quat rest_rotation{1.0f, 0.0f, 0.0f, 0.0f};
    // Along the bone to where its child joins: limbs hang down -y, the spine,
    // neck and head rise along +y; a hand or foot to its tip.
    float length = 0.0f;
};

// A bone's placement in the body root's space.
struct BonePlace {
    engine::Vec3 position{0.0f};
    engine::Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};

    engine::Vec3 point(engine::Vec3 local) const { return position + rotation * local; }
};

// Where a held rifle sits in its hand's space: a child of the right hand at
// this place puts the grip in the fist with the barrel along the fingers.
struct RifleGrip {
    engine::Vec3 position{0.0f};
    engine::Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

struct HumanRig {
    // Ground to the pelvis bone, standing.
    float hips_height = 0.0f;
    // Height of the pelvis bone lying on the back.
    float lying_height = 0.0f;
    // How far a pack on the back stands out behind the chest (0 without one).
    float pack_depth = 0.0f;
    float height = 0.0f;
    bool armed = false;
    RifleGrip grip;
    // Where the left palm's middle holds the rifle's fore-end, in the rifle's space.
    engine::Vec3 fore_end{0.0f};
    // The middle of the left palm in its hand's space (the palm faces +x).
    engine::Vec3 left_palm{0.0f};
    // Every parent comes before its children.
    std::vector<HumanBone> bones;

    // The bone's index, or -1.
    int find(std::string_view name) const;
    // The index of the bone of that role and side; -1 if there is none.
    int bone(HumanBoneRole role, int side = 0) const;
};

inline constexpr std::array<std::string_view, 17> human_bone_names = {
    "Hips",          "Spine",         "Chest",        "Neck",          "Head",          "LeftUpperArm",
    "LeftLowerArm",  "LeftHand",      "RightUpperArm", "RightLowerArm", "RightHand",     "LeftUpperLeg",
    "LeftLowerLeg",  "LeftFoot",      "RightUpperLeg", "RightLowerLeg", "RightFoot",
};

HumanRig make_human_rig(const HumanPlan& plan);

// Each bone's placement in the root's space for local rotations `rotations`
// (one per bone, in rig order, in place of the rest rotations) with the pelvis
// at `hips_position`.
std::vector<BonePlace> human_forward_kinematics(const HumanRig& rig, const std::vector<engine::Quat>& rotations,
                                                engine::Vec3 hips_position);

}  // namespace content
