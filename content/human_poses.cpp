#include "content/human_poses.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

namespace content {

namespace {

using engine::Quat;
using engine::Vec3;
using R = HumanBoneRole;
using P = HumanPose;

constexpr float two_pi = 2.0f * engine::math::pi;

const std::array<HumanPoseInfo, human_pose_count> table = {{
    {P::idle, "idle", 4.0f, true},
    {P::running, "Running", 0.72f, true},
    {P::hostage, "hostage", 3.0f, true},
    {P::walking_gun, "walkingGun", 1.15f, true},
    {P::forward_run, "forwardRun", 0.62f, true},
    {P::simple_walk, "simpleWalk", 1.1f, true},
    {P::hostage_victim, "hostageVictim", 2.4f, true},
    {P::idle_shooting, "idleshooting", 1.3f, true},
    {P::humanoid_idle, "humanoidIdle", 3.6f, true},
    {P::fight_idle, "fightIdle", 0.9f, true},
    {P::angry_gesture, "angryGesture", 2.4f, true},
    {P::sitting_sniper, "sittingSniper", 4.0f, true},
    {P::car_drive, "cardrive", 3.0f, true},
    {P::looking_around, "lookingAround", 2.5f, true},
    {P::police_shoot, "policeShoot", 1.0f, true},
    {P::shooter_looking_around, "sh_lookingAround", 3.0f, true},
    {P::shooter_gunplay, "sh_gunplay", 1.5f, true},
    {P::dealer_walking, "dealerWalking", 1.25f, true},
    {P::after_briefcase_exchange, "afterBriefcaseExchange", 3.0f, true},
    {P::run_now, "RunNow", 0.58f, true},
    {P::death, "death", 1.6f, false},
}};

float wave(float phase, float cycles = 1.0f, float shift = 0.0f) { return std::sin(two_pi * (cycles * phase + shift)); }
float cosine(float phase, float cycles = 1.0f, float shift = 0.0f) { return std::cos(two_pi * (cycles * phase + shift)); }
float smoothstep(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}
// Rises over [a, b], holds, falls over [c, d].
float pulse(float x, float a, float b, float c, float d) { return smoothstep(a, b, x) * (1.0f - smoothstep(c, d, x)); }
// Half a sine over [a, b], nothing outside.
float bump(float x, float a, float b) {
    if (x <= a || x >= b) return 0.0f;
    return std::sin(engine::math::pi * (x - a) / (b - a));
}
float frac(float x) { return x - std::floor(x); }
// A shot's kick at `at` through the cycle: sharp, dying away in a tenth of it.
float kick(float phase, float at) {
    const float t = frac(phase - at);
    return t < 0.12f ? std::exp(-t * 30.0f) * smoothstep(0.0f, 0.01f, t) : 0.0f;
}

// The rifle held in both hands (or the right one), its butt at `butt` in the
// chest's frame and turned by `euler` (degrees) in the chest's frame, or in
// the root's when it is aimed (a shooter keeps the rifle on the target as the
// body sways); `kick` of a shot throws it up and back.
struct Hold {
    Vec3 butt{0.0f};
    Vec3 euler{0.0f};
    bool aimed = false;
    bool two_hands = true;
    float kick = 0.0f;
    // Where the elbows point, in the chest's frame.
    Vec3 right_pole{0.6f, -1.0f, -0.2f};
    Vec3 left_pole{-0.3f, -1.0f, 0.0f};
};

// A hand reaching for a wrist position with a pole for its elbow and,
// optionally, a turn of the hand (degrees), in the chest's frame or the root's.
struct Reach {
    int side;
    Vec3 wrist;
    Vec3 pole;
    bool in_root = false;
    bool turns_hand = false;
    Vec3 hand{0.0f};
};

Vec3 mirrored(Vec3 degrees, int side) {
    const float s = side < 0 ? -1.0f : 1.0f;
    return Vec3(degrees.x, s * degrees.y, s * degrees.z);
}

Quat basis(Vec3 x, Vec3 y, Vec3 z) { return glm::quat_cast(engine::Mat3(x, y, z)); }

// Collects a pose: rotations per bone on top of the rest pose (Euler angles
// in degrees, given for the right side and the midline; the left side
// mirrors yaw and roll), the pelvis' offset, and what the hands hold.
//   x: positive leans the trunk and nods the head forward, swings a hanging
//      limb back, bends knees, points the toes down; negative bends elbows;
//   y: positive turns the trunk and head right, twists a limb outward;
//   z: positive leans the trunk left, lifts a limb out to the side.
class Poser {
public:
    explicit Poser(const HumanRig& rig) : rig_(rig), delta_(rig.bones.size(), Quat(1, 0, 0, 0)), k_(rig.height / 1.8f) {}

    bool armed() const { return rig_.armed; }
    float k() const { return k_; }
    const HumanRig& rig() const { return rig_; }

    void turn(R role, Vec3 degrees) {
        for (std::size_t i = 0; i < rig_.bones.size(); ++i)
            if (rig_.bones[i].role == role) delta_[i] = delta_[i] * engine::math::euler(mirrored(degrees, rig_.bones[i].side));
    }
    void turn(R role, int side, Vec3 degrees) {
        const int i = rig_.bone(role, side);
        if (i >= 0) delta_[static_cast<std::size_t>(i)] = delta_[static_cast<std::size_t>(i)] * engine::math::euler(mirrored(degrees, side));
    }
    // Both sides, the angles worked out per side (-1 left, +1 right).
    template <class F>
    void limbs(R role, F&& f) {
        for (const int side : {-1, 1}) turn(role, side, f(side));
    }
    void offset(Vec3 metres) { hips_offset_ += metres; }
    void hold(const Hold& h) { hold_ = h; }
    bool holding() const { return hold_.has_value(); }
    void reach(const Reach& r) { reaches_.push_back(r); }

    HumanPosture finish() const;

private:
    // Turns the arm of `side` so its wrist reaches `wrist` (root space), the
    // elbow toward `pole`; the hand takes `hand` (root space) if given.
    void solve_arm(HumanPosture& out, const BonePlace& chest, int side, Vec3 wrist, Vec3 pole,
                   const std::optional<Quat>& hand) const;

    const HumanRig& rig_;
    std::vector<Quat> delta_;
    Vec3 hips_offset_{0.0f};
    std::optional<Hold> hold_;
    std::vector<Reach> reaches_;
    float k_;
};

void Poser::solve_arm(HumanPosture& out, const BonePlace& chest, int side, Vec3 wrist, Vec3 pole,
                      const std::optional<Quat>& hand) const {
    const int upper = rig_.bone(R::upper_arm, side);
    const int lower = rig_.bone(R::lower_arm, side);
    const int hand_bone = rig_.bone(R::hand, side);
    const HumanBone& ub = rig_.bones[static_cast<std::size_t>(upper)];
    const float a = ub.length;
    const float b = rig_.bones[static_cast<std::size_t>(lower)].length;
    const Vec3 shoulder = chest.point(ub.rest_position);
    Vec3 to = wrist - shoulder;
    float d = glm::length(to);
    const Vec3 dir = d > 1e-5f ? to / d : Vec3(0.0f, -1.0f, 0.0f);
    d = std::clamp(d, std::fabs(a - b) + 1e-3f, a + b - 1e-4f);
    const float cos_a = std::clamp((a * a + d * d - b * b) / (2.0f * a * d), -1.0f, 1.0f);
    const float sin_a = std::sqrt(1.0f - cos_a * cos_a);
    Vec3 n = pole - glm::dot(pole, dir) * dir;
    if (glm::length(n) < 1e-4f) n = glm::cross(dir, Vec3(1.0f, 0.0f, 0.0f));
    if (glm::length(n) < 1e-4f) n = glm::cross(dir, Vec3(0.0f, 0.0f, 1.0f));
    n = glm::normalize(n);
    const Vec3 elbow = shoulder + a * (cos_a * dir + sin_a * n);
    const Vec3 reached = shoulder + d * dir;
    const Vec3 u = glm::normalize(elbow - shoulder);
    const Vec3 w = glm::normalize(reached - elbow);
    // The forearm bends toward the upper arm's +z about its x: the hinge.
    Vec3 bend = w - glm::dot(w, u) * u;
    bend = glm::length(bend) > 1e-4f ? glm::normalize(bend) : -n;
    const Vec3 up_y = -u;
    const Vec3 hinge = glm::cross(up_y, bend);
    const Quat upper_world = basis(hinge, up_y, bend);
    const Vec3 fore_y = -w;
    const Quat fore_world = basis(hinge, fore_y, glm::cross(hinge, fore_y));
    out.rotations[static_cast<std::size_t>(upper)] = glm::normalize(glm::inverse(chest.rotation) * upper_world);
    out.rotations[static_cast<std::size_t>(lower)] = glm::normalize(glm::inverse(upper_world) * fore_world);
    if (hand) out.rotations[static_cast<std::size_t>(hand_bone)] = glm::normalize(glm::inverse(fore_world) * *hand);
}

HumanPosture Poser::finish() const {
    HumanPosture out;
    out.rotations.resize(rig_.bones.size());
    for (std::size_t i = 0; i < rig_.bones.size(); ++i) out.rotations[i] = rig_.bones[i].rest_rotation * delta_[i];
    out.hips_position = rig_.bones[0].rest_position + hips_offset_;
    if (!hold_ && reaches_.empty()) return out;
    const std::vector<BonePlace> places = human_forward_kinematics(rig_, out.rotations, out.hips_position);
    const BonePlace& chest = places[static_cast<std::size_t>(rig_.bone(R::chest))];
    if (hold_) {
        const Hold& h = *hold_;
        // About 0.37 m of stock from the butt plate to the grip.
        const float stock = 0.37f;
        Quat rifle = (h.aimed ? Quat(1, 0, 0, 0) : chest.rotation) * engine::math::euler(h.euler) *
                     engine::math::euler(-7.0f * h.kick, 0.0f, 0.0f);
        const Vec3 butt = chest.point(h.butt) - rifle * Vec3(0.0f, 0.0f, 0.035f * h.kick);
        const Vec3 grip = butt + rifle * Vec3(0.0f, 0.0f, stock);
        const Quat right_hand = rifle * glm::inverse(rig_.grip.rotation);
        solve_arm(out, chest, 1, grip - right_hand * rig_.grip.position, chest.rotation * h.right_pole, right_hand);
        if (h.two_hands) {
            // Palm up under the fore-end, fingers round its right side.
            const Quat left_hand = rifle * engine::math::angle_axis(90.0f, Vec3(0, 0, 1));
            const Vec3 palm = grip + rifle * rig_.fore_end;
            solve_arm(out, chest, -1, palm - left_hand * rig_.left_palm, chest.rotation * h.left_pole, left_hand);
        }
    }
    for (const Reach& r : reaches_) {
        const Quat frame = r.in_root ? Quat(1, 0, 0, 0) : chest.rotation;
        const Vec3 wrist = r.in_root ? r.wrist : chest.point(r.wrist);
        std::optional<Quat> hand;
        if (r.turns_hand) hand = frame * engine::math::euler(mirrored(r.hand, r.side));
        solve_arm(out, chest, r.side, wrist, frame * r.pole, hand);
    }
    return out;
}

// Standard holds, in the chest's frame of a 1.8 m body. The chest turns
// right by `twist` in the aiming stances, so the rifle turns back by it.
Hold low_ready(float k) {
    Hold h;
    h.butt = Vec3(0.16f, 0.12f, -0.02f) * k;
    h.euler = Vec3(30.0f, -35.0f, 0.0f);
    h.right_pole = Vec3(0.5f, -1.0f, -0.4f);
    h.left_pole = Vec3(-0.4f, -1.0f, 0.1f);
    return h;
}

Hold port_arms(float k) {
    // Across the chest from the right hip, muzzle up by the left shoulder.
    Hold h;
    h.butt = Vec3(0.16f, -0.16f, 0.17f) * k;
    h.euler = Vec3(-44.0f, -75.0f, 0.0f);
    h.right_pole = Vec3(0.6f, -1.0f, -0.4f);
    h.left_pole = Vec3(-1.0f, -0.6f, 0.0f);
    return h;
}

Hold shouldered(float k, float pitch) {
    Hold h;
    h.butt = Vec3(0.11f, 0.2f, 0.04f) * k;
    h.euler = Vec3(pitch, 0.0f, 0.0f);
    h.aimed = true;
    h.right_pole = Vec3(1.0f, -0.5f, -0.2f);
    h.left_pole = Vec3(-0.2f, -1.0f, 0.1f);
    return h;
}

Hold high_ready(float k) {
    Hold h;
    h.butt = Vec3(0.1f, -0.04f, 0.12f) * k;
    h.euler = Vec3(-32.0f, -30.0f, 0.0f);
    h.right_pole = Vec3(0.6f, -1.0f, -0.2f);
    h.left_pole = Vec3(-0.5f, -1.0f, 0.2f);
    return h;
}

// The head turned onto the stock of a shouldered rifle.
void cheek_weld(Poser& p, float twist) { p.turn(R::head, Vec3(12.0f, -0.8f * twist, -8.0f)); }

void breathe(Poser& p, float phase, float amount = 1.0f) {
    p.turn(R::chest, Vec3(-1.2f * amount * wave(phase), 0, 0));
    p.turn(R::spine, Vec3(0.6f * amount * wave(phase), 0, 0));
}

// Feet apart by `spread` degrees a leg, soles kept flat.
void stand(Poser& p, float spread, float knees = 0.0f) {
    p.turn(R::upper_leg, Vec3(-0.5f * knees, 0.0f, spread));
    p.turn(R::lower_leg, Vec3(knees, 0, 0));
    p.turn(R::foot, Vec3(-0.5f * knees, 0.0f, -spread));
    // Bent knees and spread legs bring the pelvis down.
    const float leg = p.rig().hips_height;
    const float drop = leg * (1.0f - std::cos(spread * engine::math::deg_to_rad) * std::cos(0.5f * knees * engine::math::deg_to_rad));
    p.offset(Vec3(0.0f, -drop, 0.0f));
}

// Arms hanging loose, swaying a little.
void arms_hang(Poser& p, float phase, float sway = 1.0f) {
    p.limbs(R::upper_arm, [&](int side) { return Vec3(-2.0f + 2.0f * sway * wave(phase, 1.0f, side < 0 ? 0.5f : 0.0f), 0.0f, 2.0f); });
    p.turn(R::lower_arm, Vec3(-6.0f, 0, 0));
}

struct Stride {
    // Degrees each way at the hip, knee flexion in the swing and in the stance.
    float swing;
    float knee_swing;
    float knee_stance;
    // Metres the pelvis moves up and down, and how far the trunk leans forward.
    float bob;
    float lean;
    // Arm swing and elbow bend (degrees); no arms while they hold something.
    float arm_swing;
    float elbow;
    float pelvis_yaw;
    // Running: both feet leave the ground between the steps.
    bool flight;
};

// One gait cycle: the left foot strikes at phase 0, the right at 0.5.
void gait(Poser& p, float phase, const Stride& s, bool arms) {
    const auto leg_phase = [&](int side) { return frac(phase + (side < 0 ? 0.0f : 0.5f)); };
    const auto thigh = [&](int side) { return -s.swing * cosine(leg_phase(side)); };
    const auto knee = [&](int side) {
        const float f = leg_phase(side);
        return s.knee_stance * bump(f, 0.0f, 0.3f) + s.knee_swing * bump(f, s.flight ? 0.4f : 0.5f, 0.98f);
    };
    p.limbs(R::upper_leg, [&](int side) { return Vec3(thigh(side), 0.0f, 1.5f); });
    p.limbs(R::lower_leg, [&](int side) { return Vec3(knee(side), 0, 0); });
    p.limbs(R::foot, [&](int side) {
        const float f = leg_phase(side);
        return Vec3(-0.8f * (thigh(side) + knee(side)) + 15.0f * bump(f, 0.38f, 0.62f), 0.0f, -1.5f);
    });
    if (arms) {
        p.limbs(R::upper_arm, [&](int side) { return Vec3(s.arm_swing * cosine(leg_phase(side)), 0.0f, 4.0f); });
        p.limbs(R::lower_arm, [&](int side) { return Vec3(-s.elbow - 0.5f * s.arm_swing * std::max(0.0f, -cosine(leg_phase(side))), 0, 0); });
    }
    const float low = s.flight ? 0.5f + 0.5f * cosine(phase, 2.0f, -0.3f) : 0.5f + 0.5f * cosine(phase, 2.0f);
    p.offset(Vec3(0.0f, -s.bob * low - p.rig().hips_height * (1.0f - std::cos(0.6f * s.swing * engine::math::deg_to_rad)), 0.0f));
    p.turn(R::hips, Vec3(0.0f, s.pelvis_yaw * cosine(phase), 1.5f * wave(phase, 2.0f)));
    p.turn(R::spine, Vec3(s.lean, -0.6f * s.pelvis_yaw * cosine(phase), 0.0f));
    p.turn(R::chest, Vec3(0.3f * s.lean, -0.7f * s.pelvis_yaw * cosine(phase), -1.0f * wave(phase, 2.0f)));
    p.turn(R::head, Vec3(-0.8f * s.lean + 1.5f * wave(phase, 2.0f), 0.0f, 0.0f));
}

constexpr Stride walk_stride{20.0f, 55.0f, 12.0f, 0.025f, 2.0f, 16.0f, 12.0f, 5.0f, false};
constexpr Stride gun_walk_stride{18.0f, 50.0f, 14.0f, 0.025f, 6.0f, 0.0f, 0.0f, 3.0f, false};
constexpr Stride jog_stride{30.0f, 95.0f, 25.0f, 0.045f, 8.0f, 32.0f, 80.0f, 7.0f, true};
constexpr Stride sprint_stride{38.0f, 110.0f, 28.0f, 0.055f, 14.0f, 42.0f, 88.0f, 9.0f, true};
constexpr Stride swagger_stride{17.0f, 48.0f, 10.0f, 0.03f, -2.0f, 22.0f, 14.0f, 9.0f, false};

// A rifle shouldered and aimed straight ahead (pitched by `pitch`, positive
// down), the trunk turned right by `twist` over the pelvis' `hips` into the shot.
void aim(Poser& p, float hips, float twist, float pitch, float shot) {
    p.turn(R::hips, Vec3(0.0f, hips, 0.0f));
    p.turn(R::spine, Vec3(3.0f - 2.0f * shot, 0.4f * twist, 0.0f));
    p.turn(R::chest, Vec3(2.0f - 3.0f * shot, 0.6f * twist, 0.0f));
    cheek_weld(p, hips + twist);
    Hold h = shouldered(p.k(), pitch);
    h.kick = shot;
    p.hold(h);
}

void idle(Poser& p, float phase) {
    breathe(p, phase);
    stand(p, 4.0f);
    // Weight onto one leg and back.
    p.offset(Vec3(0.012f * p.k() * wave(phase), 0.0f, 0.0f));
    p.turn(R::hips, Vec3(0.0f, 0.0f, -1.5f * wave(phase)));
    p.turn(R::chest, Vec3(0.0f, 0.0f, 1.0f * wave(phase)));
    p.turn(R::head, Vec3(3.0f * wave(phase, 2.0f, 0.2f), 10.0f * wave(phase, 1.0f, 0.15f), 0.0f));
    if (p.armed()) p.hold(low_ready(p.k()));
    else arms_hang(p, phase);
}

void humanoid_idle(Poser& p, float phase) {
    breathe(p, phase, 1.3f);
    if (p.armed()) p.hold(low_ready(p.k()));
    stand(p, 3.0f, 4.0f);
    const float look = pulse(phase, 0.1f, 0.2f, 0.35f, 0.45f) - pulse(phase, 0.55f, 0.65f, 0.8f, 0.9f);
    p.turn(R::neck, Vec3(0.0f, 10.0f * look, 0.0f));
    p.turn(R::head, Vec3(4.0f, 18.0f * look, 0.0f));
    p.turn(R::hips, Vec3(0.0f, 0.0f, 2.0f * wave(phase, 1.0f, 0.3f)));
    p.turn(R::lower_leg, 1, Vec3(6.0f * std::max(0.0f, wave(phase, 1.0f, 0.3f)), 0, 0));
    if (!p.armed()) arms_hang(p, phase, 1.5f);
}

void looking_around(Poser& p, float phase) {
    // Alerted: a crouch, and the trunk and head sweep from side to side.
    stand(p, 8.0f, 14.0f);
    const float sweep = wave(phase);
    p.turn(R::spine, Vec3(6.0f, 12.0f * sweep, 0.0f));
    p.turn(R::chest, Vec3(2.0f, 18.0f * sweep, 0.0f));
    p.turn(R::head, Vec3(-2.0f, 22.0f * wave(phase, 1.0f, 0.06f), 0.0f));
    if (p.armed()) p.hold(low_ready(p.k()));
    else arms_hang(p, phase, 0.5f);
}

void simple_walk(Poser& p, float phase) {
    gait(p, phase, walk_stride, !p.armed());
    if (p.armed()) p.hold(low_ready(p.k()));
}

void walking_gun(Poser& p, float phase) {
    gait(p, phase, gun_walk_stride, false);
    p.hold(low_ready(p.k()));
}

void running(Poser& p, float phase, const Stride& stride) {
    gait(p, phase, stride, !p.armed());
    if (p.armed()) {
        Hold h = port_arms(p.k());
        h.euler.z += 5.0f * wave(phase, 2.0f);
        p.hold(h);
    }
}

void run_now(Poser& p, float phase) {
    // Fleeing in panic: a sprint with flailing arms and a look back over the shoulder.
    Stride s = sprint_stride;
    s.arm_swing = 55.0f;
    s.elbow = 60.0f;
    gait(p, phase, s, !p.armed());
    if (p.armed()) p.hold(port_arms(p.k()));
    else p.turn(R::upper_arm, Vec3(0.0f, 0.0f, 18.0f + 10.0f * wave(phase, 2.0f)));
    const float back = pulse(frac(phase * 0.5f + 0.25f), 0.3f, 0.45f, 0.55f, 0.7f);
    p.turn(R::neck, Vec3(-10.0f * back, 30.0f * back, 0.0f));
    p.turn(R::head, Vec3(-6.0f * back, 35.0f * back, 0.0f));
}

void hostage_taker(Poser& p, float phase) {
    // Behind the hostage, the rifle shouldered and aimed down at the hostage's head.
    stand(p, 10.0f, 12.0f);
    breathe(p, phase, 1.5f);
    aim(p, 10.0f, 30.0f, 14.0f, 0.0f);
    p.turn(R::head, Vec3(3.0f * wave(phase, 3.0f), 6.0f * wave(phase, 1.0f, 0.3f), 0.0f));
}

void hostage_victim(Poser& p, float phase) {
    // Hands up beside the head, shoulders hunched, head bowed, trembling.
    const float tremble = 0.6f * wave(phase, 14.0f) + 0.4f * wave(phase, 9.0f, 0.3f);
    stand(p, 5.0f, 10.0f);
    p.turn(R::spine, Vec3(6.0f, 0.0f, 0.0f));
    p.turn(R::chest, Vec3(4.0f + 0.8f * tremble, 0.0f, 0.0f));
    p.turn(R::neck, Vec3(10.0f, 0.0f, 0.0f));
    p.turn(R::head, Vec3(12.0f + 2.0f * wave(phase), 8.0f * wave(phase, 1.0f, 0.2f), 0.0f));
    const float k = p.k();
    for (const int side : {-1, 1}) {
        const float s = static_cast<float>(side);
        p.reach({side, Vec3(s * 0.27f, 0.42f + 0.008f * tremble, 0.1f) * k, Vec3(s, -0.8f, -0.3f), false, true, Vec3(0.0f, -90.0f, 180.0f)});
    }
}

void fight_idle(Poser& p, float phase) {
    // A fighter's guard, bouncing on the balls of the feet.
    const float bounce = 0.5f + 0.5f * cosine(phase, 2.0f);
    p.turn(R::upper_leg, -1, Vec3(-16.0f, 0.0f, 6.0f));
    p.turn(R::upper_leg, 1, Vec3(12.0f, 0.0f, 8.0f));
    p.turn(R::lower_leg, Vec3(18.0f + 8.0f * bounce, 0, 0));
    p.turn(R::foot, -1, Vec3(8.0f, 0.0f, -6.0f));
    p.turn(R::foot, 1, Vec3(-6.0f, 0.0f, -8.0f));
    p.offset(Vec3(0.0f, -(0.035f + 0.02f * bounce) * p.k(), 0.0f));
    p.turn(R::hips, Vec3(0.0f, 18.0f, 0.0f));
    p.turn(R::spine, Vec3(8.0f, 6.0f, 0.0f));
    p.turn(R::chest, Vec3(4.0f, 4.0f + 3.0f * wave(phase), 0.0f));
    p.turn(R::head, Vec3(6.0f, -22.0f, 0.0f));
    if (p.armed()) {
        p.hold(port_arms(p.k()));
        return;
    }
    const float k = p.k();
    const float jab = 0.03f * wave(phase, 1.0f, 0.1f);
    p.reach({-1, Vec3(-0.08f, 0.3f, 0.3f + jab) * k, Vec3(-1.0f, -1.0f, 0.0f), false, true, Vec3(-90.0f, 0.0f, 20.0f)});
    p.reach({1, Vec3(0.12f, 0.28f, 0.2f) * k, Vec3(1.0f, -1.0f, 0.0f), false, true, Vec3(-90.0f, 0.0f, 20.0f)});
}

void angry_gesture(Poser& p, float phase) {
    // Shouting, jabbing a finger forward on each beat, the other hand on the hip.
    const float beat = std::pow(std::max(0.0f, wave(phase, 3.0f)), 3.0f);
    stand(p, 7.0f, 6.0f);
    p.turn(R::spine, Vec3(4.0f + 6.0f * beat, 0.0f, 0.0f));
    p.turn(R::chest, Vec3(3.0f + 5.0f * beat, -6.0f, 0.0f));
    p.turn(R::head, Vec3(-8.0f + 10.0f * beat, 4.0f * wave(phase), 0.0f));
    // A stamp of the right foot once a cycle.
    const float stamp = pulse(phase, 0.55f, 0.62f, 0.66f, 0.72f);
    p.turn(R::upper_leg, 1, Vec3(-20.0f * stamp, 0, 0));
    p.turn(R::lower_leg, 1, Vec3(30.0f * stamp, 0, 0));
    const float k = p.k();
    p.reach({1, Vec3(0.2f, 0.18f + 0.12f * beat, 0.22f + 0.2f * beat) * k, Vec3(1.0f, -0.6f, -0.5f), false, true,
             Vec3(-80.0f + 20.0f * beat, 0.0f, 0.0f)});
    p.reach({-1, Vec3(-0.24f, -0.2f, -0.03f) * k, Vec3(-1.0f, 0.0f, -1.0f), false, true, Vec3(0.0f, 0.0f, 60.0f)});
}

void idle_shooting(Poser& p, float phase) {
    stand(p, 9.0f, 8.0f);
    p.turn(R::upper_leg, -1, Vec3(-6.0f, 0, 0));
    p.turn(R::upper_leg, 1, Vec3(6.0f, 0, 0));
    aim(p, 12.0f, 28.0f, -3.0f + 0.6f * wave(phase), kick(phase, 0.08f));
}

void police_shoot(Poser& p, float phase) {
    // Crouched, two quick shots a cycle.
    stand(p, 12.0f, 32.0f);
    p.turn(R::spine, Vec3(10.0f, 0, 0));
    aim(p, 10.0f, 30.0f, -6.0f, std::max(kick(phase, 0.1f), kick(phase, 0.32f)));
}

void sitting_sniper(Poser& p, float phase) {
    // Sitting on the ground, knees up, elbows near the knees, the rifle aimed; a shot now and then.
    const float k = p.k();
    p.offset(Vec3(0.0f, -(p.rig().hips_height - 0.14f * k), -0.05f * k));
    p.turn(R::upper_leg, Vec3(-112.0f, 0.0f, 14.0f));
    p.turn(R::lower_leg, Vec3(118.0f, 0, 0));
    p.turn(R::foot, Vec3(-8.0f, 0.0f, -10.0f));
    p.turn(R::spine, Vec3(12.0f, 0, 0));
    breathe(p, phase, 0.6f);
    aim(p, 0.0f, 40.0f, -2.0f, kick(phase, 0.6f));
}

void car_drive(Poser& p, float phase) {
    const float k = p.k();
    p.offset(Vec3(0.0f, driver_pelvis_height - p.rig().hips_height, -0.03f));
    p.turn(R::hips, Vec3(-10.0f, 0, 0));
    p.turn(R::upper_leg, Vec3(-78.0f, 0.0f, 6.0f));
    p.turn(R::lower_leg, Vec3(70.0f, 0, 0));
    p.turn(R::foot, Vec3(-2.0f, 0, 0));
    p.turn(R::spine, Vec3(2.0f, 0, 0));
    p.turn(R::chest, Vec3(3.0f, 0, 0));
    p.turn(R::head, Vec3(6.0f, 22.0f * pulse(phase, 0.6f, 0.68f, 0.76f, 0.84f), 0.0f));
    // Small corrections at the wheel.
    const float steer = 10.0f * wave(phase) * engine::math::deg_to_rad;
    const Quat tilt = engine::math::angle_axis(-driver_wheel_tilt, Vec3(1, 0, 0));
    for (const int side : {-1, 1}) {
        if (side > 0 && p.armed()) {
            // One hand on the wheel; the other holds the rifle upright by the right knee.
            p.reach({side, Vec3(0.22f * k, driver_pelvis_height + 0.2f * k, 0.2f * k), Vec3(1.0f, -1.0f, -0.5f), true, true,
                     Vec3(180.0f, 0.0f, 0.0f)});
            continue;
        }
        const float a = (side < 0 ? engine::math::pi * 0.95f : engine::math::pi * 0.05f) + steer;
        const Vec3 rim = driver_wheel_center + tilt * (driver_wheel_radius * Vec3(std::cos(a), std::sin(a), 0.0f));
        // The wrist sits a hand's width short of the rim.
        const Vec3 wrist = rim + Vec3(0.0f, -0.02f, -0.06f) * k;
        p.reach({side, wrist, Vec3(static_cast<float>(side), -1.0f, -0.3f), true, true, Vec3(-70.0f, 0.0f, 90.0f)});
    }
}

void shooter_looking_around(Poser& p, float phase) {
    stand(p, 9.0f, 16.0f);
    const float sweep = wave(phase);
    p.turn(R::spine, Vec3(8.0f, 14.0f * sweep, 0.0f));
    p.turn(R::chest, Vec3(0.0f, 16.0f * sweep, 0.0f));
    p.turn(R::head, Vec3(0.0f, 20.0f * wave(phase, 1.0f, 0.05f), 0.0f));
    p.hold(high_ready(p.k()));
}

void shooter_gunplay(Poser& p, float phase) {
    // Brandishing the rifle overhead in one hand, the other fist pumping, shouting.
    const float pump = std::max(0.0f, wave(phase, 2.0f));
    stand(p, 10.0f, 6.0f + 10.0f * pump);
    p.turn(R::spine, Vec3(-6.0f, 0.0f, 0.0f));
    p.turn(R::chest, Vec3(-4.0f - 4.0f * pump, 10.0f * wave(phase), 0.0f));
    p.turn(R::head, Vec3(-14.0f, 6.0f * wave(phase, 1.0f, 0.2f), 0.0f));
    const float k = p.k();
    Hold h;
    h.butt = Vec3(0.2f, 0.45f + 0.06f * pump, -0.05f) * k;
    h.euler = Vec3(-65.0f - 10.0f * pump, -10.0f, 0.0f);
    h.two_hands = false;
    h.right_pole = Vec3(1.0f, -0.4f, -0.3f);
    p.hold(h);
    p.reach({-1, Vec3(-0.26f, 0.5f + 0.08f * pump, 0.12f) * k, Vec3(-1.0f, -0.5f, -0.2f), false, true, Vec3(-160.0f, 0.0f, 0.0f)});
}

void dealer_walking(Poser& p, float phase) {
    gait(p, phase, swagger_stride, !p.armed());
    if (p.armed()) {
        p.hold(low_ready(p.k()));
    } else {
        // The right hand carries a case: that arm hangs nearly still.
        p.turn(R::upper_arm, 1, Vec3(-0.8f * swagger_stride.arm_swing * cosine(frac(phase + 0.5f)), 0.0f, 6.0f));
        p.turn(R::lower_arm, 1, Vec3(10.0f, 0, 0));
    }
    p.turn(R::chest, Vec3(0.0f, 0.0f, 4.0f * wave(phase)));
    p.turn(R::head, Vec3(2.0f, 6.0f * wave(phase, 0.5f), -2.0f * wave(phase)));
}

void after_briefcase_exchange(Poser& p, float phase) {
    // Nervous after the hand-over: quick glances, weight shifting, a hand to the jacket.
    stand(p, 6.0f, 6.0f);
    breathe(p, phase, 1.6f);
    const float glance = std::clamp(1.6f * wave(phase, 2.0f), -1.0f, 1.0f);
    p.turn(R::neck, Vec3(0.0f, 14.0f * glance, 0.0f));
    p.turn(R::head, Vec3(2.0f, 24.0f * glance, 0.0f));
    p.turn(R::hips, Vec3(0.0f, 0.0f, 2.5f * wave(phase, 1.0f, 0.2f)));
    p.offset(Vec3(0.015f * p.k() * wave(phase, 1.0f, 0.2f), 0.0f, 0.0f));
    if (p.armed()) {
        p.hold(low_ready(p.k()));
        return;
    }
    p.turn(R::upper_arm, 1, Vec3(-2.0f, 0.0f, 6.0f));
    p.turn(R::lower_arm, 1, Vec3(-8.0f, 0, 0));
    const float touch = pulse(phase, 0.3f, 0.42f, 0.6f, 0.72f);
    const float k = p.k();
    p.reach({-1, Vec3(-0.22f + 0.14f * touch, -0.15f + 0.28f * touch, 0.02f + 0.12f * touch) * k, Vec3(-1.0f, -0.5f, -0.3f),
             false, true, Vec3(-40.0f * touch, 0.0f, 30.0f * touch)});
}

void death(Poser& p, float phase) {
    // Struck, staggers back, the knees go, falls on the back and lies still.
    const HumanRig& rig = p.rig();
    const float k = p.k();
    const float stagger = pulse(phase, 0.0f, 0.12f, 0.2f, 0.4f);
    const float buckle = smoothstep(0.12f, 0.45f, phase) * (1.0f - smoothstep(0.6f, 0.85f, phase));
    const float fall = smoothstep(0.3f, 0.8f, phase);
    const float bounce = pulse(phase, 0.8f, 0.85f, 0.85f, 0.93f);
    p.turn(R::hips, Vec3(-90.0f * fall + 4.0f * bounce, 0.0f, 0.0f));
    const float lying = rig.lying_height;
    p.offset(Vec3(0.0f, -(rig.hips_height - lying) * fall + 0.03f * k * bounce - 0.25f * rig.hips_height * buckle * (1.0f - fall),
                  -0.08f * k * stagger - 0.55f * rig.hips_height * fall));
    p.turn(R::spine, Vec3(-8.0f * stagger + 4.0f * buckle, 0, 0));
    p.turn(R::chest, Vec3(-12.0f * stagger + 6.0f * buckle, 0.0f, 0.0f));
    // On a pack the body lies that much higher, the arms and legs sloping down to the ground.
    const float pack = rig.pack_depth * fall;
    p.offset(Vec3(0.0f, pack, 0.0f));
    const float legs_down = std::atan2(pack, 0.8f * k) * engine::math::rad_to_deg;
    const float arms_down = std::atan2(pack, 0.5f * k) * engine::math::rad_to_deg;
    p.turn(R::upper_leg, Vec3(legs_down, 0, 0));
    p.turn(R::upper_arm, Vec3(arms_down, 0, 0));
    p.turn(R::head, Vec3(-10.0f * stagger + 10.0f * buckle - 8.0f * fall, 35.0f * fall, 0.0f));
    // Legs out along the ground, the right knee a little raised, the feet fallen outward.
    p.turn(R::upper_leg, Vec3(-40.0f * buckle - 3.0f * fall, 0.0f, 6.0f * fall));
    p.turn(R::lower_leg, Vec3(70.0f * buckle + 4.0f * fall, 0, 0));
    p.turn(R::upper_leg, 1, Vec3(-22.0f * fall, 0, 0));
    p.turn(R::lower_leg, 1, Vec3(38.0f * fall, 0, 0));
    p.turn(R::foot, Vec3(-10.0f * buckle + 30.0f * fall, 0.0f, -10.0f * fall));
    // Arms thrown up by the blow, then flung out on the ground; the right
    // hand lets the rifle fall flat beside the body.
    p.turn(R::upper_arm, Vec3(-30.0f * stagger, 0.0f, 20.0f * stagger + 55.0f * fall));
    p.turn(R::lower_arm, -1, Vec3(-30.0f * stagger - 35.0f * fall, 0, 0));
    p.turn(R::lower_arm, 1, Vec3(-30.0f * stagger + 20.0f * fall, 0, 0));
    p.turn(R::hand, 1, Vec3(0.0f, 0.0f, -20.0f * fall));
}

}  // namespace

const std::array<HumanPoseInfo, human_pose_count>& human_pose_table() { return table; }

const HumanPoseInfo& human_pose_info(HumanPose pose) { return table[static_cast<std::size_t>(pose)]; }

std::optional<HumanPose> human_pose_by_name(std::string_view name) {
    for (const HumanPoseInfo& s : table)
        if (s.name == name) return s.pose;
    return std::nullopt;
}

HumanPosture evaluate_human_pose(const HumanRig& rig, HumanPose pose, float phase) {
    Poser p(rig);
    switch (pose) {
        case P::idle: idle(p, phase); break;
        case P::running: running(p, phase, jog_stride); break;
        case P::hostage: hostage_taker(p, phase); break;
        case P::walking_gun: walking_gun(p, phase); break;
        case P::forward_run: running(p, phase, sprint_stride); break;
        case P::simple_walk: simple_walk(p, phase); break;
        case P::hostage_victim: hostage_victim(p, phase); break;
        case P::idle_shooting: idle_shooting(p, phase); break;
        case P::humanoid_idle: humanoid_idle(p, phase); break;
        case P::fight_idle: fight_idle(p, phase); break;
        case P::angry_gesture: angry_gesture(p, phase); break;
        case P::sitting_sniper: sitting_sniper(p, phase); break;
        case P::car_drive: car_drive(p, phase); break;
        case P::looking_around: looking_around(p, phase); break;
        case P::police_shoot: police_shoot(p, phase); break;
        case P::shooter_looking_around: shooter_looking_around(p, phase); break;
        case P::shooter_gunplay: shooter_gunplay(p, phase); break;
        case P::dealer_walking: dealer_walking(p, phase); break;
        case P::after_briefcase_exchange: after_briefcase_exchange(p, phase); break;
        case P::run_now: run_now(p, phase); break;
        case P::death: death(p, phase); break;
    }
    return p.finish();
}

}  // namespace content
