// People: every look has its bones, parts, levels of detail and a person's
// proportions, stands on the ground facing +z, carries a rifle when armed;
// the hit zones sit round the head and the trunk; every pose is a state
// entered by its bool (the enemy soldier's and the city actors' sequences
// among them) and moves the body; loops join; gun poses hold the rifle in
// both hands and aim it; death ends lying on the back and stays there; a
// clone poses its own bones; the same seed builds the same person.

#include <gtest/gtest.h>

#include <set>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "content/human.h"
#include "content/human_animator.h"
#include "content/human_poses.h"
#include "engine/animation/animation_controller.h"
#include "engine/animation/bone_search.h"
#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"

namespace {

using content::HumanLook;
using content::HumanPose;
using engine::Object;
using engine::Vec3;

// The poses the game's actors name, in the enemy soldier's order first.
const std::vector<std::string> pose_names = {
    "idle",          "Running",      "hostage",       "walkingGun",    "forwardRun",    "simpleWalk",
    "hostageVictim", "idleshooting", "humanoidIdle",  "fightIdle",     "angryGesture",  "sittingSniper",
    "cardrive",      "lookingAround", "policeShoot",  "sh_lookingAround", "sh_gunplay", "dealerWalking",
    "afterBriefcaseExchange", "RunNow", "death",
};

// The scene pointer is caught while the world loads the scene and stays in use for the whole test.
// People are built into that one scene, so a test can make several and compare them.
struct People : ::testing::Test {
    engine::World world;
    engine::Scene* scene = nullptr;

    People() {
        world.load_scene_now("street", [&](engine::Scene& s) { scene = &s; });
    }
    content::HumanBuild build(HumanLook look, std::uint32_t seed = 5) { return content::build_human(*scene, nullptr, look, seed); }
};

engine::AnimationController& animator(Object& root) { return *root.get_component<engine::AnimationController>(); }

// Only this person's animator is advanced, not the world. The time is rounded up to whole steps of
// a sixtieth, so the animation runs for at least the seconds asked for, give or take the rounding
// of the float sum.
void run(Object& root, float seconds) {
    const float step = 1.0f / 60.0f;
    for (float t = 0.0f; t < seconds; t += step) animator(root).advance(step);
}

// Every body part's vertices in world space (the held rifle left out).
template <class F>
void each_body_vertex(Object& o, F&& f) {
    // Returning here skips the rifle's children as well, so the muzzle is left out too. Without
    // this, a rifle reaching below the feet or above the head would upset the height checks.
    if (o.name() == "Rifle") return;
    if (const auto* r = o.get_component<engine::MeshRenderer>(); r && r->mesh)
        for (const auto& v : r->mesh->vertices) f(o.transform().transform_point(v.position));
    // The same callable is passed down by reference, so the minimum or maximum it gathers covers
    // the whole tree of bones.
    for (int i = 0; i < o.child_count(); ++i) each_body_vertex(o.child(i), f);
}

float lowest(Object& root) {
    // The start value is far above any body, so the first vertex replaces it. A person without any
    // vertices would return it unchanged and fail the ground checks.
    float y = 1e9f;
    each_body_vertex(root, [&](Vec3 p) { y = std::min(y, p.y); });
    return y;
}
float highest(Object& root) {
    float y = -1e9f;
    each_body_vertex(root, [&](Vec3 p) { y = std::max(y, p.y); });
    return y;
}

std::vector<engine::Quat> bone_rotations(Object& root) {
    std::vector<engine::Quat> out;
    // The order is that of the bone names, so the same index means the same bone in two people.
    // The rotations are local to the parent bone, which lets people standing in different places
    // be compared.
    for (const auto name : content::human_bone_names) out.push_back(engine::find_bone(root, name)->transform().local_rotation());
    return out;
}

// Is the world point inside the zone's capsule, grown by `slack`?
bool inside(const content::HitCapsule& c, Vec3 world_point, float slack) {
    // The point is brought into the bone's own space, where the capsule is defined, so the test
    // works in any pose.
    const Vec3 p = c.bone->transform().inverse_transform_point(world_point);
    // The height includes both round ends, so the straight part reaches half the height less the
    // radius each way. A height of 0.6 and a radius of 0.15 leave 0.15. A capsule shorter than its
    // own diameter is clamped to zero and becomes a sphere.
    const float half = std::max(0.0f, 0.5f * c.height - c.radius);
    Vec3 axis(0.0f);
    axis[c.direction] = 1.0f;
    // The point is projected on the axis and held within the straight part, which gives the
    // nearest point of the capsule's core. The distance to it is then compared with the radius, so
    // a radius of 0.2 with a slack of 0.05 accepts up to 0.21.
    const float along = std::clamp(glm::dot(p - c.center, axis), -half, half);
    return glm::length(p - (c.center + axis * along)) <= c.radius * (1.0f + slack);
}

std::size_t triangles(Object& o, std::size_t level) {
    std::size_t n = 0;
    if (const auto* r = o.get_component<engine::MeshRenderer>()) {
        // Level 0 is the full mesh and level 1 is the first entry of the lods, hence the minus
        // one. A part that lacks the level asked for throws from the bounds-checked access instead
        // of being counted wrongly.
        const engine::MeshRef& m = level == 0 ? r->mesh : r->lods.at(level - 1).mesh;
        if (m) n += m->triangle_count();
    }
    for (int i = 0; i < o.child_count(); ++i) n += triangles(o.child(i), level);
    return n;
}

// The position is in world space and follows the current pose. The bone must exist, since the
// result of the search is used without a check.
Vec3 at(Object& root, const char* bone) { return engine::find_bone(root, bone)->transform().position(); }

TEST_F(People, EveryLookIsAPersonOnItsFeetFacingForward) {
    for (const HumanLook look : content::all_human_looks) {
        for (const std::uint32_t seed : {1u, 2u, 3u}) {
            SCOPED_TRACE(std::string(content::human_display_name(look)) + " " + std::to_string(seed));
            const content::HumanBuild h = build(look, seed);
            ASSERT_NE(h.root, nullptr);
            EXPECT_EQ(h.root->name(), content::human_display_name(look));
            for (const auto name : content::human_bone_names) {
                Object* bone = engine::find_bone(*h.root, name);
                ASSERT_NE(bone, nullptr) << name;
                const auto* renderer = bone->get_component<engine::MeshRenderer>();
                ASSERT_TRUE(renderer && renderer->mesh) << name;
                EXPECT_GT(renderer->mesh->triangle_count(), 10u) << name;
                EXPECT_EQ(renderer->lods.size(), 2u) << name;
            }
            // The build's shortcuts must point to the very bones found by name, because the other
            // tests use either way to reach them.
            EXPECT_EQ(h.head, engine::find_bone(*h.root, "Head"));
            EXPECT_EQ(h.body, engine::find_bone(*h.root, "Spine"));
            EXPECT_EQ(h.right_hand, engine::find_bone(*h.root, "RightHand"));

            // A grown person standing on the ground, head at the top.
            EXPECT_GE(h.height, 1.6f);
            EXPECT_LE(h.height, 1.95f);
            EXPECT_NEAR(lowest(*h.root), 0.0f, 0.015f);
            EXPECT_NEAR(highest(*h.root), h.height, 0.08f);
            // The joint heights below are written for a person of 1.8 m and scaled to this one. At
            // 1.62 m the factor is 0.9, so the hips are expected at 0.9 m.
            const float k = h.height / 1.8f;
            EXPECT_NEAR(at(*h.root, "Hips").y, 1.0f * k, 0.06f);
            EXPECT_NEAR(at(*h.root, "LeftLowerLeg").y, 0.52f * k, 0.05f);
            EXPECT_NEAR(at(*h.root, "RightUpperArm").y, 1.43f * k, 0.06f);
            EXPECT_NEAR(at(*h.root, "Head").y, 1.575f * k, 0.06f);
            // Hands hang by the thighs; the shoulders are wider than the hips.
            EXPECT_NEAR(at(*h.root, "LeftHand").y, 0.86f * k, 0.07f);
            // The body is centred on x = 0 with its right side towards +x, so twice the offset of
            // one upper leg is the width between the hip joints.
            EXPECT_GT(at(*h.root, "RightUpperArm").x - at(*h.root, "LeftUpperArm").x,
                      2.0f * std::fabs(at(*h.root, "RightUpperLeg").x));
            // Facing +z: the toes and the nose are in front of the ankles and the skull.
            const auto* foot = engine::find_bone(*h.root, "LeftFoot")->get_component<engine::MeshRenderer>();
            // The bounds are measured from the ankle, where the foot's bone sits, and the heel
            // side is negative. A foot reaching 0.18 ahead and 0.07 behind passes, since 0.18 is
            // more than 0.14. One built back to front would not.
            EXPECT_GT(foot->mesh->bounds_max.z, 2.0f * -foot->mesh->bounds_min.z);

            EXPECT_EQ(h.rifle != nullptr, content::human_look_armed(look));
            EXPECT_EQ(h.muzzle != nullptr, content::human_look_armed(look));
            if (h.rifle) {
                // The muzzle hangs on the rifle and the rifle on the right hand, so posing that
                // hand carries both along.
                EXPECT_EQ(&h.rifle->transform().parent()->object(), h.right_hand);
                EXPECT_EQ(&h.muzzle->transform().parent()->object(), h.rifle);
                EXPECT_GT(h.muzzle->transform().local_position().z, 0.6f);
            }
        }
    }
}

TEST_F(People, TrianglesLikeADinosaursAndFewerFarOff) {
    for (const HumanLook look : content::all_human_looks) {
        SCOPED_TRACE(std::string(content::human_display_name(look)));
        const content::HumanBuild h = build(look, 9);
        const std::size_t full = triangles(*h.root, 0);
        const std::size_t coarse = triangles(*h.root, 1);
        const std::size_t coarsest = triangles(*h.root, 2);
        EXPECT_GT(full, 2500u);
        EXPECT_LT(full, 7500u);
        // The limits follow from the person's own full count. With 4000 triangles the first
        // coarser level must stay under 1400, and the last one under half of whatever that level
        // has.
        EXPECT_LT(coarse, full * 35 / 100);
        EXPECT_LT(coarsest, coarse / 2);
        // Every part switches at the same distance: its thresholds scale with its size.
        std::vector<float> per_radius;
        // The tree is walked with a stack of its own. Children are pushed before an object without
        // a renderer is skipped, so parts below such an object are still reached.
        std::vector<Object*> pending{h.root};
        while (!pending.empty()) {
            Object* o = pending.back();
            pending.pop_back();
            for (int i = 0; i < o->child_count(); ++i) pending.push_back(&o->child(i));
            const auto* r = o->get_component<engine::MeshRenderer>();
            if (!r) continue;
            // Half the diagonal of the mesh's bounding box stands for the part's size.
            const float radius = 0.5f * glm::length(r->mesh->bounds_max - r->mesh->bounds_min);
            ASSERT_EQ(r->lods.size(), 2u) << o->name();
            EXPECT_GT(r->lods[0].screen_height, r->lods[1].screen_height) << o->name();
            // A part's height on screen grows with its size and shrinks with distance, so an equal
            // ratio of threshold to radius means an equal switching distance. A part of radius 0.2
            // with a threshold of 0.02 and one of 0.1 with 0.01 both give 0.1. With unequal ratios
            // a person would change piece by piece.
            per_radius.push_back(r->lods[0].screen_height / radius);
        }
        for (const float x : per_radius) EXPECT_NEAR(x, per_radius.front(), 1e-3f * per_radius.front());
    }
}

TEST_F(People, HitZonesCoverTheHeadAndTheTrunk) {
    for (const HumanLook look : content::all_human_looks) {
        SCOPED_TRACE(std::string(content::human_display_name(look)));
        const content::HumanBuild h = build(look, 4);
        // The zones must hang on the head and the spine bones. The checks stop here otherwise,
        // since inside() goes through the zone's bone.
        ASSERT_EQ(h.head_zone.bone, h.head);
        ASSERT_EQ(h.body_zone.bone, h.body);
        for (const content::HitCapsule* zone : {&h.head_zone, &h.body_zone}) {
            EXPECT_GT(zone->radius, 0.05f);
            // A capsule at least as tall as its diameter has a real straight part or is exactly a
            // sphere, so inside() never has to clamp it.
            EXPECT_GE(zone->height, 2.0f * zone->radius);
        }
        const Vec3 head_center = h.head->transform().transform_point(h.head_zone.center);
        EXPECT_GE(head_center.y, 1.55f);
        EXPECT_LE(head_center.y, 1.8f);
        const float k = h.height / 1.8f;
        const Vec3 head = at(*h.root, "Head");
        // Chin, crown, nose and ears are in the head's zone; the neck's base and the chest are not.
        for (const Vec3 p : {head + Vec3(0.0f, 0.02f, 0.06f) * k, head + Vec3(0.0f, 0.2f, 0.0f) * k, head + Vec3(0.0f, 0.09f, 0.11f) * k,
                             head + Vec3(0.085f, 0.1f, 0.0f) * k})
            EXPECT_TRUE(inside(h.head_zone, p, 0.05f));
        // Points that must be outside are tested without slack, while those that must be inside
        // get 5 percent, as the surface of a face or a shoulder may lie just past the capsule.
        EXPECT_FALSE(inside(h.head_zone, at(*h.root, "Chest"), 0.0f));
        EXPECT_FALSE(inside(h.head_zone, at(*h.root, "Neck") - Vec3(0.0f, 0.03f, 0.0f), 0.0f));
        // The trunk's zone runs from the seat to the shoulders, and not up into the head.
        const Vec3 hips = at(*h.root, "Hips");
        for (const Vec3 p : {hips, hips - Vec3(0.0f, 0.09f, 0.0f) * k, at(*h.root, "Chest"), at(*h.root, "Chest") + Vec3(0.0f, 0.15f, 0.08f) * k})
            EXPECT_TRUE(inside(h.body_zone, p, 0.05f));
        EXPECT_FALSE(inside(h.body_zone, head_center, 0.0f));
        // Most of the trunk's own mesh is in it.
        const Object& spine = *h.body;
        const auto& mesh = *spine.get_component<engine::MeshRenderer>()->mesh;
        std::size_t covered = 0;
        // The vertices are stored in the spine bone's space, so they go to world space first,
        // where inside() expects them. Each is counted if it lies within the capsule grown by a
        // tenth, and nine in ten must do so.
        for (const auto& v : mesh.vertices) covered += inside(h.body_zone, spine.transform().transform_point(v.position), 0.1f) ? 1 : 0;
        EXPECT_GT(static_cast<float>(covered), 0.9f * static_cast<float>(mesh.vertices.size()));
    }
}

TEST_F(People, EveryPoseIsAStateItsBoolEntersAndItMovesTheBody) {
    ASSERT_EQ(content::human_pose_table().size(), pose_names.size());
    // The order is checked along with the names, so adding, removing or moving a pose in the table
    // means changing the list at the top too.
    for (std::size_t i = 0; i < pose_names.size(); ++i) EXPECT_EQ(content::human_pose_table()[i].name, pose_names[i]);
    for (const HumanLook look : {HumanLook::guard, HumanLook::civilian}) {
        // This person is never advanced, so it keeps the stance it was built in. The same look and
        // seed give it the same proportions as the posed ones, and differences come from the pose
        // alone.
        const content::HumanBuild rest = build(look, 6);
        const auto rest_rotations = bone_rotations(*rest.root);
        const Vec3 rest_hips = at(*rest.root, "Hips");
        for (const std::string& name : pose_names) {
            SCOPED_TRACE(std::string(content::human_display_name(look)) + " " + name);
            // Every pose gets a fresh person, so no bool left over from the pose before can hold
            // or block a state.
            const content::HumanBuild h = build(look, 6);
            auto& a = animator(*h.root);
            ASSERT_TRUE(a.has_state(name));
            EXPECT_EQ(a.current_state(), "idle");
            a.set_bool(name, true);
            run(*h.root, 0.6f);
            EXPECT_EQ(a.current_state(), name);
            const auto posed = bone_rotations(*h.root);
            float turned = 0.0f;
            for (std::size_t b = 0; b < posed.size(); ++b) turned += engine::math::angle(rest_rotations[b], posed[b]);
            const float moved = glm::length(at(*h.root, "Hips") - rest_hips);
            // Either sign of movement is enough. The turning is summed over all the bones, and a
            // pose that mainly lifts or lowers the body can pass by moving the hips more than 3
            // cm.
            EXPECT_TRUE(turned > 25.0f || moved > 0.03f) << "turned " << turned << " moved " << moved;
        }
    }
}

// What the game's actors set, step by step, and the state that must show.
struct Step {
    // Bools that a step does not mention keep the value an earlier step gave them. This is how the
    // sequences test which pose wins when several are asked for at once.
    std::vector<std::pair<std::string, bool>> bools;
    std::string state;
};

TEST_F(People, TheActorsSequencesOfBoolsShowTheirPoses) {
    const std::vector<std::pair<const char*, std::vector<Step>>> sequences = {
        // A patrolling soldier alerted: looks around, then shoots (and the walk's bool stays set).
        {"soldier alerted while walking",
         {{{{"walkingGun", true}}, "walkingGun"},
          {{{"forwardRun", false}, {"idle", false}, {"lookingAround", true}}, "lookingAround"},
          {{{"forwardRun", false}, {"idle", false}, {"lookingAround", false}, {"idleshooting", true}}, "idleshooting"}}},
        {"soldier sent running", {{{{"idle", true}}, "idle"}, {{{"Running", true}, {"idle", false}}, "Running"},
                                  {{{"lookingAround", true}}, "lookingAround"}}},
        // A pedestrian enemy pausing at a waypoint and walking on.
        {"pedestrian at a waypoint",
         {{{{"forwardRun", true}}, "forwardRun"}, {{{"forwardRun", false}, {"idle", true}}, "idle"},
          {{{"forwardRun", true}, {"idle", false}}, "forwardRun"}}},
        // The gunmen's look-around and gunplay turns, both ways.
        {"gunman's turns",
         {{{{"sh_lookingAround", false}, {"sh_gunplay", true}}, "sh_gunplay"},
          {{{"sh_lookingAround", true}, {"sh_gunplay", false}}, "sh_lookingAround"},
          {{{"sh_lookingAround", false}, {"sh_gunplay", true}}, "sh_gunplay"}}},
        {"dealers meeting",
         {{{{"dealerWalking", true}}, "dealerWalking"},
          {{{"dealerWalking", false}, {"afterBriefcaseExchange", true}}, "afterBriefcaseExchange"},
          {{{"afterBriefcaseExchange", false}, {"dealerWalking", true}}, "dealerWalking"}}},
        {"police opening fire", {{{{"humanoidIdle", true}}, "humanoidIdle"}, {{{"policeShoot", true}}, "policeShoot"}}},
        {"bomber running", {{{{"simpleWalk", true}}, "simpleWalk"}, {{{"RunNow", true}}, "RunNow"}}},
        // Death wins over everything and has no way back.
        {"shot while shooting",
         {{{{"idleshooting", true}}, "idleshooting"}, {{{"death", true}}, "death"},
          {{{"death", false}, {"Running", true}, {"idle", true}}, "death"}}},
    };
    for (const auto& [what, steps] : sequences) {
        SCOPED_TRACE(what);
        // Each sequence has one person of its own, whose bools carry over from step to step. In
        // the first sequence walkingGun is still true when lookingAround is set, so the alert has
        // to outrank the walk.
        const content::HumanBuild h = build(HumanLook::guard, 7);
        auto& a = animator(*h.root);
        for (const Step& step : steps) {
            // All of a step's bools are set before the animator moves, so a state that is true
            // only halfway through the list cannot be entered. A tenth of a second is then enough
            // for the state to change, even if the body is still easing into it.
            for (const auto& [name, value] : step.bools) a.set_bool(name, value);
            run(*h.root, 0.1f);
            EXPECT_EQ(a.current_state(), step.state);
        }
    }
    // Played by name, death holds too.
    const content::HumanBuild h = build(HumanLook::guard, 7);
    animator(*h.root).set_bool("idleshooting", true);
    run(*h.root, 0.1f);
    // The shooting bool is still true here, so it would pull the person back to life if the death
    // state had a way out.
    animator(*h.root).play("death");
    run(*h.root, 0.3f);
    EXPECT_EQ(animator(*h.root).current_state(), "death");
}

TEST_F(People, LoopsJoinAndANewPoseEasesIn) {
    const content::HumanBuild h = build(HumanLook::poacher, 8);
    for (const content::HumanPoseInfo& info : content::human_pose_table()) {
        // Poses that play once need not end where they began.
        if (!info.loop) continue;
        SCOPED_TRACE(std::string(info.name));
        const content::HumanPosture start = content::evaluate_human_pose(*h.rig, info.pose, 0.0f);
        // The phase just short of 1 is the last moment of the loop, and it has to match the first
        // within a degree for each bone and 5 mm for the hips. A larger gap would show as a jerk
        // each time round.
        const content::HumanPosture end = content::evaluate_human_pose(*h.rig, info.pose, 0.9999f);
        for (std::size_t b = 0; b < start.rotations.size(); ++b)
            EXPECT_LT(engine::math::angle(start.rotations[b], end.rotations[b]), 1.0f) << h.rig->bones[b].name;
        EXPECT_LT(glm::length(start.hips_position - end.hips_position), 0.005f);
    }
    // Standing aiming, then told to sit: the first frame goes only part of the way.
    auto& a = animator(*h.root);
    a.set_bool("idleshooting", true);
    run(*h.root, 0.5f);
    const float standing = at(*h.root, "Hips").y;
    a.set_bool("sittingSniper", true);
    a.set_bool("idleshooting", false);
    // Two frames, about 0.03 s, are enough for the hips to have started down but far too few for
    // them to arrive. Without easing they would be at the sitting height at once and fail the
    // lower limit below.
    a.advance(1.0f / 60.0f);
    a.advance(1.0f / 60.0f);
    // The hips of a sitting person of 1.8 m are 0.14 m above the ground, scaled to this one's
    // height. For a person of 1.71 m that is 0.133 m.
    const float sitting = 0.14f * h.height / 1.8f;
    const float first = at(*h.root, "Hips").y;
    EXPECT_LT(first, standing - 0.02f);
    EXPECT_GT(first, sitting + 0.2f);
    run(*h.root, 0.5f);
    EXPECT_NEAR(at(*h.root, "Hips").y, sitting, 0.02f);
}

// The poses an armed person takes with the rifle in both hands.
const char* const two_handed[] = {"idle",       "walkingGun",   "Running",   "forwardRun",    "simpleWalk",      "humanoidIdle",
                                  "fightIdle",  "lookingAround", "hostage",  "idleshooting",  "policeShoot",     "sittingSniper",
                                  "sh_lookingAround", "dealerWalking", "afterBriefcaseExchange", "RunNow"};

TEST_F(People, ArmedPeopleHoldTheRifleInBothHandsAndAimIt) {
    for (const HumanLook look : {HumanLook::guard, HumanLook::poacher, HumanLook::police, HumanLook::criminal}) {
        for (const char* name : two_handed) {
            SCOPED_TRACE(std::string(content::human_display_name(look)) + " " + name);
            const content::HumanBuild h = build(look, 12);
            animator(*h.root).set_bool(name, true);
            run(*h.root, 0.7f);
            Object& left = *engine::find_bone(*h.root, "LeftHand");
            // The palm is given in the left hand's space and the fore-end in the rifle's, so both
            // are taken to world space to be compared. The rifle is a child of the right hand and
            // cannot leave it, so only the left hand's grip needs measuring.
            const Vec3 palm = left.transform().transform_point(h.rig->left_palm);
            const Vec3 fore_end = h.rifle->transform().transform_point(h.rig->fore_end);
            EXPECT_LT(glm::length(palm - fore_end), 0.03f);
            // The rifle is clear of the ground.
            EXPECT_GT(h.muzzle->transform().position().y, 0.3f);
        }
        // Shouldered: the muzzle level with the eyes, pointing ahead.
        for (const auto& [name, pitch] : {std::pair{"idleshooting", 0.0f}, std::pair{"policeShoot", 0.0f},
                                         std::pair{"sittingSniper", 0.0f}, std::pair{"hostage", -14.0f}}) {
            SCOPED_TRACE(std::string(content::human_display_name(look)) + " aims " + name);
            const content::HumanBuild h = build(look, 13);
            animator(*h.root).set_bool(name, true);
            run(*h.root, 0.5f);
            const Vec3 along = h.rifle->transform().forward();
            // The forward vector has length 1, so the arcsine of its y is the barrel's elevation.
            // The hostage pose expects -14 degrees, a y of about -0.24. The 8 degrees allowed
            // still leave it pointing clearly downwards, between -22 and -6.
            const float elevation = std::asin(along.y) * engine::math::rad_to_deg;
            EXPECT_NEAR(elevation, pitch, 8.0f);
            // The limit on x allows a little under 9 degrees to either side.
            EXPECT_LT(std::fabs(along.x), 0.15f);
            // The eye is taken 10 cm above the head bone and 8 cm in front of it, and the butt 35
            // cm behind the rifle's origin. Keeping them close shows that the rifle is at the
            // shoulder, which level aim alone would not, as a rifle held at the hip can be level
            // too.
            const Vec3 eye = h.head->transform().transform_point(Vec3(0.0f, 0.1f, 0.08f));
            const Vec3 butt = h.rifle->transform().transform_point(Vec3(0.0f, 0.0f, -0.35f));
            EXPECT_LT(glm::length(butt - eye), 0.35f);
        }
    }
    // Each shot kicks the muzzle up, and it settles again.
    const content::HumanBuild h = build(HumanLook::guard, 14);
    auto& a = animator(*h.root);
    a.set_bool("idleshooting", true);
    run(*h.root, 0.3f);
    const float length = content::human_pose_info(HumanPose::idle_shooting).length;
    a.play("idleshooting");
    float settled = 0.0f;
    // The search for the highest muzzle starts from -1, the lowest y a vector of length 1 can
    // have.
    float kicked = -1.0f;
    // One length of the pose is sampled at twice the rate run() uses, so that a short kick is not
    // stepped over.
    for (float t = 0.0f; t < length; t += 1.0f / 120.0f) {
        a.advance(1.0f / 120.0f);
        const float up = h.rifle->transform().forward().y;
        kicked = std::max(kicked, up);
        // The muzzle is taken as settled just past the middle of the pose. With a length of 1 s,
        // the last sample between 0.5 and 0.55 s is kept.
        if (t > 0.5f * length && t < 0.55f * length) settled = up;
    }
    // Near level aim, a difference in y is close to the sine of the angle between the two
    // directions, so the kick must be more than about 3 degrees, or 0.052.
    EXPECT_GT(kicked - settled, std::sin(3.0f * engine::math::deg_to_rad));
}

TEST_F(People, DeathFallsOnTheBackAndStaysDown) {
    for (const HumanLook look : content::all_human_looks) {
        for (const std::uint32_t seed : {2u, 3u}) {
            SCOPED_TRACE(std::string(content::human_display_name(look)) + " " + std::to_string(seed));
            const content::HumanBuild h = build(look, seed);
            auto& a = animator(*h.root);
            // The fall begins from the middle of a walk and not from rest. The walk's bool also
            // stays set, so it must not get the person up again.
            a.set_bool("walkingGun", true);
            run(*h.root, 0.4f);
            a.set_bool("death", true);
            const float length = content::human_pose_info(HumanPose::death).length;
            run(*h.root, length + 0.3f);
            // The same checks are made twice, once after the fall has ended and again a second
            // later.
            const auto lying = [&] {
                EXPECT_NEAR(lowest(*h.root), 0.0f, 0.06f);
                EXPECT_LT(highest(*h.root), 0.65f);
                // The trunk flat on the ground, face up.
                Object& chest = *engine::find_bone(*h.root, "Chest");
                // An upright chest has an up vector with a y near 1, and a lying one a y near 0.
                // The forward vector then tells the back from the front: face down, its y would be
                // negative.
                EXPECT_LT(std::fabs(chest.transform().up().y), 0.3f);
                EXPECT_GT(chest.transform().forward().y, 0.8f);
            };
            lying();
            const auto still = bone_rotations(*h.root);
            run(*h.root, 1.0f);
            lying();
            // The rotations must be equal to the bit, with no tolerance, so even a slow drift or a
            // breathing motion after death would fail.
            EXPECT_EQ(bone_rotations(*h.root), still);
            // People without a rifle have no muzzle to check.
            if (h.muzzle) {
                EXPECT_LT(h.muzzle->transform().position().y, 0.5f);
            }
        }
    }
}

TEST_F(People, ACloneAnimatesItsOwnBones) {
    const content::HumanBuild h = build(HumanLook::guard);
    // The clone is made from a whole person, animator included. That animator has to drive the
    // bones under the clone's root and not the ones it was copied from.
    Object& copy = world.instantiate(*h.root, Vec3(5, 0, 0), engine::math::identity());
    const auto original = bone_rotations(*h.root);
    animator(copy).set_bool("hostageVictim", true);
    run(copy, 0.5f);
    // Only the clone was advanced, so any change in the original would mean that the two share
    // bones.
    EXPECT_EQ(bone_rotations(*h.root), original);
    EXPECT_EQ(animator(copy).current_state(), "hostageVictim");
    // The clone's hands are up by its own head.
    EXPECT_GT(at(copy, "LeftHand").y, at(copy, "Neck").y);
    // The original was never advanced and still has its hands below the hips, while the clone's
    // are above its neck.
    EXPECT_LT(at(*h.root, "LeftHand").y, at(*h.root, "Hips").y);
    ASSERT_NE(engine::find_bone(copy, "Muzzle"), nullptr);
    EXPECT_NE(engine::find_bone(copy, "Muzzle"), h.muzzle);
}

TEST_F(People, AStateShownAsAnotherPoseKeepsItsNameAndRankAndMovesLikeThatPose) {
    const content::HumanBuild strolling = build(HumanLook::civilian, 9);
    const content::HumanBuild walking = build(HumanLook::civilian, 9);
    // The forwardRun state is made to show the simple walk, before any bool is set. The second
    // person enters the real simpleWalk state and serves as the measure, with the same seed for
    // equal proportions.
    content::show_pose_as(animator(*strolling.root), strolling.rig, HumanPose::forward_run, HumanPose::simple_walk);
    animator(*strolling.root).set_bool("forwardRun", true);
    animator(*walking.root).set_bool("simpleWalk", true);
    // Both are run for the same time, so they should be at the same point of the stride and can be
    // compared bone by bone.
    run(*strolling.root, 0.7f);
    run(*walking.root, 0.7f);
    EXPECT_EQ(animator(*strolling.root).current_state(), "forwardRun");
    const auto strolled = bone_rotations(*strolling.root);
    const auto walked = bone_rotations(*walking.root);
    for (std::size_t b = 0; b < walked.size(); ++b)
        EXPECT_LT(engine::math::angle(strolled[b], walked[b]), 0.5f) << content::human_bone_names[b];
    // Still the same place among the poses: a waypoint's idle gives way to it, the alert wins over it.
    auto& a = animator(*strolling.root);
    a.set_bool("forwardRun", false);
    a.set_bool("idle", true);
    run(*strolling.root, 0.1f);
    EXPECT_EQ(a.current_state(), "idle");
    // The idle bool is still true at this point, so forwardRun has to outrank it to show. In the
    // same way lookingAround is set below while both of the others remain true.
    a.set_bool("forwardRun", true);
    run(*strolling.root, 0.1f);
    EXPECT_EQ(a.current_state(), "forwardRun");
    a.set_bool("lookingAround", true);
    run(*strolling.root, 0.1f);
    EXPECT_EQ(a.current_state(), "lookingAround");
}

TEST_F(People, SameSeedSamePersonOtherSeedAnother) {
    const auto meshes_of = [&](const content::HumanBuild& h) {
        std::vector<engine::MeshRef> out;
        for (const auto name : content::human_bone_names)
            out.push_back(engine::find_bone(*h.root, name)->get_component<engine::MeshRenderer>()->mesh);
        return out;
    };
    // The counts are compared first because the byte comparison reads as many vertices from the
    // second mesh as the first one has. Being bytewise, it finds even the smallest change in a
    // vertex.
    const auto same = [](const engine::Mesh& a, const engine::Mesh& b) {
        return a.vertices.size() == b.vertices.size() && a.indices == b.indices &&
               std::memcmp(a.vertices.data(), b.vertices.data(), a.vertices.size() * sizeof(engine::Vertex)) == 0;
    };
    for (const HumanLook look : content::all_human_looks) {
        SCOPED_TRACE(std::string(content::human_display_name(look)));
        const auto a = meshes_of(build(look, 21));
        const auto b = meshes_of(build(look, 21));
        const auto c = meshes_of(build(look, 22));
        int differing = 0;
        for (std::size_t i = 0; i < a.size(); ++i) {
            // The references themselves are compared, so people of the same look and seed must be
            // given the same mesh and not an equal copy. For the other seed the contents are
            // compared, since two separate meshes could still hold the same shape.
            EXPECT_EQ(a[i], b[i]);
            if (!same(*a[i], *c[i])) ++differing;
        }
        // Some parts may come out alike under two seeds, but more than half must differ.
        EXPECT_GT(differing, static_cast<int>(a.size()) / 2);
        const content::HumanPlan p = content::human_plan(look, 21);
        const content::HumanPlan q = content::human_plan(look, 21);
        EXPECT_EQ(p.height, q.height);
        EXPECT_EQ(p.rifle, q.rifle);
    }
    // Seeds spread heights, skins and outfits.
    float shortest = 9.0f;
    float tallest = 0.0f;
    std::vector<engine::Vec4> skins;
    for (std::uint32_t seed = 0; seed < 40; ++seed) {
        // Only the plan is made here, with no bones or meshes, which keeps forty seeds cheap.
        const content::HumanPlan p = content::human_plan(HumanLook::civilian, seed);
        shortest = std::min(shortest, p.height);
        tallest = std::max(tallest, p.height);
        // Colours have no natural order for a set, so a skin is added only if a search of the list
        // does not find an equal one.
        if (std::find(skins.begin(), skins.end(), p.skin) == skins.end()) skins.push_back(p.skin);
    }
    EXPECT_GT(tallest - shortest, 0.12f);
    EXPECT_GT(skins.size(), 10u);
}

}  // namespace

namespace {

// Far off, where a person is a few dozen pixels tall, people of one look draw
// one of a few stand-ins, so that a crowd's far parts are drawn together;
// nearer, every person is drawn from its own meshes.
TEST_F(People, FarOffPeopleOfALookShareAFewStandInsAndNearerEachIsItsOwn) {
    for (const HumanLook look : {HumanLook::civilian, HumanLook::criminal}) {
        SCOPED_TRACE(std::string(content::human_display_name(look)));
        std::set<const engine::Mesh*> near_meshes, far_meshes, other_look;
        std::vector<content::HumanBuild> crowd;
        for (std::uint32_t seed = 1; seed <= 12; ++seed) crowd.push_back(build(look, seed));
        for (const content::HumanBuild& h : crowd) {
            // The chest stands for the whole person here, as one part is enough to tell whose
            // meshes are drawn.
            const auto* chest = engine::find_bone(*h.root, "Chest")->get_component<engine::MeshRenderer>();
            near_meshes.insert(chest->mesh.get());
            // The last level is the coarsest, the one used farthest away. It must have a mesh,
            // since the next lines count its triangles and its address.
            ASSERT_TRUE(chest->lods.back().mesh);
            EXPECT_GT(chest->lods.back().mesh->triangle_count(), 4u);
            far_meshes.insert(chest->lods.back().mesh.get());
        }
        EXPECT_EQ(near_meshes.size(), crowd.size());
        // Twelve near meshes must come down to two or three far ones. The upper limit is what lets
        // a crowd be drawn together, and the lower one keeps it from looking like copies of a
        // single person.
        EXPECT_LE(far_meshes.size(), 3u);
        EXPECT_GE(far_meshes.size(), 2u) << "a crowd far off is not all one person";
        // Another look's stand-ins are its own.
        const content::HumanBuild officer = build(HumanLook::police, 1);
        // The officer has the same seed as the first of the crowd, so only the look differs. A
        // count of zero means that its far mesh is none of those the crowd uses.
        EXPECT_EQ(far_meshes.count(
                      engine::find_bone(*officer.root, "Chest")->get_component<engine::MeshRenderer>()->lods.back().mesh.get()),
                  0u);
    }
}

}  // namespace
