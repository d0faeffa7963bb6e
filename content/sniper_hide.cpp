#include "content/sniper_hide.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "content/mesh_builder.h"
#include "content/rng.h"

namespace content {

engine::MeshRef sniper_hide_mesh(std::uint32_t seed) {
    Rng rng(seed);
    MeshBuilder b("SniperHide");
    const Vec4 wood = rgb(122, 92, 62);
    const Vec4 weathered = rgb(104, 88, 70);
    const Vec4 log = rgb(96, 72, 50);
    const auto plank_color = [&] { return shade(mix(wood, weathered, rng.unit()), rng.range(0.9f, 1.08f)); };
    const float s = hide_half_size;
    const float deck = hide_deck_height;

    // Deck planks across x, with narrow gaps.
    for (float z = -s + 0.125f; z < s; z += 0.25f)
        b.box(Vec3(0.0f, deck - 0.03f, z), Vec3(s + 0.05f, 0.03f, 0.115f), plank_color());
    // Joists and the posts that carry them into the ground.
    for (const float x : {-s + 0.1f, 0.0f, s - 0.1f}) b.box(Vec3(x, deck - 0.12f, 0.0f), Vec3(0.06f, 0.06f, s), log);
    for (const float x : {-s + 0.1f, s - 0.1f})
        for (const float z : {-s + 0.1f, s - 0.1f})
            b.box(Vec3(x, 0.5f * deck, z), Vec3(0.09f, 0.5f * deck, 0.09f), log);

    // Parapet: stacked logs along the front edge.
    for (int i = 0; i < 4; ++i) {
        const float y = deck + 0.11f + 0.2f * static_cast<float>(i);
        b.cylinder(Vec3(-s - 0.1f, y, s - 0.1f), Vec3(s + 0.1f, y, s - 0.1f), 0.11f, 0.1f,
                   shade(log, rng.range(0.85f, 1.1f)), 8);
    }
    // Side rails.
    for (const float x : {-s + 0.05f, s - 0.05f}) {
        b.box(Vec3(x, deck + 0.5f, 0.0f), Vec3(0.05f, 0.5f, 0.05f), log);
        b.box(Vec3(x, deck + 0.5f, -s + 0.1f), Vec3(0.05f, 0.5f, 0.05f), log);
        b.box(Vec3(x, deck + 0.95f, -0.1f), Vec3(0.04f, 0.04f, s - 0.1f), wood);
    }
    // Roof posts: two at the back, one on each side at the middle.
    const float back_top = deck + 2.3f;
    const float front_top = deck + 2.55f;
    for (const float x : {-s + 0.08f, s - 0.08f}) {
        b.box(Vec3(x, 0.5f * back_top, -s + 0.08f), Vec3(0.07f, 0.5f * back_top, 0.07f), log);
        b.box(Vec3(x, 0.5f * (front_top - 0.1f), 0.0f), Vec3(0.07f, 0.5f * (front_top - 0.1f), 0.07f), log);
    }
    // The roof rises toward the front and overhangs the parapet.
    const Vec3 roof_back(0.0f, back_top, -s - 0.2f);
    const Vec3 roof_front(0.0f, front_top + 0.15f, s + 0.3f);
    const Vec3 slope = roof_front - roof_back;
    const float pitch = -std::atan2(slope.y, slope.z) * engine::math::rad_to_deg;
    const float half_length = 0.5f * glm::length(slope);
    // Boards and netting are laid in the roof's own frame: x across, z up the slope.
    b.set_transform(glm::translate(Mat4(1.0f), 0.5f * (roof_back + roof_front)) *
                    glm::mat4_cast(engine::math::angle_axis(pitch, Vec3(1.0f, 0.0f, 0.0f))));
    constexpr int strips = 8;
    const float strip = 2.0f * half_length / static_cast<float>(strips);
    for (int i = 0; i < strips; ++i)
        b.box(Vec3(0.0f, 0.0f, -half_length + strip * (static_cast<float>(i) + 0.5f)), Vec3(s + 0.3f, 0.03f, 0.48f * strip),
              plank_color());
    // Netting: scraps of green and brown over the roof and hanging at the back.
    const Vec4 net_colors[3] = {rgb(74, 88, 50), rgb(96, 92, 60), rgb(62, 70, 44)};
    for (int i = 0; i < 28; ++i) {
        const float size = rng.range(0.3f, 0.6f);
        const Vec3 p(rng.range(-s, s), 0.05f + 0.01f * static_cast<float>(i % 3), rng.range(-half_length, half_length));
        b.box(p, Vec3(size, 0.02f, size * rng.range(0.6f, 1.0f)), net_colors[rng.range(0, 3)]);
    }
    b.reset_transform();
    for (int i = 0; i < 10; ++i) {
        const float x = rng.range(-s, s);
        const float drop = rng.range(0.4f, 1.1f);
        b.box(Vec3(x, back_top - drop * 0.5f, -s - 0.15f), Vec3(rng.range(0.2f, 0.4f), drop * 0.5f, 0.02f),
              net_colors[rng.range(0, 3)]);
    }
    return b.share();
}

}  // namespace content
