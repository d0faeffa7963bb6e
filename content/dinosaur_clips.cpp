/*
 * Computes the dinosaurs' clips from sines and smooth pulses instead of stored keyframes.
 * evaluate_clip picks a motion by clip and species; the motion feeds Euler angles through a Poser,
 * which collects one rotation per rig bone plus a shift of the hips. The result holds offsets from
 * the rest pose, indexed like Rig::bones, so it depends on nothing but rig, clip and phase.
 * make_clip_pose wraps this in a callback that finds the scene's bones, adds the offsets to the
 * rest pose and blends by weight. A looping motion has to end in the pose it starts with, or the
 * body jumps at the wrap.
 */
#include "content/dinosaur_clips.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/animation/bone_search.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"

namespace content {

namespace {

using engine::Quat;
using engine::Vec3;

constexpr float two_pi = 2.0f * engine::math::pi;

// Sine measured in cycles, so phase 0.25 gives 1 and 0.75 gives -1. The shift is a fraction of a
// cycle added after the multiplication: a shift of 0.25 turns the sine into a cosine. With a whole
// number of cycles the value and its slope match at phase 0 and 1.
float wave(float phase, float cycles = 1.0f, float shift = 0.0f) { return std::sin(two_pi * (cycles * phase + shift)); }
// The edges must differ, since their distance is the divisor. Outside them the result stays at 0
// or 1, which is what lets pulse hold its plateau.
float smoothstep(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}
// Rises over [a, b], holds, falls over [c, d].
float pulse(float x, float a, float b, float c, float d) { return smoothstep(a, b, x) * (1.0f - smoothstep(c, d, x)); }

// Decides how wide roar opens the jaw.
bool is_carnivore(DinosaurKind k) {
    return k == DinosaurKind::velociraptor || k == DinosaurKind::carnotaurus || k == DinosaurKind::spinosaurus;
}
bool swings_tail(DinosaurKind k) { return k == DinosaurKind::ankylosaurus || k == DinosaurKind::stegosaurus; }

// Collects rotations per bone; Euler angles in degrees: x pitches (nose and
// down-hanging limbs: positive tips them down and back), y yaws, z rolls
// (positive tips the top toward -x, the animal's left).
class Poser {
public:
    // Fills the pose with one identity rotation per bone, so bones a motion does not mention keep
    // their rest rotation and the later products have something to multiply onto.
    Poser(const Rig& rig, RigPose& out) : rig_(rig), out_(out) { out_.rotations.assign(rig.bones.size(), Quat(1, 0, 0, 0)); }

    // Calls f for the bones of one role, so left and right limbs or the segments of a chain can
    // each get their own angles. A role the rig lacks does nothing.
    template <class F>
    void each(BoneRole role, F&& f) {
        for (std::size_t i = 0; i < rig_.bones.size(); ++i) {
            const RigBone& b = rig_.bones[i];
            if (b.role != role) continue;
            const Vec3 e = f(b);
            // Multiplies on the right, so a second call for the same role turns the bone within
            // the frame the first call left. Swapping two calls for one role can change the pose.
            out_.rotations[i] = out_.rotations[i] * engine::math::euler(e);
        }
    }
    void turn(BoneRole role, Vec3 degrees) {
        each(role, [&](const RigBone&) { return degrees; });
    }
    void offset(Vec3 metres) { out_.hips_offset += metres; }
    const Rig& rig() const { return rig_; }

private:
    // Both are held by reference: the rig and the pose must outlive the Poser.
    const Rig& rig_;
    RigPose& out_;
};

// The neck's share of a bend, spread over its segments.
Vec3 per_neck(const Rig& rig, Vec3 total) { return total / static_cast<float>(rig.neck_count); }
// Tail segments bend more toward the tip.
float tail_weight(const Rig& rig, const RigBone& b) {
    // Runs from 0.5 at the base to 1.5 at the tip: with five segments, chain 2 gives 0.5 + 2/4 =
    // 1. The max keeps a tail of one segment from dividing by zero.
    return 0.5f + static_cast<float>(b.chain) / static_cast<float>(std::max(1, rig.tail_count - 1));
}

// Walk and run share one cycle and differ in amplitude. The left hind leg follows the phase and
// the right one runs half a cycle later; the trunk, neck and tail terms use the same phase, so
// they stay in step with the feet.
void gait(Poser& p, float phase, bool running) {
    const Rig& rig = p.rig();
    const float a = rig.agility;
    // Degrees the thigh swings to either side of rest. A running biped with agility 1 gets 24 *
    // 1.6 = 38.4; agility above 1.2 adds nothing more, which bounds the stride.
    const float swing = (rig.quadruped ? 16.0f : 24.0f) * (running ? 1.6f : 1.0f) * std::min(a, 1.2f);
    const float lift = (running ? 45.0f : 28.0f) * std::min(a, 1.2f);
    const float lean = running && !rig.quadruped ? 10.0f : 0.0f;
    // One leg's cycle: forward swing while the sine is positive, then stance.
    const auto leg = [&](float shift) { return Vec3(-swing * wave(phase + shift), 0.0f, 0.0f); };
    // Bends the knee for half of the cycle and keeps it straight for the rest. The shift of 0.15
    // makes it lead the thigh: the bend starts at leg phase 0.85, peaks at 0.1 and is gone by
    // 0.35.
    const auto knee = [&](float ph) { return lift * std::max(0.0f, wave(ph, 1.0f, 0.15f)); };
    // The lean is taken off the thighs because the hips pitch forward by the same angle below;
    // without this the legs would tilt along with the trunk.
    p.each(BoneRole::thigh, [&](const RigBone& b) { return leg(b.side < 0 ? 0.0f : 0.5f) - Vec3(lean, 0, 0); });
    p.each(BoneRole::shin, [&](const RigBone& b) { return Vec3(knee(phase + (b.side < 0 ? 0.0f : 0.5f)), 0, 0); });
    p.each(BoneRole::foot, [&](const RigBone& b) {
        const float ph = phase + (b.side < 0 ? 0.0f : 0.5f);
        // The first two terms undo the thigh's swing and the shin's bend, which keeps the sole
        // level. The last one tips the foot during leg phase 0.4 to 0.9, by up to half the swing,
        // as a push-off.
        return Vec3(swing * wave(ph) - knee(ph) + 0.5f * swing * std::max(0.0f, -wave(ph, 1.0f, 0.1f)), 0, 0);
    });
    if (rig.quadruped) {
        // Diagonal pairs: the left front leg steps with the right hind leg.
        p.each(BoneRole::arm, [&](const RigBone& b) { return leg(b.side < 0 ? 0.5f : 0.0f); });
        p.each(BoneRole::forearm, [&](const RigBone& b) { return Vec3(0.8f * knee(phase + (b.side < 0 ? 0.5f : 0.0f)), 0, 0); });
        // Cancels the arm's swing and the forearm's bend as the hind foot does, so the factor 0.8
        // must match the one on the forearm.
        p.each(BoneRole::hand, [&](const RigBone& b) {
            const float ph = phase + (b.side < 0 ? 0.5f : 0.0f);
            return Vec3(swing * wave(ph) - 0.8f * knee(ph), 0, 0);
        });
    } else {
        p.each(BoneRole::arm, [&](const RigBone& b) { return Vec3(6.0f * wave(phase, 1.0f, b.side < 0 ? 0.5f : 0.0f) - lean, 0, 0); });
    }
    const float bob = rig.hip_height * (running ? 0.05f : 0.025f);
    // The cosine has two periods per cycle, one for each step. It moves the hips between rest
    // height and bob below it, lowest at phase 0 and 0.5, and does not lift them above rest.
    p.offset(Vec3(0.0f, -bob * (0.5f + 0.5f * std::cos(2.0f * two_pi * phase)), 0.0f));
    const float sway = running ? 4.0f : 3.0f;
    p.turn(BoneRole::hips, Vec3(lean, 0.5f * sway * wave(phase), sway * wave(phase)));
    // Turns against the hips: the yaw cancels theirs and the roll takes back 60 percent, so the
    // forequarters stay steadier than the pelvis.
    p.turn(BoneRole::chest, Vec3(0.0f, -0.5f * sway * wave(phase), -0.6f * sway * wave(phase)));
    p.each(BoneRole::neck, [&](const RigBone&) { return per_neck(rig, Vec3(2.5f * wave(phase, 2.0f) - 0.5f * lean, 0, 0)); });
    p.turn(BoneRole::head, Vec3(-2.0f * wave(phase, 2.0f), 0.0f, 0.0f));
    // Each segment lags the one before it by 0.12 of a cycle, which makes the bend travel toward
    // the tip.
    p.each(BoneRole::tail, [&](const RigBone& b) {
        const float k = tail_weight(rig, b);
        return Vec3(running ? 3.0f : 0.0f, (running ? 4.0f : 6.0f) * k * wave(phase, 1.0f, -0.12f * static_cast<float>(b.chain)), 0);
    });
    p.turn(BoneRole::jaw, Vec3(running ? 8.0f : 2.0f, 0, 0));
}

void idle_breathing(Poser& p, float phase) {
    const Rig& rig = p.rig();
    p.turn(BoneRole::chest, Vec3(1.5f * wave(phase), 0, 0));
    p.turn(BoneRole::spine, Vec3(-0.8f * wave(phase), 0, 0));
    // Sinks from 0 at phase 0 to 1.2 percent of the hip height at phase 0.5 and returns: 2.4 cm
    // for hips at 2 m.
    p.offset(Vec3(0.0f, -0.006f * rig.hip_height * (1.0f - std::cos(two_pi * phase)), 0.0f));
    p.each(BoneRole::neck, [&](const RigBone&) { return per_neck(rig, Vec3(3.0f * wave(phase, 1.0f, 0.25f), 10.0f * wave(phase), 0)); });
    p.turn(BoneRole::head, Vec3(3.0f * wave(phase, 2.0f), 6.0f * wave(phase, 1.0f, 0.1f), 0));
    p.turn(BoneRole::jaw, Vec3(2.0f + 2.0f * wave(phase), 0, 0));
    p.each(BoneRole::tail, [&](const RigBone& b) {
        return Vec3(0, 4.0f * tail_weight(rig, b) * wave(phase, 1.0f, -0.1f * static_cast<float>(b.chain)), 0);
    });
    if (!rig.quadruped) p.turn(BoneRole::arm, Vec3(3.0f * wave(phase), 0, 0));
}

void idle_looking(Poser& p, float phase) {
    const Rig& rig = p.rig();
    // Looks to one side, then the other, raising its head to scent the air between.
    const float look = 32.0f * wave(phase);
    // The two pulses do not overlap, so their sum stays within 0 to 1. They hold near phases 0.25
    // and 0.75, where the look to either side is widest.
    const float sniff = pulse(phase, 0.15f, 0.25f, 0.3f, 0.4f) + pulse(phase, 0.65f, 0.75f, 0.8f, 0.9f);
    p.each(BoneRole::neck, [&](const RigBone&) { return per_neck(rig, Vec3(-12.0f * sniff, look, 0)); });
    p.turn(BoneRole::head, Vec3(-6.0f * sniff + 2.0f * wave(phase, 8.0f) * sniff, 0.4f * look, 8.0f * wave(phase, 1.0f, 0.25f)));
    p.turn(BoneRole::jaw, Vec3(3.0f * sniff, 0, 0));
    p.turn(BoneRole::hips, Vec3(0.0f, 0.0f, 2.0f * wave(phase)));
    p.each(BoneRole::tail, [&](const RigBone& b) {
        return Vec3(0, 10.0f * tail_weight(rig, b) * wave(phase, 2.0f, -0.15f * static_cast<float>(b.chain)), 0);
    });
    // Shifts its weight: the right hind foot lifts and is set down again.
    const float step = pulse(phase, 0.42f, 0.5f, 0.55f, 0.63f);
    // Thigh, shin and foot get -14, 22 and -8 degrees, which add up to 0, so the lifted foot stays
    // parallel to the ground. Change one and the others have to follow.
    p.each(BoneRole::thigh, [&](const RigBone& b) { return Vec3(b.side > 0 ? -14.0f * step : 0.0f, 0, 0); });
    p.each(BoneRole::shin, [&](const RigBone& b) { return Vec3(b.side > 0 ? 22.0f * step : 0.0f, 0, 0); });
    p.each(BoneRole::foot, [&](const RigBone& b) { return Vec3(b.side > 0 ? -8.0f * step : 0.0f, 0, 0); });
}

void bite(Poser& p, float phase) {
    const Rig& rig = p.rig();
    // Rears back, lunges with the jaws open and snaps them shut, then recovers.
    const float wind = pulse(phase, 0.0f, 0.3f, 0.3f, 0.42f);
    // Starts rising at 0.3, where the wind-up begins to fade, so the body passes from one into the
    // other: the neck's total goes from -20 degrees at phase 0.3 to 24 at 0.45.
    const float strike = pulse(phase, 0.3f, 0.45f, 0.6f, 0.95f);
    // The jaw is fully open at 0.4, just before the lunge reaches its full extent at 0.45, and
    // shut at 0.5. The second pulse opens it again by 0.3 * 42 = 12.6 degrees during the recovery.
    const float open = pulse(phase, 0.2f, 0.4f, 0.44f, 0.5f) + 0.3f * pulse(phase, 0.5f, 0.6f, 0.7f, 0.9f);
    p.each(BoneRole::neck, [&](const RigBone&) { return per_neck(rig, Vec3(-20.0f * wind + 24.0f * strike, 0, 0)); });
    p.turn(BoneRole::head, Vec3(-12.0f * wind + 12.0f * strike, 0, 0));
    p.turn(BoneRole::jaw, Vec3(42.0f * open, 0, 0));
    p.turn(BoneRole::chest, Vec3(-5.0f * wind + 8.0f * strike, 0, 0));
    p.turn(BoneRole::hips, Vec3(-3.0f * wind + 5.0f * strike, 0, 0));
    p.offset(Vec3(0.0f, 0.0f, rig.hip_height * (0.12f * strike - 0.05f * wind)));
    p.each(BoneRole::thigh, [&](const RigBone& b) { return Vec3(3.0f * wind - (b.side < 0 ? 18.0f : 2.0f) * strike, 0, 0); });
    p.each(BoneRole::shin, [&](const RigBone& b) { return Vec3((b.side < 0 ? 16.0f : 6.0f) * strike, 0, 0); });
    p.each(BoneRole::arm, [&](const RigBone&) { return Vec3(rig.quadruped ? 0.0f : -30.0f * strike, 0, 0); });
    p.each(BoneRole::tail, [&](const RigBone& b) { return Vec3(4.0f * strike, 5.0f * tail_weight(rig, b) * wave(phase), 0); });
}

void tail_swing(Poser& p, float phase) {
    const Rig& rig = p.rig();
    // Coils the tail to one side and lashes it across to the other.
    const float coil = pulse(phase, 0.0f, 0.3f, 0.35f, 0.5f);
    const float lash = pulse(phase, 0.35f, 0.5f, 0.65f, 0.95f);
    // Coil and lash have opposite signs, so one number drives the whole swing: 35 at phase 0.3,
    // -55 at 0.5, back to 0 at 0.95. The hips use it negated and so turn against the tail.
    const float side = 35.0f * coil - 55.0f * lash;
    p.each(BoneRole::tail, [&](const RigBone& b) { return Vec3(4.0f * lash, side * 0.35f * tail_weight(rig, b), 0); });
    p.turn(BoneRole::hips, Vec3(0.0f, -0.3f * side, 0.08f * side));
    p.turn(BoneRole::chest, Vec3(0.0f, 0.2f * side, 0.0f));
    p.each(BoneRole::neck, [&](const RigBone&) { return per_neck(rig, Vec3(6.0f * coil, 0.4f * side, 0)); });
    p.turn(BoneRole::jaw, Vec3(12.0f * lash, 0, 0));
    p.each(BoneRole::thigh, [&](const RigBone& b) { return Vec3(0.0f, 0.0f, -4.0f * static_cast<float>(b.side) * (coil + lash)); });
}

void rear_and_stamp(Poser& p, float phase) {
    const Rig& rig = p.rig();
    // Lifts its forequarters and brings the front feet down hard.
    const float rear = pulse(phase, 0.05f, 0.4f, 0.45f, 0.6f);
    const float slam = pulse(phase, 0.45f, 0.58f, 0.7f, 1.0f);
    p.turn(BoneRole::hips, Vec3(-14.0f * rear + 2.0f * slam, 0, 0));
    // Takes back the hips' upward pitch, so the hind legs stay upright while the forequarters
    // rise.
    p.each(BoneRole::thigh, [&](const RigBone&) { return Vec3(14.0f * rear, 0, 0); });
    p.each(BoneRole::arm, [&](const RigBone& b) { return Vec3(-(b.side < 0 ? 40.0f : 30.0f) * rear, 0, 0); });
    p.each(BoneRole::forearm, [&](const RigBone&) { return Vec3(35.0f * rear, 0, 0); });
    p.each(BoneRole::neck, [&](const RigBone&) { return per_neck(rig, Vec3(-10.0f * rear + 12.0f * slam, 0, 0)); });
    p.turn(BoneRole::jaw, Vec3(20.0f * rear, 0, 0));
    p.each(BoneRole::tail, [&](const RigBone& b) { return Vec3(-5.0f * rear, 6.0f * tail_weight(rig, b) * wave(phase), 0); });
}

void roar(Poser& p, float phase) {
    const Rig& rig = p.rig();
    // Throws the head up, opens wide and holds the roar with a tremble.
    const float up = pulse(phase, 0.0f, 0.25f, 0.75f, 1.0f);
    // Scaled by the envelope, so the shaking fades in and out with the raised head and is zero at
    // both ends of the clip.
    const float tremble = up * wave(phase, 24.0f);
    const float jaw = is_carnivore(rig.kind) ? 48.0f : 28.0f;
    p.each(BoneRole::neck, [&](const RigBone&) { return per_neck(rig, Vec3(-26.0f * up, 4.0f * tremble, 0)); });
    p.turn(BoneRole::head, Vec3(-14.0f * up + 1.5f * tremble, 0, 0));
    p.turn(BoneRole::jaw, Vec3(jaw * up + 3.0f * tremble, 0, 0));
    p.turn(BoneRole::chest, Vec3(-6.0f * up, 0, 0));
    p.turn(BoneRole::hips, Vec3(-3.0f * up, 0, 0));
    p.each(BoneRole::arm, [&](const RigBone&) { return Vec3(rig.quadruped ? 0.0f : -25.0f * up, 0, 0); });
    p.each(BoneRole::tail, [&](const RigBone& b) { return Vec3(5.0f * up, 3.0f * tail_weight(rig, b) * tremble, 0); });
}

void pounce(Poser& p, float phase) {
    const Rig& rig = p.rig();
    // Crouches, springs with both feet forward, and lands.
    const float crouch = pulse(phase, 0.0f, 0.3f, 0.32f, 0.4f) + pulse(phase, 0.7f, 0.8f, 0.85f, 1.0f) * 0.6f;
    // Overlaps the end of the crouch, so the legs extend as the body rises. At phase 0.5 the
    // crouch is 0 and the leap 1, which puts the hips 0.35 hip heights up and 0.3 forward.
    const float leap = pulse(phase, 0.35f, 0.45f, 0.6f, 0.75f);
    p.offset(Vec3(0.0f, rig.hip_height * (-0.22f * crouch + 0.35f * leap), rig.hip_height * 0.3f * leap));
    p.each(BoneRole::thigh, [&](const RigBone&) { return Vec3(-30.0f * crouch - 55.0f * leap, 0, 0); });
    p.each(BoneRole::shin, [&](const RigBone&) { return Vec3(50.0f * crouch + 20.0f * leap, 0, 0); });
    p.each(BoneRole::foot, [&](const RigBone&) { return Vec3(-20.0f * crouch + 30.0f * leap, 0, 0); });
    p.turn(BoneRole::hips, Vec3(8.0f * crouch - 12.0f * leap, 0, 0));
    p.each(BoneRole::arm, [&](const RigBone&) { return Vec3(-45.0f * leap, 0, 0); });
    p.turn(BoneRole::jaw, Vec3(35.0f * leap, 0, 0));
    p.each(BoneRole::neck, [&](const RigBone&) { return per_neck(rig, Vec3(10.0f * crouch, 0, 0)); });
    p.each(BoneRole::tail, [&](const RigBone& b) { return Vec3(6.0f * leap - 3.0f * crouch, 4.0f * tail_weight(rig, b) * wave(phase), 0); });
}

void graze(Poser& p, float phase) {
    const Rig& rig = p.rig();
    // Head down to the ground (the long-necked browse at half height), chewing.
    const float reach = rig.kind == DinosaurKind::brontosaurus ? 30.0f : 38.0f + 0.6f * std::max(0.0f, rig.hip_height);
    // The absolute value doubles the rate: three cycles give six openings per loop, between 4 and
    // 16 degrees at the jaw.
    const float chew = std::fabs(wave(phase, 3.0f));
    p.each(BoneRole::neck, [&](const RigBone&) { return per_neck(rig, Vec3(reach + 3.0f * wave(phase, 3.0f), 5.0f * wave(phase), 0)); });
    p.turn(BoneRole::head, Vec3(22.0f, 0, 4.0f * wave(phase, 1.5f)));
    p.turn(BoneRole::jaw, Vec3(4.0f + 12.0f * chew, 0, 0));
    if (!rig.quadruped) {
        p.turn(BoneRole::hips, Vec3(16.0f, 0, 0));
        // Cancels the hips' forward tilt so a biped's legs stay upright under the lowered trunk.
        p.each(BoneRole::thigh, [&](const RigBone&) { return Vec3(-16.0f, 0, 0); });
        p.turn(BoneRole::arm, Vec3(-20.0f, 0, 0));
    } else {
        p.turn(BoneRole::chest, Vec3(4.0f, 0, 0));
        p.each(BoneRole::arm, [&](const RigBone& b) { return Vec3(0.0f, 0.0f, 4.0f * static_cast<float>(b.side)); });
    }
    p.each(BoneRole::tail, [&](const RigBone& b) { return Vec3(0, 5.0f * tail_weight(rig, b) * wave(phase, 1.0f, -0.1f * static_cast<float>(b.chain)), 0); });
}

void collapse(Poser& p, float phase) {
    const Rig& rig = p.rig();
    // Rears up in a stagger, then falls onto its left side and lies still.
    const float stagger = pulse(phase, 0.0f, 0.15f, 0.2f, 0.45f);
    // Reaches 1 at phase 0.75 and stays there. Stagger and bounce are back to 0 by 0.92, so from
    // then on the pose no longer changes and the body lies still.
    const float fall = smoothstep(0.2f, 0.75f, phase);
    const float bounce = pulse(phase, 0.75f, 0.82f, 0.82f, 0.92f);
    p.turn(BoneRole::hips, Vec3(-6.0f * stagger, 0.0f, 86.0f * fall - 4.0f * bounce));
    // Lowers the hips from hip_height to lying_height: with 2 m and 0.6 m they drop 1.4 m. The
    // bounce lifts them by up to 4 percent of the hip height after the impact.
    p.offset(Vec3(0.0f, -(rig.hip_height - rig.lying_height) * fall + 0.04f * rig.hip_height * bounce, 0.0f));
    p.each(BoneRole::neck, [&](const RigBone&) { return per_neck(rig, Vec3(-20.0f * stagger + 18.0f * fall, 25.0f * fall, 0)); });
    p.turn(BoneRole::head, Vec3(-8.0f * stagger + 10.0f * fall, 0, 10.0f * fall));
    p.turn(BoneRole::jaw, Vec3(12.0f * stagger + 24.0f * fall, 0, 0));
    p.each(BoneRole::thigh, [&](const RigBone& b) { return Vec3((b.side < 0 ? -10.0f : -28.0f) * fall, 0, 0); });
    p.each(BoneRole::shin, [&](const RigBone&) { return Vec3(-8.0f * fall, 0, 0); });
    p.each(BoneRole::arm, [&](const RigBone& b) { return Vec3((b.side < 0 ? -15.0f : -30.0f) * fall, 0, 0); });
    p.each(BoneRole::tail, [&](const RigBone& b) { return Vec3(-4.0f * fall, 6.0f * tail_weight(rig, b) * fall, 0); });
}

}  // namespace

// Lengths are in seconds and grow with the rig's pace, the gaits in proportion and the attacks by
// its square root: pace 4 makes a walk 4.4 s and Attack1 2.6 s. The names must match
// dinosaur_clip_names. Death runs once, while the other clips loop.
ClipSpec clip_spec(const Rig& rig, DinosaurClip clip) {
    const float k = rig.pace;
    switch (clip) {
        case DinosaurClip::idle1: return {"Idle1", 3.2f, engine::WrapMode::loop};
        case DinosaurClip::idle2: return {"Idle2", 4.5f, engine::WrapMode::loop};
        case DinosaurClip::walk: return {"Walk", 1.1f * k, engine::WrapMode::loop};
        case DinosaurClip::run: return {"Run", 0.62f * k, engine::WrapMode::loop};
        case DinosaurClip::death: return {"Death", 1.8f * k, engine::WrapMode::once};
        case DinosaurClip::attack1: return {"Attack1", 1.3f * std::sqrt(k), engine::WrapMode::loop};
        case DinosaurClip::attack2: return {"Attack2", 2.2f * std::sqrt(k), engine::WrapMode::loop};
        case DinosaurClip::eat: break;
    }
    return {"Eat", 3.0f, engine::WrapMode::loop};
}

RigPose evaluate_clip(const Rig& rig, DinosaurClip clip, float phase) {
    RigPose pose;
    Poser p(rig, pose);
    const DinosaurKind k = rig.kind;
    switch (clip) {
        case DinosaurClip::idle1: idle_breathing(p, phase); break;
        case DinosaurClip::idle2: idle_looking(p, phase); break;
        case DinosaurClip::walk: gait(p, phase, false); break;
        case DinosaurClip::run: gait(p, phase, true); break;
        case DinosaurClip::death: collapse(p, phase); break;
        case DinosaurClip::attack1:
            // Tail swingers strike with the tail and the brontosaurus stamps; the remaining
            // species bite. The second attack below is chosen separately, so the brontosaurus,
            // which already stamps here, roars there.
            if (swings_tail(k)) tail_swing(p, phase);
            else if (k == DinosaurKind::brontosaurus) rear_and_stamp(p, phase);
            else bite(p, phase);
            break;
        case DinosaurClip::attack2:
            if (k == DinosaurKind::velociraptor) pounce(p, phase);
            else if (rig.quadruped && k != DinosaurKind::brontosaurus) rear_and_stamp(p, phase);
            else roar(p, phase);
            break;
        case DinosaurClip::eat: graze(p, phase); break;
    }
    return pose;
}

engine::ClipPose make_clip_pose(std::shared_ptr<const Rig> rig, DinosaurClip clip) {
    // The bones are looked up by name once per body, not every frame: the
    // cache is part of the pose, so a cloned body's copy points at the clone.
    struct Bones {
        engine::Handle<engine::Object> root;
        std::vector<engine::Handle<engine::Object>> bones;
    };
    return [rig = std::move(rig), clip, cache = Bones{}](engine::Object& root, float phase, float weight) mutable {
        // True on the first call and when a copied callback is handed another root, so the lookup
        // by name is repeated just then.
        if (cache.root.get() != &root) {
            cache.root = &root;
            cache.bones.clear();
            // Adds an entry for a bone that was not found too, which keeps the cache's indices
            // equal to those of rig->bones; the loop below skips the empty ones.
            for (const RigBone& b : rig->bones) cache.bones.emplace_back(engine::find_bone(root, b.name));
        }
        const RigPose pose = evaluate_clip(*rig, clip, phase);
        const float w = std::clamp(weight, 0.0f, 1.0f);
        for (std::size_t i = 0; i < rig->bones.size(); ++i) {
            const RigBone& b = rig->bones[i];
            engine::Object* bone = cache.bones[i].get();
            if (!bone) continue;
            engine::Transform& t = bone->transform();
            // The pose rotation goes on the right, so it acts in the bone's own rest frame.
            const Quat target = b.rest_rotation * pose.rotations[i];
            const Vec3 position = b.role == BoneRole::hips ? b.rest_position + pose.hips_offset : b.rest_position;
            // Below full weight the blend starts from the bone's current transform, so clips
            // applied one after another in a frame mix, and their order matters. Full weight
            // overwrites whatever was there.
            t.set_local_rotation(w >= 1.0f ? target : engine::math::slerp(t.local_rotation(), target, w));
            t.set_local_position(w >= 1.0f ? position : engine::math::lerp(t.local_position(), position, w));
        }
    };
}

}  // namespace content
