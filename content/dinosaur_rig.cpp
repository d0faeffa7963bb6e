/*
 * Turns a body plan's proportions into a flat list of bones, each with a parent index and a rest
 * position and rotation in its parent's space. The trunk comes first, then neck, head and jaw,
 * then the tail, and last the limbs, which hang from the hips and chest. A bone is appended only
 * after its parent, so a parent's index is always lower than its child's. Nothing here is random:
 * the same plan gives the same skeleton.
 */
#include "content/dinosaur_rig.h"

#include <cmath>

namespace content {

namespace {

using engine::Quat;
using engine::Vec3;

// A negative angle lifts a bone that points forward along +z and swings one that hangs along -y
// forward; a positive angle does the reverse.
Quat pitch(float degrees) { return engine::math::angle_axis(degrees, Vec3(1.0f, 0.0f, 0.0f)); }

int add(Rig& rig, std::string name, BoneRole role, int parent, Vec3 position, Quat rotation = Quat(1, 0, 0, 0),
        float length = 0.0f, int side = 0, int chain = 0) {
    RigBone b;
    b.name = std::move(name);
    b.role = role;
    b.parent = parent;
    b.rest_position = position;
    b.rest_rotation = rotation;
    b.length = length;
    b.side = side;
    b.chain = chain;
    rig.bones.push_back(std::move(b));
    // Callers keep this index, not a reference, because a later push_back may move the bones.
    return static_cast<int>(rig.bones.size() - 1);
}

std::string sided(const char* name, int side) { return std::string(name) + (side < 0 ? "_L" : "_R"); }

// A limb that reaches from a joint `drop` metres above the ground down to it,
// its two long bones bent by `bend` degrees at the middle joint: knees point
// forward (bend > 0), elbows back (bend < 0).
void add_limb(Rig& rig, int parent, Vec3 joint, float drop, float bend, int side, bool front, float upper_share,
              float fixed_length) {
    // Both bones lean by the bend angle, so dividing by its cosine makes their vertical reach add
    // up to drop. The bend must stay below 90 degrees.
    const float b = std::fabs(bend) * engine::math::deg_to_rad;
    float upper = upper_share * drop / std::cos(b);
    float lower = (1.0f - upper_share) * drop / std::cos(b);
    // A positive fixed length overrides the reach, and drop no longer matters. The shares 0.45,
    // 0.4 and 0.15 for the end bone add up to the whole length.
    if (fixed_length > 0.0f) {
        upper = 0.45f * fixed_length;
        lower = 0.4f * fixed_length;
    }
    const float sign = bend >= 0.0f ? 1.0f : -1.0f;
    const int top = add(rig, sided(front ? "Arm" : "Thigh", side), front ? BoneRole::arm : BoneRole::thigh, parent, joint,
                        pitch(-sign * std::fabs(bend)), upper, side);
    // Twice the bend undoes the upper bone's lean and tilts this one equally the other way; the
    // end bone's turn then cancels the rest. For a bend of 32 the pitches are -32, +64 and -32,
    // leaving the foot level.
    const int mid = add(rig, sided(front ? "Forearm" : "Shin", side), front ? BoneRole::forearm : BoneRole::shin, top,
                        Vec3(0.0f, -upper, 0.0f), pitch(2.0f * sign * std::fabs(bend)), lower, side);
    add(rig, sided(front ? "Hand" : "Foot", side), front ? BoneRole::hand : BoneRole::foot, mid, Vec3(0.0f, -lower, 0.0f),
        pitch(-sign * std::fabs(bend)), fixed_length > 0.0f ? 0.15f * fixed_length : 0.0f, side);
}

}  // namespace

// Returns the first match, or -1 when no bone has that name.
int Rig::find(std::string_view name) const {
    for (std::size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == name) return static_cast<int>(i);
    return -1;
}

Rig make_rig(const BodyPlan& p) {
    Rig rig;
    rig.kind = p.kind;
    rig.quadruped = p.quadruped;
    rig.hip_height = p.hip_height;
    rig.lying_height = p.torso_half_width * 0.95f;
    rig.neck_count = p.neck_segments;
    rig.tail_count = p.tail_segments;
    rig.agility = p.agility;
    // The pace is 1 at a hip height of 1.2 m and grows with the square root: 4.0 m gives about
    // 1.83.
    rig.pace = std::sqrt(p.hip_height / 1.2f);

    const float w = p.torso_half_width;
    const float h = p.torso_half_height;
    const float t = p.torso_length;
    // The chest sits level with the hips on the bipeds; on the quadrupeds it
    // sits where the front legs reach.
    const float rise = p.quadruped ? p.shoulder_height + 0.45f * h - p.hip_height : 0.08f * h;

    const int hips = add(rig, "Hips", BoneRole::hips, -1, Vec3(0.0f, p.hip_height, 0.0f));
    const int spine = add(rig, "Spine", BoneRole::spine, hips, Vec3(0.0f, 0.5f * rise, 0.5f * t), Quat(1, 0, 0, 0), 0.5f * t);
    const int chest = add(rig, "Chest", BoneRole::chest, spine, Vec3(0.0f, 0.5f * rise, 0.5f * t), Quat(1, 0, 0, 0), 0.4f * t);

    // The neck rises in its first segment and curves on through the others.
    const float segment = p.neck_length / static_cast<float>(p.neck_segments);
    int parent = chest;
    Vec3 at(0.0f, 0.3f * h, 0.32f * t);
    for (int i = 0; i < p.neck_segments; ++i) {
        // The shares add up to 1. Four segments raised 35 degrees turn by 21, then about 4.7 three
        // times.
        const float share = p.neck_segments == 1 ? 1.0f : (i == 0 ? 0.6f : 0.4f / static_cast<float>(p.neck_segments - 1));
        parent = add(rig, i == 0 ? "Neck" : "Neck" + std::to_string(i + 1), BoneRole::neck, parent, at,
                     pitch(-p.neck_raise * share), segment, 0, i);
        at = Vec3(0.0f, 0.0f, segment);
    }
    // The head gives back 85% of the neck's raise, so a neck at 35 degrees leaves it 5.25 above
    // level.
    const int head = add(rig, "Head", BoneRole::head, parent, at, pitch(0.85f * p.neck_raise), p.head_length);
    add(rig, "Jaw", BoneRole::jaw, head, Vec3(0.0f, -0.4f * p.head_half_height, 0.05f * p.head_length), Quat(1, 0, 0, 0),
        0.9f * p.head_length);

    // The tail leaves the hips drooping a little and curls back up along its length.
    const float tail_segment = p.tail_length / static_cast<float>(p.tail_segments);
    parent = hips;
    at = Vec3(0.0f, 0.15f * h, -0.38f * t);
    // Turns accumulate down the chain: five segments end at -2 degrees, seven at +1.
    for (int i = 0; i < p.tail_segments; ++i) {
        parent = add(rig, "Tail" + std::to_string(i + 1), BoneRole::tail, parent, at, pitch(i == 0 ? -8.0f : 1.5f),
                     tail_segment, 0, i);
        at = Vec3(0.0f, 0.0f, -tail_segment);
    }

    const float foot_height = 0.06f * p.hip_height;
    for (const int side : {-1, 1}) {
        const Vec3 hip_joint(static_cast<float>(side) * 0.7f * w, -0.3f * h, 0.0f);
        add_limb(rig, hips, hip_joint, p.hip_height - 0.3f * h - foot_height, p.knee_bend, side, false, 0.5f, 0.0f);
    }
    for (const int side : {-1, 1}) {
        if (p.quadruped) {
            // The -0.45 h cancels the +0.45 h in rise, putting this joint exactly at
            // shoulder_height, which the drop below relies on.
            const Vec3 shoulder(static_cast<float>(side) * 0.7f * w, -0.45f * h, 0.05f * t);
            add_limb(rig, chest, shoulder, p.shoulder_height - foot_height, -5.0f, side, true, 0.5f, 0.0f);
        } else {
            // Arms held in front of the chest, elbows back, hands forward and down.
            const Vec3 shoulder(static_cast<float>(side) * 0.6f * w, -0.45f * h, 0.25f * t);
            add_limb(rig, chest, shoulder, 0.0f, -40.0f, side, true, 0.5f, p.arm_length);
        }
    }
    return rig;
}

}  // namespace content
