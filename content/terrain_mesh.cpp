#include "content/terrain_mesh.h"

#include <algorithm>
#include <cmath>

#include "content/mesh_builder.h"
#include "content/noise.h"

namespace content {

namespace {

float smoothstep(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

struct GroundPalette {
    Vec4 grass = rgb(86, 116, 52);
    Vec4 lush = rgb(64, 98, 42);
    Vec4 dry = rgb(150, 138, 82);
    Vec4 rock = rgb(118, 112, 104);
    Vec4 sand = rgb(196, 180, 134);
    Vec4 mud = rgb(112, 96, 70);
};

Vec4 ground_color(const TerrainData& t, const Noise2& patches, float x, float z, float h, Vec3 normal, float river) {
    static const GroundPalette p;
    const float steep = 1.0f - normal.y;
    const float patch = 0.5f + 0.5f * patches.fbm(x / 70.0f, z / 70.0f, 3);
    Vec4 c = mix(p.lush, p.grass, patch);
    // Dry grass on the sunny upper slopes and in patches on the floor.
    c = mix(c, p.dry, std::max(smoothstep(0.5f, 0.75f, patch), smoothstep(25.0f, 80.0f, h) * patch));
    c = mix(c, p.rock, std::max(smoothstep(0.2f, 0.38f, steep), smoothstep(120.0f, 170.0f, h)));
    const float shore = (1.0f - smoothstep(t.river_half_width + 2.0f, t.river_half_width + 9.0f, river)) *
                        (1.0f - smoothstep(0.5f, 2.5f, h - t.water_level));
    c = mix(c, h < t.water_level ? p.mud : p.sand, shore);
    const float grain = 1.0f + 0.07f * patches.value(x / 6.0f, z / 6.0f);
    return shade(c, grain);
}

}  // namespace

engine::MeshRef terrain_mesh(const TerrainData& t) {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = "Terrain";
    const Noise2 patches(0x7e77a1u);
    mesh->vertices.reserve(t.heights.size());
    // Searching the river line is the dear part of the colouring; rows well
    // away from the river's band skip it.
    float river_lo = 1e9f;
    float river_hi = -1e9f;
    for (const Vec2 p : t.river) {
        river_lo = std::min(river_lo, p.y);
        river_hi = std::max(river_hi, p.y);
    }
    const float shore_reach = t.river_half_width + 12.0f;
    for (int r = 0; r < t.rows; ++r) {
        for (int c = 0; c < t.columns; ++c) {
            const Vec3 world = t.sample_position(c, r);
            const bool near_river = world.z > river_lo - shore_reach && world.z < river_hi + shore_reach;
            const float river = near_river ? distance_to_river(t, world.x, world.z) : 1e9f;
            engine::Vertex v;
            v.position = world - t.origin;
            v.normal = normal_at(t, world.x, world.z);
            v.color = ground_color(t, patches, world.x, world.z, world.y, v.normal, river);
            v.uv = Vec2(world.x, world.z) / 8.0f;
            mesh->vertices.push_back(v);
        }
    }
    const auto cols = static_cast<std::uint32_t>(t.columns);
    mesh->indices.reserve(static_cast<std::size_t>(t.columns - 1) * static_cast<std::size_t>(t.rows - 1) * 6);
    for (std::uint32_t r = 0; r + 1 < static_cast<std::uint32_t>(t.rows); ++r) {
        for (std::uint32_t c = 0; c + 1 < cols; ++c) {
            const std::uint32_t a = r * cols + c;  // (c, r)
            const std::uint32_t b = a + 1;         // (c + 1, r)
            const std::uint32_t d = a + cols;      // (c, r + 1)
            const std::uint32_t e = d + 1;         // (c + 1, r + 1)
            // Clockwise seen from above, split along (c + 1, r) - (c, r + 1).
            mesh->indices.insert(mesh->indices.end(), {a, d, b, b, d, e});
        }
    }
    mesh->update_bounds();
    return mesh;
}

engine::MeshRef water_mesh(const TerrainData& t) {
    MeshBuilder b("Water");
    const Vec4 water(0.22f, 0.38f, 0.42f, 1.0f);
    const float half = t.river_half_width + 4.0f;
    std::uint32_t left_prev = 0;
    std::uint32_t right_prev = 0;
    for (std::size_t i = 0; i < t.river.size(); ++i) {
        const Vec2 here = t.river[i];
        const Vec2 ahead = t.river[std::min(i + 1, t.river.size() - 1)] - t.river[i == 0 ? 0 : i - 1];
        const Vec2 side = glm::normalize(Vec2(-ahead.y, ahead.x)) * half;
        const Vec3 l = Vec3(here.x + side.x, t.water_level, here.y + side.y) - t.origin;
        const Vec3 r = Vec3(here.x - side.x, t.water_level, here.y - side.y) - t.origin;
        const std::uint32_t li = b.add_vertex(l, Vec3(0, 1, 0), water, Vec2(0.0f, static_cast<float>(i)));
        const std::uint32_t ri = b.add_vertex(r, Vec3(0, 1, 0), water, Vec2(1.0f, static_cast<float>(i)));
        if (i > 0) b.add_quad(left_prev, li, ri, right_prev);
        left_prev = li;
        right_prev = ri;
    }
    return b.share();
}

}  // namespace content
