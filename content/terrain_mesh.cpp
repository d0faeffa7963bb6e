#include "content/terrain_mesh.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/mesh_builder.h"
#include "content/noise.h"
#include "content/work_split.h"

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

Vec4 ground_color(const TerrainData& t, const GroundPalette& p, const Noise2& patches, float x, float z, float h,
                  Vec3 normal, float river) {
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

// The ground's vertex at any sample, in the terrain object's space.
class GroundShading {
public:
    explicit GroundShading(const TerrainData& t) : t_(t) {
        for (const Vec2 p : t.river) {
            river_lo_ = std::min(river_lo_, p.y);
            river_hi_ = std::max(river_hi_, p.y);
        }
        shore_reach_ = t.river_half_width + 12.0f;
    }

    engine::Vertex at(int c, int r) const {
        const Vec3 world = t_.sample_position(c, r);
        // Searching the river line is the dear part of the colouring; rows
        // well away from the river's band skip it.
        const bool near_river = world.z > river_lo_ - shore_reach_ && world.z < river_hi_ + shore_reach_;
        const float river = near_river ? distance_to_river(t_, world.x, world.z) : 1e9f;
        engine::Vertex v;
        v.position = world - t_.origin;
        v.normal = normal_at(t_, world.x, world.z);
        v.color = ground_color(t_, palette_, patches_, world.x, world.z, world.y, v.normal, river);
        v.uv = Vec2(world.x, world.z) / 8.0f;
        return v;
    }

private:
    const TerrainData& t_;
    const GroundPalette palette_;
    const Noise2 patches_{0x7e77a1u};
    float river_lo_ = 1e9f;
    float river_hi_ = -1e9f;
    float shore_reach_ = 0.0f;
};

// One vertex per sample, row by row.
std::vector<engine::Vertex> ground_vertices(const TerrainData& t) {
    const GroundShading shading(t);
    std::vector<engine::Vertex> vertices(t.heights.size());
    split_work(static_cast<std::size_t>(t.rows), 16, [&](std::size_t first, std::size_t last) {
        for (auto r = static_cast<int>(first); r < static_cast<int>(last); ++r)
            for (int c = 0; c < t.columns; ++c) vertices[static_cast<std::size_t>(r * t.columns + c)] = shading.at(c, r);
    });
    return vertices;
}

// The samples a level of detail keeps between `first` and `last`: every
// `step`-th one and the last.
std::vector<int> kept_samples(int first, int last, int step) {
    std::vector<int> out;
    for (int i = first; i < last; i += step) out.push_back(i);
    out.push_back(last);
    return out;
}

// Two triangles per cell of the grid, split along (c + 1, r) - (c, r + 1) and
// clockwise seen from above, as the collider cuts them.
void add_cells(std::vector<std::uint32_t>& indices, std::uint32_t columns, std::uint32_t rows, std::uint32_t first = 0) {
    for (std::uint32_t r = 0; r + 1 < rows; ++r) {
        for (std::uint32_t c = 0; c + 1 < columns; ++c) {
            const std::uint32_t a = first + r * columns + c;  // (c, r)
            const std::uint32_t b = a + 1;                    // (c + 1, r)
            const std::uint32_t d = a + columns;              // (c, r + 1)
            const std::uint32_t e = d + 1;                    // (c + 1, r + 1)
            indices.insert(indices.end(), {a, d, b, b, d, e});
        }
    }
}

// How far the surface kept at `xs` x `zs` samples lies from the full one
// inside the chunk, and along its edges.
struct LevelError {
    float inside = 0.0f;
    // How far the coarse surface rises above the full one at most: there it
    // would bury the stones and bushes standing on the ground.
    float above = 0.0f;
    float edges = 0.0f;
};

LevelError level_error(const TerrainData& t, const std::vector<int>& xs, const std::vector<int>& zs) {
    LevelError out;
    for (std::size_t j = 0; j + 1 < zs.size(); ++j) {
        for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
            const int c0 = xs[i], c1 = xs[i + 1], r0 = zs[j], r1 = zs[j + 1];
            const float h00 = t.height(c0, r0), h10 = t.height(c1, r0), h01 = t.height(c0, r1), h11 = t.height(c1, r1);
            for (int r = r0; r <= r1; ++r) {
                for (int c = c0; c <= c1; ++c) {
                    const float u = static_cast<float>(c - c0) / static_cast<float>(c1 - c0);
                    const float v = static_cast<float>(r - r0) / static_cast<float>(r1 - r0);
                    const float coarse = u + v <= 1.0f ? h00 + u * (h10 - h00) + v * (h01 - h00)
                                                       : h11 + (1.0f - u) * (h01 - h11) + (1.0f - v) * (h10 - h11);
                    const float e = std::fabs(coarse - t.height(c, r));
                    out.inside = std::max(out.inside, e);
                    out.above = std::max(out.above, coarse - t.height(c, r));
                    const bool edge = c == xs.front() || c == xs.back() || r == zs.front() || r == zs.back();
                    if (edge) out.edges = std::max(out.edges, e);
                }
            }
        }
    }
    return out;
}

// A chunk's mesh at one level: the kept samples' vertices, moved into the
// chunk's space, their cells, and a skirt under each edge that meets another
// chunk, facing out of the chunk.
template <class VertexAt>
engine::Mesh chunk_arrays(const TerrainData& t, const VertexAt& vertex_at, const std::vector<int>& xs,
                          const std::vector<int>& zs, Vec3 offset, float skirt_depth, std::string name) {
    engine::Mesh mesh;
    mesh.name = std::move(name);
    const auto nx = static_cast<std::uint32_t>(xs.size());
    const auto nz = static_cast<std::uint32_t>(zs.size());
    mesh.vertices.reserve(nx * nz + 2 * (nx + nz));
    for (const int r : zs) {
        for (const int c : xs) {
            engine::Vertex v = vertex_at(c, r);
            v.position -= offset;
            mesh.vertices.push_back(v);
        }
    }
    mesh.indices.reserve(static_cast<std::size_t>((nx - 1) * (nz - 1) * 6 + 2 * (nx + nz) * 6));
    add_cells(mesh.indices, nx, nz);

    const auto skirt = [&](std::vector<std::uint32_t> edge, Vec3 outward) {
        std::vector<std::uint32_t> below;
        below.reserve(edge.size());
        for (const std::uint32_t top : edge) {
            engine::Vertex v = mesh.vertices[top];
            v.position.y -= skirt_depth;
            below.push_back(static_cast<std::uint32_t>(mesh.vertices.size()));
            mesh.vertices.push_back(v);
        }
        for (std::size_t k = 0; k + 1 < edge.size(); ++k) {
            std::uint32_t a = edge[k], b = edge[k + 1], c = below[k + 1], d = below[k];
            const Vec3 pa = mesh.vertices[a].position;
            const Vec3 face = glm::cross(mesh.vertices[b].position - pa, mesh.vertices[c].position - pa);
            // A front face's corners run clockwise seen from outside, as the ground's do from above.
            if (glm::dot(face, outward) < 0.0f) std::swap(b, d);
            mesh.indices.insert(mesh.indices.end(), {a, b, c, a, c, d});
        }
    };
    std::vector<std::uint32_t> edge;
    if (zs.front() > 0) {
        edge.clear();
        for (std::uint32_t i = 0; i < nx; ++i) edge.push_back(i);
        skirt(edge, Vec3(0.0f, 0.0f, -1.0f));
    }
    if (zs.back() < t.rows - 1) {
        edge.clear();
        for (std::uint32_t i = 0; i < nx; ++i) edge.push_back((nz - 1) * nx + i);
        skirt(edge, Vec3(0.0f, 0.0f, 1.0f));
    }
    if (xs.front() > 0) {
        edge.clear();
        for (std::uint32_t j = 0; j < nz; ++j) edge.push_back(j * nx);
        skirt(edge, Vec3(-1.0f, 0.0f, 0.0f));
    }
    if (xs.back() < t.columns - 1) {
        edge.clear();
        for (std::uint32_t j = 0; j < nz; ++j) edge.push_back(j * nx + nx - 1);
        skirt(edge, Vec3(1.0f, 0.0f, 0.0f));
    }
    mesh.update_bounds();
    return mesh;
}

// The chunk's mesh, only ever drawn (the ground's collider has the height
// field): it lets go of its arrays once on the GPU, and makes them again from
// the terrain, sample by sample, if they are needed once more.
engine::MeshRef chunk_mesh(const std::shared_ptr<const TerrainData>& terrain, const std::vector<engine::Vertex>& ground,
                           const std::vector<int>& xs, const std::vector<int>& zs, Vec3 offset, float skirt_depth,
                           const std::string& name) {
    const int columns = terrain->columns;
    engine::Mesh mesh = chunk_arrays(
        *terrain, [&](int c, int r) { return ground[static_cast<std::size_t>(r * columns + c)]; }, xs, zs, offset,
        skirt_depth, name);
    mesh.readable = false;
    mesh.remake = [terrain, xs, zs, offset, skirt_depth, name] {
        const GroundShading shading(*terrain);
        return chunk_arrays(*terrain, [&](int c, int r) { return shading.at(c, r); }, xs, zs, offset, skirt_depth, name);
    };
    return std::make_shared<const engine::Mesh>(std::move(mesh));
}

// The tangent of half the widest field of view a level is seen with (60 degrees).
constexpr float widest_half_fov_tan = 0.57735f;
// The height error a coarser level may show, in pixels of a 720-pixel-high
// screen: a little where it lies below the full surface (a crest a pixel or
// two lower, far off), less where it rises above it and would cover the
// small props on the ground.
constexpr float allowed_error_pixels = 4.0f;
constexpr float allowed_rise_pixels = 2.5f;
constexpr float half_screen_pixels = 360.0f;

// The share of the screen (as MeshRenderer measures it on the full mesh's
// bounding sphere of `radius`) below which an error of `error` metres stays
// under `pixels`, even at the sphere's near side.
float share_for_error(float error, float radius, float pixels) {
    if (radius <= 0.0f) return 0.0f;
    // At share s the centre is radius / (s tan) away and the near side
    // radius (1 / s - tan) / tan; the error there covers
    // error / (radius (1 / s - tan)) of half the screen.
    return 1.0f / (widest_half_fov_tan + half_screen_pixels * error / (radius * pixels));
}

// The ground's colours are its only texture: a coarser level's cells, whose
// colours blend over twice or four times the distance, may span at most this
// many pixels, so the patches of grass, the sand along the river and the
// grain of the soil look as they do at full resolution.
constexpr float largest_cell_pixels = 40.0f;

float share_for_cells(float cell, float radius) {
    // At share s a length of `cell` at the centre's distance covers
    // cell s / radius of half the screen.
    return largest_cell_pixels * radius / (half_screen_pixels * cell);
}

}  // namespace

engine::MeshRef terrain_mesh(const TerrainData& t) {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = "Terrain";
    mesh->vertices = ground_vertices(t);
    mesh->indices.reserve(static_cast<std::size_t>(t.columns - 1) * static_cast<std::size_t>(t.rows - 1) * 6);
    add_cells(mesh->indices, static_cast<std::uint32_t>(t.columns), static_cast<std::uint32_t>(t.rows));
    mesh->update_bounds();
    return mesh;
}

std::vector<TerrainChunk> terrain_chunks(const std::shared_ptr<const TerrainData>& terrain, int chunk_cells) {
    const TerrainData& t = *terrain;
    chunk_cells = std::max(chunk_cells, 1);
    const std::vector<engine::Vertex> ground = ground_vertices(t);
    const int across = (t.columns - 2) / chunk_cells + 1;
    const int down = (t.rows - 2) / chunk_cells + 1;
    std::vector<TerrainChunk> chunks(static_cast<std::size_t>(across * down));
    split_work(chunks.size(), 4, [&](std::size_t first, std::size_t last) {
        for (std::size_t k = first; k < last; ++k) {
            TerrainChunk& chunk = chunks[k];
            const int cx = static_cast<int>(k) % across;
            const int cz = static_cast<int>(k) / across;
            chunk.column = cx * chunk_cells;
            chunk.row = cz * chunk_cells;
            const int last_column = std::min(chunk.column + chunk_cells, t.columns - 1);
            const int last_row = std::min(chunk.row + chunk_cells, t.rows - 1);
            chunk.offset = Vec3(static_cast<float>(chunk.column) * t.cell_size, 0.0f, static_cast<float>(chunk.row) * t.cell_size);
            std::vector<int> xs[terrain_detail_levels];
            std::vector<int> zs[terrain_detail_levels];
            float edge_error = 0.0f;
            float rise[terrain_detail_levels] = {};
            for (int level = 0; level < terrain_detail_levels; ++level) {
                xs[level] = kept_samples(chunk.column, last_column, 1 << level);
                zs[level] = kept_samples(chunk.row, last_row, 1 << level);
                const LevelError e = level > 0 ? level_error(t, xs[level], zs[level]) : LevelError{};
                chunk.error[level] = e.inside;
                rise[level] = e.above;
                edge_error = std::max(edge_error, e.edges);
            }
            // Deeper than the widest crack a coarser neighbour could open, and never shallow.
            chunk.skirt_depth = 2.0f + 1.25f * edge_error;
            const std::string name = "Terrain_" + std::to_string(cx) + "_" + std::to_string(cz);
            float radius = 0.0f;
            float previous_share = 1e9f;
            for (int level = 0; level < terrain_detail_levels; ++level) {
                engine::MeshRef mesh = chunk_mesh(terrain, ground, xs[level], zs[level], chunk.offset, chunk.skirt_depth,
                                                  level == 0 ? name : name + " LOD" + std::to_string(level));
                if (level == 0) {
                    radius = 0.5f * glm::length(mesh->bounds_max - mesh->bounds_min);
                    chunk.mesh = std::move(mesh);
                    continue;
                }
                const float cell = t.cell_size * static_cast<float>(1 << level);
                const float share = std::min({previous_share, share_for_error(chunk.error[level], radius, allowed_error_pixels),
                                              share_for_error(rise[level], radius, allowed_rise_pixels),
                                              share_for_cells(cell, radius)});
                previous_share = share;
                chunk.lods.push_back({std::move(mesh), share});
            }
        }
    });
    return chunks;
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
