/*
 * Derives a camera's matrices and rays from its transform, lens fields and the current screen
 * size, and picks cameras out of a world. Pixel to world goes by way of a viewport point and a
 * ray; world to pixel goes through the view and projection matrices. Nothing is cached here, so a
 * result goes stale once the transform, a lens field or the screen size changes.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/world.h"

namespace engine {

float Camera::aspect() const {
    const Vec2 s = world().screen_size();
    return s.y > 0.0f ? s.x / s.y : 1.0f;
}

Mat4 Camera::view_matrix() const {
    const Transform& t = transform();
    // The view ignores scale: rotate and move only.
    const Mat4 camera_to_world = glm::translate(Mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    return glm::inverse(camera_to_world);
}

Mat4 Camera::projection_matrix() const {
    return glm::perspectiveLH_NO(field_of_view * math::deg_to_rad, aspect(), near_clip, far_clip);
}

Ray Camera::viewport_point_to_ray(Vec2 viewport_point) const {
    const float tan_half = std::tan(field_of_view * math::deg_to_rad * 0.5f);
    const Vec3 local_direction = glm::normalize(Vec3((viewport_point.x * 2.0f - 1.0f) * tan_half * aspect(),
                                                     (viewport_point.y * 2.0f - 1.0f) * tan_half, 1.0f));
    const Transform& t = transform();
    const Vec3 direction = t.rotation() * local_direction;
    // The unit direction's z is how much depth one unit along the ray gains, so this division
    // starts the ray on the near plane itself. At a z of 0.5 and a near_clip of 0.3 the origin
    // lies 0.6 along the ray.
    return {t.position() + direction * (near_clip / local_direction.z), direction};
}

Ray Camera::screen_point_to_ray(Vec2 screen_point) const {
    const Vec2 s = world().screen_size();
    return viewport_point_to_ray({screen_point.x / s.x, 1.0f - screen_point.y / s.y});
}

Vec3 Camera::screen_to_world_point(Vec3 point) const {
    const Ray r = screen_point_to_ray({point.x, point.y});
    const Vec3 forward = transform().forward();
    // `point.z` is the distance along the view axis, not along the ray.
    const float along = glm::dot(r.direction, forward);
    const Vec3 eye = transform().position();
    // Dividing by the cosine turns depth into length along the ray: depth 10 at a cosine of 0.5 is
    // 20 units.
    return eye + r.direction * (along > 1e-6f ? point.z / along : point.z);
}

Vec3 Camera::world_to_screen_point(Vec3 world_point) const {
    const Vec4 clip = projection_matrix() * view_matrix() * Vec4(world_point, 1.0f);
    const Vec2 s = world().screen_size();
    const float depth_in_front = glm::dot(world_point - transform().position(), transform().forward());
    // A point level with the eye has no finite pixel; its depth is still returned.
    if (std::abs(clip.w) < 1e-6f) return {0.0f, 0.0f, depth_in_front};
    const Vec3 ndc = Vec3(clip) / clip.w;
    // A negative z marks a point behind the camera, whose x and y come out mirrored, so check z
    // before using them.
    return {(ndc.x * 0.5f + 0.5f) * s.x, (1.0f - (ndc.y * 0.5f + 0.5f)) * s.y, depth_in_front};
}

Camera* Camera::main(const World& world) {
    // The few cameras, not the thousands of objects; the hierarchy's order
    // decides only when more than one could be the main one.
    Camera* only = nullptr;
    int candidates = 0;
    for (Camera* c : world.find_all_unordered<Camera>())
        if (c->object().compare_tag("MainCamera") && c->is_active_and_enabled()) {
            only = c;
            ++candidates;
        }
    if (candidates <= 1) return only;
    for (Object* o : world.find_all_with_tag("MainCamera"))
        if (auto* c = o->get_component<Camera>(); c && c->is_active_and_enabled()) return c;
    return nullptr;
}

std::vector<Camera*> Camera::all(const World& world) {
    std::vector<Camera*> out;
    auto collect = [&](Scene& scene) {
        scene.for_each_object([&](Object& o) {
            for (Camera* c : o.get_components<Camera>())
                if (c->is_active_and_enabled()) out.push_back(c);
        });
    };
    collect(world.scene());
    collect(world.persistent_scene());
    // Stable, so cameras of equal depth keep the order they were collected in, the scene's before
    // the persistent scene's.
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

}  // namespace engine
