// The valley: the same seed gives the same ground, the animals' floor is flat,
// the sniper's spot is level at its height, and the mesh, height_at and the
// engine's height-field collider all describe one surface.

#include <gtest/gtest.h>

#include <cmath>

#include "content/rng.h"
#include "content/terrain.h"
#include "content/terrain_mesh.h"
#include "engine/core/world.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/terrain_collider.h"
#include "engine/runner/headless_runner.h"

namespace {

using engine::Vec3;

const content::TerrainData& valley() {
    static const content::TerrainData terrain = content::make_terrain(7);
    return terrain;
}

TEST(Terrain, SameSeedSameGroundOtherSeedOtherGround) {
    const content::TerrainData again = content::make_terrain(7);
    EXPECT_EQ(again.heights, valley().heights);
    EXPECT_EQ(again.river, valley().river);
    const content::TerrainData other = content::make_terrain(8);
    ASSERT_EQ(other.heights.size(), valley().heights.size());
    EXPECT_NE(other.heights, valley().heights);
}

TEST(Terrain, LayoutIsTheCollidersLayout) {
    const auto& t = valley();
    ASSERT_GE(t.columns, 2);
    ASSERT_GE(t.rows, 2);
    EXPECT_EQ(t.heights.size(), static_cast<std::size_t>(t.columns * t.rows));
    // Sample (c, r) sits at origin + (c, h, r) * cell, row by row.
    const Vec3 p = t.sample_position(3, 5);
    EXPECT_FLOAT_EQ(p.x, t.origin.x + 3 * t.cell_size);
    EXPECT_FLOAT_EQ(p.z, t.origin.z + 5 * t.cell_size);
    EXPECT_EQ(p.y, t.heights[static_cast<std::size_t>(5 * t.columns + 3)]);
    // The valley out to 600 m and the ground behind the hill are on the field.
    EXPECT_LE(t.min_z(), -200.0f);
    EXPECT_GE(t.max_z(), 650.0f);
    EXPECT_LE(t.min_x(), -400.0f);
    EXPECT_GE(t.max_x(), 400.0f);
}

TEST(Terrain, AnimalsGroundIsFlatAndTheSpotIsLevelOnEverySeed) {
    for (const std::uint32_t seed : {1u, 7u, 12345u, 0xdeadbeefu}) {
        const content::TerrainData t = seed == 7u ? valley() : content::make_terrain(seed);
        float lowest = 1e9f;
        float highest = -1e9f;
        for (float z = 100.0f; z <= 450.0f; z += 2.5f) {
            for (float x = -150.0f; x <= 150.0f; x += 2.5f) {
                const float h = content::height_at(t, x, z);
                lowest = std::min(lowest, h);
                highest = std::max(highest, h);
            }
        }
        EXPECT_GE(lowest, -2.0f) << "seed " << seed;
        EXPECT_LE(highest, 2.0f) << "seed " << seed;

        for (float x = -t.spot_radius + 0.5f; x < t.spot_radius - 0.5f; x += 1.0f) {
            for (float z = -t.spot_radius + 0.5f; z < t.spot_radius - 0.5f; z += 1.0f) {
                if (x * x + z * z > (t.spot_radius - 0.5f) * (t.spot_radius - 0.5f)) continue;
                EXPECT_NEAR(content::height_at(t, x, z), 24.0f, 0.05f) << "seed " << seed << " at " << x << ", " << z;
            }
        }
        EXPECT_GT(content::normal_at(t, 0.0f, 0.0f).y, 0.999f);
        // Downhill in front of the spot: the sniper looks down on the floor.
        EXPECT_LT(content::height_at(t, 0.0f, 60.0f), 20.0f);
        EXPECT_GT(content::height_at(t, 0.0f, 20.0f), content::height_at(t, 0.0f, 60.0f));
    }
}

TEST(Terrain, RiverRunsAcrossTheFarValleyBelowItsBanks) {
    const auto& t = valley();
    ASSERT_GE(t.river.size(), 2u);
    EXPECT_LE(t.river.front().x, t.min_x() + t.cell_size);
    EXPECT_GE(t.river.back().x, t.max_x() - 2 * t.cell_size);
    for (const auto& p : t.river) {
        if (std::fabs(p.x) > 300.0f) continue;
        EXPECT_GT(p.y, 460.0f);
        EXPECT_LT(content::height_at(t, p.x, p.y), t.water_level) << "bed at x " << p.x;
        EXPECT_GT(content::height_at(t, p.x, p.y - 40.0f), t.water_level) << "bank at x " << p.x;
    }
    EXPECT_NEAR(content::distance_to_river(t, t.river[10].x, t.river[10].y + 3.0f), 3.0f, 0.5f);
}

TEST(Terrain, MeshVerticesAndTriangleInteriorsAgreeWithHeightAt) {
    const auto& t = valley();
    const engine::MeshRef mesh = content::terrain_mesh(t);
    ASSERT_EQ(mesh->vertices.size(), t.heights.size());
    ASSERT_EQ(mesh->triangle_count(), static_cast<std::size_t>(2 * (t.columns - 1) * (t.rows - 1)));
    for (std::size_t i = 0; i < mesh->vertices.size(); i += 97) {
        const Vec3 world = mesh->vertices[i].position + t.origin;
        EXPECT_NEAR(content::height_at(t, world.x, world.z), world.y, 1e-3f);
    }
    // Inside each triangle the surface is that triangle's plane: this holds only
    // when height_at splits every cell along the same diagonal as the mesh.
    content::Rng rng(3);
    for (std::size_t tri = 0; tri < mesh->triangle_count(); tri += 211) {
        const Vec3 a = mesh->vertices[mesh->indices[3 * tri]].position;
        const Vec3 b = mesh->vertices[mesh->indices[3 * tri + 1]].position;
        const Vec3 c = mesh->vertices[mesh->indices[3 * tri + 2]].position;
        float u = rng.unit();
        float v = rng.unit();
        if (u + v > 1.0f) {
            u = 1.0f - u;
            v = 1.0f - v;
        }
        const Vec3 p = a + u * (b - a) + v * (c - a) + t.origin;
        EXPECT_NEAR(content::height_at(t, p.x, p.z), p.y, 2e-3f);
        // Seen from above, every face is a front face.
        EXPECT_GT(glm::cross(b - a, c - a).y, 0.0f);
    }
}

TEST(Terrain, CollidersSurfaceIsTheSameGround) {
    const auto& t = valley();
    engine::World world;
    auto& physics = world.add_system(std::make_unique<engine::PhysicsSystem>());
    engine::HeadlessRunner runner(world, 0.02f);
    world.load_scene_now("valley", [&](engine::Scene& s) {
        engine::Object& ground = s.create_object("Terrain");
        ground.transform().set_position(t.origin);
        auto& field = ground.add_component<engine::TerrainCollider>();
        field.columns = t.columns;
        field.rows = t.rows;
        field.cell_size = t.cell_size;
        field.heights = t.heights;
    });
    runner.frame();
    content::Rng rng(11);
    for (int i = 0; i < 300; ++i) {
        const float x = rng.range(t.min_x() + 1.0f, t.max_x() - 1.0f);
        const float z = rng.range(t.min_z() + 1.0f, t.max_z() - 1.0f);
        const auto hit = physics.raycast(Vec3(x, 400.0f, z), Vec3(0.0f, -1.0f, 0.0f));
        ASSERT_TRUE(hit) << x << ", " << z;
        EXPECT_NEAR(hit->point.y, content::height_at(t, x, z), 0.02f) << x << ", " << z;
    }
}

}  // namespace
