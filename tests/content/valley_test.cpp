// The valley as built in a scene: shots meet the ground where the terrain
// says it is and the hide's deck at the spot, trunks stop rays, every prop is
// drawn in its tile's batch, and the water is see-through.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "content/prop_meshes.h"
#include "content/sniper_hide.h"
#include "content/valley.h"
#include "engine/core/world.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/terrain_collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/runner/headless_runner.h"

namespace {

using engine::Vec3;

TEST(Valley, GroundHideAndTreesMeetRaysWherePlacedAndEveryPropIsDrawn) {
    engine::World world;
    auto& physics = world.add_system(std::make_unique<engine::PhysicsSystem>());
    engine::HeadlessRunner runner(world, 0.02f);
    content::ValleyBuild v;
    world.load_scene_now("valley", [&](engine::Scene& s) { v = content::build_valley(s, nullptr, 9); });
    runner.frame();
    ASSERT_TRUE(v.terrain);
    const auto& t = *v.terrain;

    const auto* field = v.ground->get_component<engine::TerrainCollider>();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->heights, t.heights);
    EXPECT_EQ(v.ground->transform().position(), t.origin);

    const Vec3 down(0.0f, -1.0f, 0.0f);
    for (const auto& [x, z] : {std::pair{20.0f, 150.0f}, {-120.0f, 420.0f}, {300.0f, -100.0f}}) {
        const auto hit = physics.raycast(Vec3(x, 500.0f, z), down);
        ASSERT_TRUE(hit);
        // Something may stand there; the ground itself is never above the hit.
        EXPECT_GE(hit->point.y + 0.02f, content::height_at(t, x, z)) << x << ", " << z;
    }
    const auto deck = physics.raycast(t.sniper_spot + Vec3(0.5f, 10.0f, 0.5f), down);
    ASSERT_TRUE(deck);
    EXPECT_NEAR(deck->point.y, t.sniper_spot.y + content::hide_deck_height, 0.02f);

    // A level shot at a trunk stops at the trunk.
    const auto tree = std::find_if(v.placements.begin(), v.placements.end(), [](const content::PropPlacement& p) {
        return p.kind == content::PropKind::conifer && p.scale > 0.9f;
    });
    ASSERT_NE(tree, v.placements.end());
    const Vec3 aim = tree->position + Vec3(0.0f, 2.0f, 0.0f);
    const auto trunk = physics.raycast(aim - Vec3(20.0f, 0.0f, 0.0f), Vec3(1.0f, 0.0f, 0.0f), 40.0f);
    ASSERT_TRUE(trunk);
    EXPECT_LT(trunk->distance, 20.0f);
    EXPECT_GT(trunk->distance, 19.0f);

    std::size_t drawn = 0;
    for (int i = 0; i < v.props->child_count(); ++i)
        if (const auto* r = v.props->child(i).get_component<engine::MeshRenderer>()) drawn += r->mesh->vertices.size();
    std::size_t expected = 0;
    std::map<std::pair<content::PropKind, int>, std::size_t> counts;
    for (const auto& p : v.placements) {
        auto& n = counts[{p.kind, p.variant}];
        if (n == 0) n = content::prop_mesh(p.kind, content::prop_mesh_seed(v.prop_seed, p.kind, p.variant))->vertices.size();
        expected += n;
    }
    EXPECT_EQ(drawn, expected);
    EXPECT_LT(v.water->get_component<engine::MeshRenderer>()->material.base_color.w, 1.0f);
}

}  // namespace
