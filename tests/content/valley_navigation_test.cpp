// The valley's navigation mesh: it covers the animals' floor in one piece,
// leaves out the river, the trunks and the boulders, comes with the valley's
// assets (placing a valley bakes nothing), and an animal walking it keeps
// its feet on the terrain.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "content/prop_colliders.h"
#include "content/valley.h"
#include "content/valley_navigation.h"
#include "engine/core/world.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/nav_mesh_surface.h"
#include "engine/navigation/navigation_system.h"
#include "engine/runner/headless_runner.h"

namespace {

using engine::Vec3;

const Vec3 on_ground_box{1.0f, 3.0f, 1.0f};

TEST(ValleyNavigation, TheAnimalsFloorIsOneWalkablePieceWithoutTheRiverTrunksOrBoulders) {
    const auto assets = content::valley_assets(9, {});
    const content::TerrainData& t = *assets->terrain;
    ASSERT_TRUE(assets->nav_mesh);
    const engine::NavMesh& mesh = *assets->nav_mesh;
    const auto ground = [&](float x, float z) { return Vec3(x, content::height_at(t, x, z), z); };

    // Across the floor, near and far, left and right: every point is on the
    // mesh, close to the ground, and reached from every other.
    const Vec3 spots[] = {ground(20, 150), ground(0, 380), ground(-120, 420), ground(150, 300), ground(-160, 110)};
    for (const Vec3& spot : spots) {
        const auto on = mesh.nearest_point(spot, on_ground_box);
        ASSERT_TRUE(on) << spot.x << ", " << spot.z;
        EXPECT_NEAR(on->y, spot.y, 0.4f) << spot.x << ", " << spot.z;
    }
    for (const Vec3& from : spots)
        for (const Vec3& to : spots) {
            const auto path = mesh.find_path(from, to, on_ground_box);
            ASSERT_FALSE(path.empty()) << from.x << ", " << from.z << " to " << to.x << ", " << to.z;
            EXPECT_LT(glm::distance(path.back(), to), 1.0f) << from.x << ", " << from.z << " to " << to.x << ", " << to.z;
        }

    // No mesh on the river, anywhere across the animals' ground.
    int river_points = 0;
    for (const engine::Vec2 p : t.river) {
        if (p.x < content::animal_ground.min.x || p.x > content::animal_ground.max.x || p.y > content::animal_ground.max.y)
            continue;
        ++river_points;
        EXPECT_FALSE(mesh.nearest_point(ground(p.x, p.y), {t.river_half_width, 10.0f, t.river_half_width})) << p.x << ", " << p.y;
    }
    EXPECT_GT(river_points, 10);

    // Nor where a trunk or a boulder stands.
    int obstacles = 0;
    for (const content::PropPlacement& p : assets->placements) {
        const float r = content::collider_footprint(p);
        if (r == 0.0f || p.position.x < content::animal_ground.min.x + 5.0f || p.position.x > content::animal_ground.max.x - 5.0f ||
            p.position.z < content::animal_ground.min.y + 5.0f || p.position.z > content::animal_ground.max.y - 5.0f)
            continue;
        ++obstacles;
        EXPECT_FALSE(mesh.nearest_point(ground(p.position.x, p.position.z), {r, 3.0f, r})) << p.position.x << ", " << p.position.z;
    }
    EXPECT_GT(obstacles, 20);
}

TEST(ValleyNavigation, ThePlacedValleyWalksItsAssetsMeshAndAnAnimalOnItKeepsToTheGround) {
    engine::World world;
    world.add_system(std::make_unique<engine::NavigationSystem>());
    engine::HeadlessRunner runner(world, 1.0f / 60.0f);
    content::ValleyBuild v;
    engine::NavMeshAgent* agent = nullptr;
    world.load_scene_now("valley", [&](engine::Scene& s) {
        v = content::build_valley(s, nullptr, 9);
        engine::Object& animal = s.create_object("Triceratops");
        animal.transform().set_position({20.0f, 0.0f, 150.0f});
        agent = &animal.add_component<engine::NavMeshAgent>();
        agent->speed = 12.0f;
    });
    const auto* surface = v.root->get_component<engine::NavMeshSurface>();
    ASSERT_NE(surface, nullptr);
    EXPECT_TRUE(surface->is_active_and_enabled());
    // The assets' own mesh: placing the valley (again) baked nothing.
    EXPECT_EQ(surface->nav_mesh, v.assets->nav_mesh);
    EXPECT_EQ(content::valley_assets(9, {})->nav_mesh, v.assets->nav_mesh);

    const content::TerrainData& t = *v.terrain;
    const Vec3 goal{0.0f, content::height_at(t, 0.0f, 380.0f), 380.0f};
    runner.frame();
    ASSERT_TRUE(agent->set_destination(goal));
    float worst = 0.0f;
    for (int i = 0; i < 60 * 30 && glm::distance(agent->transform().position(), goal) > 0.5f; ++i) {
        runner.frame();
        const Vec3 p = agent->transform().position();
        worst = std::max(worst, std::fabs(p.y - content::height_at(t, p.x, p.z)));
    }
    EXPECT_LE(glm::distance(agent->transform().position(), goal), 0.5f);
    EXPECT_LT(worst, 0.35f);
}

}  // namespace
