/*
 * Prepares the input for the valley's navigation mesh and bakes it. The terrain's heights are
 * handed over as a height field, samples near the river are masked as not walkable, and props with
 * a collider become round obstacles. The bake then gets the result in one piece. In the 2D bounds
 * and river points, y stands for world z.
 */
#include "content/valley_navigation.h"

#include <algorithm>
#include <cmath>

#include "content/prop_colliders.h"

namespace content {

engine::NavMeshSource valley_nav_source(const TerrainData& t, const std::vector<PropPlacement>& placements) {
    engine::NavMeshSource s;
    s.bounds = animal_ground;
    engine::NavHeightField& f = s.height_field;
    f.columns = t.columns;
    f.rows = t.rows;
    f.cell_size = t.cell_size;
    f.origin = t.origin;
    f.heights = t.heights;
    f.not_walkable.assign(t.heights.size(), 0);

    // The bake reads the samples of the animals' ground and a cell or two
    // round it; of those, only the ones across the river's band can be near it.
    const float reach = t.river_half_width + river_bank_margin;
    const float pad = 2.0f * t.cell_size;
    // The range starts inverted, so the river's points alone set it; with no points r0 passes r1
    // and the loop below masks nothing.
    float river_min_z = animal_ground.max.y + pad;
    float river_max_z = animal_ground.min.y - pad;
    for (const engine::Vec2 p : t.river) {
        river_min_z = std::min(river_min_z, p.y);
        river_max_z = std::max(river_max_z, p.y);
    }
    // Nearest sample, clamped to the grid: with 2 m cells from -400, world -350 gives 25.
    const auto index = [&](float world, float origin, int count) {
        return std::clamp(static_cast<int>(std::lround((world - origin) / t.cell_size)), 0, count - 1);
    };
    const int c0 = index(animal_ground.min.x - pad, t.origin.x, t.columns);
    const int c1 = index(animal_ground.max.x + pad, t.origin.x, t.columns);
    const int r0 = index(std::max(animal_ground.min.y - pad, river_min_z - reach - pad), t.origin.z, t.rows);
    const int r1 = index(std::min(animal_ground.max.y + pad, river_max_z + reach + pad), t.origin.z, t.rows);
    for (int r = r0; r <= r1; ++r) {
        for (int c = c0; c <= c1; ++c) {
            const engine::Vec3 p = t.sample_position(c, r);
            if (distance_to_river(t, p.x, p.z) < reach)
                f.not_walkable[static_cast<std::size_t>(r) * static_cast<std::size_t>(t.columns) + static_cast<std::size_t>(c)] = 1;
        }
    }

    // A footprint of 0 means nothing to walk round. The margin includes the radius, so a boulder
    // centred just outside the ground but reaching into it still counts.
    for (const PropPlacement& p : placements) {
        const float radius = collider_footprint(p);
        const float margin = radius + pad;
        if (radius > 0.0f && p.position.x > animal_ground.min.x - margin && p.position.x < animal_ground.max.x + margin &&
            p.position.z > animal_ground.min.y - margin && p.position.z < animal_ground.max.y + margin)
            s.obstacles.push_back({p.position.x, p.position.z, radius});
    }
    return s;
}

std::shared_ptr<const engine::NavMesh> bake_valley_nav_mesh(const TerrainData& terrain,
                                                            const std::vector<PropPlacement>& placements) {
    return engine::bake_nav_mesh(valley_nav_source(terrain, placements));
}

}  // namespace content
