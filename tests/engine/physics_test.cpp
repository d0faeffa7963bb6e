// Physics on Bullet: ray and shape queries, rigid bodies, trigger and
// collision hooks, and the character controller, all driven through the
// engine's frame.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collision.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/physics/terrain_collider.h"
#include "engine/runner/headless_runner.h"

using engine::BoxCollider;
using engine::CapsuleCollider;
using engine::CharacterController;
using engine::Collider;
using engine::Collision;
using engine::CollisionFlags;
using engine::ForceMode;
using engine::MeshCollider;
using engine::Object;
using engine::PhysicsSystem;
using engine::Quat;
using engine::RaycastHit;
using engine::Rigidbody;
using engine::Scene;
using engine::SphereCollider;
using engine::TerrainCollider;
using engine::Vec3;
using engine::World;

namespace {

// Length of one frame in seconds, handed to the runner below. Tests count time in frames, so 50
// frames are 1 s; changing this value shifts the frame counts and positions worked out for it.
constexpr float step = 0.02f;
const Vec3 forward{0.0f, 0.0f, 1.0f};
const Vec3 down{0.0f, -1.0f, 0.0f};

// Writes down every contact hook its object receives.
class ContactLog : public engine::Component {
    ENGINE_COMPONENT(ContactLog)
public:
    // One entry per hook call, the hook's word and the other object's name, as in "enter ball".
    std::vector<std::string> events;
    // Filled in step with events, so index i in both belongs to the same call until a test clears
    // one of them. These are bare addresses kept for comparison; a collider destroyed later leaves
    // its entry behind.
    std::vector<const Collider*> others;
    // Grows on collision hooks alone, so its indices match those of events only while no trigger
    // hook has been logged.
    std::vector<Collision> collisions;

private:
    void on_trigger_enter(Collider& other) override { note("enter", other); }
    void on_trigger_exit(Collider& other) override { note("exit", other); }
    void on_collision_enter(const Collision& collision) override {
        collisions.push_back(collision);
        // The name logged is that of the object holding the other collider itself, which may be a
        // child of the body that moved.
        note("collide", *collision.collider);
    }
    void note(const char* what, const Collider& other) {
        events.push_back(std::string(what) + " " + other.object().name());
        others.push_back(&other);
    }
};

// Calls the controller's simple_move in every physics step.
class Walker : public engine::Component {
    ENGINE_COMPONENT(Walker)
public:
    // Zero until a test sets it. The walker still calls simple_move each step at zero speed, and
    // that call is what lets an idle controller fall to the floor.
    Vec3 speed{0.0f};

private:
    // The component is used without a null check, so a Walker needs a CharacterController on its
    // own object.
    void fixed_update() override { get_component<CharacterController>()->simple_move(speed); }
};

// Shared setup of the suites below, which are aliases of it. The world is declared first because
// the physics reference and the runner are both initialised from it, and members are initialised
// in the order of declaration.
struct PhysicsFixture : ::testing::Test {
    World world;
    // The world takes ownership of the system; the fixture keeps just a reference, valid as long
    // as the world holds it.
    PhysicsSystem& physics = world.add_system(std::make_unique<PhysicsSystem>());
    engine::HeadlessRunner runner{world, step};

    // Loads a scene built by `build`, with one frame run so every hook has started.
    void load(const std::function<void(Scene&)>& build) {
        // Tests that loop over cases call load once per case, so pointers taken in the build
        // function have to be fetched anew each time.
        world.load_scene_now("physics", build);
        runner.frame();
    }

    // Static, like the helpers below, so that build functions outside the fixture can call it.
    static Object& place(Scene& s, const std::string& name, Vec3 position) {
        Object& o = s.create_object(name);
        o.transform().set_position(position);
        return o;
    }
    static BoxCollider& box(Scene& s, const std::string& name, Vec3 position, Vec3 size) {
        auto& c = place(s, name, position).add_component<BoxCollider>();
        // Full edge lengths around the object's position: a box at z = 20 with size 2 has its near
        // face at z = 19.
        c.size = size;
        return c;
    }
    static SphereCollider& sphere(Scene& s, const std::string& name, Vec3 position, float radius) {
        auto& c = place(s, name, position).add_component<SphereCollider>();
        c.radius = radius;
        return c;
    }
    // Works on its own copy. The tests sort before indexing, so they don't depend on the order in
    // which raycast_all returns its hits.
    static std::vector<RaycastHit> by_distance(std::vector<RaycastHit> hits) {
        std::sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) { return a.distance < b.distance; });
        return hits;
    }
};

// The tolerance applies to each axis separately, not to the length of the difference.
void expect_near(Vec3 actual, Vec3 expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// --- ray and shape queries -----------------------------------------------------

using PhysicsQueries = PhysicsFixture;

TEST_F(PhysicsQueries, FirstHitAndAllHitsReportPointNormalDistanceAndCollider) {
    SphereCollider* ball = nullptr;
    BoxCollider* crate = nullptr;
    CapsuleCollider* post = nullptr;
    load([&](Scene& s) {
        ball = &sphere(s, "ball", {0, 0, 10}, 1.0f);
        crate = &box(s, "crate", {0, 0, 20}, {2, 2, 2});
        post = &place(s, "post", {0, 0, 30}).add_component<CapsuleCollider>();
    });
    // Off the axis on purpose, so that the normals on the curved shapes have sideways parts to
    // check.
    const Vec3 origin{0.3f, 0.2f, 0.0f};

    // The direction has length 5, yet the expected distance is in world units: a hit's distance
    // does not scale with the length of the direction.
    const auto first = physics.raycast(origin, forward * 5.0f);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->collider_ptr(), ball);
    EXPECT_EQ(first->object_ptr(), &ball->object());
    // The ray passes the centre at x = 0.3, y = 0.2, so it enters the unit sphere sqrt(1 - 0.09 -
    // 0.04) = 0.933 before z = 10, at about 9.067.
    const float entry_z = 10.0f - std::sqrt(1.0f - 0.3f * 0.3f - 0.2f * 0.2f);
    EXPECT_NEAR(first->distance, entry_z, 1e-3f);
    expect_near(first->point, {0.3f, 0.2f, entry_z}, 1e-3f);
    // With radius 1 and centre (0, 0, 10), the point minus the centre already has unit length and
    // is the normal.
    expect_near(first->normal, first->point - Vec3(0, 0, 10), 1e-3f);

    const auto all = by_distance(physics.raycast_all(origin, forward));
    // An assert rather than an expect, since the lines after it index three elements.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].collider_ptr(), ball);
    EXPECT_EQ(all[1].collider_ptr(), crate);
    EXPECT_NEAR(all[1].distance, 19.0f, 1e-3f);
    expect_near(all[1].normal, {0, 0, -1}, 1e-4f);
    EXPECT_EQ(all[2].collider_ptr(), post);
    // The capsule's side, radius 0.5, seen 0.3 off its axis.
    EXPECT_NEAR(all[2].distance, 30.0f - std::sqrt(0.25f - 0.09f), 1e-3f);
    // The hit lies (0.3, 0, -0.4) from the axis; divided by the radius 0.5 that gives (0.6, 0,
    // -0.8). The y part is zero because height 0.2 is still on the straight side, below the round
    // cap.
    expect_near(all[2].normal, {0.6f, 0.0f, -0.8f}, 1e-3f);
}

TEST_F(PhysicsQueries, EachColliderIsHitOnceAtItsNearestPoint) {
    MeshCollider* panels = nullptr;
    SphereCollider* head = nullptr;
    BoxCollider* body = nullptr;
    load([&](Scene& s) {
        // Two square panels facing the ray, at z = 5 and z = 7, in one mesh.
        panels = &place(s, "panels", {0, 0, 0}).add_component<MeshCollider>();
        // Adds vertices 0 to 3 at z = 5 and 4 to 7 at z = 7, the numbering that the indices below
        // rely on.
        for (float z : {5.0f, 7.0f})
            for (Vec3 v : {Vec3(-1, -1, z), Vec3(-1, 1, z), Vec3(1, 1, z), Vec3(1, -1, z)})
                panels->vertices.push_back(v);
        // Two triangles per panel, split along the diagonal from (-1, -1) to (1, 1). The ray at x
        // = y = 0 runs right into that shared edge of both panels, so it touches four triangles,
        // and the mesh must still count as one hit.
        panels->indices = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
        // A body made of two colliders: each one is a hit of its own.
        Object& dino = place(s, "dino", {0, 0, 12});
        // Kinematic, so gravity does not move the body during the frame that load runs.
        dino.add_component<Rigidbody>().is_kinematic = true;
        head = &dino.add_component<SphereCollider>();
        // The offset puts the sphere's centre at z = 11; with radius 0.5 it is met at 10.5.
        head->center = {0, 0, -1};
        body = &s.create_object("torso", &dino).add_component<BoxCollider>();
        // One unit behind the body, at z = 13; the default box is 1 wide, so its near face is at
        // 12.5.
        body->transform().set_local_position({0, 0, 1});
    });
    const auto all = by_distance(physics.raycast_all({0, 0, 0}, forward));
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].collider_ptr(), panels);
    EXPECT_NEAR(all[0].distance, 5.0f, 1e-4f);
    EXPECT_EQ(all[1].collider_ptr(), head);
    EXPECT_NEAR(all[1].distance, 10.5f, 1e-3f);
    EXPECT_EQ(all[2].collider_ptr(), body);
    // The hit names the child that holds the collider, not the parent that holds the body.
    EXPECT_EQ(all[2].object_ptr()->name(), "torso");
    EXPECT_NEAR(all[2].distance, 12.5f, 1e-3f);
}

TEST_F(PhysicsQueries, LayerMasksChooseWhichLayersAreHit) {
    BoxCollider* target = nullptr;
    load([&](Scene& s) { target = &box(s, "target", {0, 0, 5}, {1, 1, 1}); });
    // The excluded bits add up to 4 + 16 + 2^26 + 2^27 + 2^29 = 738197524, and inverting n gives
    // -n - 1, hence this negative number.
    constexpr int walk_through = -738197525;  // all layers but 2, 4, 26, 27 and 29
    struct Case {
        int layer;
        int mask;
        bool hit;
    };
    // The masks are signed ints and layer 31 is the sign bit, so the cases go right up to it. The
    // walk_through rows test both sides of each gap, such as 25 and 28 around 26 and 27.
    const Case cases[] = {
        {0, engine::default_raycast_layers, true},
        {2, engine::default_raycast_layers, false},
        {2, engine::all_layers, true},
        {2, 1 << 2, true},
        {5, ~(1 << 5), false},
        {31, engine::default_raycast_layers, true},
        {0, walk_through, true},
        {1, walk_through, true},
        {2, walk_through, false},
        {3, walk_through, true},
        {4, walk_through, false},
        {5, walk_through, true},
        {25, walk_through, true},
        {26, walk_through, false},
        {27, walk_through, false},
        {28, walk_through, true},
        {29, walk_through, false},
        {30, walk_through, true},
        {31, walk_through, true},
    };
    for (const Case& c : cases) {
        // No frame or sync follows, so the queries have to go by the layer the object has at this
        // moment.
        target->object().set_layer(c.layer);
        const bool first = physics.raycast({0, 0, 0}, forward, 100.0f, c.mask).has_value();
        // Both queries get the same mask, so a filter applied in just one of them shows up as a
        // mismatch here.
        const bool any = !physics.raycast_all({0, 0, 0}, forward, 100.0f, c.mask).empty();
        EXPECT_EQ(first, c.hit) << "layer " << c.layer << " mask " << c.mask;
        EXPECT_EQ(any, c.hit) << "layer " << c.layer << " mask " << c.mask;
    }
}

TEST_F(PhysicsQueries, MaximumDistanceTriggersDisabledCollidersAndZeroDirections) {
    BoxCollider* wall = nullptr;
    BoxCollider* zone = nullptr;
    load([&](Scene& s) {
        wall = &box(s, "wall", {0, 0, 10}, {4, 4, 1});
        zone = &box(s, "zone", {0, 0, 5}, {4, 4, 1});
        zone->is_trigger = true;
    });
    // The zone's near face is at 5 - 0.5 = 4.5 and the wall's at 9.5, so each limit below falls
    // 0.1 short of a face or 0.1 past it.
    EXPECT_FALSE(physics.raycast({0, 0, 0}, forward, 4.4f));
    // Triggers are hit by default; leaving them out takes the extra argument used further down.
    EXPECT_EQ(physics.raycast({0, 0, 0}, forward, 4.6f)->collider_ptr(), zone);
    EXPECT_EQ(physics.raycast_all({0, 0, 0}, forward, 9.6f).size(), 2u);
    EXPECT_EQ(physics.raycast_all({0, 0, 0}, forward, 9.4f).size(), 1u);

    // The last argument drops triggers, so the wall behind the zone is what remains.
    const auto solid_only = physics.raycast_all({0, 0, 0}, forward, 100.0f, engine::default_raycast_layers, false);
    ASSERT_EQ(solid_only.size(), 1u);
    EXPECT_EQ(solid_only[0].collider_ptr(), wall);

    // Disabling a collider and deactivating its object both have to show in the very next query,
    // with no frame between.
    wall->set_enabled(false);
    EXPECT_EQ(physics.raycast_all({0, 0, 0}, forward).size(), 1u);
    zone->object().set_active(false);
    EXPECT_FALSE(physics.raycast({0, 0, 0}, forward));
    wall->set_enabled(true);
    EXPECT_EQ(physics.raycast({0, 0, 0}, forward)->collider_ptr(), wall);

    // The wall is enabled again and straight ahead, so the empty results come from the zero
    // direction, which must give no hit instead of failing.
    EXPECT_FALSE(physics.raycast({0, 0, 0}, Vec3(0.0f)));
    EXPECT_TRUE(physics.raycast_all({0, 0, 0}, Vec3(0.0f)).empty());
}

TEST_F(PhysicsQueries, RayFromInsideAColliderMissesItButHitsWhatLiesBeyond) {
    SphereCollider* far_ball = nullptr;
    load([&](Scene& s) {
        // The origin lies inside both of these shapes, a sphere and a box, so leaving the inside
        // of either must not count as a hit.
        sphere(s, "around", {0, 0, 0}, 2.0f);
        box(s, "crate around", {0, 0, 0}, {1, 1, 1});
        far_ball = &sphere(s, "far", {0, 0, 10}, 1.0f);
    });
    const auto all = physics.raycast_all({0, 0, 0}, forward);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].collider_ptr(), far_ball);
}

TEST_F(PhysicsQueries, MovedCollidersAreHitWhereTheirObjectsAreNow) {
    BoxCollider* crate = nullptr;
    load([&](Scene& s) { crate = &box(s, "crate", {0, 0, 5}, {1, 1, 1}); });
    // Neither a frame nor an explicit sync follows; the next query is expected to pick up the move
    // by itself.
    crate->transform().set_position({10, 0, 5});
    EXPECT_FALSE(physics.raycast({0, 0, 0}, forward));
    EXPECT_TRUE(physics.raycast({10, 0, 0}, forward));

    // Moved again after a query of the same phase: an explicit sync shows it.
    crate->transform().set_position({0, 0, 8});
    physics.sync_transforms();
    // The crate's centre is at 8 and its half width 0.5, so it is met at 7.5.
    EXPECT_NEAR(physics.raycast({0, 0, 0}, forward)->distance, 7.5f, 1e-4f);

    crate->transform().set_position({0, 0, 20});
    crate->transform().set_local_scale({4, 4, 4});
    runner.frame();
    // Scaled by 4, the unit crate reaches 2 units from its centre: 20 - 2 = 18. This time the
    // frame brings in the change, with no explicit sync.
    EXPECT_NEAR(physics.raycast({0, 0, 0}, forward)->distance, 18.0f, 1e-4f);
}

// A sync reads the colliders whose objects (or their parents) moved and no others.
TEST_F(PhysicsQueries, OnlyCollidersThatMovedAreReadAgain) {
    Object* carrier = nullptr;
    Object* other = nullptr;
    BoxCollider* crate = nullptr;
    load([&](Scene& s) {
        // Fifty idle colliders, off the path of the rays used here. Reading everything again would
        // raise the counter by 51, which the expected 1 rules out.
        for (int i = 0; i < 50; ++i) box(s, "post" + std::to_string(i), {100.0f + 3.0f * i, 0, 50}, {1, 1, 1});
        carrier = &place(s, "carrier", {0, 0, 10});
        crate = &s.create_object("crate", carrier).add_component<BoxCollider>();
        // Has no collider of its own, so moving it later costs a read just for the crate it
        // carries by then.
        other = &place(s, "other", {0, 0, 30});
    });
    // A running total; the tests compare differences and don't care how many reads loading took.
    const auto reads = [&] { return physics.poses_read(); };
    const std::uint64_t settled = reads();
    for (int i = 0; i < 5; ++i) runner.frame();
    EXPECT_EQ(reads(), settled) << "nothing moved";

    struct Case {
        const char* change;
        std::function<void()> apply;
        Vec3 hit_from;
        float distance;
    };
    // The cases build on each other and must stay in order. The half turn about (20, 0, 0) takes
    // the crate from z = 10 to z = -10, met from z = -20 at 9.5. The new parent is then at z = 30,
    // and because the crate keeps its local offset of zero it lands there, met at 29.5.
    const std::vector<Case> cases = {
        {"the carrier moves", [&] { carrier->transform().set_position({20, 0, 10}); }, {20, 0, 0}, 9.5f},
        {"the carrier turns it round a point",
         [&] { carrier->transform().rotate_around({20, 0, 0}, {0, 1, 0}, 180.0f); }, {20, 0, -20}, 9.5f},
        {"the crate is handed to another parent",
         [&] { crate->transform().set_parent(&other->transform(), false); }, {0, 0, 0}, 29.5f},
        {"its new parent moves", [&] { other->transform().set_position({-20, 0, 30}); }, {-20, 0, 0}, 29.5f},
    };
    // Start of the ray that found the crate before the current change, used to check that no copy
    // stays behind.
    Vec3 was = {0, 0, 0};
    for (const Case& c : cases) {
        const std::uint64_t before = reads();
        c.apply();
        runner.frame();
        EXPECT_EQ(reads() - before, 1u) << c.change;
        const auto hit = physics.raycast(c.hit_from, forward, 100.0f);
        ASSERT_TRUE(hit) << c.change;
        EXPECT_EQ(hit->collider_ptr(), crate) << c.change;
        EXPECT_NEAR(hit->distance, c.distance, 1e-3f) << c.change;
        // If the start were the same, the ray would rightly hit the crate, and the miss expected
        // below would be wrong.
        if (was != c.hit_from) {
            EXPECT_FALSE(physics.raycast(was, forward, 100.0f)) << c.change << ": still where it was";
        }
        was = c.hit_from;
    }
}

TEST_F(PhysicsQueries, ShapeFieldsChangedAfterTheColliderJoinedAreUsed) {
    load([](Scene&) {});
    // Added in a running scene: it joins physics before its fields are set.
    auto& ball = place(world.scene(), "ball", {0, 0, 10}).add_component<SphereCollider>();
    // Radius 3 around a centre moved to z = 11 puts the near side at z = 8.
    ball.radius = 3.0f;
    ball.center = {0, 0, 1};
    runner.frame();
    EXPECT_NEAR(physics.raycast({0, 0, 0}, forward)->distance, 8.0f, 1e-3f);

    // Changed much later on a collider that stays put: an explicit sync reads it.
    runner.frame();
    // The transform is left alone, so a sync that looked just at moved objects would keep the old
    // radius. The new near side is 11 - 1 = 10.
    ball.radius = 1.0f;
    physics.sync_transforms();
    EXPECT_NEAR(physics.raycast({0, 0, 0}, forward)->distance, 10.0f, 1e-3f);
}

TEST_F(PhysicsQueries, TerrainIsMetFromAboveAndMeshFacesFromTheFront) {
    TerrainCollider* ground = nullptr;
    MeshCollider* panel = nullptr;
    load([&](Scene& s) {
        // 3 x 3 samples, 2 units apart, from (100, 0, 100); only the middle one is raised.
        ground = &place(s, "ground", {100, 0, 100}).add_component<TerrainCollider>();
        ground->columns = 3;
        ground->rows = 3;
        ground->cell_size = 2.0f;
        // Index 4, the middle of the nine samples, lies at (102, 102) in x and z; the others stay
        // at height 0.
        ground->heights = {0, 0, 0, 0, 4, 0, 0, 0, 0};
        panel = &place(s, "panel", {0, 0, 5}).add_component<MeshCollider>();
        panel->vertices = {{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}};
        // For 0, 1, 2 the cross product of the first two edges points along -z, so the front of
        // the panel faces a ray that travels along +z.
        panel->indices = {0, 1, 2, 0, 2, 3};
    });
    const auto peak = physics.raycast({102, 10, 102}, down);
    ASSERT_TRUE(peak);
    EXPECT_EQ(peak->collider_ptr(), ground);
    EXPECT_NEAR(peak->point.y, 4.0f, 1e-3f);
    // Halfway between the sample of height 0 at x = 100 and the one of height 4 at x = 102, so
    // height 2. With z = 102 the point lies on a grid line, and the result does not depend on how
    // the cells are split into triangles.
    const auto flank = physics.raycast({101, 10, 102}, down);
    ASSERT_TRUE(flank);
    EXPECT_NEAR(flank->point.y, 2.0f, 1e-3f);
    EXPECT_GT(flank->normal.y, 0.0f);
    // Straight up from below the peak: the underside of the terrain is not hit.
    EXPECT_FALSE(physics.raycast({102, -10, 102}, -down));
    // Just outside the corner at (100, 100). The grid starts at the object's position and is not
    // centred on it.
    EXPECT_FALSE(physics.raycast({99, 10, 99}, down));

    EXPECT_EQ(physics.raycast({0, 0, 0}, forward)->collider_ptr(), panel);
    // The same panel from behind, from z = 10 back towards z = 5.
    EXPECT_FALSE(physics.raycast({0, 0, 10}, -forward));
}

TEST_F(PhysicsQueries, WorldScaleAppliesToShapes) {
    load([&](Scene& s) {
        Object& parent = place(s, "parent", {0, 0, 10});
        parent.transform().set_local_scale({2, 2, 2});
        Object& child = s.create_object("child", &parent);
        child.add_component<SphereCollider>();  // radius 0.5, so 1 at this scale
        Object& post = place(s, "post", {5, 0, 10});
        post.transform().set_local_scale({1, 3, 1});
        post.add_component<CapsuleCollider>();  // 6 tall at this scale
    });
    // The scale comes from the parent alone, and the child's sphere must grow with it: 10 - 1 = 9.
    EXPECT_NEAR(physics.raycast({0, 0, 0}, forward)->distance, 9.0f, 1e-3f);
    // Half of the height of 6 lies above the centre at y = 0, so the top is at 3.
    EXPECT_NEAR(physics.raycast({5, 10, 10}, down)->point.y, 3.0f, 1e-3f);
}

TEST_F(PhysicsQueries, SphereCastAndOverlapFindNearbyColliders) {
    SphereCollider* near_ball = nullptr;
    SphereCollider* ignored = nullptr;
    load([&](Scene& s) {
        near_ball = &sphere(s, "near", {0.8f, 0, 10}, 0.5f);
        sphere(s, "far", {0, 0, 30}, 0.5f);
        ignored = &sphere(s, "ignored", {0, 0, 2}, 0.5f);
        // This ball is the first thing in the path, so the cast below reaches the near ball only
        // if its default mask leaves this layer out.
        ignored->object().set_layer(engine::ignore_raycast_layer);
    });
    const auto cast = physics.sphere_cast({0, 0, 0}, 0.5f, forward);
    ASSERT_TRUE(cast);
    EXPECT_EQ(cast->collider_ptr(), near_ball);
    // Centres 1 apart when they meet: 0.8 across, 0.6 along.
    EXPECT_NEAR(cast->distance, 10.0f - 0.6f, 1e-3f);
    // The thin ray passes 0.8 from the near ball's centre, outside its radius of 0.5, and the
    // limit of 25 ends before the far ball at 29.5. So the hit above was due to the width of the
    // cast.
    EXPECT_FALSE(physics.raycast({0, 0, 0}, forward, 25.0f));

    const auto around = physics.overlap_sphere({0, 0, 10}, 1.0f);
    ASSERT_EQ(around.size(), 1u);
    EXPECT_EQ(around[0].get(), near_ball);
    // Without a mask the overlap query does find the ignored layer, unlike the ray and sphere
    // casts; the next line passes the ray mask to leave it out.
    EXPECT_EQ(physics.overlap_sphere({0, 0, 2}, 1.0f).size(), 1u);
    EXPECT_TRUE(physics.overlap_sphere({0, 0, 2}, 1.0f, engine::default_raycast_layers).empty());
}

// A plain TEST, because the fixture would add the physics system whose absence is checked here.
TEST(PhysicsWithoutSystem, AColliderWarnsOnceAndIsIgnored) {
    World world;
    // Created before the scene loads, so a warning given while the collider joins is captured too.
    engine::LogCapture log;
    SphereCollider* ball = nullptr;
    world.load_scene_now("test", [&](Scene& s) { ball = &s.create_object("ball").add_component<SphereCollider>(); });
    // Switching off and on again gives the collider a second chance to warn; the count has to stay
    // at one.
    ball->set_enabled(false);
    ball->set_enabled(true);
    world.tick(step);
    EXPECT_EQ(log.count(engine::LogLevel::warning, "no physics system"), 1u);
}

// --- rigid bodies ---------------------------------------------------------------

using PhysicsBodies = PhysicsFixture;

TEST_F(PhysicsBodies, FallsUnderGravityAndCarriesItsColliders) {
    Rigidbody* body = nullptr;
    // Loaded without the fixture's load, whose extra frame would make the fall 51 steps long
    // instead of 50.
    world.load_scene_now("physics", [&](Scene& s) {
        Object& o = place(s, "rock", {0, 100, 0});
        body = &o.add_component<Rigidbody>();
        // The collider sits on a child without a body of its own and has to travel with the
        // parent's body.
        s.create_object("shell", &o).add_component<SphereCollider>();
    });
    runner.run_frames(50);  // 1 s in steps of 0.02 s
    const float fallen = 100.0f - body->transform().position().y;
    // The formula gives 4.905. Fifty steps that update velocity before position add up to 9.81 *
    // 0.02 * 0.02 * 1275 = 5.003, so the tolerance has to allow for about 0.1 of stepping error.
    EXPECT_NEAR(fallen, 0.5f * 9.81f * 1.0f, 0.15f);
    EXPECT_NEAR(body->velocity().y, -9.81f, 0.01f);
    // Queries find the collider where the body has taken it.
    const auto hit = physics.raycast({0, 200, 0}, down);
    ASSERT_TRUE(hit);
    // The 0.5 is the default sphere radius: a ray from above meets the top of the ball.
    EXPECT_NEAR(hit->point.y, body->transform().position().y + 0.5f, 1e-3f);
}

TEST_F(PhysicsBodies, ClonesOfATemplateFlyOnTheirOwnAndTheTemplateIsNotInPhysics) {
    // Built among the templates, not in the scene, so its body and collider must stay out of the
    // simulation.
    Object& shell = world.templates().create_object("shell");
    shell.add_component<Rigidbody>().use_gravity = false;
    shell.add_component<SphereCollider>().radius = 0.1f;
    load([](Scene&) {});
    // The template was given no position, so this ray down through the origin would meet it if it
    // had joined physics.
    EXPECT_FALSE(physics.raycast({0, 10, 0}, down));

    Object& left = world.instantiate(shell, {-1, 0, 0}, engine::math::identity());
    Object& right = world.instantiate(shell, {1, 0, 0}, engine::math::identity());
    // Opposite velocities on the two clones: if they shared a body or its state, they could not
    // end one unit apart from their starts in opposite directions.
    left.get_component<Rigidbody>()->set_velocity({0, 0, 1});
    right.get_component<Rigidbody>()->set_velocity({0, 0, -1});
    runner.run_frames(50);
    expect_near(left.transform().position(), {-1, 0, 1}, 1e-3f);
    expect_near(right.transform().position(), {1, 0, -1}, 1e-3f);
    EXPECT_EQ(physics.raycast({1, 10, -1}, down)->object_ptr(), &right);
}

TEST_F(PhysicsBodies, ABodySwitchedOffLeavesItsCollidersWhereItStopped) {
    Rigidbody* body = nullptr;
    load([&](Scene& s) {
        body = &place(s, "rock", {0, 10, 0}).add_component<Rigidbody>();
        body->object().add_component<SphereCollider>();
    });
    runner.run_frames(20);
    body->set_enabled(false);
    const float stopped_at = body->transform().position().y;
    runner.run_frames(20);
    // Compared exactly: with its body off, no frame may write to the transform at all.
    EXPECT_EQ(body->transform().position().y, stopped_at);
    // The collider stays in physics without a moving body, and queries find it at the place where
    // it stopped.
    EXPECT_NEAR(physics.raycast({0, 20, 0}, down)->point.y, stopped_at + 0.5f, 1e-3f);

    body->set_enabled(true);
    runner.run_frames(5);
    // From rest, five steps of gravity give a drop of just 0.06 or so. A drop of more than 0.1
    // therefore needs the body to keep speed from its first fall, when it had reached about 4
    // units per second.
    EXPECT_LT(body->transform().position().y, stopped_at - 0.1f);
    EXPECT_NEAR(physics.raycast({0, 20, 0}, down)->point.y, body->transform().position().y + 0.5f, 1e-3f);
}

TEST_F(PhysicsBodies, GravityCanBeSwitchedOffInFlight) {
    Rigidbody* body = nullptr;
    load([&](Scene& s) { body = &place(s, "bullet", {0, 0, 0}).add_component<Rigidbody>(); });
    runner.run_frames(10);
    // Set directly on a body in motion. The speed gained so far must remain, which is why it is
    // compared with the value read here and not with zero.
    body->use_gravity = false;
    const Vec3 v = body->velocity();
    runner.run_frames(10);
    expect_near(body->velocity(), v, 1e-5f);
    // Switching gravity off for one body leaves the world's gravity as it was.
    EXPECT_NEAR(physics.gravity().y, -9.81f, 1e-6f);
}

TEST_F(PhysicsBodies, ForceModesChangeVelocityByTheirOwnRules) {
    Rigidbody* body = nullptr;
    load([&](Scene& s) {
        body = &place(s, "puck", {0, 0, 0}).add_component<Rigidbody>();
        body->use_gravity = false;
        body->mass = 2.0f;
        body->object().add_component<SphereCollider>();
    });
    struct Case {
        ForceMode mode;
        float expected;  // velocity after one step, from 10 along x
    };
    // With mass 2 and a push of 10: force gives 10 / 2 * 0.02 = 0.1, acceleration 10 * 0.02 = 0.2,
    // impulse 10 / 2 = 5 and velocity_change 10. The first two scale with the step, the mass
    // counts in the first and third.
    const Case cases[] = {
        {ForceMode::force, 10.0f / 2.0f * step},
        {ForceMode::acceleration, 10.0f * step},
        {ForceMode::impulse, 10.0f / 2.0f},
        {ForceMode::velocity_change, 10.0f},
    };
    for (const Case& c : cases) {
        // Clears what the previous case left. A push that outlived its step would still show,
        // added to the next case's result.
        body->set_velocity(Vec3(0.0f));
        body->add_force({10, 0, 0}, c.mode);
        EXPECT_EQ(body->velocity().x, 0.0f) << "acts in the next step, not at once";
        runner.frame();
        EXPECT_NEAR(body->velocity().x, c.expected, 1e-4f) << static_cast<int>(c.mode);
    }
}

TEST_F(PhysicsBodies, DragDampsVelocityEveryStep) {
    Rigidbody* body = nullptr;
    load([&](Scene& s) {
        body = &place(s, "puck", {0, 0, 0}).add_component<Rigidbody>();
        body->use_gravity = false;
        body->drag = 2.0f;
    });
    body->set_velocity({10, 0, 0});
    runner.run_frames(10);
    // Each step divides the velocity by 1 + 2 * 0.02 = 1.04, leaving about 6.756 after ten. The
    // continuous decay would give 6.703, far outside the tolerance, so the stepwise rule itself is
    // being checked.
    EXPECT_NEAR(body->velocity().x, 10.0f * std::pow(1.0f / (1.0f + 2.0f * step), 10.0f), 1e-3f);
}

TEST_F(PhysicsBodies, FrozenRotationIgnoresTorque) {
    Rigidbody* frozen = nullptr;
    Rigidbody* free_body = nullptr;
    load([&](Scene& s) {
        // Goes through the addresses of both pointers so that one loop can build the two bodies
        // and fill the variables; they stand 10 units apart and don't touch.
        for (Rigidbody** b : {&frozen, &free_body}) {
            Object& o = place(s, b == &frozen ? "frozen" : "free", {b == &frozen ? -5.0f : 5.0f, 0, 0});
            *b = &o.add_component<Rigidbody>();
            (*b)->use_gravity = false;
            o.add_component<BoxCollider>();
        }
        frozen->freeze_rotation = true;
    });
    for (Rigidbody* b : {frozen, free_body}) b->add_torque({0, 5, 0}, ForceMode::impulse);
    runner.run_frames(10);
    EXPECT_LT(engine::math::angle(frozen->transform().rotation(), engine::math::identity()), 1e-3f);
    // The angle is in degrees: in radians no two rotations are more than about 3.14 apart, and a
    // bound of 10 could not be met.
    EXPECT_GT(engine::math::angle(free_body->transform().rotation(), engine::math::identity()), 10.0f);
    EXPECT_GT(free_body->angular_velocity().y, 1.0f);
}

TEST_F(PhysicsBodies, KinematicBodiesGoWhereTheyAreSentAndPushDynamicOnes) {
    Rigidbody* pusher = nullptr;
    Rigidbody* ball = nullptr;
    load([&](Scene& s) {
        Object& p = place(s, "pusher", {0, 0.5f, 0});
        pusher = &p.add_component<Rigidbody>();
        pusher->is_kinematic = true;
        p.add_component<BoxCollider>();
        box(s, "floor", {0, -0.5f, 0}, {100, 1, 100});
        ball = &sphere(s, "ball", {2, 0.5f, 0}, 0.5f).object().add_component<Rigidbody>();
    });
    for (int i = 1; i <= 50; ++i) {
        // An absolute target, not an offset. It advances 0.1 per frame, or 5 units per second, and
        // ends at x = 5.
        pusher->move_position({0.1f * static_cast<float>(i), 0.5f, 0});
        runner.frame();
    }
    expect_near(pusher->transform().position(), {5, 0.5f, 0}, 1e-4f);
    // The pusher's front face ends at x = 5.5, so a ball that was pushed and not passed through
    // has its centre beyond that.
    EXPECT_GT(ball->transform().position().x, 5.4f);
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.05f);
}

// --- trigger and collision hooks -------------------------------------------------

using PhysicsContacts = PhysicsFixture;

TEST_F(PhysicsContacts, ASpherePassingThroughATriggerEntersOnceAndExitsOnce) {
    BoxCollider* gate = nullptr;
    SphereCollider* ball = nullptr;
    ContactLog* gate_log = nullptr;
    ContactLog* ball_log = nullptr;
    load([&](Scene& s) {
        gate = &box(s, "gate", {0, 0, 5}, {4, 4, 1});
        gate->is_trigger = true;
        gate_log = &gate->object().add_component<ContactLog>();
        ball = &sphere(s, "ball", {0, 0, 0}, 0.5f);
        ball_log = &ball->object().add_component<ContactLog>();
        auto& body = ball->object().add_component<Rigidbody>();
        body.use_gravity = false;
    });
    ball->get_component<Rigidbody>()->set_velocity({0, 0, 5});
    // It reaches the gate's near side after 0.8 s and leaves the far side after 1.2 s.
    runner.run_frames(35);
    // After 0.7 s the ball's centre is at z = 3.5 and its front at 4, still short of the gate's
    // near face at 4.5.
    EXPECT_TRUE(gate_log->events.empty());
    // Brings the ball to z = 5, the middle of the gate. Ten frames of overlap have gone by, and
    // still a single enter is expected.
    runner.run_frames(15);
    EXPECT_EQ(gate_log->events, std::vector<std::string>{"enter ball"});
    EXPECT_EQ(ball_log->events, std::vector<std::string>{"enter gate"});
    runner.run_frames(50);
    EXPECT_EQ(gate_log->events, (std::vector<std::string>{"enter ball", "exit ball"}));
    EXPECT_EQ(ball_log->events, (std::vector<std::string>{"enter gate", "exit gate"}));
    // Each side is handed the other side's collider, the same one on exit as on enter.
    EXPECT_EQ(gate_log->others, (std::vector<const Collider*>{ball, ball}));
    EXPECT_EQ(ball_log->others, (std::vector<const Collider*>{gate, gate}));
}

TEST_F(PhysicsContacts, LeavingPhysicsInsideATriggerEndsTheOverlapAtOnce) {
    ContactLog* gate_log = nullptr;
    std::vector<SphereCollider*> balls;
    load([&](Scene& s) {
        // Wide enough to hold the three balls at x = -3, 0 and 3, which are spaced so that they
        // don't touch each other.
        auto& gate = box(s, "gate", {0, 0, 0}, {10, 10, 10});
        gate.is_trigger = true;
        gate_log = &gate.object().add_component<ContactLog>();
        float x = -3.0f;
        for (const char* name : {"disabled", "hidden", "destroyed"}) {
            balls.push_back(&sphere(s, name, {x, 0, 0}, 0.5f));
            x += 3.0f;
            balls.back()->object().add_component<Rigidbody>().use_gravity = false;
        }
    });
    runner.frame();
    ASSERT_EQ(gate_log->events.size(), 3u);
    // Just the names are cleared, so that what follows holds nothing but the exits.
    gate_log->events.clear();

    balls[0]->set_enabled(false);
    balls[1]->object().set_active(false);
    // Destruction is finished in the next frame, so this ball's exit is missing from the list
    // checked right below and appears after the frame, while the other two have reported straight
    // away.
    world.destroy(balls[2]->object());
    EXPECT_EQ(gate_log->events, (std::vector<std::string>{"exit disabled", "exit hidden"}));
    runner.frame();
    EXPECT_EQ(gate_log->events, (std::vector<std::string>{"exit disabled", "exit hidden", "exit destroyed"}));
    runner.run_frames(5);
    // Further frames add nothing: an overlap that was ended early is not reported a second time.
    EXPECT_EQ(gate_log->events.size(), 3u);

    balls[0]->set_enabled(true);
    runner.frame();
    // Switched on again inside the gate, the ball counts as a new arrival.
    EXPECT_EQ(gate_log->events.back(), "enter disabled");
}

TEST_F(PhysicsContacts, TriggersReportOnlyWhenOneSideMoves) {
    struct Case {
        const char* visitor;
        bool reported;
    };
    // The zone has no body, so a report depends on the visitor: a bare collider is not reported
    // even when its object is moved into the zone, while a body or a controller is.
    const Case cases[] = {{"fixed", false}, {"kinematic", true}, {"controller", true}, {"dynamic", true}};
    for (const Case& c : cases) {
        ContactLog* zone_log = nullptr;
        Object* visitor = nullptr;
        load([&](Scene& s) {
            auto& zone = box(s, "zone", {0, 0, 0}, {2, 2, 2});
            zone.is_trigger = true;
            zone_log = &zone.object().add_component<ContactLog>();
            // Starts well outside the zone, so the overlap begins with the move made after
            // loading.
            visitor = &place(s, "visitor", {10, 0, 0});
            // Copied into a string so that == compares the text; on the plain pointers it would
            // compare addresses.
            const std::string kind = c.visitor;
            if (kind == "controller") {
                visitor->add_component<CharacterController>();
            } else {
                visitor->add_component<SphereCollider>();
                if (kind != "fixed") {
                    auto& body = visitor->add_component<Rigidbody>();
                    body.is_kinematic = kind == "kinematic";
                    // Without gravity the dynamic visitor stays at the zone's centre and logs no
                    // exit that would spoil the count.
                    body.use_gravity = false;
                }
            }
        });
        visitor->transform().set_position({0, 0, 0});
        runner.run_frames(2);
        EXPECT_EQ(zone_log->events.size(), c.reported ? 1u : 0u) << c.visitor;
    }
}

TEST_F(PhysicsContacts, ABodyHittingTheGroundGetsOneCollisionEnterOnEachSide) {
    ContactLog* ground_log = nullptr;
    ContactLog* rock_log = nullptr;
    BoxCollider* ground = nullptr;
    SphereCollider* rock = nullptr;
    load([&](Scene& s) {
        ground = &box(s, "ground", {0, -0.5f, 0}, {20, 1, 20});
        ground_log = &ground->object().add_component<ContactLog>();
        rock = &sphere(s, "rock", {0, 2, 0}, 0.5f);
        rock_log = &rock->object().add_component<ContactLog>();
        rock->object().add_component<Rigidbody>();
    });
    // The fall takes about 0.55 s. The remaining time shows that a rock lying on the ground does
    // not report the contact again.
    runner.run_seconds(3.0);
    EXPECT_NEAR(rock->transform().position().y, 0.5f, 0.02f);
    ASSERT_EQ(rock_log->events, std::vector<std::string>{"collide ground"});
    ASSERT_EQ(ground_log->events, std::vector<std::string>{"collide rock"});

    const Collision& seen_by_rock = rock_log->collisions[0];
    EXPECT_EQ(seen_by_rock.collider_ptr(), ground);
    EXPECT_EQ(seen_by_rock.object_ptr(), &ground->object());
    // It fell 1.5 units: about 5.4 units per second, met from below.
    EXPECT_NEAR(seen_by_rock.relative_velocity.y, std::sqrt(2.0f * 9.81f * 1.5f), 0.3f);
    ASSERT_FALSE(seen_by_rock.contacts.empty());
    // The normal points from the other collider towards the object that receives the hook, hence
    // up for the rock and down for the ground.
    expect_near(seen_by_rock.contacts[0].normal, {0, 1, 0}, 1e-3f);
    EXPECT_NEAR(seen_by_rock.contacts[0].point.y, 0.0f, 0.05f);

    const Collision& seen_by_ground = ground_log->collisions[0];
    EXPECT_EQ(seen_by_ground.collider_ptr(), rock);
    // Both sides describe the same contact, each from its own view, so velocity and normal change
    // sign.
    EXPECT_NEAR(seen_by_ground.relative_velocity.y, -seen_by_rock.relative_velocity.y, 1e-4f);
    expect_near(seen_by_ground.contacts[0].normal, {0, -1, 0}, 1e-3f);
}

TEST_F(PhysicsContacts, ContactsOfChildCollidersAlsoReachTheBodysObject) {
    ContactLog* body_log = nullptr;
    ContactLog* foot_log = nullptr;
    load([&](Scene& s) {
        box(s, "ground", {0, -0.5f, 0}, {20, 1, 20});
        Object& dino = place(s, "dino", {0, 1, 0});
        dino.add_component<Rigidbody>();
        body_log = &dino.add_component<ContactLog>();
        Object& foot = s.create_object("foot", &dino);
        // The foot has a collider but no body; the body sits on the parent, and a contact has to
        // reach the logs on both objects, once each.
        foot.add_component<SphereCollider>();
        foot_log = &foot.add_component<ContactLog>();
    });
    runner.run_seconds(1.0);
    EXPECT_EQ(foot_log->events, std::vector<std::string>{"collide ground"});
    EXPECT_EQ(body_log->events, std::vector<std::string>{"collide ground"});
}

// --- character controller ---------------------------------------------------------

using PhysicsController = PhysicsFixture;

// Pointers into the scene just built. They belong to that load, which is why looping tests declare
// a new one for every case.
struct ControllerScene {
    CharacterController* controller = nullptr;
    Walker* walker = nullptr;
};

// A floor with its top at y = 0, a wall whose face is at x = 3, and the
// controller standing on the floor at the origin.
ControllerScene build_controller_scene(Scene& s) {
    PhysicsFixture::box(s, "floor", {0, -0.5f, 0}, {100, 1, 100});
    PhysicsFixture::box(s, "wall", {3.5f, 5, 0}, {1, 10, 100});
    // 1.08 is half the default height of 2 plus the skin of 0.08 that the controller keeps from
    // surfaces.
    Object& hero = PhysicsFixture::place(s, "hero", {0, 1.08f, 0});
    ControllerScene scene;
    scene.controller = &hero.add_component<CharacterController>();
    scene.walker = &hero.add_component<Walker>();
    return scene;
}

TEST_F(PhysicsController, MovesFreelyWhereNothingIsInTheWay) {
    ControllerScene c;
    load([&](Scene& s) { c = build_controller_scene(s); });
    // Read after loading instead of assumed, since the walker has already run in load's frame and
    // may have shifted the controller slightly.
    const Vec3 start = c.controller->transform().position();
    const CollisionFlags flags = c.controller->move({1, 0.5f, -1});
    EXPECT_EQ(flags, CollisionFlags::none);
    expect_near(c.controller->transform().position(), start + Vec3(1, 0.5f, -1), 1e-3f);
    // The move ended half a unit higher, so the contact with the floor from before must not be
    // remembered.
    EXPECT_FALSE(c.controller->is_grounded());
}

TEST_F(PhysicsController, StopsAtAWallKeepingItsSkin) {
    ControllerScene c;
    load([&](Scene& s) { c = build_controller_scene(s); });
    const CollisionFlags flags = c.controller->move({5, 0, 0});
    // Tests for the one flag, so a contact with the floor in the same move would not matter.
    EXPECT_TRUE(engine::has_flag(flags, CollisionFlags::sides));
    EXPECT_NEAR(c.controller->transform().position().x, 3.0f - 0.5f - 0.08f, 2e-3f);
    // Pushing again from the stopped position must report the side and nothing else, and must not
    // creep into the wall or away from it.
    EXPECT_EQ(c.controller->move({1, 0, 0}), CollisionFlags::sides);
    EXPECT_NEAR(c.controller->transform().position().x, 3.0f - 0.5f - 0.08f, 2e-3f);
}

TEST_F(PhysicsController, SlidesAlongAWall) {
    ControllerScene c;
    load([&](Scene& s) { c = build_controller_scene(s); });
    c.controller->transform().set_position({2.0f, 1.08f, 0.0f});
    // Along x there is room for 0.42, up to 3 - 0.5 - 0.08 = 2.42. The part along z is free and
    // has to be kept in full, so the move is not simply cut off at the first contact.
    c.controller->move({2, 0, 2});
    const Vec3 p = c.controller->transform().position();
    EXPECT_NEAR(p.x, 2.42f, 2e-3f);
    EXPECT_NEAR(p.z, 2.0f, 2e-3f);
}

TEST_F(PhysicsController, FallsOntoTheFloorAndIsGroundedWhileWalking) {
    ControllerScene c;
    load([&](Scene& s) {
        c = build_controller_scene(s);
        c.controller->transform().set_position({0, 3, 0});
    });
    // The drop from 3 to 1.08 takes about 0.63 s. The walker's speed is zero throughout, so this
    // is simple_move's own gravity at work.
    runner.run_seconds(1.5);
    EXPECT_TRUE(c.controller->is_grounded());
    EXPECT_NEAR(c.controller->transform().position().y, 1.08f, 0.01f);

    c.walker->speed = {2, 0, 0};
    runner.run_seconds(0.5);
    EXPECT_TRUE(c.controller->is_grounded());
    EXPECT_NEAR(c.controller->velocity().x, 2.0f, 1e-3f);
    // The pull towards the floor must not show in the reported velocity while the controller is
    // held up.
    EXPECT_NEAR(c.controller->velocity().y, 0.0f, 1e-3f);
    // 2 units per second for 0.5 s; the tolerance leaves room for one step of 0.04 more or less.
    EXPECT_NEAR(c.controller->transform().position().x, 1.0f, 0.05f);
    EXPECT_NEAR(c.controller->transform().position().y, 1.08f, 0.01f);
}

TEST_F(PhysicsController, StepsOntoLowLedgesButNotHighOnes) {
    struct Case {
        float ledge;
        bool climbed;
    };
    for (const Case& c : {Case{0.2f, true}, Case{0.6f, false}}) {
        ControllerScene scene;
        load([&](Scene& s) {
            scene = build_controller_scene(s);
            // Centred at half its height so that it stands on the floor with its top at c.ledge;
            // it spans x = 1 to 2.
            box(s, "ledge", {1.5f, c.ledge / 2.0f, 0}, {1, c.ledge, 10});
        });
        // Twenty moves ask for 2 units along x, and the small downward part keeps pressing the
        // controller onto whatever it stands on.
        for (int i = 0; i < 20; ++i) scene.controller->move({0.1f, -0.05f, 0});
        const Vec3 p = scene.controller->transform().position();
        if (c.climbed) {
            EXPECT_GT(p.x, 1.5f) << c.ledge;
            EXPECT_NEAR(p.y, 1.08f + c.ledge, 0.01f) << c.ledge;
        } else {
            // Stopped by the ledge's face at x = 1, less the radius of 0.5 and the skin of 0.08.
            EXPECT_NEAR(p.x, 1.0f - 0.58f, 2e-3f) << c.ledge;
            EXPECT_NEAR(p.y, 1.08f, 0.01f) << c.ledge;
        }
    }
}

TEST_F(PhysicsController, WalksUpSlopesWithinItsLimitOnly) {
    for (const float degrees : {30.0f, 60.0f}) {
        ControllerScene c;
        load([&](Scene& s) {
            c = build_controller_scene(s);
            // A ramp rising along +x from the floor at x = 0.7.
            Quat tilt = engine::math::euler(0, 0, degrees);
            // Makes the surface lean back towards -x, so the ramp rises along +x whichever way a
            // positive angle about z turns.
            if ((tilt * Vec3(0, 1, 0)).x > 0.0f) tilt = engine::math::euler(0, 0, -degrees);
            const Vec3 along = tilt * Vec3(1, 0, 0);
            // From the foot at x = 0.7, half the length of 20 up the slope and half the thickness
            // down into it. This puts the lower edge of the top surface exactly at the foot, level
            // with the floor.
            auto& ramp = box(s, "ramp", Vec3(0.7f, 0, 0) + along * 10.0f - tilt * Vec3(0, 0.5f, 0), {20, 1, 20});
            ramp.transform().set_rotation(tilt);
        });
        // Asks for 2 units in purely horizontal moves, so any height gained comes from the slope
        // lifting the controller.
        for (int i = 0; i < 100; ++i) c.controller->move({0.02f, 0, 0});
        const Vec3 p = c.controller->transform().position();
        if (degrees < 45.0f) {
            EXPECT_GT(p.y, 1.08f + 0.5f) << degrees;
            EXPECT_TRUE(c.controller->is_grounded()) << degrees;
        } else {
            EXPECT_NEAR(p.y, 1.08f, 0.01f) << degrees;
            EXPECT_LT(p.x, 0.7f) << degrees;
            // The moves never push downwards, and touching the steep face must not count as
            // standing on ground.
            EXPECT_FALSE(c.controller->is_grounded()) << degrees;
        }
    }
}

TEST_F(PhysicsController, IgnoresItsOwnHitZonesAndIsNotPushedByBodies) {
    ControllerScene c;
    Rigidbody* ball = nullptr;
    load([&](Scene& s) {
        c = build_controller_scene(s);
        Object& zone = s.create_object("head zone", &c.controller->object());
        // Reaches to x = 0.9, beyond the controller's own radius of 0.5, so it would get in the
        // way of the moves if children were not ignored.
        zone.add_component<CapsuleCollider>().center = {0.4f, 0, 0};
        ball = &sphere(s, "ball", {-3, 1, 0}, 0.3f).object().add_component<Rigidbody>();
        ball->use_gravity = false;
    });
    c.controller->move({1, 0, 0});
    EXPECT_NEAR(c.controller->transform().position().x, 1.0f, 1e-4f);

    // The ball has about 3.2 units to go before it touches the controller, some 0.16 s at this
    // speed, so the hit falls well inside the half second.
    ball->set_velocity({20, 0, 0});
    runner.run_seconds(0.5);
    EXPECT_NEAR(c.controller->transform().position().x, 1.0f, 1e-4f);
    // A negative speed means the ball was turned back; had it passed through the controller, it
    // would still be moving along +x.
    EXPECT_LT(ball->velocity().x, 0.0f);
}

}  // namespace
