#include "content/bullet_mesh.h"

#include <algorithm>
#include <cmath>

#include "content/mesh_builder.h"

namespace content {

namespace {
// Along the bullet, from the base (0) to the tip (1).
constexpr float boat_tail_end = 0.14f;
constexpr float nose_start = 0.5f;
constexpr float base_share = 0.78f;

float bullet_profile(float t) {
    if (t < boat_tail_end) return bullet_radius * (base_share + (1.0f - base_share) * t / boat_tail_end);
    if (t < nose_start) return bullet_radius;
    // A tangent ogive: it leaves the band without a kink and closes on a point.
    const float s = (t - nose_start) / (1.0f - nose_start);
    return bullet_radius * std::sqrt(std::max(0.0f, 1.0f - s * s)) * (1.0f - 0.35f * s * s);
}
}  // namespace

engine::MeshRef bullet_mesh() {
    MeshBuilder b("bullet");
    const Vec4 copper = rgb(196, 112, 58);
    const Vec4 band = rgb(214, 140, 80);
    const Vec4 tip = rgb(232, 170, 112);
    const float z0 = -0.5f * bullet_length;
    b.loft(z0, 0.5f * bullet_length, [](float t) {
        const float r = bullet_profile(t);
        return Section{r, r, 0.0f};
    }, [&](Vec3 p, Vec3 /*n*/) {
        const float t = (p.z - z0) / bullet_length;
        if (t > 0.9f) return tip;
        if (t > 0.2f && t < 0.4f) return band;
        return copper;
    }, 16, 18);
    return b.share();
}

engine::MeshRef shell_case_mesh() {
    MeshBuilder b("shell case");
    const Vec4 brass = rgb(206, 164, 74);
    const Vec4 rim = rgb(170, 128, 52);
    const float z0 = -0.5f * shell_case_length;
    // From the base: the rim, the tapering body, the shoulder, the neck.
    b.loft(z0, 0.5f * shell_case_length, [](float t) {
        float r = shell_case_radius;
        if (t < 0.1f) r *= 1.02f;
        else if (t < 0.72f) r *= 1.0f - 0.06f * (t - 0.1f) / 0.62f;
        else if (t < 0.82f) r *= 0.94f - 0.32f * (t - 0.72f) / 0.1f;
        else r *= 0.62f;
        return Section{r, r, 0.0f};
    }, [&](Vec3 p, Vec3 /*n*/) { return (p.z - z0) / shell_case_length < 0.1f ? rim : brass; }, 12, 40);
    return b.share();
}

}  // namespace content
