#pragma once
// A camera: where the view is drawn from, with its field of view, clip
// planes, draw order and the layers it draws. Left-handed, looking along its
// object's forward (+Z). Screen points are pixels from the top left, y down;
// viewport points run 0...1 from the bottom left like the view itself.

#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace engine {

struct Ray {
    Vec3 origin{0.0f};
    Vec3 direction{0.0f, 0.0f, 1.0f};
    Vec3 point_at(float distance) const { return origin + direction * distance; }
};

class Camera final : public Component {
    ENGINE_COMPONENT(Camera)
public:
    // Vertical field of view, degrees.
    float field_of_view = 60.0f;
    float near_clip = 0.3f;
    float far_clip = 1000.0f;
    // Cameras draw in increasing depth; a later one draws over an earlier one.
    float depth = 0.0f;
    // Bit n set: objects on layer n are drawn.
    int culling_mask = ~0;
    // Clears only depth (draws over the cameras before it) instead of the whole view.
    bool clear_depth_only = false;

    float aspect() const;
    Mat4 view_matrix() const;
    Mat4 projection_matrix() const;
    bool draws_layer(int layer) const { return (culling_mask & (1 << layer)) != 0; }

    // Ray from the near plane through a viewport point (0,0 bottom left, 1,1 top right).
    Ray viewport_point_to_ray(Vec2 viewport_point) const;
    Ray screen_point_to_ray(Vec2 screen_point) const;
    // The world point `point.z` units in front of the camera under screen pixel (x, y).
    Vec3 screen_to_world_point(Vec3 point) const;
    // Screen pixel (x, y) of a world point, and its distance in front of the camera as z.
    Vec3 world_to_screen_point(Vec3 world_point) const;

    // The enabled camera on an object tagged "MainCamera", if any.
    static Camera* main(const World& world);
    // Every enabled camera of the running scenes, in drawing order.
    static std::vector<Camera*> all(const World& world);
};

}  // namespace engine
