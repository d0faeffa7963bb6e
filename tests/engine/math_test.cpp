// Rotation conventions, interpolation, the transform hierarchy and the random source.

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/math/math.h"
#include "engine/math/random.h"

using engine::Quat;
using engine::Vec3;
namespace math = engine::math;

namespace {

// Compares component by component within tol. Angles get no wrap-around, so 359.99 against 0
// counts as a miss.
void expect_near(Vec3 a, Vec3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST(Math, YawTurnsForwardToRightAndPitchTurnsItDown) {
    // Left-handed, Y up: a positive yaw looks right, a positive pitch looks down.
    expect_near(math::euler(0, 90, 0) * math::forward, math::right);
    expect_near(math::euler(90, 0, 0) * math::forward, math::down);
    expect_near(math::euler(0, 0, 90) * math::right, math::up);
}

TEST(Math, EulerAppliesZThenXThenY) {
    const Quat q = math::euler(30, 40, 50);
    // A product of rotations applies its rightmost factor first: 50 degrees about Z, then 30 about
    // X, then 40 about Y.
    const Quat expected = math::angle_axis(40, math::up) * math::angle_axis(30, math::right) *
                          math::angle_axis(50, math::forward);
    EXPECT_NEAR(math::angle(q, expected), 0.0f, 1e-3f);
}

TEST(Math, EulerAnglesReadBackInZeroTo360) {
    struct Case {
        Vec3 in;
        Vec3 out;
    };
    // Angles outside the range come back a full turn away: -90 + 360 = 270, 370 - 360 = 10. The
    // pitches stay within 90 degrees of level, where reading back gives the same three angles and
    // not an equivalent set.
    for (const Case c : {Case{{10, 20, 30}, {10, 20, 30}}, Case{{-10, 0, 0}, {350, 0, 0}},
                         Case{{0, -90, 0}, {0, 270, 0}}, Case{{0, 370, 0}, {0, 10, 0}},
                         Case{{-30, 200, -5}, {330, 200, 355}}, Case{{0, 0, 0}, {0, 0, 0}}}) {
        expect_near(math::euler_angles(math::euler(c.in)), c.out, 1e-2f);
    }
    // Straight down: the yaw is kept in Y.
    const Vec3 e = math::euler_angles(math::euler(90, 45, 0));
    // At a pitch of 90 yaw and roll turn about the same axis, so many pairs give this rotation.
    // The test fixes the choice: the whole 45 goes to the yaw, which gets a wider tolerance.
    EXPECT_NEAR(e.x, 90.0f, 1e-2f);
    EXPECT_NEAR(e.y, 45.0f, 0.1f);
}

TEST(Math, LookRotationFacesTheDirectionWithUpKept) {
    const Vec3 dir = glm::normalize(Vec3(1, 0, 1));
    const Quat q = math::look_rotation(dir);
    expect_near(q * math::forward, dir);
    expect_near(q * math::up, math::up);
    EXPECT_NEAR(math::euler_angles(q).y, 45.0f, 1e-3f);
    // Straight up has no yaw to keep; it still faces up.
    expect_near(math::look_rotation(math::up) * math::forward, math::up);
    // A zero direction has nothing to face; it must yield no rotation rather than a NaN.
    EXPECT_NEAR(math::angle(math::look_rotation(Vec3(0)), math::identity()), 0.0f, 1e-4f);
}

TEST(Math, InterpolationClampsAndTakesTheShortWay) {
    const Quat a = math::euler(0, 10, 0);
    const Quat b = math::euler(0, 350, 0);
    // From 10 to 350 the short way is 20 degrees through 0, so halfway is 0; the long way would
    // give 180.
    EXPECT_NEAR(math::euler_angles(math::slerp(a, b, 0.5f)).y, 0.0f, 1e-2f);
    EXPECT_NEAR(math::angle(math::slerp(a, b, 2.0f), b), 0.0f, 1e-2f);
    EXPECT_NEAR(math::euler_angles(math::slerp_unclamped(math::identity(), math::euler(0, 20, 0), 1.5f)).y, 30.0f,
                1e-2f);
    EXPECT_FLOAT_EQ(math::lerp(60.0f, 10.0f, 0.1f), 55.0f);
    EXPECT_FLOAT_EQ(math::lerp(0.0f, 10.0f, 2.0f), 10.0f);
    // The result is not wrapped: 350 plus half of the 20 degree difference is 360, not 0.
    EXPECT_FLOAT_EQ(math::lerp_angle(350.0f, 10.0f, 0.5f), 360.0f);
    EXPECT_FLOAT_EQ(math::delta_angle(350.0f, 10.0f), 20.0f);
    EXPECT_FLOAT_EQ(math::delta_angle(10.0f, 350.0f), -20.0f);
    EXPECT_FLOAT_EQ(math::move_towards(1.0f, 5.0f, 1.5f), 2.5f);
    EXPECT_FLOAT_EQ(math::repeat(-30.0f, 360.0f), 330.0f);
    EXPECT_NEAR(math::angle(math::angle_axis(30, math::up), math::angle_axis(-30, math::up)), 60.0f, 1e-3f);
    EXPECT_NEAR(math::angle(Vec3(1, 0, 0), Vec3(0, 0, 1)), 90.0f, 1e-4f);
}

TEST(Transform, WorldValuesComeThroughTheHierarchy) {
    engine::World world;
    auto& scene = world.scene();
    auto& parent = scene.create_object("pivot");
    parent.transform().set_position({0, 10, 0});
    parent.transform().set_euler_angles({0, 90, 0});
    parent.transform().set_local_scale(Vec3(2.0f));
    auto& child = scene.create_object("camera", &parent);
    child.transform().set_local_position({0, 0, 1});
    child.transform().set_local_euler_angles({10, 0, 0});

    // The child's (0, 0, 1) is scaled to (0, 0, 2), turned by the yaw of 90 to (2, 0, 0), and
    // raised by the pivot's 10.
    expect_near(child.transform().position(), {2, 10, 0});
    expect_near(child.transform().euler_angles(), {10, 90, 0}, 1e-3f);
    expect_near(child.transform().forward(), math::euler(10, 90, 0) * math::forward);
    expect_near(child.transform().lossy_scale(), Vec3(2.0f));
    expect_near(parent.transform().inverse_transform_point({2, 10, 0}), {0, 0, 1});

    child.transform().set_position({0, 10, -4});
    // The offset from the pivot is (0, 0, -4). Undoing the yaw of 90 gives (4, 0, 0), and dividing
    // by the scale of 2 gives (2, 0, 0).
    expect_near(child.transform().local_position(), {2, 0, 0});
    child.transform().set_rotation(math::identity());
    expect_near(child.transform().local_euler_angles(), {0, 270, 0}, 1e-3f);
    EXPECT_EQ(parent.transform().find("camera"), &child.transform());
    EXPECT_EQ(&child.transform().root(), &parent.transform());

    // Without a second argument the world pose is kept, so the local values take over what the
    // parent gave, here the scale of 2.
    child.transform().set_parent(nullptr);
    expect_near(child.transform().position(), {0, 10, -4});
    expect_near(child.transform().lossy_scale(), Vec3(2.0f));
}

// The world pose built from the local values up the chain, as a reference.
engine::Mat4 composed(const engine::Transform& t) {
    // Reads only local values, so a stale world value cannot leak into the reference. Scale
    // applies first, then rotation, then translation; the parents' matrices are multiplied in from
    // the left, up to a transform with no parent.
    engine::Mat4 m = glm::translate(engine::Mat4(1.0f), t.local_position()) * glm::mat4_cast(t.local_rotation()) *
                     glm::scale(engine::Mat4(1.0f), t.local_scale());
    return t.parent() ? composed(*t.parent()) * m : m;
}

TEST(Transform, WorldValuesReadAfterAnyChangeAboveAreCurrent) {
    engine::World world;
    auto& scene = world.scene();
    auto& root = scene.create_object("root");
    auto& mid = scene.create_object("mid", &root);
    auto& leaf = scene.create_object("leaf", &mid);
    auto& other = scene.create_object("other");
    mid.transform().set_local_position({0, 1, 0});
    leaf.transform().set_local_position({0, 0, 2});
    other.transform().set_position({5, 0, 0});
    other.transform().set_euler_angles({0, 90, 0});

    struct Case {
        const char* change;
        std::function<void()> apply;
    };
    // Applied in this order to the same objects, so a case starts from the pose the earlier ones
    // left. Passing false to set_parent keeps the local values; the default keeps the world pose.
    const std::vector<Case> cases = {
        {"root moved", [&] { root.transform().set_position({3, 0, 0}); }},
        {"root turned", [&] { root.transform().set_euler_angles({0, 45, 0}); }},
        {"root scaled", [&] { root.transform().set_local_scale({2, 2, 2}); }},
        {"middle turned locally", [&] { mid.transform().set_local_euler_angles({30, 0, 0}); }},
        {"middle translated", [&] { mid.transform().translate({1, 0, 0}); }},
        {"leaf placed in the world", [&] { leaf.transform().set_position({0, 0, 9}); }},
        {"middle reparented, pose kept", [&] { mid.transform().set_parent(&other.transform()); }},
        {"leaf reparented, local values kept", [&] { leaf.transform().set_parent(&root.transform(), false); }},
        {"new parent turned", [&] { root.transform().rotate_around({0, 0, 0}, math::up, 30); }},
        {"leaf reparented to the top", [&] { leaf.transform().set_parent(nullptr, false); }},
    };
    for (const Case& c : cases) {
        // Read first, so that the change must replace what was read.
        (void)leaf.transform().position();
        // Compared only in the case that places the leaf, to show that moving a child leaves the
        // root where it was.
        const Vec3 root_before = root.transform().position();
        c.apply();
        const engine::Mat4 expected = composed(leaf.transform());
        expect_near(leaf.transform().position(), Vec3(expected[3]));
        expect_near(leaf.transform().forward(), glm::normalize(Vec3(expected * engine::Vec4(math::forward, 0.0f))));
        // The first three columns are the turned and scaled axes, so their lengths are the scales.
        expect_near(leaf.transform().lossy_scale(), Vec3(glm::length(Vec3(expected[0])),
                                                         glm::length(Vec3(expected[1])),
                                                         glm::length(Vec3(expected[2]))));
        expect_near(leaf.transform().transform_point({1, 0, 0}), Vec3(expected * engine::Vec4(1, 0, 0, 1)));
        if (std::string(c.change) == "leaf placed in the world") expect_near(root.transform().position(), root_before);
        // Names the change and stops at the first failure, since the later cases build on it.
        if (HasFailure()) FAIL() << "after: " << c.change;
    }
}

// Counts what a transform's watcher is told.
struct CountingWatcher final : engine::TransformWatcher {
    int moved = 0;
    int gone = 0;
    void transform_moved(engine::Transform&) override { ++moved; }
    void transform_gone(engine::Transform&) override { ++gone; }
};

TEST(Transform, AWatcherIsToldOfChangesAboveAndAtItsTransformOnly) {
    engine::World world;
    // Declared after the world and so destroyed before it; the scene load at the end removes the
    // watched transform while the watcher still exists.
    CountingWatcher watcher;
    {
        auto& scene = world.scene();
        auto& root = scene.create_object("root");
        auto& bone = scene.create_object("bone", &root);
        auto& sibling = scene.create_object("sibling", &root);
        auto& tip = scene.create_object("tip", &bone);
        tip.transform().set_watcher(&watcher);

        sibling.transform().set_local_position({1, 0, 0});
        EXPECT_EQ(watcher.moved, 0) << "a sibling's change";
        root.transform().set_position({0, 1, 0});
        EXPECT_EQ(watcher.moved, 1) << "the root's change";
        bone.transform().set_local_euler_angles({0, 10, 0});
        // Nothing has read the tip's values since the root moved, so they already count as out of
        // date and the watcher is not told a second time.
        EXPECT_EQ(watcher.moved, 1) << "told once until the values are read";
        (void)tip.transform().position();
        tip.transform().set_local_scale(Vec3(2.0f));
        EXPECT_EQ(watcher.moved, 2) << "its own change after a read";
        (void)tip.transform().rotation();
        tip.transform().set_parent(&sibling.transform(), false);
        EXPECT_EQ(watcher.moved, 3) << "a new parent";

        tip.transform().set_watcher(nullptr);
        root.transform().set_position({0, 2, 0});
        EXPECT_EQ(watcher.moved, 3) << "no longer watched";
        // Watched again so that the removal below is reported. The block ends before the load, so
        // no reference to the scene's objects outlives them.
        tip.transform().set_watcher(&watcher);
    }
    world.load_scene_now("empty", {});
    EXPECT_EQ(watcher.gone, 1);
}

TEST(Transform, LookAtAndRotate) {
    engine::World world;
    auto& o = world.scene().create_object("o");
    o.transform().set_position({0, 0, 0});
    o.transform().look_at({10, 0, 0});
    expect_near(o.transform().forward(), math::right);
    o.transform().rotate({0, -90, 0});
    expect_near(o.transform().forward(), math::forward);
    o.transform().translate({0, 0, 2});
    expect_near(o.transform().position(), {0, 0, 2});
}

TEST(Random, TheSameSeedGivesTheSameDrawsAndRangesHoldTheirEnds) {
    engine::Random a(42);
    engine::Random b(42);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(a.range(0, 1000), b.range(0, 1000));

    // A set keeps its values sorted, so its ends are the lowest and highest draw; a size of 50
    // means each of 50 to 99 came up at least once in 2000 draws.
    std::set<int> ints;
    for (int i = 0; i < 2000; ++i) ints.insert(a.range(50, 100));
    EXPECT_EQ(*ints.begin(), 50);
    EXPECT_EQ(*ints.rbegin(), 99);  // upper bound excluded
    EXPECT_EQ(ints.size(), 50u);
    // An empty range returns its lower bound instead of failing.
    EXPECT_EQ(a.range(5, 5), 5);

    engine::Random c(7);
    bool below = false;
    for (int i = 0; i < 10000; ++i) {
        const float f = c.range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
        // Guards against draws that satisfy the bounds but stay in the upper half.
        below = below || f < 0.0f;
        ASSERT_LE(glm::length(c.inside_unit_sphere()), 1.0f + 1e-5f);
        ASSERT_NEAR(glm::length(c.rotation()), 1.0f, 1e-4f);
    }
    EXPECT_TRUE(below);
}

}  // namespace
