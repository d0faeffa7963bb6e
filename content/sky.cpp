#include "content/sky.h"

#include <cmath>

#include "content/mesh_builder.h"

namespace content {

engine::MeshRef sky_dome_mesh(float radius, const SkyColors& colors) {
    MeshBuilder b("SkyDome");
    constexpr int segments = 32;
    constexpr int rings = 16;
    // From 20 degrees below the horizon up to the zenith.
    constexpr float lowest = -20.0f;
    std::vector<std::uint32_t> ids;
    for (int i = 0; i <= rings; ++i) {
        const float elevation = lowest + (90.0f - lowest) * static_cast<float>(i) / static_cast<float>(rings);
        const float e = elevation * engine::math::deg_to_rad;
        // Denser colour change near the horizon, where the haze is.
        const float up = std::sin(e);
        const Vec4 color = up >= 0.0f ? mix(colors.horizon, colors.zenith, std::pow(up, 0.6f))
                                      : mix(colors.horizon, colors.below, std::min(1.0f, -up * 4.0f));
        for (int j = 0; j <= segments; ++j) {
            const float a = 2.0f * engine::math::pi * static_cast<float>(j) / static_cast<float>(segments);
            const Vec3 dir(std::cos(e) * std::cos(a), up, std::cos(e) * std::sin(a));
            // Normals point inward: the dome is seen from inside.
            ids.push_back(b.add_vertex(dir * radius, -dir, color));
        }
    }
    for (int i = 0; i < rings; ++i) {
        for (int j = 0; j < segments; ++j) {
            const std::uint32_t a = ids[static_cast<std::size_t>(i * (segments + 1) + j)];
            const auto row = static_cast<std::uint32_t>(segments + 1);
            b.add_quad(a, a + 1, a + row + 1, a + row);
        }
    }
    return b.share();
}

}  // namespace content
