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

namespace {

// The ground's chunks: at full resolution they are the ground mesh cut into
// pieces; the coarser levels keep every second and fourth sample unchanged;
// every edge between two chunks has a skirt deep enough to close any crack
// between levels; all of it faces the way the renderer culls.

using content::TerrainChunk;

const std::vector<TerrainChunk>& chunks() {
    static const std::vector<TerrainChunk> all =
        content::terrain_chunks(std::make_shared<const content::TerrainData>(valley()));
    return all;
}

// Cells of a chunk along x and z.
std::pair<int, int> chunk_cells(const TerrainChunk& c) {
    const auto& t = valley();
    return {std::min(content::terrain_chunk_cells, t.columns - 1 - c.column),
            std::min(content::terrain_chunk_cells, t.rows - 1 - c.row)};
}

const engine::Mesh& level_mesh(const TerrainChunk& c, int level) { return level == 0 ? *c.mesh : *c.lods[static_cast<std::size_t>(level - 1)].mesh; }

// Surface vertices of a chunk's level: (cells / step + 1) squared, first in the mesh.
std::size_t surface_vertices(const TerrainChunk& c, int level) {
    const auto [x, z] = chunk_cells(c);
    const int step = 1 << level;
    return static_cast<std::size_t>((x / step + 1) * (z / step + 1));
}

bool same_vertex(const engine::Vertex& a, const engine::Vertex& b) {
    return glm::length(a.position - b.position) < 1e-3f && a.normal == b.normal && a.color == b.color;
}

TEST(TerrainChunks, TheFullLevelIsTheGroundMeshCutIntoChunks) {
    const auto& t = valley();
    const engine::MeshRef ground = content::terrain_mesh(t);
    ASSERT_EQ(chunks().size(), 64u);
    std::size_t surface_triangles = 0;
    for (const TerrainChunk& c : chunks()) {
        ASSERT_TRUE(c.mesh);
        ASSERT_EQ(c.lods.size(), 2u);
        const auto [x, z] = chunk_cells(c);
        EXPECT_EQ(c.offset, Vec3(static_cast<float>(c.column) * t.cell_size, 0.0f, static_cast<float>(c.row) * t.cell_size));
        ASSERT_GE(c.mesh->vertices.size(), surface_vertices(c, 0));
        for (int j = 0; j <= z; ++j)
            for (int i = 0; i <= x; ++i) {
                engine::Vertex v = c.mesh->vertices[static_cast<std::size_t>(j * (x + 1) + i)];
                v.position += c.offset;
                EXPECT_TRUE(same_vertex(v, ground->vertices[static_cast<std::size_t>((c.row + j) * t.columns + c.column + i)]));
            }
        surface_triangles += static_cast<std::size_t>(2 * x * z);
        // Seen from above, every face of the surface is a front face.
        for (std::size_t k = 0; k < static_cast<std::size_t>(2 * x * z); ++k) {
            const Vec3 a = c.mesh->vertices[c.mesh->indices[3 * k]].position;
            const Vec3 b = c.mesh->vertices[c.mesh->indices[3 * k + 1]].position;
            const Vec3 d = c.mesh->vertices[c.mesh->indices[3 * k + 2]].position;
            EXPECT_GT(glm::cross(b - a, d - a).y, 0.0f);
        }
    }
    EXPECT_EQ(surface_triangles, ground->triangle_count());
}

TEST(TerrainChunks, CoarserLevelsKeepEverySecondAndFourthSampleAsItWas) {
    const auto& t = valley();
    const engine::MeshRef ground = content::terrain_mesh(t);
    for (const TerrainChunk& c : chunks()) {
        const auto [x, z] = chunk_cells(c);
        for (int level = 1; level < content::terrain_detail_levels; ++level) {
            const int step = 1 << level;
            const engine::Mesh& m = level_mesh(c, level);
            ASSERT_GE(m.vertices.size(), surface_vertices(c, level));
            for (int j = 0; j <= z / step; ++j)
                for (int i = 0; i <= x / step; ++i) {
                    engine::Vertex v = m.vertices[static_cast<std::size_t>(j * (x / step + 1) + i)];
                    v.position += c.offset;
                    const auto sample = static_cast<std::size_t>((c.row + j * step) * t.columns + c.column + i * step);
                    EXPECT_TRUE(same_vertex(v, ground->vertices[sample]));
                }
            // The levels take over one after the other, the coarser further off.
            EXPECT_GT(c.lods[static_cast<std::size_t>(level - 1)].screen_height, 0.0f);
            if (level == 2) {
                EXPECT_LE(c.lods[1].screen_height, c.lods[0].screen_height);
            }
            EXPECT_GE(c.error[level], c.error[level - 1]);
        }
        EXPECT_EQ(c.error[0], 0.0f);
    }
}

// The height of a chunk edge's line at a level, at sample `k` along it, from
// the samples `at(i)` the level keeps (every step-th).
template <class At>
float edge_height(At at, int k, int step, int last) {
    const int lo = std::min(k / step * step, last);
    const int hi = std::min(lo + step, last);
    if (hi == lo) return at(lo);
    const float f = static_cast<float>(k - lo) / static_cast<float>(hi - lo);
    return at(lo) + f * (at(hi) - at(lo));
}

TEST(TerrainChunks, SkirtsCloseEveryCrackBetweenNeighboursAtAnyLevels) {
    const auto& t = valley();
    const auto chunk_at = [&](int column, int row) -> const TerrainChunk* {
        for (const TerrainChunk& c : chunks())
            if (c.column == column && c.row == row) return &c;
        return nullptr;
    };
    for (const TerrainChunk& a : chunks()) {
        const auto [x, z] = chunk_cells(a);
        // The neighbour beyond +x and beyond +z, and their shared edge's samples.
        for (const bool along_x : {true, false}) {
            const TerrainChunk* b = along_x ? chunk_at(a.column + x, a.row) : chunk_at(a.column, a.row + z);
            if (!b) continue;
            const int length = along_x ? z : x;
            const auto sample = [&](int k) {
                return along_x ? t.height(a.column + x, a.row + k) : t.height(a.column + k, a.row + z);
            };
            for (int la = 0; la < content::terrain_detail_levels; ++la)
                for (int lb = 0; lb < content::terrain_detail_levels; ++lb)
                    for (int k = 0; k <= length; ++k) {
                        const float ha = edge_height(sample, k, 1 << la, length);
                        const float hb = edge_height(sample, k, 1 << lb, length);
                        // The higher edge's skirt reaches below the lower edge.
                        const float depth = ha > hb ? a.skirt_depth : b->skirt_depth;
                        EXPECT_GE(depth, std::fabs(ha - hb) + 0.5f) << a.column << "," << a.row << " " << k;
                    }
        }
    }
    // Every edge that meets another chunk has a skirt facing out of the chunk;
    // the field's own border has none.
    for (const TerrainChunk& c : chunks()) {
        const auto [x, z] = chunk_cells(c);
        const Vec3 middle(0.5f * static_cast<float>(x) * t.cell_size, 0.0f, 0.5f * static_cast<float>(z) * t.cell_size);
        const int inner_edges = (c.column > 0) + (c.row > 0) + (c.column + x < t.columns - 1) + (c.row + z < t.rows - 1);
        for (int level = 0; level < content::terrain_detail_levels; ++level) {
            const engine::Mesh& m = level_mesh(c, level);
            const int step = 1 << level;
            const std::size_t surface = static_cast<std::size_t>(2 * (x / step) * (z / step));
            const std::size_t skirt = m.triangle_count() - surface;
            std::size_t expected = 0;
            if (c.column > 0) expected += static_cast<std::size_t>(2 * (z / step));
            if (c.column + x < t.columns - 1) expected += static_cast<std::size_t>(2 * (z / step));
            if (c.row > 0) expected += static_cast<std::size_t>(2 * (x / step));
            if (c.row + z < t.rows - 1) expected += static_cast<std::size_t>(2 * (x / step));
            EXPECT_EQ(skirt, expected);
            EXPECT_EQ(inner_edges > 0, skirt > 0);
            for (std::size_t k = surface; k < m.triangle_count(); ++k) {
                const Vec3 p = m.vertices[m.indices[3 * k]].position;
                const Vec3 q = m.vertices[m.indices[3 * k + 1]].position;
                const Vec3 r = m.vertices[m.indices[3 * k + 2]].position;
                const Vec3 face = glm::cross(q - p, r - p);
                EXPECT_NEAR(face.y, 0.0f, 1e-3f * glm::length(face));
                Vec3 out = (p + q + r) / 3.0f - middle;
                out.y = 0.0f;
                EXPECT_GT(glm::dot(face, out), 0.0f);
                // From the edge down to skirt_depth below it.
                EXPECT_GE(std::max({p.y, q.y, r.y}) - std::min({p.y, q.y, r.y}), c.skirt_depth - 1e-3f);
            }
        }
        EXPECT_GE(c.skirt_depth, 2.0f);
        EXPECT_LE(c.skirt_depth, 30.0f);
    }
}

}  // namespace
