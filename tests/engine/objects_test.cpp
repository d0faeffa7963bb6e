// Cloning templates, handles, destruction and scene loads.

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/world.h"
#include "engine/runner/headless_runner.h"
#include "support/recorder.h"

using engine::Handle;
using engine::Object;
using engine::World;

namespace {

// These tests drive a World through its deferred work: cloning from a template, destruction, scene
// loads and activation changes. The fixture builds a template outside the scenes, registers three
// scenes, loads "level" and runs one frame. Tests then ask for a change, check what holds straight
// away, step the runner, and check again once the frame has ended. Handles serve as the witnesses,
// since they can be tested after their target is gone, while raw pointers into a scene can't.
class Camera : public engine::Component {
    ENGINE_COMPONENT(Camera)
public:
    float fov = 60.0f;
};

// Stands in for the bullet: holds references into its own hierarchy and out of it.
class Shot : public engine::Component {
    ENGINE_COMPONENT(Shot)
public:
    Handle<Object> rig;           // child of the template
    Handle<Camera> rig_camera;    // component on that child
    Handle<Object> shooter;       // outside the template
    std::vector<Handle<Object>> parts;
    bool started = false;
    // Stays 0 as long as on_start comes before the first update; an update arriving early leaves a
    // count behind even though started turns true later.
    int updates_before_start = 0;

private:
    void on_start() override { started = true; }
    void update() override {
        if (!started) ++updates_before_start;
    }
};

class Spawner : public engine::Component {
    ENGINE_COMPONENT(Spawner)
public:
    Handle<Object> bullet_template;
    std::string loaded_next;

    // Needs a live bullet_template, as the handle is dereferenced. Only the latest clone is
    // remembered: a second call overwrites spawned and leaves the earlier clone in the world.
    void fire() { spawned = world().instantiate(*bullet_template, {0.0f, 1.0f, 2.0f}, engine::math::identity()); }
    void leave() {
        world().scenes().load("menu");
        loaded_next = "ran after the request";  // the rest of the operation still runs
    }
    Handle<Object> spawned;
};

// The runner is built on the world, so world has to be declared first. The raw pointers shooter
// and spawner are filled in by the "level" builder and must not be used once that scene is
// unloaded; take a Handle before such a step.
struct Fixture : ::testing::Test {
    World world;
    engine::HeadlessRunner runner{world, 0.02f};
    Object* shooter = nullptr;
    Object* tmpl = nullptr;
    Spawner* spawner = nullptr;

    void SetUp() override {
        tmpl = &world.templates().create_object("AS_Bullet 2 small");
        Object& rig = world.templates().create_object("CustomCamAnim", tmpl);
        auto& cam = rig.add_component<Camera>();
        cam.fov = 20.0f;
        auto& shot = tmpl->add_component<Shot>();
        shot.rig = rig;
        shot.rig_camera = cam;
        // One entry points at the child and one at the template's own root, so remapping inside a
        // vector is tried for both.
        shot.parts = {Handle<Object>(rig), Handle<Object>(*tmpl)};

        // The order of these add calls sets the build indices: splash 0, level 1, menu 2. Tests
        // load by index and compare active_index, so a scene inserted in between would break them.
        world.scenes().add("splash", [](engine::Scene& s) { s.create_object("splash-root"); });
        world.scenes().add("level", [&](engine::Scene& s) {
            shooter = &s.create_object("Player");
            spawner = &shooter->add_component<Spawner>();
            spawner->bullet_template = *tmpl;
            // The player exists only once the scene is being built, so the template's outward
            // reference is set here and not beside its other handles.
            tmpl->get_component<Shot>()->shooter = *shooter;
        });
        world.scenes().add("menu", [](engine::Scene& s) { s.create_object("menu-root"); });
        // A fatal failure in SetUp makes GoogleTest skip the test body, which would otherwise
        // dereference a null spawner.
        ASSERT_TRUE(world.load_scene_now("level"));
        runner.frame();
    }
};

TEST_F(Fixture, ACloneIsNamedAndItsInnerReferencesPointAtTheCopy) {
    spawner->fire();
    Object& clone = *spawner->spawned;
    EXPECT_EQ(clone.name(), "AS_Bullet 2 small(Clone)");
    ASSERT_EQ(clone.child_count(), 1);
    EXPECT_EQ(clone.child(0).name(), "CustomCamAnim");
    auto* shot = clone.get_component<Shot>();
    ASSERT_NE(shot, nullptr);
    // Compared by address, because the template's child has the same name and values as the
    // clone's.
    EXPECT_EQ(shot->rig.get(), &clone.child(0));
    EXPECT_EQ(shot->rig_camera.get(), clone.child(0).get_component<Camera>());
    EXPECT_FLOAT_EQ(shot->rig_camera->fov, 20.0f);
    // The player isn't part of the cloned hierarchy, so this reference is carried over unchanged
    // instead of being remapped.
    EXPECT_EQ(shot->shooter.get(), shooter);
    EXPECT_EQ(shot->parts[0].get(), &clone.child(0));
    EXPECT_EQ(shot->parts[1].get(), &clone);
    EXPECT_EQ(clone.transform().position(), engine::Vec3(0.0f, 1.0f, 2.0f));
    // The template is untouched and still not found by searches.
    EXPECT_EQ(tmpl->get_component<Shot>()->rig.get(), &tmpl->child(0));
    EXPECT_EQ(world.find("AS_Bullet 2 small"), nullptr);
    EXPECT_EQ(world.find("AS_Bullet 2 small(Clone)"), &clone);
}

TEST_F(Fixture, ACloneStartsBeforeItsFirstFrame) {
    spawner->fire();
    auto* shot = spawner->spawned->get_component<Shot>();
    EXPECT_FALSE(shot->started);
    runner.frame();
    EXPECT_TRUE(shot->started);
    EXPECT_EQ(shot->updates_before_start, 0);
}

TEST_F(Fixture, DestructionHappensAtTheEndOfTheFrameAndHandlesReadEmpty) {
    spawner->fire();
    Handle<Object> bullet = spawner->spawned;
    Handle<Shot> shot = *bullet->get_component<Shot>();
    // Copied out while the shot is alive, to show later that destroying the root takes its child
    // along.
    Handle<Object> rig = shot->rig;
    world.destroy(*bullet);
    EXPECT_TRUE(bullet);  // still there until the frame ends
    runner.frame();
    EXPECT_FALSE(bullet);
    EXPECT_FALSE(shot);
    EXPECT_FALSE(rig);
    EXPECT_EQ(bullet.get(), nullptr);
    // Going through an emptied handle throws, where get() just returns null.
    EXPECT_THROW(shot->started, engine::MissingReference);
}

TEST_F(Fixture, DelayedDestructionCountsScaledTime) {
    spawner->fire();
    Handle<Object> bullet = spawner->spawned;
    world.destroy(*bullet, 1.0f);
    // Three seconds at scale 0 use up none of the delay. At 0.5, 1.9 s count as 0.95, still short
    // of 1.0; another 0.2 s bring it to 1.05 and the object goes.
    world.clock().set_time_scale(0.0f);
    runner.run_seconds(3.0);
    EXPECT_TRUE(bullet);
    world.clock().set_time_scale(0.5f);
    runner.run_seconds(1.9);
    EXPECT_TRUE(bullet);
    runner.run_seconds(0.2);
    EXPECT_FALSE(bullet);
}

TEST_F(Fixture, DestroyingAComponentKeepsItsObject) {
    auto journal = test::make_journal();
    auto& r = shooter->add_component<test::Recorder>(journal, "r");
    Handle<test::Recorder> h(r);
    world.destroy(r);
    runner.frame();
    EXPECT_FALSE(h);
    EXPECT_EQ(shooter->get_component<test::Recorder>(), nullptr);
    EXPECT_NE(shooter->get_component<Spawner>(), nullptr);
    EXPECT_EQ(journal->back(), "r.destroy");
}

TEST_F(Fixture, SceneLoadsWaitForTheEndOfTheFrameAndSurvivorsStay) {
    Object& ads = world.scene().create_object("AdsManager");
    world.dont_destroy_on_load(ads);
    Handle<Object> survivor(ads);
    // Taken before the load because shooter itself dangles once "level" is gone.
    Handle<Object> player(*shooter);
    spawner->leave();
    EXPECT_EQ(spawner->loaded_next, "ran after the request");
    EXPECT_EQ(world.scenes().active_name(), "level");
    EXPECT_TRUE(player);
    runner.frame();
    EXPECT_EQ(world.scenes().active_name(), "menu");
    EXPECT_EQ(world.scenes().active_index(), 2);
    EXPECT_FALSE(player);
    EXPECT_TRUE(survivor);
    EXPECT_EQ(world.find("AdsManager"), survivor.get());
    EXPECT_NE(world.find("menu-root"), nullptr);
}

TEST_F(Fixture, UnknownScenesAreRefusedWithAClearLineAndTheSceneKeepsRunning) {
    engine::LogCapture log;
    EXPECT_FALSE(world.scenes().load("Level_99"));
    EXPECT_FALSE(world.scenes().load(7));
    // Valid indices run from 0 to 2, so 7 and -1 miss on either side.
    EXPECT_FALSE(world.scenes().load(-1));
    runner.frame();
    EXPECT_EQ(world.scenes().active_name(), "level");
    EXPECT_NE(world.find("Player"), nullptr);
    EXPECT_TRUE(log.contains(engine::LogLevel::error,
                             "Scene 'Level_99' couldn't be loaded because it is not in the build list"));
    EXPECT_TRUE(log.contains(engine::LogLevel::error, "Scene with build index 7 couldn't be loaded"));
    // One line per refused request, the name and both indices, and none added by the frame that
    // follows.
    EXPECT_EQ(log.count(engine::LogLevel::error, "couldn't be loaded"), 3u);
}

TEST_F(Fixture, LoadByIndexFollowsTheBuildList) {
    EXPECT_TRUE(world.scenes().load(0));
    runner.frame();
    EXPECT_EQ(world.scenes().active_name(), "splash");
    EXPECT_NE(world.find("splash-root"), nullptr);
}

TEST(Objects, ReparentingKeepsTheWorldPoseAndRunsActivationHooks) {
    World world;
    auto journal = test::make_journal();
    Object* off = nullptr;
    Object* item = nullptr;
    world.load_scene_now("t", [&](engine::Scene& s) {
        off = &s.create_object("off");
        off->transform().set_position({10.0f, 0.0f, 0.0f});
        // With the parent both shifted and turned, an item that kept its local numbers would end
        // up somewhere else, so the position checks below can tell the two apart.
        off->transform().set_euler_angles({0.0f, 90.0f, 0.0f});
        off->set_active(false);
        item = &s.create_object("item");
        item->transform().set_position({1.0f, 2.0f, 3.0f});
        item->add_component<test::Recorder>(journal, "i");
    });
    // Drops what the load recorded, so the exact comparison below sees only the reparenting.
    journal->clear();
    item->transform().set_parent(&off->transform());
    // The item's own active flag was never touched; moving under an inactive parent is enough to
    // disable its component, once.
    EXPECT_EQ(*journal, (std::vector<std::string>{"i.disable"}));
    const engine::Vec3 p = item->transform().position();
    EXPECT_NEAR(p.x, 1.0f, 1e-4f);
    EXPECT_NEAR(p.y, 2.0f, 1e-4f);
    EXPECT_NEAR(p.z, 3.0f, 1e-4f);
    EXPECT_EQ(&item->scene(), &world.scene());
}

// The hierarchy revision tells a cache of a walk of the scenes when the live
// components it found may have changed, and only then.
TEST_F(Fixture, TheHierarchyRevisionMovesWithWhatIsLiveAndOnlyThen) {
    struct Case {
        const char* change;
        std::function<void()> make;
        bool moves;
    };
    // The cases run in order on one world and build on each other: enabling follows disabling, and
    // the destruction takes the clone fired just before it.
    const Case cases[] = {
        {"a frame", [&] { runner.frame(); }, false},
        {"a move", [&] { shooter->transform().set_position({3, 4, 5}); }, false},
        {"an object with nothing on it made", [&] { world.scene().create_object("empty"); }, false},
        {"a component added", [&] { shooter->add_component<Camera>(); }, true},
        {"a component disabled", [&] { spawner->set_enabled(false); }, true},
        {"and enabled", [&] { spawner->set_enabled(true); }, true},
        {"an object switched off", [&] { shooter->set_active(false); }, true},
        {"and on", [&] { shooter->set_active(true); }, true},
        {"a clone", [&] { spawner->fire(); }, true},
        {"a destruction, at the end of the frame", [&] { world.destroy(*spawner->spawned); runner.frame(); }, true},
        {"a root kept over scene loads", [&] { world.dont_destroy_on_load(*shooter); }, true},
    };
    for (const Case& c : cases) {
        // Read afresh for each case, so a change is judged only against the state right before it.
        // Only a difference counts, not its size.
        const auto before = world.hierarchy_revision();
        c.make();
        EXPECT_EQ(world.hierarchy_revision() != before, c.moves) << c.change;
    }
}

}  // namespace
