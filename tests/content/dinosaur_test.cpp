// Dinosaurs: every species has its bones, parts and eight clips at its own
// size; the same seed builds the same animal; every clip moves the bones; the
// walk is a gait of alternating legs; death leaves the body lying on its side;
// a cloned body poses its own bones; the hit zones sit on the head and trunk.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "content/dinosaur.h"
#include "engine/animation/bone_search.h"
#include "engine/animation/clip_player.h"
#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"

namespace {

using content::DinosaurKind;
using engine::Object;
using engine::Vec3;

// The order matters as well as the names: bone_rotations and meshes_of return one entry per name
// in this order, so two results can be compared index by index.
const std::vector<std::string> required_bones = {
    "Hips",    "Spine",   "Chest",     "Neck",      "Head",   "Jaw",    "Tail1",  "Tail2",  "Tail3",
    "Thigh_L", "Shin_L",  "Foot_L",    "Thigh_R",   "Shin_R", "Foot_R", "Arm_L",  "Arm_R",  "Forearm_L",
    "Forearm_R", "Hand_L", "Hand_R",
};

// Both limits are inclusive and are held against the length that the build reports, not against
// one measured from the meshes.
struct Size {
    DinosaurKind kind;
    float min_length;
    float max_length;
};

// Snout to tail tip, in metres.
const Size sizes[] = {
    {DinosaurKind::velociraptor, 3.4f, 4.6f},  {DinosaurKind::ankylosaurus, 6.0f, 9.0f},
    {DinosaurKind::stegosaurus, 7.0f, 10.5f},  {DinosaurKind::parasaurolophus, 8.0f, 11.5f},
    {DinosaurKind::brontosaurus, 18.0f, 27.0f}, {DinosaurKind::carnotaurus, 6.5f, 9.0f},
    {DinosaurKind::spinosaurus, 12.0f, 17.0f},
};

// gtest makes a new fixture for each test, so tests never see one another's animals. Within one
// test the animals pile up in the same scene, since build never removes an earlier one.
struct Zoo : ::testing::Test {
    engine::World world;
    engine::Scene* scene = nullptr;

    // The scene is handed over in the callback, and build dereferences the pointer, so the load
    // has to have run the callback before this constructor returns.
    Zoo() {
        world.load_scene_now("zoo", [&](engine::Scene& s) { scene = &s; });
    }
    // The fixed default seed gives tests that don't care about individuals the same animal on each
    // run.
    content::DinosaurBuild build(DinosaurKind kind, std::uint32_t seed = 5) {
        return content::build_dinosaur(*scene, nullptr, kind, seed);
    }
};

// Dereferences without a check, so the root passed in must carry a ClipPlayer.
engine::ClipPlayer& clips_of(Object& root) { return *root.get_component<engine::ClipPlayer>(); }

// Runs the clip from its start for `seconds`, in frames of a sixtieth.
void run_clip(Object& root, std::string_view name, float seconds) {
    auto& clips = clips_of(root);
    // A fatal assertion in a helper leaves the helper alone: the failure is recorded, but the
    // calling test goes on with the pose it had.
    ASSERT_TRUE(clips.play(name));
    const float step = 1.0f / 60.0f;
    // A time that is not a whole number of frames is rounded up: 0.11 s is 6.6 frames and takes 7
    // steps, so the clip may end up to a frame past `seconds`.
    for (float t = 0.0f; t < seconds; t += step) clips.advance(step);
}

// Walks the whole subtree in world space, so the result follows the current pose. Without a single
// mesh it returns the starting 1e9, which fails any check against the ground.
float lowest_point(Object& o) {
    float lowest = 1e9f;
    if (const auto* r = o.get_component<engine::MeshRenderer>(); r && r->mesh)
        for (const auto& v : r->mesh->vertices) lowest = std::min(lowest, o.transform().transform_point(v.position).y);
    // Children are visited even when this object has no mesh, so an empty joint doesn't hide the
    // parts below it.
    for (int i = 0; i < o.child_count(); ++i) lowest = std::min(lowest, lowest_point(o.child(i)));
    return lowest;
}

// Rotations are relative to the parent, so placing or turning the root leaves them alone and a
// difference means that a bone itself was posed. A missing bone would be a null dereference here.
std::vector<engine::Quat> bone_rotations(Object& root) {
    std::vector<engine::Quat> out;
    for (const auto& name : required_bones) out.push_back(engine::find_bone(root, name)->transform().local_rotation());
    return out;
}

// Is `p` (in the bone's space) within the capsule, grown by `slack`?
bool inside(const content::HitCapsule& c, Vec3 p, float slack) {
    // The height includes both round ends, so the core segment reaches half the height less the
    // radius to each side: height 2 and radius 0.4 give 0.6. A height of no more than two radii
    // gives 0, which makes the capsule a sphere.
    const float half = std::max(0.0f, 0.5f * c.height - c.radius);
    Vec3 axis(0.0f);
    // The direction is a component index: 0 for x, 1 for y, 2 for z.
    axis[c.direction] = 1.0f;
    // Projects the point on the axis and clamps it to the core segment, which gives the nearest
    // point of that segment.
    const float along = std::clamp(glm::dot(p - c.center, axis), -half, half);
    // Slack is a share of the radius, so 0.1 accepts points up to 1.1 radii from the core, past
    // the ends as well as at the sides.
    return glm::length(p - (c.center + axis * along)) <= c.radius * (1.0f + slack);
}

TEST_F(Zoo, EverySpeciesHasItsBonesPartsClipsAndSize) {
    for (const Size& size : sizes) {
        SCOPED_TRACE(std::string(content::dinosaur_id(size.kind)));
        const content::DinosaurBuild d = build(size.kind);
        ASSERT_NE(d.root, nullptr);
        EXPECT_EQ(d.root->name(), content::dinosaur_display_name(size.kind));
        for (const auto& name : required_bones) {
            Object* bone = engine::find_bone(*d.root, name);
            ASSERT_NE(bone, nullptr) << name;
            const auto* renderer = bone->get_component<engine::MeshRenderer>();
            ASSERT_NE(renderer, nullptr) << name;
            ASSERT_TRUE(renderer->mesh) << name;
            EXPECT_GT(renderer->mesh->triangle_count(), 10u) << name;
        }
        // Compares addresses: the build's shortcuts must be the very bones in the tree, not
        // lookalikes.
        EXPECT_EQ(d.head, engine::find_bone(*d.root, "Head"));
        EXPECT_EQ(d.body, engine::find_bone(*d.root, "Spine"));

        const auto& clips = clips_of(*d.root);
        // One index serves both lists, so the build has to keep its clips in the order of
        // dinosaur_clip_names.
        for (std::size_t i = 0; i < content::dinosaur_clip_names.size(); ++i) {
            const auto name = content::dinosaur_clip_names[i];
            ASSERT_TRUE(clips.has_clip(name)) << name;
            EXPECT_EQ(d.clips[i].name, name);
            EXPECT_FLOAT_EQ(clips.clip_state(name)->length, d.clip_length(name));
            EXPECT_GT(d.clip_length(name), 0.3f) << name;
            EXPECT_EQ(clips.clip_state(name)->wrap, name == "Death" ? engine::WrapMode::once : engine::WrapMode::loop) << name;
        }
        // An unknown name gives a length of zero and not an error.
        EXPECT_EQ(d.clip_length("Fly"), 0.0f);

        EXPECT_GE(d.length, size.min_length);
        EXPECT_LE(d.length, size.max_length);
        // Standing on the ground: the feet reach y = 0 and nothing sinks far below it.
        EXPECT_NEAR(lowest_point(*d.root), 0.0f, 0.06f * d.height);
    }
}

TEST_F(Zoo, SameSeedSameAnimalOtherSeedAnother) {
    const auto meshes_of = [&](const content::DinosaurBuild& d) {
        std::vector<engine::MeshRef> out;
        for (const auto& name : required_bones) out.push_back(engine::find_bone(*d.root, name)->get_component<engine::MeshRenderer>()->mesh);
        return out;
    };
    // The sizes are compared first, so memcmp never reads past the shorter vertex array. The
    // comparison is bit for bit, with no tolerance.
    const auto same = [](const engine::Mesh& a, const engine::Mesh& b) {
        return a.vertices.size() == b.vertices.size() && a.indices == b.indices &&
               std::memcmp(a.vertices.data(), b.vertices.data(), a.vertices.size() * sizeof(engine::Vertex)) == 0;
    };
    for (const DinosaurKind kind : {DinosaurKind::velociraptor, DinosaurKind::ankylosaurus, DinosaurKind::spinosaurus}) {
        const auto a = meshes_of(build(kind, 11));
        const auto b = meshes_of(build(kind, 11));
        const auto c = meshes_of(build(kind, 12));
        int differing = 0;
        for (std::size_t i = 0; i < a.size(); ++i) {
            // The same individual shares its meshes; another has its own.
            EXPECT_EQ(a[i], b[i]) << required_bones[i];
            EXPECT_NE(a[i], c[i]) << required_bones[i];
            // Distinct mesh objects could still hold equal shapes, so the contents are compared as
            // well.
            if (!same(*a[i], *c[i])) ++differing;
        }
        // With 21 bones the integer half is 10, so at least 11 parts must differ in shape; a few
        // may come out alike.
        EXPECT_GT(differing, static_cast<int>(a.size()) / 2);
    }
}

TEST(DinosaurMeshes, SharedMeshesGoWithTheLastBodyAndComeBackTheSame) {
    engine::World world;
    engine::Object* first = nullptr;
    engine::Object* second = nullptr;
    world.load_scene_now("pen", [&](engine::Scene& s) {
        first = content::build_dinosaur(s, nullptr, DinosaurKind::stegosaurus, 77).root;
        // Same kind and seed as the first, so both bodies should hold the same meshes, and
        // destroying one must not take them from the other.
        second = content::build_dinosaur(s, nullptr, DinosaurKind::stegosaurus, 77).root;
    });
    const auto head_of = [](engine::Object& root) {
        return engine::find_bone(root, "Head")->get_component<engine::MeshRenderer>()->mesh;
    };
    // A weak pointer, because a MeshRef kept here would itself hold the mesh alive and the expiry
    // check below could never pass.
    std::weak_ptr<const engine::Mesh> watched = head_of(*first);
    // Copies the vertices now, since they must outlive the mesh to be compared with the rebuilt
    // one.
    const std::vector<engine::Vertex> vertices = watched.lock()->vertices;
    world.destroy(*first);
    // The tick gives a destruction that waits for the frame to run its course before the mesh is
    // checked.
    world.tick(1.0f / 60.0f);
    EXPECT_FALSE(watched.expired());  // the second body still draws it
    world.destroy(*second);
    world.tick(1.0f / 60.0f);
    // Once nobody draws them, the meshes go; the next body makes them again, alike.
    EXPECT_TRUE(watched.expired());
    engine::Object* third = nullptr;
    world.load_scene_now("pen2", [&](engine::Scene& s) {
        third = content::build_dinosaur(s, nullptr, DinosaurKind::stegosaurus, 77).root;
    });
    const engine::MeshRef rebuilt = head_of(*third);
    ASSERT_EQ(rebuilt->vertices.size(), vertices.size());
    EXPECT_EQ(std::memcmp(rebuilt->vertices.data(), vertices.data(), vertices.size() * sizeof(engine::Vertex)), 0);
}

TEST_F(Zoo, EveryClipMovesTheBones) {
    for (const DinosaurKind kind : content::all_dinosaur_kinds) {
        const content::DinosaurBuild d = build(kind);
        // Taken before any clip has played, so all the clips are measured against the body as
        // built and not against the previous clip's pose.
        const auto rest = bone_rotations(*d.root);
        for (const auto name : content::dinosaur_clip_names) {
            // Three tenths of the way in is well away from the ends, where a loop may pass close
            // to its starting pose.
            run_clip(*d.root, name, 0.3f * d.clip_length(name));
            const auto posed = bone_rotations(*d.root);
            int moved = 0;
            for (std::size_t i = 0; i < rest.size(); ++i)
                if (engine::math::angle(rest[i], posed[i]) > 2.0f) ++moved;
            EXPECT_GE(moved, 3) << content::dinosaur_id(kind) << " " << name;
        }
    }
}

TEST_F(Zoo, WalkSwingsTheLegsInTurn) {
    for (const DinosaurKind kind : {DinosaurKind::velociraptor, DinosaurKind::ankylosaurus}) {
        const content::DinosaurBuild d = build(kind);
        Object& left = *engine::find_bone(*d.root, "Thigh_L");
        Object& right = *engine::find_bone(*d.root, "Thigh_R");
        const float cycle = d.clip_length("Walk");
        // A quarter cycle in, one thigh is forward and the other back; half a
        // cycle later they have traded places.
        run_clip(*d.root, "Walk", 0.25f * cycle);
        // Turning the down vector by the thigh's world rotation gives the direction towards the
        // knee. Its z tells how far the leg is swung forward: 30 degrees forward gives 0.5.
        const Vec3 left_knee = left.transform().rotation() * Vec3(0, -1, 0);
        const Vec3 right_knee = right.transform().rotation() * Vec3(0, -1, 0);
        EXPECT_GT(left_knee.z - right_knee.z, 0.2f) << content::dinosaur_id(kind);
        // Counted from the clip's start again, not added to the quarter already run, so this pose
        // is half a cycle after the first.
        run_clip(*d.root, "Walk", 0.75f * cycle);
        EXPECT_NEAR((left.transform().rotation() * Vec3(0, -1, 0)).z, right_knee.z, 0.02f);
        EXPECT_NEAR((right.transform().rotation() * Vec3(0, -1, 0)).z, left_knee.z, 0.02f);
    }
}

TEST_F(Zoo, DeathEndsLyingOnTheSideAndStaysThere) {
    for (const DinosaurKind kind : content::all_dinosaur_kinds) {
        SCOPED_TRACE(std::string(content::dinosaur_id(kind)));
        const content::DinosaurBuild d = build(kind);
        Object& hips = *engine::find_bone(*d.root, "Hips");
        // Read before the clip moves anything, as the height to fall from.
        const float standing = hips.transform().position().y;
        run_clip(*d.root, "Death", d.clip_length("Death") + 0.2f);
        auto& clips = clips_of(*d.root);
        EXPECT_FALSE(clips.is_playing("Death"));
        // Reads the transforms afresh at each call, so the second call, half a second later,
        // checks the pose of that moment.
        const auto lying = [&] {
            // An up axis with y below 0.3 leans more than about 72 degrees from upright.
            EXPECT_LT((hips.transform().rotation() * Vec3(0, 1, 0)).y, 0.3f);
            EXPECT_LT(d.body->transform().position().y, 0.75f * standing);
        };
        lying();
        for (int i = 0; i < 30; ++i) clips.advance(1.0f / 60.0f);
        lying();
    }
}

TEST_F(Zoo, ACloneAnimatesItsOwnBones) {
    const content::DinosaurBuild d = build(DinosaurKind::velociraptor);
    Object& copy = world.instantiate(*d.root, Vec3(10, 0, 0), engine::math::identity());
    const auto original_rest = bone_rotations(*d.root);
    run_clip(copy, "Attack1", 0.45f * d.clip_length("Attack1"));
    // Exact equality is right here: the original's player is never advanced, so not one bit of its
    // pose may change.
    EXPECT_EQ(bone_rotations(*d.root), original_rest);
    Object& jaw = *engine::find_bone(copy, "Jaw");
    EXPECT_GT(engine::math::angle(jaw.transform().local_rotation(), engine::math::identity()), 10.0f);
}

TEST_F(Zoo, HitZonesCoverTheHeadAndTheTrunk) {
    for (const DinosaurKind kind : content::all_dinosaur_kinds) {
        SCOPED_TRACE(std::string(content::dinosaur_id(kind)));
        const content::DinosaurBuild d = build(kind);
        // The mesh's vertices and the capsule are both in the bone's own space, so they are
        // compared without going through the world.
        for (const content::HitCapsule* zone : {&d.head_zone, &d.body_zone}) {
            ASSERT_NE(zone->bone, nullptr);
            EXPECT_GT(zone->radius, 0.0f);
            EXPECT_GE(zone->height, 2.0f * zone->radius);
            const auto& mesh = *zone->bone->get_component<engine::MeshRenderer>()->mesh;
            std::size_t covered = 0;
            std::size_t counted = 0;
            for (const auto& v : mesh.vertices) {
                // Plates and sails stand above the trunk and are no part of it.
                if (v.position.y > zone->center.y + zone->radius) continue;
                ++counted;
                covered += inside(*zone, v.position, 0.1f) ? 1 : 0;
            }
            // The strict comparison also fails when no vertex was counted, as 0 is not above 0.
            EXPECT_GT(static_cast<float>(covered), 0.8f * static_cast<float>(counted));
        }
        EXPECT_EQ(d.head_zone.bone, d.head);
        EXPECT_EQ(d.body_zone.bone, d.body);
        // The trunk's zone spans most of the trunk; the head's stays near the head.
        EXPECT_GT(d.body_zone.height, 0.25f * d.length);
        EXPECT_LT(d.head_zone.height, 0.25f * d.length);
    }
}

}  // namespace
