/*
 * Turns a body plan into a flat list of bones, and a set of local rotations into placements in the
 * root's space. make_human_rig appends each bone after its parent through add, which hands back
 * the index its children hang from. human_forward_kinematics relies on that order to finish in one
 * pass, and find and bone look indices up in the same list.
 */
#include "content/human_rig.h"

namespace content {

namespace {

using engine::Quat;
using engine::Vec3;

int add(HumanRig& rig, std::string_view name, HumanBoneRole role, int parent, Vec3 position, float length,
        int side = 0, Quat rotation = Quat(1, 0, 0, 0)) {
    HumanBone b;
    b.name = std::string(name);
    b.role = role;
    b.side = side;
    b.parent = parent;
    b.rest_position = position;
    b.rest_rotation = rotation;
    b.length = length;
    rig.bones.push_back(std::move(b));
    return static_cast<int>(rig.bones.size() - 1);
}

std::string_view sided(int side, std::string_view left, std::string_view right) { return side < 0 ? left : right; }

}  // namespace

int HumanRig::find(std::string_view name) const {
    for (std::size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == name) return static_cast<int>(i);
    return -1;
}

// Role and side must both match, so a limb asked for with the default side 0 gives -1.
int HumanRig::bone(HumanBoneRole role, int side) const {
    for (std::size_t i = 0; i < bones.size(); ++i)
        if (bones[i].role == role && bones[i].side == side) return static_cast<int>(i);
    return -1;
}

HumanRig make_human_rig(const HumanPlan& p) {
    HumanRig rig;
    // The sum of a straight leg's parts: taking off the joint drop, thigh and shin again leaves
    // the foot bone exactly ankle_height above the ground.
    rig.hips_height = p.ankle_height + p.shin_length + p.thigh_length + p.hip_joint_drop;
    // On its back the pelvis rests about its own depth above the ground.
    rig.lying_height = 0.95f * p.pelvis_half_depth;
    rig.pack_depth = p.backpack ? 0.2f * p.height / 1.8f : 0.0f;
    rig.height = p.height;
    rig.armed = p.rifle >= 0;
    // The hand offsets are given for a hand 0.18 long, so one of 0.09 halves them. fore_end stays
    // unscaled, as it is measured on the rifle.
    const float hand_scale = p.hand_length / 0.18f;
    // In the fist, a little to the palm's side, the barrel along the fingers.
    rig.grip.position = Vec3(-0.012f, -0.115f, 0.04f) * hand_scale;
    // A quarter turn about x takes +z, the way to the fore-end, onto -y, the way the fingers
    // point.
    rig.grip.rotation = engine::math::angle_axis(90.0f, Vec3(1, 0, 0));
    rig.fore_end = Vec3(0.0f, 0.01f, 0.18f);
    rig.left_palm = Vec3(0.026f, -0.075f, 0.0f) * hand_scale;

    const int hips = add(rig, "Hips", HumanBoneRole::hips, -1, Vec3(0.0f, rig.hips_height, 0.0f), p.hips_to_spine);
    const int spine = add(rig, "Spine", HumanBoneRole::spine, hips, Vec3(0.0f, p.hips_to_spine, 0.0f), p.spine_length);
    const int chest = add(rig, "Chest", HumanBoneRole::chest, spine, Vec3(0.0f, p.spine_length, 0.0f), p.chest_length);
    const int neck = add(rig, "Neck", HumanBoneRole::neck, chest, Vec3(0.0f, p.chest_length, -0.01f * p.height), p.neck_length);
    add(rig, "Head", HumanBoneRole::head, neck, Vec3(0.0f, p.neck_length, 0.005f * p.height), 2.0f * p.skull.y);

    for (const int side : {-1, 1}) {
        // About z the arm turns 6 degrees out, then 2 and 4 back at elbow and wrist, so the hand
        // hangs nearly straight; s mirrors the signs. The elbow's -10 about x brings the forearm
        // forward, to +z.
        const float s = static_cast<float>(side);
        // Hanging a little out from the sides, the elbows just bent.
        const int upper = add(rig, sided(side, "LeftUpperArm", "RightUpperArm"), HumanBoneRole::upper_arm, chest,
                              Vec3(s * p.shoulder_half_width, 0.74f * p.chest_length, -0.005f * p.height),
                              p.upper_arm_length, side, engine::math::euler(0.0f, 0.0f, s * 6.0f));
        const int lower = add(rig, sided(side, "LeftLowerArm", "RightLowerArm"), HumanBoneRole::lower_arm, upper,
                              Vec3(0.0f, -p.upper_arm_length, 0.0f), p.forearm_length, side,
                              engine::math::euler(-10.0f, 0.0f, -s * 2.0f));
        add(rig, sided(side, "LeftHand", "RightHand"), HumanBoneRole::hand, lower, Vec3(0.0f, -p.forearm_length, 0.0f),
            p.hand_length, side, engine::math::euler(6.0f, 0.0f, -s * 4.0f));
    }
    for (const int side : {-1, 1}) {
        const float s = static_cast<float>(side);
        const int upper = add(rig, sided(side, "LeftUpperLeg", "RightUpperLeg"), HumanBoneRole::upper_leg, hips,
                              Vec3(s * p.hip_half_width, -p.hip_joint_drop, 0.0f), p.thigh_length, side);
        const int lower = add(rig, sided(side, "LeftLowerLeg", "RightLowerLeg"), HumanBoneRole::lower_leg, upper,
                              Vec3(0.0f, -p.thigh_length, 0.0f), p.shin_length, side);
        add(rig, sided(side, "LeftFoot", "RightFoot"), HumanBoneRole::foot, lower, Vec3(0.0f, -p.shin_length, 0.0f),
            p.foot_length, side);
    }
    return rig;
}

std::vector<BonePlace> human_forward_kinematics(const HumanRig& rig, const std::vector<engine::Quat>& rotations,
                                                engine::Vec3 hips_position) {
    std::vector<BonePlace> out(rig.bones.size());
    for (std::size_t i = 0; i < rig.bones.size(); ++i) {
        const HumanBone& b = rig.bones[i];
        // The pelvis takes hips_position in place of its rest_position, so a pose can lower or
        // shift the whole body.
        if (b.parent < 0) {
            out[i] = {hips_position, rotations[i]};
            continue;
        }
        const BonePlace& up = out[static_cast<std::size_t>(b.parent)];
        // The parent's full rotation turns the joint's offset; the bone's own rotation moves only
        // what hangs below it.
        out[i] = {up.point(b.rest_position), up.rotation * rotations[i]};
    }
    return out;
}

}  // namespace content
