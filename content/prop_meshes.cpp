#include "content/prop_meshes.h"

#include <cmath>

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

engine::MeshRef conifer(std::uint32_t seed) {
    Rng rng(seed);
    MeshBuilder b("Conifer");
    const float height = rng.range(11.0f, 16.0f);
    const Vec4 bark = jitter(rng, rgb(92, 66, 44), 0.1f);
    b.cylinder(Vec3(0.0f, -0.5f, 0.0f), Vec3(0.0f, height * 0.55f, 0.0f), 0.32f, 0.12f, bark, 7);
    const Vec4 needles = jitter(rng, rgb(44, 78, 46), 0.12f);
    // Tiers of cones, each narrower and higher than the last.
    const int tiers = rng.range(4, 6);
    float base = height * 0.18f;
    for (int i = 0; i < tiers; ++i) {
        const float f = static_cast<float>(i) / static_cast<float>(tiers);
        const float radius = (1.0f - 0.75f * f) * height * 0.24f * rng.range(0.9f, 1.1f);
        const float top = base + (height - base) * (0.55f + 0.1f * f);
        const Vec3 lean(rng.range(-0.15f, 0.15f), 0.0f, rng.range(-0.15f, 0.15f));
        b.cone(Vec3(0.0f, base, 0.0f), Vec3(0.0f, std::min(top, height), 0.0f) + lean, radius,
               shade(needles, 0.88f + 0.2f * f), 9);
        base += (height - base) * 0.3f;
    }
    return b.share();
}

engine::MeshRef broadleaf(std::uint32_t seed) {
    Rng rng(seed);
    MeshBuilder b("Broadleaf");
    const float height = rng.range(8.0f, 12.0f);
    const Vec4 bark = jitter(rng, rgb(88, 72, 56), 0.1f);
    const float crown_y = height * 0.62f;
    b.cylinder(Vec3(0.0f, -0.5f, 0.0f), Vec3(0.0f, crown_y, 0.0f), 0.38f, 0.2f, bark, 7);
    const Vec4 leaves = jitter(rng, rgb(70, 104, 44), 0.12f);
    const float crown = height * 0.3f;
    b.ellipsoid(Vec3(0.0f, crown_y + crown * 0.3f, 0.0f), Vec3(crown, crown * 0.8f, crown),
                canopy_color(leaves, crown_y), 10, 7);
    const int lobes = rng.range(4, 7);
    for (int i = 0; i < lobes; ++i) {
        const float a = 6.2831853f * (static_cast<float>(i) + rng.range(-0.3f, 0.3f)) / static_cast<float>(lobes);
        const float reach = crown * rng.range(0.55f, 0.8f);
        const Vec3 c(std::cos(a) * reach, crown_y + crown * rng.range(-0.1f, 0.6f), std::sin(a) * reach);
        const float r = crown * rng.range(0.45f, 0.65f);
        b.cylinder(Vec3(0.0f, crown_y - crown * 0.3f, 0.0f), c, 0.12f, 0.06f, bark, 5);
        b.ellipsoid(c, Vec3(r, r * 0.8f, r), canopy_color(shade(leaves, rng.range(0.9f, 1.1f)), crown_y), 8, 6);
    }
    return b.share();
}

}  // namespace

engine::MeshRef tree_mesh(TreeKind kind, std::uint32_t seed) {
    return kind == TreeKind::conifer ? conifer(seed) : broadleaf(seed);
}

engine::MeshRef bush_mesh(std::uint32_t seed) {
    Rng rng(seed);
    MeshBuilder b("Bush");
    const Vec4 leaves = jitter(rng, rgb(78, 100, 48), 0.15f);
    const int clumps = rng.range(3, 6);
    for (int i = 0; i < clumps; ++i) {
        const float a = rng.range(0.0f, 6.2831853f);
        const float reach = rng.range(0.0f, 0.6f);
        const float r = rng.range(0.5f, 0.8f);
        const Vec3 c(std::cos(a) * reach, r * 0.7f, std::sin(a) * reach);
        b.ellipsoid(c, Vec3(r, r * rng.range(0.7f, 0.95f), r), canopy_color(shade(leaves, rng.range(0.85f, 1.1f)), 0.5f), 8, 5);
    }
    return b.share();
}

engine::MeshRef rock_mesh(std::uint32_t seed) {
    Rng rng(seed);
    MeshBuilder b("Rock");
    const Vec3 radii(rng.range(0.6f, 0.9f), rng.range(0.4f, 0.65f), rng.range(0.6f, 0.9f));
    const Vec4 stone = jitter(rng, rgb(124, 118, 110), 0.12f);
    b.ellipsoid(Vec3(0.0f, radii.y * 0.7f, 0.0f), radii, stone, 12, 8);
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

engine::MeshRef prop_mesh(PropKind kind, std::uint32_t mesh_seed) {
    switch (kind) {
        case PropKind::conifer: return tree_mesh(TreeKind::conifer, mesh_seed);
        case PropKind::broadleaf: return tree_mesh(TreeKind::broadleaf, mesh_seed);
        case PropKind::bush: return bush_mesh(mesh_seed);
        case PropKind::rock: break;
    }
    return rock_mesh(mesh_seed);
}

}  // namespace content
