/*
 * Scatters props over the terrain by rejection: each cell of a 10 m grid gets one random candidate
 * per kind, and a candidate stays only if its roll falls under the local density and its spot
 * passes the clearance checks. The random draws run first, on the calling thread and in a fixed
 * order; the judging then writes only to each candidate's own slots. A last pass gathers the
 * survivors in grid order, so the split over threads can't alter the list.
 */
#include "content/props.h"

#include <algorithm>
#include <cmath>

#include "content/noise.h"
#include "content/rng.h"
#include "content/work_split.h"

namespace content {

using engine::Vec2;
using engine::Vec3;

namespace {

float smoothstep(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// The animals' ground and the sniper's view of it: open country.
bool in_open_country(const TerrainData& t, float x, float z) {
    if (std::fabs(x) <= 175.0f && z >= 80.0f && z <= 470.0f) return true;
    // The slope below the spot, in a wedge that widens toward the floor.
    const float ahead = z - t.sniper_spot.z;
    // Half the wedge's width is 39 m at 10 m ahead and 165 m at 100 m.
    return ahead > 0.0f && ahead < 110.0f && std::fabs(x - t.sniper_spot.x) < 25.0f + 1.4f * ahead;
}

// Props per square metre of each kind at (x, z), before the open-country rule.
struct Densities {
    float conifer;
    float broadleaf;
    float bush;
    float rock;
};

Densities densities(const TerrainData& t, const Noise2& forest, float x, float z) {
    const float h = height_at(t, x, z);
    const float steep = 1.0f - normal_at(t, x, z).y;
    const float woods = smoothstep(0.05f, 0.45f, forest.fbm(x / 160.0f, z / 160.0f, 3));
    const float treeable = 1.0f - smoothstep(0.12f, 0.22f, steep);
    const float high = smoothstep(15.0f, 45.0f, h);
    Densities d;
    // The last term doesn't depend on the woods, so a few lone trees stand in clearings, but none
    // where treeable is 0.
    d.conifer = 0.0025f * woods * treeable * (0.3f + 0.7f * high) + 0.0002f * treeable;
    d.broadleaf = 0.0016f * woods * treeable * (1.0f - 0.7f * high) + 0.00015f * treeable;
    d.bush = 0.0008f + 0.002f * woods;
    d.rock = 0.0003f + 0.002f * smoothstep(0.12f, 0.35f, steep) + 0.0006f * high;
    return d;
}

}  // namespace

float river_clearance(const TerrainData& t, PropKind kind) {
    return t.river_half_width + (kind == PropKind::rock ? 3.0f : 6.0f);
}

float spot_clearance(const TerrainData& t) { return t.spot_radius + 10.0f; }

std::uint32_t prop_mesh_seed(std::uint32_t seed, PropKind kind, int variant) {
    // Kind and variant share one label: rock variant 3 gives 0x403. The labels start at 0x100,
    // clear of the 1 and 2 that scatter_props() uses, and stay distinct while variant is below
    // 0x100.
    return derive_seed(seed, 0x100u * (static_cast<std::uint32_t>(kind) + 1u) + static_cast<std::uint32_t>(variant));
}

std::vector<PropPlacement> scatter_props(std::uint32_t seed, const TerrainData& t,
                                         const std::vector<ClearRegion>& keep_clear) {
    const Noise2 forest(derive_seed(seed, 1));
    Rng rng(derive_seed(seed, 2));
    // One candidate per kind in every cell of a jittered grid. The draws come
    // first, in grid order; judging the candidates then needs no random
    // numbers, so it is spread over threads and the result does not change.
    struct Candidate {
        PropKind kind;
        float x, z, roll, yaw, size;
        int variant;
    };
    std::vector<Candidate> candidates;
    constexpr float cell = 10.0f;
    const float margin = 2.0f * t.cell_size;
    for (float cz = t.min_z() + margin; cz < t.max_z() - margin - cell; cz += cell) {
        for (float cx = t.min_x() + margin; cx < t.max_x() - margin - cell; cx += cell) {
            for (const PropKind kind : {PropKind::conifer, PropKind::broadleaf, PropKind::bush, PropKind::rock}) {
                Candidate c;
                c.kind = kind;
                // The order of these draws decides what a seed builds: moving, adding or dropping
                // one shifts the stream for every later candidate.
                c.x = cx + rng.range(0.0f, cell);
                c.z = cz + rng.range(0.0f, cell);
                c.roll = rng.unit();
                c.yaw = rng.range(0.0f, 360.0f);
                c.size = rng.unit();
                c.variant = rng.range(0, prop_variants);
                candidates.push_back(c);
            }
        }
    }

    std::vector<PropPlacement> judged(candidates.size());
    // Bytes rather than a vector of bool, whose packed bits would make threads that write
    // neighbouring elements race.
    std::vector<char> kept(candidates.size(), 0);
    split_work(candidates.size(), 4096, [&](std::size_t first, std::size_t last) {
        for (std::size_t i = first; i < last; ++i) {
            const Candidate& c = candidates[i];
            const float x = c.x;
            const float z = c.z;
            const Densities d = densities(t, forest, x, z);
            float density = c.kind == PropKind::conifer     ? d.conifer
                            : c.kind == PropKind::broadleaf ? d.broadleaf
                            : c.kind == PropKind::bush      ? d.bush
                                                            : d.rock;
            const bool tree = c.kind == PropKind::conifer || c.kind == PropKind::broadleaf;
            if (in_open_country(t, x, z)) density = tree ? 0.0f : density * 0.1f;
            // Density times the cell's area is the chance of keeping the candidate: 0.0027 per
            // square metre gives 0.27 over 100 square metres. A density of 0 keeps nothing, since
            // the roll is never below 0.
            if (c.roll >= density * cell * cell) continue;

            const float sx = x - t.sniper_spot.x;
            const float sz = z - t.sniper_spot.z;
            if (sx * sx + sz * sz < spot_clearance(t) * spot_clearance(t)) continue;
            const float h = height_at(t, x, z);
            if (h < t.water_level + 0.3f || distance_to_river(t, x, z) < river_clearance(t, c.kind)) continue;
            const bool blocked = std::any_of(keep_clear.begin(), keep_clear.end(), [&](const ClearRegion& r) {
                const Vec2 off = Vec2(x, z) - r.center;
                return glm::dot(off, off) < r.radius * r.radius;
            });
            if (blocked) continue;

            // Rocks sink a little so that they sit in the ground on a slope.
            const float sink = c.kind == PropKind::rock ? 0.3f : 0.05f;
            // Squaring the draw favours small rocks: they run from 0.5 to 2.1, but a draw of 0.5
            // gives only 0.9. Other props spread evenly from 0.75 to 1.25.
            const float scale = c.kind == PropKind::rock ? 0.5f + 1.6f * c.size * c.size : 0.75f + 0.5f * c.size;
            judged[i] = {c.kind, Vec3(x, h - sink * scale, z), c.yaw, scale, c.variant};
            kept[i] = 1;
        }
    });
    std::vector<PropPlacement> props;
    props.reserve(static_cast<std::size_t>(std::count(kept.begin(), kept.end(), 1)));
    for (std::size_t i = 0; i < judged.size(); ++i)
        if (kept[i]) props.push_back(judged[i]);
    return props;
}

}  // namespace content
