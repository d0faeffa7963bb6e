/*
 * Builds the valley's height field from a seed and answers queries about it. make_terrain sets up
 * one ValleyShape, evaluates its height formula at each grid sample and traces the same river
 * curve into a polyline, so the carved bed and the stored line agree. The formula layers its parts
 * in a fixed order: hills and valley floor, border mountains, the sniper's hill, the river cut and
 * last the level spot. The query functions then read only the finished TerrainData, never the
 * formula.
 */
#include "content/terrain.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "content/noise.h"
#include "content/rng.h"
#include "content/work_split.h"

namespace content {

namespace {

// Needs edge0 < edge1, since equal edges would divide by zero. For example, smoothstep(0, 150, 60)
// has t = 0.4 and gives 0.352.
float smoothstep(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

float mix(float a, float b, float t) { return a + (b - a) * t; }

// The shape of one valley, drawn from one seed.
class ValleyShape {
public:
    ValleyShape(std::uint32_t seed, const TerrainSettings& s)
        : settings_(s),
          hills_(derive_seed(seed, 1)),
          ridges_(derive_seed(seed, 2)),
          floor_(derive_seed(seed, 3)),
          slopes_(derive_seed(seed, 4)),
          wobble_seed_(derive_seed(seed, 5)),
          river_seed_(derive_seed(seed, 6)) {
        // The order of the draws matters: swapping them would give the same seed a different
        // river.
        Rng rng(derive_seed(seed, 7));
        river_phase_ = rng.range(0.0f, 6.2831853f);
        river_swing_ = rng.range(18.0f, 30.0f);
    }

    float river_z(float x) const {
        return settings_.river_distance + river_swing_ * std::sin(x / 130.0f + river_phase_) +
               16.0f * value_noise_1d(river_seed_, x / 70.0f);
    }

    float height(float x, float z) const {
        const TerrainSettings& s = settings_;
        // How far outside the valley floor (x, z) lies. The floor is at least
        // 165 m wide to each side all along, so the animals' ground
        // (|x| <= 150, 100 <= z <= 450) is always inside.
        const float half_width = 235.0f + 70.0f * value_noise_1d(wobble_seed_, z / 120.0f);
        const float far_end = 700.0f + 60.0f * value_noise_1d(wobble_seed_ + 1u, x / 150.0f);
        const float dx = std::max(0.0f, std::fabs(x) - half_width);
        const float dz = std::max(0.0f, z - far_end) + std::max(0.0f, 60.0f - z);
        const float outside = std::sqrt(dx * dx + dz * dz);
        // 1 on the floor, 0 from 150 m outside it. At (0, 0) only dz counts, 60 m, so the ground
        // there is about 65% floor and 35% hills.
        const float valley = 1.0f - smoothstep(0.0f, 150.0f, outside);

        const float rolling = 0.5f + 0.5f * hills_.fbm(x / 260.0f, z / 260.0f, 5);
        const float crests = ridges_.ridged(x / 420.0f, z / 420.0f, 4);
        // Hills start at 35% of their height beside the floor and reach full height 400 m out, so
        // the valley's sides rise gradually.
        const float hills = (8.0f + 70.0f * rolling + 55.0f * crests) * (0.35f + 0.65f * smoothstep(0.0f, 400.0f, outside));

        // Nearly flat where the animals stand; freer past the river and at the sides.
        const float freedom = std::max(smoothstep(460.0f, 650.0f, z), smoothstep(165.0f, 260.0f, std::fabs(x)));
        const float floor = (0.7f + 3.0f * freedom) * floor_.fbm(x / 90.0f, z / 90.0f, 3);

        float h = mix(hills, floor, valley);

        // Mountains along the border close the view.
        const float border = std::min({x - (s.origin_x), (s.origin_x + static_cast<float>(s.columns - 1) * s.cell_size) - x,
                                       z - s.origin_z, (s.origin_z + static_cast<float>(s.rows - 1) * s.cell_size) - z});
        h += (35.0f + 70.0f * crests) * (1.0f - smoothstep(0.0f, 160.0f + 60.0f * rolling, border));

        // The sniper's hill: reaches further back, where it meets the ridges behind.
        const float sx = x - s.sniper_spot.x;
        const float sz = z - s.sniper_spot.z;
        const float reach = sz < 0.0f ? s.hill_radius * 1.6f : s.hill_radius;
        const float r = std::sqrt(sx * sx + sz * sz);
        // t runs from 0 at the rim of the spot to 1 at the foot. With the default settings, r = 52
        // on the +z side gives t = 0.5 and a height of 12, plus 1.5 times the noise. The factor t
        // * (1 - t) silences the noise at both ends.
        const float t = std::clamp((r - s.spot_radius) / (reach - s.spot_radius), 0.0f, 1.0f);
        const float hill = s.sniper_spot.y * (1.0f - t * t * (3.0f - 2.0f * t)) +
                           6.0f * t * (1.0f - t) * slopes_.fbm(x / 40.0f, z / 40.0f, 3);
        // Beyond its reach the hill is 0, so this also raises any lower ground there to 0 before
        // the river is cut.
        h = std::max(h, hill);

        // The river bed, cut deeper and wider through higher ground.
        const float rz = river_z(x);
        const float slope = (river_z(x + 1.0f) - river_z(x - 1.0f)) * 0.5f;
        // Dividing by the curve's steepness turns the distance along z into roughly the shortest
        // distance to the river: at a slope of 0.75, 10 m along z counts as 8 m.
        const float d = std::fabs(z - rz) / std::sqrt(1.0f + slope * slope);
        const float hw = s.river_half_width;
        // Both branches give -1.2 at d = hw, the water_level set in make_terrain; change them
        // together or the waterline leaves the banks. The middle lies at -2.8.
        const float bed = d < hw ? -2.8f + 1.6f * (d / hw) * (d / hw) : -1.2f + 0.12f * (d - hw);
        // Inside hw only the bed counts. Ground 50 m high blends back over 25 + 20 = 45 m, so the
        // cut through the border mountains gets wider banks.
        h = mix(bed, h, smoothstep(hw, hw + 25.0f + 0.4f * std::max(0.0f, h), d));

        // The spot itself is level ground.
        return mix(s.sniper_spot.y, h, smoothstep(s.spot_radius, s.spot_radius + 10.0f, r));
    }

private:
    TerrainSettings settings_;
    Noise2 hills_;
    Noise2 ridges_;
    Noise2 floor_;
    Noise2 slopes_;
    std::uint32_t wobble_seed_;
    std::uint32_t river_seed_;
    float river_phase_ = 0.0f;
    float river_swing_ = 0.0f;
};

float sample_clamped(const TerrainData& t, int c, int r) {
    return t.height(std::clamp(c, 0, t.columns - 1), std::clamp(r, 0, t.rows - 1));
}

}  // namespace

engine::Vec3 TerrainData::sample_position(int column, int row) const {
    return origin + engine::Vec3(static_cast<float>(column) * cell_size, height(column, row), static_cast<float>(row) * cell_size);
}

TerrainData make_terrain(std::uint32_t seed, const TerrainSettings& settings) {
    const ValleyShape shape(seed, settings);
    TerrainData t;
    // At least two samples each way, because height_at needs a whole cell to interpolate in.
    t.columns = std::max(2, settings.columns);
    t.rows = std::max(2, settings.rows);
    t.cell_size = settings.cell_size;
    t.origin = engine::Vec3(settings.origin_x, 0.0f, settings.origin_z);
    t.sniper_spot = settings.sniper_spot;
    t.spot_radius = settings.spot_radius;
    t.river_half_width = settings.river_half_width;
    t.water_level = -1.2f;
    t.heights.resize(static_cast<std::size_t>(t.columns) * static_cast<std::size_t>(t.rows));
    // Rows on several threads: every sample depends on its position only.
    split_work(static_cast<std::size_t>(t.rows), 16, [&](std::size_t first, std::size_t last) {
        for (auto r = static_cast<int>(first); r < static_cast<int>(last); ++r) {
            const float z = t.origin.z + static_cast<float>(r) * t.cell_size;
            for (int c = 0; c < t.columns; ++c) {
                const float x = t.origin.x + static_cast<float>(c) * t.cell_size;
                t.heights[static_cast<std::size_t>(r * t.columns + c)] = shape.height(x, z);
            }
        }
    });
    // One point every two cells, 10 m by default. The half cell of slack keeps rounding in x from
    // dropping a point that falls on the far edge.
    for (float x = t.min_x(); x <= t.max_x() + 0.5f * t.cell_size; x += 2.0f * t.cell_size) t.river.emplace_back(x, shape.river_z(x));
    return t;
}

float height_at(const TerrainData& t, float x, float z) {
    const float fx = std::clamp((x - t.origin.x) / t.cell_size, 0.0f, static_cast<float>(t.columns - 1));
    const float fz = std::clamp((z - t.origin.z) / t.cell_size, 0.0f, static_cast<float>(t.rows - 1));
    // On the far edge fx is columns - 1; stepping back one cell keeps c + 1 valid and makes u = 1.
    const int c = std::min(static_cast<int>(fx), t.columns - 2);
    const int r = std::min(static_cast<int>(fz), t.rows - 2);
    const float u = fx - static_cast<float>(c);
    const float v = fz - static_cast<float>(r);
    const float h00 = t.height(c, r);
    const float h10 = t.height(c + 1, r);
    const float h01 = t.height(c, r + 1);
    const float h11 = t.height(c + 1, r + 1);
    // Each triangle is a plane through its own three corners. With h00 = 0, h10 = 2, h01 = 4, h11
    // = 10 and u = v = 0.75, the second one gives 10 - 1.5 - 2 = 6.5, where a bilinear blend would
    // give 6.75.
    if (u + v <= 1.0f) return h00 + u * (h10 - h00) + v * (h01 - h00);
    return h11 + (1.0f - u) * (h01 - h11) + (1.0f - v) * (h10 - h11);
}

engine::Vec3 normal_at(const TerrainData& t, float x, float z) {
    // Uses the nearest sample, so the normal is constant around each sample rather than blended.
    // The index may fall outside the field, which sample_clamped allows for.
    const int c = static_cast<int>(std::lround((x - t.origin.x) / t.cell_size));
    const int r = static_cast<int>(std::lround((z - t.origin.z) / t.cell_size));
    const float dhdx = (sample_clamped(t, c + 1, r) - sample_clamped(t, c - 1, r)) / (2.0f * t.cell_size);
    const float dhdz = (sample_clamped(t, c, r + 1) - sample_clamped(t, c, r - 1)) / (2.0f * t.cell_size);
    return glm::normalize(engine::Vec3(-dhdx, 1.0f, -dhdz));
}

// Scans the whole polyline, so the cost grows with its length. With fewer than two points the
// result stays at the largest float.
float distance_to_river(const TerrainData& t, float x, float z) {
    float best = std::numeric_limits<float>::max();
    const engine::Vec2 p(x, z);
    for (std::size_t i = 0; i + 1 < t.river.size(); ++i) {
        const engine::Vec2 a = t.river[i];
        const engine::Vec2 ab = t.river[i + 1] - a;
        // Clamping k keeps the nearest point on the segment instead of its extension. Neighbouring
        // points must differ, or this divides zero by zero.
        const float k = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
        best = std::min(best, glm::length(p - (a + ab * k)));
    }
    return best;
}

}  // namespace content
