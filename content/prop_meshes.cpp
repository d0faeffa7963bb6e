#include "content/prop_meshes.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "content/mesh_builder.h"
#include "content/noise.h"
#include "content/rng.h"

namespace content {

namespace {

Vec4 jitter(Rng& rng, Vec4 color, float amount) { return shade(color, 1.0f + amount * rng.signed_unit()); }

// Lighter on top, darker underneath: foliage lit by the sky.
ColorFn canopy_color(Vec4 color, float center_y) {
    return [color, center_y](Vec3 p, Vec3 n) { return shade(color, 0.8f + 0.25f * n.y + 0.02f * (p.y - center_y)); };
}

// A polygon of n corners on a circle covers less than the circle; this much
// wider it covers as much. Coarse solids are widened by it, so that every
// level of detail shows the outline of the smooth shape, not a shrunken one.
float polygon_fill(int corners) {
    const float n = static_cast<float>(std::max(corners, 3));
    return std::sqrt(2.0f * engine::math::pi / (n * std::sin(2.0f * engine::math::pi / n)));
}

// An ellipsoid of about `radii` at any segment count.
void blob(MeshBuilder& b, Vec3 center, Vec3 radii, const ColorFn& color, int segments, int rings) {
    const float across = polygon_fill(segments);
    b.ellipsoid(center, radii * Vec3(across, polygon_fill(2 * rings), across), color, segments, rings);
}

// A cone of about `radius` at any segment count.
void spire(MeshBuilder& b, Vec3 base, Vec3 tip, float radius, Vec4 color, int segments, bool base_cap) {
    b.cone(base, tip, radius * polygon_fill(segments), color, segments, base_cap);
}

int clamp_detail(int detail) { return std::clamp(detail, 0, prop_detail_levels - 1); }

std::string level_name(const char* kind, int detail) {
    return detail == 0 ? std::string(kind) : std::string(kind) + " LOD" + std::to_string(detail);
}

// Segment counts per level of detail, 0 ... 2.
struct Segments {
    int at[prop_detail_levels];
    int operator[](int detail) const { return at[detail]; }
};

// Trunks start under the ground and end inside the foliage, so neither end
// shows: they are open tubes.
engine::MeshRef conifer(std::uint32_t seed, int detail) {
    constexpr Segments trunk_segments{{6, 3, 3}};
    constexpr Segments cone_segments{{8, 4, 4}};
    Rng rng(seed);
    MeshBuilder b(level_name("Conifer", detail));
    const float height = rng.range(11.0f, 16.0f);
    const Vec4 bark = jitter(rng, rgb(92, 66, 44), 0.1f);
    b.cylinder(Vec3(0.0f, -0.5f, 0.0f), Vec3(0.0f, height * 0.55f, 0.0f), 0.32f, 0.12f, bark, trunk_segments[detail], false);
    const Vec4 needles = jitter(rng, rgb(44, 78, 46), 0.12f);
    // Tiers of cones, each narrower and higher than the last.
    const int tiers = rng.range(4, 6);
    float base = height * 0.18f;
    const float lowest = base;
    float widest = 0.0f;
    for (int i = 0; i < tiers; ++i) {
        const float f = static_cast<float>(i) / static_cast<float>(tiers);
        const float radius = (1.0f - 0.75f * f) * height * 0.24f * rng.range(0.9f, 1.1f);
        const float top = base + (height - base) * (0.55f + 0.1f * f);
        // One draw after the other: the order of a constructor's arguments is the compiler's choice.
        const float lean_x = rng.range(-0.15f, 0.15f);
        const float lean_z = rng.range(-0.15f, 0.15f);
        const Vec3 lean(lean_x, 0.0f, lean_z);
        if (i == 0) widest = radius;
        // A tier's underside shows from below; far off, only the lowest one's does.
        if (detail < 2)
            spire(b, Vec3(0.0f, base, 0.0f), Vec3(0.0f, std::min(top, height), 0.0f) + lean, radius,
                  shade(needles, 0.88f + 0.2f * f), cone_segments[detail], detail == 0 || i == 0);
        base += (height - base) * 0.3f;
    }
    // Far off, the tiers are one cone of their outline.
    if (detail == 2)
        spire(b, Vec3(0.0f, lowest, 0.0f), Vec3(0.0f, height, 0.0f), widest * 0.92f, shade(needles, 0.95f),
              cone_segments[detail], true);
    return b.share();
}

engine::MeshRef broadleaf(std::uint32_t seed, int detail) {
    constexpr Segments trunk_segments{{4, 3, 3}};
    constexpr Segments crown_segments{{7, 6, 5}};
    constexpr Segments crown_rings{{5, 3, 3}};
    constexpr Segments lobe_segments{{6, 4, 0}};
    constexpr Segments lobe_rings{{4, 2, 0}};
    Rng rng(seed);
    MeshBuilder b(level_name("Broadleaf", detail));
    const float height = rng.range(8.0f, 12.0f);
    const Vec4 bark = jitter(rng, rgb(88, 72, 56), 0.1f);
    const float crown_y = height * 0.62f;
    b.cylinder(Vec3(0.0f, -0.5f, 0.0f), Vec3(0.0f, crown_y, 0.0f), 0.38f, 0.2f, bark, trunk_segments[detail], false);
    const Vec4 leaves = jitter(rng, rgb(70, 104, 44), 0.12f);
    const float crown = height * 0.3f;
    const Vec3 crown_center(0.0f, crown_y + crown * 0.3f, 0.0f);
    // The lobes round the crown. Their branches would run from inside the
    // crown to the lobe's middle, which lies inside the crown too: they never
    // show, so none are built.
    const int lobes = rng.range(4, 7);
    Vec3 lo = crown_center - Vec3(crown, crown * 0.8f, crown);
    Vec3 hi = crown_center + Vec3(crown, crown * 0.8f, crown);
    for (int i = 0; i < lobes; ++i) {
        const float a = 6.2831853f * (static_cast<float>(i) + rng.range(-0.3f, 0.3f)) / static_cast<float>(lobes);
        const float reach = crown * rng.range(0.55f, 0.8f);
        const Vec3 c(std::cos(a) * reach, crown_y + crown * rng.range(-0.1f, 0.6f), std::sin(a) * reach);
        const float r = crown * rng.range(0.45f, 0.65f);
        const Vec4 tone = shade(leaves, rng.range(0.9f, 1.1f));
        lo = glm::min(lo, c - Vec3(r, r * 0.8f, r));
        hi = glm::max(hi, c + Vec3(r, r * 0.8f, r));
        if (detail < 2) blob(b, c, Vec3(r, r * 0.8f, r), canopy_color(tone, crown_y), lobe_segments[detail], lobe_rings[detail]);
    }
    if (detail < 2) {
        blob(b, crown_center, Vec3(crown, crown * 0.8f, crown), canopy_color(leaves, crown_y), crown_segments[detail],
             crown_rings[detail]);
    } else {
        // Far off, the crown and its lobes are one blob of their extent (a
        // little inside it: the lobes are round, the box is not).
        const Vec3 center = 0.5f * (lo + hi);
        blob(b, center, 0.5f * (hi - lo) * Vec3(0.9f, 0.92f, 0.9f), canopy_color(leaves, crown_y), crown_segments[detail],
             crown_rings[detail]);
    }
    return b.share();
}

}  // namespace

engine::MeshRef tree_mesh(TreeKind kind, std::uint32_t seed, int detail) {
    detail = clamp_detail(detail);
    return kind == TreeKind::conifer ? conifer(seed, detail) : broadleaf(seed, detail);
}

engine::MeshRef bush_mesh(std::uint32_t seed, int detail) {
    constexpr Segments segments{{6, 4, 0}};
    constexpr Segments rings{{3, 2, 0}};
    detail = clamp_detail(detail);
    if (detail == 2) return nullptr;
    Rng rng(seed);
    MeshBuilder b(level_name("Bush", detail));
    const Vec4 leaves = jitter(rng, rgb(78, 100, 48), 0.15f);
    const int clumps = rng.range(3, 6);
    for (int i = 0; i < clumps; ++i) {
        const float a = rng.range(0.0f, 6.2831853f);
        const float reach = rng.range(0.0f, 0.6f);
        const float r = rng.range(0.5f, 0.8f);
        const Vec3 c(std::cos(a) * reach, r * 0.7f, std::sin(a) * reach);
        const float squash = rng.range(0.7f, 0.95f);
        const Vec4 tone = shade(leaves, rng.range(0.85f, 1.1f));
        blob(b, c, Vec3(r, r * squash, r), canopy_color(tone, 0.5f), segments[detail], rings[detail]);
    }
    return b.share();
}

engine::MeshRef rock_mesh(std::uint32_t seed, int detail) {
    constexpr Segments segments{{8, 5, 4}};
    constexpr Segments rings{{5, 3, 2}};
    detail = clamp_detail(detail);
    Rng rng(seed);
    MeshBuilder b(level_name("Rock", detail));
    const float rx = rng.range(0.6f, 0.9f);
    const float ry = rng.range(0.4f, 0.65f);
    const float rz = rng.range(0.6f, 0.9f);
    const Vec3 radii(rx, ry, rz);
    const Vec4 stone = jitter(rng, rgb(124, 118, 110), 0.12f);
    blob(b, Vec3(0.0f, radii.y * 0.7f, 0.0f), radii, flat_color(stone), segments[detail], rings[detail]);
    engine::Mesh mesh = b.build();
    // Lumps and facets: push every point along its direction from the centre.
    const Noise2 lumps(derive_seed(seed, 1));
    const Vec3 center(0.0f, radii.y * 0.7f, 0.0f);
    for (auto& v : mesh.vertices) {
        const Vec3 d = v.position - center;
        const Vec3 dir = glm::normalize(d / radii);
        const float bump = 0.22f * lumps.fbm(dir.x * 1.7f + dir.y * 0.6f, dir.z * 1.7f - dir.y * 0.8f, 3);
        v.position = center + d * (1.0f + bump);
        // Flatter underneath, so the rock sits on the ground.
        v.position.y = std::max(v.position.y, 0.0f);
        const float lichen = lumps.value(v.position.x * 3.0f, v.position.z * 3.0f + v.position.y * 2.0f);
        v.color = mix(shade(stone, 0.85f + 0.2f * dir.y), rgb(120, 130, 84), std::max(0.0f, lichen) * 0.5f * std::max(0.0f, dir.y));
    }
    // Normals again for the lumpy surface; the sphere's seam shows as a faint crease, a crack in the stone.
    mesh.compute_normals();
    mesh.update_bounds();
    return std::make_shared<const engine::Mesh>(std::move(mesh));
}

engine::MeshRef prop_mesh(PropKind kind, std::uint32_t mesh_seed, int detail) {
    switch (kind) {
        case PropKind::conifer: return tree_mesh(TreeKind::conifer, mesh_seed, detail);
        case PropKind::broadleaf: return tree_mesh(TreeKind::broadleaf, mesh_seed, detail);
        case PropKind::bush: return bush_mesh(mesh_seed, detail);
        case PropKind::rock: break;
    }
    return rock_mesh(mesh_seed, detail);
}

PropMeshes prop_meshes(PropKind kind, std::uint32_t mesh_seed) {
    PropMeshes out;
    for (int d = 0; d < prop_detail_levels; ++d) out.levels[d] = prop_mesh(kind, mesh_seed, d);
    return out;
}

std::vector<engine::MeshLod> prop_lods(PropKind kind, const PropMeshes& meshes, float scale) {
    // Shares of the screen's height taken by the full mesh's bounding sphere
    // (about 1.25 times a tree's height, twice a bush's or a rock's).
    constexpr float tree_lod1 = 0.07f;
    constexpr float tree_lod2 = 0.02f;
    constexpr float small_lod1 = 0.06f;
    constexpr float small_gone = 0.003f;
    constexpr float boulder_lod2 = 0.015f;
    constexpr float boulder_gone = 0.002f;
    switch (kind) {
        case PropKind::conifer:
        case PropKind::broadleaf: return {{meshes.levels[1], tree_lod1}, {meshes.levels[2], tree_lod2}};
        case PropKind::bush: return {{meshes.levels[1], small_lod1}, {nullptr, small_gone}};
        case PropKind::rock: break;
    }
    if (scale > boulder_scale) return {{meshes.levels[1], small_lod1}, {meshes.levels[2], boulder_lod2}, {nullptr, boulder_gone}};
    return {{meshes.levels[1], small_lod1}, {nullptr, small_gone}};
}

}  // namespace content
