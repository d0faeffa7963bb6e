/*
 * Turns ground, given as a height field, loose triangles or both, into the Detour data of single
 * navigation tiles. plan_bake() runs first: it bounds the settings, sorts out unusable input and
 * lays a grid of tiles over the ground. bake_tile() then works from that plan for one tile at a
 * time, gathering the triangles near it and taking them through Recast's stages: voxels, open
 * space, regions, contours, polygons and a detail mesh. A tile with nothing to walk on comes back
 * empty, while a stage that fails comes back marked as failed.
 */
#include "engine/navigation/detail/tile_bake.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/log.h"

namespace engine::detail {

namespace {

// Recast's objects must go back through their own free functions; with these deleters each early
// return of bake_tile() releases what was built so far.
struct FreeHeightfield {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct FreeCompactHeightfield {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct FreeContourSet {
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct FreePolyMesh {
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct FreePolyMeshDetail {
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

// Every polygon gets this flag, so that Detour's default filter walks it.
constexpr unsigned short walk_flag = 1;
// Recast's spans count heights in 13 bits.
constexpr int max_span_levels = 8000;

struct Rect {
    float min_x, min_z, max_x, max_z;
    bool overlaps(float x0, float z0, float x1, float z1) const {
        // Rectangles that only touch count as overlapping, so ground exactly on an edge is
        // gathered.
        return x0 <= max_x && x1 >= min_x && z0 <= max_z && z1 >= min_z;
    }
};

// The ground triangles of one tile, as Recast takes them.
struct TileGeometry {
    // Three floats per vertex and three indices per triangle, with one entry in `areas` for each
    // triangle.
    std::vector<float> vertices;
    std::vector<int> triangles;
    std::vector<unsigned char> areas;
    float min_y = std::numeric_limits<float>::max();
    float max_y = std::numeric_limits<float>::lowest();

    int add_vertex(Vec3 v) {
        vertices.insert(vertices.end(), {v.x, v.y, v.z});
        // A height that is not finite still takes its place in the vertex list, so that grid
        // indices stay regular, but it must not spoil the height range.
        if (std::isfinite(v.y)) {
            min_y = std::min(min_y, v.y);
            max_y = std::max(max_y, v.y);
        }
        return static_cast<int>(vertices.size() / 3) - 1;
    }
    void add_triangle(int a, int b, int c, unsigned char area) {
        triangles.insert(triangles.end(), {a, b, c});
        areas.push_back(area);
    }
    Vec3 vertex(int i) const {
        const auto k = static_cast<std::size_t>(i) * 3;
        return {vertices[k], vertices[k + 1], vertices[k + 2]};
    }
};

bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Walkable when it faces up (or down: windings differ) no steeper than the agent climbs.
unsigned char slope_area(Vec3 a, Vec3 b, Vec3 c, float min_normal_y) {
    // The normal's y over its length is the cosine of the slope; multiplying the limit by the
    // length avoids the division. The negated test below rejects NaN as well as triangles without
    // area.
    const Vec3 n = glm::cross(b - a, c - a);
    const float length = glm::length(n);
    if (!(length > 1e-12f)) return RC_NULL_AREA;
    return std::fabs(n.y) >= min_normal_y * length ? RC_WALKABLE_AREA : RC_NULL_AREA;
}

void gather_height_field(const BakePlan& plan, const Rect& r, float min_normal_y, TileGeometry& g) {
    if (!plan.use_height_field) return;
    const NavHeightField& f = plan.source->height_field;
    const float inv = 1.0f / f.cell_size;
    const auto column = [&](float x, auto round) {
        // The near side is rounded down and the far side up so that whole cells cover the
        // rectangle: with origin 0 and cells of 2, the range 3 to 7 takes samples 1 to 4, which is
        // 2 to 8. The clamp keeps the sample indices inside the field.
        return std::clamp(static_cast<int>(round((x - f.origin.x) * inv)), 0, f.columns - 1);
    };
    const auto row = [&](float z, auto round) {
        return std::clamp(static_cast<int>(round((z - f.origin.z) * inv)), 0, f.rows - 1);
    };
    const auto floor = [](float v) { return std::floor(v); };
    const auto ceil = [](float v) { return std::ceil(v); };
    const int c0 = column(r.min_x, floor);
    const int c1 = column(r.max_x, ceil);
    const int r0 = row(r.min_z, floor);
    const int r1 = row(r.max_z, ceil);
    // A rectangle wholly beside the field is clamped to a single column or row, which leaves no
    // cell.
    if (c1 <= c0 || r1 <= r0) return;

    const auto sample = [&](int c, int k) {
        // Samples lie row by row, with x running fastest; heights and mask share this layout.
        return static_cast<std::size_t>(k) * static_cast<std::size_t>(f.columns) + static_cast<std::size_t>(c);
    };
    const int width = c1 - c0 + 1;
    // Vertices may already be in g, so the cell corners below are counted from here.
    const int base = static_cast<int>(g.vertices.size() / 3);
    for (int k = r0; k <= r1; ++k)
        for (int c = c0; c <= c1; ++c)
            g.add_vertex(f.origin + Vec3(static_cast<float>(c) * f.cell_size, f.heights[sample(c, k)],
                                         static_cast<float>(k) * f.cell_size));
    const auto blocked = [&](int c, int k) { return plan.use_mask && f.not_walkable[sample(c, k)] != 0; };
    const auto area = [&](int a, int b, int c, bool masked) {
        return masked ? RC_NULL_AREA : slope_area(g.vertex(a), g.vertex(b), g.vertex(c), min_normal_y);
    };
    const auto add = [&](int a, int b, int c, bool masked) {
        // A triangle with a corner that is not finite is a hole and is left out. A masked one
        // still goes in, as solid ground nobody can walk on.
        if (finite(g.vertex(a)) && finite(g.vertex(b)) && finite(g.vertex(c))) g.add_triangle(a, b, c, area(a, b, c, masked));
    };
    for (int k = r0; k < r1; ++k) {
        for (int c = c0; c < c1; ++c) {
            const int i00 = base + (k - r0) * width + (c - c0);
            const int i10 = i00 + 1;
            const int i01 = i00 + width;
            const int i11 = i01 + 1;
            // Each cell is split along the diagonal between these two corners. Both triangles use
            // them, so a mask flag on either blocks the whole cell, while a flag on one of the
            // other corners blocks just its own triangle.
            const bool edge_blocked = blocked(c + 1, k) || blocked(c, k + 1);
            add(i00, i10, i01, edge_blocked || blocked(c, k));
            add(i10, i11, i01, edge_blocked || blocked(c + 1, k + 1));
        }
    }
}

void gather_triangles(const BakePlan& plan, const Rect& r, float min_normal_y, TileGeometry& g) {
    const NavMeshSource& s = *plan.source;
    for (std::size_t t = 0; t < plan.triangles.size(); ++t) {
        // Four floats per kept triangle, in the order min x, min z, max x, max z; entry t belongs
        // to plan.triangles[t].
        const float* b = &plan.triangle_bounds[t * 4];
        if (!r.overlaps(b[0], b[1], b[2], b[3])) continue;
        const std::size_t first = plan.triangles[t];
        // Corners are copied for each triangle, not shared, so only the vertices this tile uses go
        // to Recast.
        const int a = g.add_vertex(s.vertices[s.indices[first]]);
        const int bb = g.add_vertex(s.vertices[s.indices[first + 1]]);
        const int c = g.add_vertex(s.vertices[s.indices[first + 2]]);
        g.add_triangle(a, bb, c, slope_area(g.vertex(a), g.vertex(bb), g.vertex(c), min_normal_y));
    }
}

TileData failed_tile() {
    TileData out;
    out.failed = true;
    return out;
}

}  // namespace

// Detour allocates the tile data with its own allocator, so it has to be released there too.
void FreeDetourData::operator()(unsigned char* data) const { dtFree(data); }

// Fills the plan by appending and by switching flags on, so it expects a fresh one. The plan keeps
// a pointer to `source`, which must stay alive and unchanged until the last tile is baked. Returns
// false when no area is left to bake.
bool plan_bake(const NavMeshSource& source, const NavBakeSettings& settings, BakePlan& plan) {
    plan.source = &source;
    NavBakeSettings& s = plan.settings;
    s = settings;
    // The cell sizes are divisors later on, so they are kept above zero; the agent is at least one
    // cell high.
    s.cell_size = std::max(s.cell_size, 0.05f);
    s.cell_height = std::max(s.cell_height, 0.01f);
    s.agent_radius = std::max(s.agent_radius, 0.0f);
    s.agent_height = std::max(s.agent_height, s.cell_height);
    s.agent_max_climb = std::max(s.agent_max_climb, 0.0f);
    s.agent_max_slope = std::clamp(s.agent_max_slope, 0.0f, 90.0f);
    s.tile_size = std::clamp(s.tile_size, 8, 1024);
    s.max_threads = std::max(s.max_threads, 1);

    // Starting inside out lets the first extend() set all four sides. If nothing is added, the
    // rectangle stays inverted and the check near the end refuses it.
    float x0 = std::numeric_limits<float>::max();
    float z0 = x0;
    float x1 = std::numeric_limits<float>::lowest();
    float z1 = x1;
    const auto extend = [&](float ax, float az, float bx, float bz) {
        x0 = std::min(x0, ax);
        z0 = std::min(z0, az);
        x1 = std::max(x1, bx);
        z1 = std::max(z1, bz);
    };

    const NavHeightField& f = source.height_field;
    // Negative counts are raised to 0 first, since converting them to size_t would give huge
    // numbers.
    const std::size_t samples = static_cast<std::size_t>(std::max(f.columns, 0)) * static_cast<std::size_t>(std::max(f.rows, 0));
    if (f.columns >= 2 && f.rows >= 2 && f.cell_size > 0.0f && f.heights.size() == samples) {
        plan.use_height_field = true;
        plan.use_mask = !f.not_walkable.empty();
        // The mask is read with the same index as the heights, so one of another size cannot be
        // used.
        if (plan.use_mask && f.not_walkable.size() != samples) {
            log::warning("Navigation mesh bake: the height field's walkable mask has " +
                         std::to_string(f.not_walkable.size()) + " flags for " + std::to_string(samples) +
                         " samples; it is ignored");
            plan.use_mask = false;
        }
        // Samples are the corners of cells, so 5 columns spaced 2 apart span 8, not 10.
        extend(f.origin.x, f.origin.z, f.origin.x + static_cast<float>(f.columns - 1) * f.cell_size,
               f.origin.z + static_cast<float>(f.rows - 1) * f.cell_size);
    } else if (f.columns != 0 || f.rows != 0 || !f.heights.empty()) {
        log::warning("Navigation mesh bake: a height field of " + std::to_string(f.columns) + " x " +
                     std::to_string(f.rows) + " samples with " + std::to_string(f.heights.size()) +
                     " heights is ignored");
    }

    std::size_t broken = 0;
    // An incomplete triple at the end is passed over: 7 indices give two triangles.
    for (std::size_t first = 0; first + 2 < source.indices.size(); first += 3) {
        const std::uint32_t* i = &source.indices[first];
        // The indices must be checked before the vertices are read through them.
        if (std::max({i[0], i[1], i[2]}) >= source.vertices.size()) {
            ++broken;
            continue;
        }
        const Vec3 a = source.vertices[i[0]];
        const Vec3 b = source.vertices[i[1]];
        const Vec3 c = source.vertices[i[2]];
        if (!finite(a) || !finite(b) || !finite(c)) {
            ++broken;
            continue;
        }
        // Stores the position in the index list, not the triangle's number: the third triangle is
        // kept as 6.
        plan.triangles.push_back(first);
        plan.triangle_bounds.insert(plan.triangle_bounds.end(), {std::min({a.x, b.x, c.x}), std::min({a.z, b.z, c.z}),
                                                                 std::max({a.x, b.x, c.x}), std::max({a.z, b.z, c.z})});
        extend(plan.triangle_bounds[plan.triangle_bounds.size() - 4], plan.triangle_bounds[plan.triangle_bounds.size() - 3],
               plan.triangle_bounds[plan.triangle_bounds.size() - 2], plan.triangle_bounds.back());
    }
    if (broken > 0)
        log::warning("Navigation mesh bake: " + std::to_string(broken) + " triangles with indices past the " +
                     std::to_string(source.vertices.size()) + " vertices or a corner that is not a number are ignored");

    if (source.bounds) {
        // The bounds can only shrink the rectangle, never enlarge it; their y holds world z.
        x0 = std::max(x0, source.bounds->min.x);
        z0 = std::max(z0, source.bounds->min.y);
        x1 = std::min(x1, source.bounds->max.x);
        z1 = std::min(z1, source.bounds->max.y);
    }
    if (!(x1 > x0 && z1 > z0)) return false;
    plan.min_x = x0;
    plan.min_z = z0;
    plan.max_x = x1;
    plan.max_z = z1;
    plan.tile_width = static_cast<float>(s.tile_size) * s.cell_size;
    // The small allowance keeps rounding from adding a sliver of a tile: a width of 48.0002 over
    // tiles of 16 is 3.0000125 and gives 3 tiles, not 4.
    plan.tiles_x = std::max(1, static_cast<int>(std::ceil((x1 - x0) / plan.tile_width - 1e-4f)));
    plan.tiles_z = std::max(1, static_cast<int>(std::ceil((z1 - z0) / plan.tile_width - 1e-4f)));
    return true;
}

// Reads the plan and its source and writes only to its own objects and `context`. Empty data
// without the failed flag means there is no walkable ground here.
TileData bake_tile(const BakePlan& plan, int tx, int tz, rcContext& context) {
    const NavBakeSettings& s = plan.settings;
    const float cs = s.cell_size;
    const float ch = s.cell_height;
    rcConfig cfg{};
    cfg.cs = cs;
    cfg.ch = ch;
    cfg.walkableSlopeAngle = s.agent_max_slope;
    // Height and radius round up and climb rounds down, so the voxel agent is never easier to fit
    // than the real one: with cells 0.3 high, a height of 2 becomes 7 cells and a climb of 0.5
    // becomes 1.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agent_height / ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agent_max_climb / ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agent_radius / cs));
    cfg.maxEdgeLen = static_cast<int>(s.edge_max_length / cs);
    cfg.maxSimplificationError = s.edge_max_error / cs;
    // The setting is the side of a square in cells and Recast wants its area: 8 gives 64.
    cfg.minRegionArea = s.min_region_size * s.min_region_size;
    cfg.mergeRegionArea = s.merge_region_size * s.merge_region_size;
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.tileSize = s.tile_size;
    // The border has to be wider than the erosion, or the artificial rim of the grid would eat
    // into the tile itself.
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.detailSampleDist = s.detail_sample_distance;
    cfg.detailSampleMaxError = s.detail_sample_max_error;

    // The tile itself, clipped to the baked rectangle, and the border round
    // it: ground there shapes the tile's edge but is left to the neighbour.
    const float x0 = plan.min_x + static_cast<float>(tx) * plan.tile_width;
    const float z0 = plan.min_z + static_cast<float>(tz) * plan.tile_width;
    // The last tile of a row or column ends with the baked rectangle and may be narrower than the
    // others.
    const float x1 = std::min(x0 + plan.tile_width, plan.max_x);
    const float z1 = std::min(z0 + plan.tile_width, plan.max_z);
    const int cells_x = std::max(1, static_cast<int>(std::ceil((x1 - x0) / cs - 1e-3f)));
    const int cells_z = std::max(1, static_cast<int>(std::ceil((z1 - z0) / cs - 1e-3f)));
    // The grid includes the border on both sides: 64 cells with a radius of 2 cells have a border
    // of 5 and make 74.
    cfg.width = cells_x + 2 * cfg.borderSize;
    cfg.height = cells_z + 2 * cfg.borderSize;
    const float border = static_cast<float>(cfg.borderSize) * cs;
    const Rect outer{x0 - border, z0 - border, x0 - border + static_cast<float>(cfg.width) * cs,
                     z0 - border + static_cast<float>(cfg.height) * cs};

    TileGeometry g;
    // The steepest slope as the cosine slope_area() compares with: 60 degrees gives 0.5.
    const float min_normal_y = std::cos(s.agent_max_slope * 3.14159265358979f / 180.0f);
    gather_height_field(plan, outer, min_normal_y, g);
    gather_triangles(plan, outer, min_normal_y, g);
    // Also true when nothing was gathered. Past this point there is a walkable triangle, so min_y
    // and max_y hold real heights.
    if (std::none_of(g.areas.begin(), g.areas.end(), [](unsigned char a) { return a != RC_NULL_AREA; })) return {};

    // Every tile counts heights from the same levels, so that the heights of
    // neighbouring tiles agree where they meet.
    const float bottom = (std::floor(g.min_y / ch) - 1.0f) * ch;
    // Leaves headroom for an agent on the highest ground, but no more levels than a span can
    // count: with cells 0.2 high the tile reaches at most 1600 above its bottom.
    const float top = std::min(g.max_y + s.agent_height + ch, bottom + static_cast<float>(max_span_levels) * ch);
    cfg.bmin[0] = outer.min_x;
    cfg.bmin[1] = bottom;
    cfg.bmin[2] = outer.min_z;
    cfg.bmax[0] = outer.max_x;
    cfg.bmax[1] = top;
    cfg.bmax[2] = outer.max_z;

    std::unique_ptr<rcHeightfield, FreeHeightfield> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&context, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cs, ch))
        return failed_tile();
    if (!rcRasterizeTriangles(&context, g.vertices.data(), static_cast<int>(g.vertices.size() / 3), g.triangles.data(),
                              g.areas.data(), static_cast<int>(g.areas.size()), *solid, cfg.walkableClimb))
        return failed_tile();
    // This filter makes low obstacles walkable again when the agent can step onto them, while the
    // next two take walkable spans away. Run later, it could bring back what they removed.
    rcFilterLowHangingWalkableObstacles(&context, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&context, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&context, cfg.walkableHeight, *solid);

    std::unique_ptr<rcCompactHeightfield, FreeCompactHeightfield> open(rcAllocCompactHeightfield());
    if (!open || !rcBuildCompactHeightfield(&context, cfg.walkableHeight, cfg.walkableClimb, *solid, *open))
        return failed_tile();
    // The solid voxels are not needed any more; freeing them here lowers the peak memory of the
    // remaining stages.
    solid.reset();
    // Pulls the walkable area back from walls and ledges by the agent's radius, so that the agent
    // can be handled as a point on the mesh.
    if (!rcErodeWalkableArea(&context, cfg.walkableRadius, *open)) return failed_tile();
    // Obstacles are cut after the erosion, each widened by the agent's
    // radius: a trunk thinner than a voxel still keeps the agent off.
    for (const NavObstacle& o : plan.source->obstacles) {
        const float r = o.radius + s.agent_radius;
        // The negated test skips a radius of zero, below zero or NaN.
        if (!(o.radius > 0.0f) || !outer.overlaps(o.x - r, o.z - r, o.x + r, o.z + r)) continue;
        // The cylinder runs from the tile's bottom to its top, so an obstacle blocks every level
        // at its place. This must come before the regions are built, as they are formed from the
        // areas still walkable.
        const float base[3] = {o.x, cfg.bmin[1], o.z};
        rcMarkCylinderArea(&context, base, r, cfg.bmax[1] - cfg.bmin[1], RC_NULL_AREA, *open);
    }
    bool regions = false;
    switch (s.partition) {
        case NavPartition::watershed:
            // The watershed method grows its regions from the distance field, so that has to be
            // built first; the other two do without it.
            regions = rcBuildDistanceField(&context, *open) &&
                      rcBuildRegions(&context, *open, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea);
            break;
        case NavPartition::layers:
            regions = rcBuildLayerRegions(&context, *open, cfg.borderSize, cfg.minRegionArea);
            break;
        case NavPartition::monotone:
            regions = rcBuildRegionsMonotone(&context, *open, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea);
            break;
    }
    // Stays false as well for a partition value that has no case above.
    if (!regions) return failed_tile();

    std::unique_ptr<rcContourSet, FreeContourSet> contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&context, *open, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
        return failed_tile();
    // Regions may all have been too small to keep; that is an empty tile, not a failure.
    if (contours->nconts == 0) return {};
    std::unique_ptr<rcPolyMesh, FreePolyMesh> polys(rcAllocPolyMesh());
    if (!polys || !rcBuildPolyMesh(&context, *contours, cfg.maxVertsPerPoly, *polys)) return failed_tile();
    if (polys->npolys == 0) return {};
    std::unique_ptr<rcPolyMeshDetail, FreePolyMeshDetail> detail(rcAllocPolyMeshDetail());
    // Samples heights from the open space again, which is why `open` is kept until here.
    if (!detail || !rcBuildPolyMeshDetail(&context, *polys, *open, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail))
        return failed_tile();
    // Recast leaves the flags at 0, and the default filter passes over a polygon that has no flag
    // set.
    for (int i = 0; i < polys->npolys; ++i) polys->flags[i] = walk_flag;

    // The parameters only borrow the arrays of `polys` and `detail`; dtCreateNavMeshData copies
    // them into one block, so both may be freed on return.
    dtNavMeshCreateParams p{};
    p.verts = polys->verts;
    p.vertCount = polys->nverts;
    p.polys = polys->polys;
    p.polyAreas = polys->areas;
    p.polyFlags = polys->flags;
    p.polyCount = polys->npolys;
    p.nvp = polys->nvp;
    p.detailMeshes = detail->meshes;
    p.detailVerts = detail->verts;
    p.detailVertsCount = detail->nverts;
    p.detailTris = detail->tris;
    p.detailTriCount = detail->ntris;
    p.tileX = tx;
    // Detour's tile grid calls its second axis y; here it runs along world z.
    p.tileY = tz;
    p.tileLayer = 0;
    std::copy(polys->bmin, polys->bmin + 3, p.bmin);
    std::copy(polys->bmax, polys->bmax + 3, p.bmax);
    // These three are in world units, unlike the cell counts in cfg.
    p.walkableHeight = s.agent_height;
    p.walkableRadius = s.agent_radius;
    p.walkableClimb = s.agent_max_climb;
    p.cs = cs;
    p.ch = ch;
    p.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&p, &data, &size)) return failed_tile();
    TileData out;
    // From here the block belongs to the result, and its deleter gives it back to Detour.
    out.data.reset(data);
    out.size = size;
    return out;
}

}  // namespace engine::detail
