// The bullet's path as the rifle predicts it: it falls and drifts with the
// wind as the bullet will, so a target the straight centre line crosses can
// be missed, and one below that line can be struck.

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_system.h"
#include "engine/runner/headless_runner.h"
#include "game/bullet/bullet_path.h"

namespace {

using engine::Vec3;

struct BulletPath : ::testing::Test {
    engine::World world;
    engine::PhysicsSystem* physics = nullptr;

    void SetUp() override {
        physics = &world.add_system(std::make_unique<engine::PhysicsSystem>());
        world.load_scene_now("range", [](engine::Scene& s) {
            // A 2 m target plate 300 m down range, its centre on the line of sight.
            auto& plate = s.create_object("Plate").add_component<engine::BoxCollider>();
            plate.size = {2.0f, 2.0f, 0.5f};
            plate.object().transform().set_position({0.0f, 0.0f, 300.0f});
        });
        engine::HeadlessRunner(world, 0.02f).frame();
    }

    bool strikes(Vec3 velocity, Vec3 gravity, Vec3 wind) {
        const auto hit = game::first_hit_on_path(*physics, {{0, 0, 0}, velocity, gravity, wind}, 600.0f,
                                                 engine::default_raycast_layers);
        return hit && hit->object && hit->object->name() == "Plate";
    }
};

TEST_F(BulletPath, DropAndWindDecideWhatTheBulletMeets) {
    const Vec3 g{0.0f, -9.81f, 0.0f};
    struct Case {
        const char* what;
        Vec3 velocity;
        Vec3 gravity;
        Vec3 wind;
        bool strikes;
    };
    // At 300 m/s the flight takes a second: the bullet falls 4.9 m, well under
    // the plate, unless the rifle is raised by the drop.
    const Case cases[] = {
        {"straight and fast", {0, 0, 3000}, {}, {}, true},
        {"slow, aimed at the centre", {0, 0, 300}, g, {}, false},
        {"slow, aimed over by the drop", {0, 4.9f, 300}, g, {}, true},
        {"fast, the drop is small", {0, 0, 3000}, g, {}, true},
        {"slow in a crosswind", {0, 0, 300}, {}, {4.0f, 0, 0}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(strikes(c.velocity, c.gravity, c.wind), c.strikes) << c.what;
}

TEST_F(BulletPath, NothingWithinRangeOrNoSpeedMeetsNothing) {
    EXPECT_FALSE(game::first_hit_on_path(*physics, {{0, 0, 0}, {0, 0, 3000}, {}, {}}, 200.0f,
                                         engine::default_raycast_layers));
    EXPECT_FALSE(game::first_hit_on_path(*physics, {{0, 0, 0}, {0, 0, 0}, {}, {}}, 600.0f,
                                         engine::default_raycast_layers));
}

}  // namespace
