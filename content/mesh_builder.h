#pragma once
// Builds the procedural meshes out of simple solids (boxes, ellipsoids,
// lofted tubes, cylinders and cones) placed by a transform. Every triangle is
// wound to face the way its vertex normals point, so the renderer's back-face
// culling sees the outside of every part.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/render/mesh.h"

namespace content {

using engine::Mat4;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

// Colour of a vertex from its position and outward normal, both in the
// builder's space before the transform (the part's own space).
using ColorFn = std::function<Vec4(Vec3 position, Vec3 normal)>;

// The cross-section of a loft at t in [0, 1] along the tube: half-width,
// half-height and the height of its centre above the tube's axis.
struct Section {
    float half_width;
    float half_height;
    float lift = 0.0f;
};
using SectionFn = std::function<Section(float t)>;

class MeshBuilder {
public:
    explicit MeshBuilder(std::string name);

    // The transform applied to every part added from now on.
    void set_transform(const Mat4& transform);
    void reset_transform() { set_transform(Mat4(1.0f)); }

    std::uint32_t add_vertex(Vec3 position, Vec3 normal, Vec4 color, Vec2 uv = Vec2(0.0f));
    // Wound so that its face agrees with its vertices' normals.
    void add_triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    void add_quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d);

    // An axis-aligned box (in the builder's space) with flat faces.
    void box(Vec3 center, Vec3 half_size, const ColorFn& color);
    void box(Vec3 center, Vec3 half_size, Vec4 color);
    void ellipsoid(Vec3 center, Vec3 radii, const ColorFn& color, int segments = 12, int rings = 8);
    void ellipsoid(Vec3 center, Vec3 radii, Vec4 color, int segments = 12, int rings = 8);
    // A tube along +z from z0 to z1 whose section follows `section`; an end
    // whose section shrinks to nothing closes on a point, any other end is
    // capped flat unless `caps` is false (an end hidden in the ground or
    // inside another part needs no cap).
    void loft(float z0, float z1, const SectionFn& section, const ColorFn& color, int segments = 12, int rings = 10,
              bool caps = true);
    // A round tube from `a` to `b` with radii r0 and r1 at the ends, capped unless told otherwise.
    void cylinder(Vec3 a, Vec3 b, float r0, float r1, const ColorFn& color, int segments = 10, bool caps = true);
    void cylinder(Vec3 a, Vec3 b, float r0, float r1, Vec4 color, int segments = 10, bool caps = true);
    void cone(Vec3 base, Vec3 tip, float radius, Vec4 color, int segments = 8, bool base_cap = true);
    // A flat plate in the plane of `a`, `b` and `tip` (a base edge and a
    // point), thickened to `thickness`: dorsal plates, sails, fins.
    void plate(Vec3 a, Vec3 b, Vec3 tip, float thickness, Vec4 color);
    // Another mesh's triangles, through the current transform.
    void append(const engine::Mesh& other);

    // The finished mesh with its bounds.
    engine::Mesh build();
    engine::MeshRef share();

private:
    using SurfaceFn = std::function<Vec3(float u, float v)>;
    // A grid over (u, v) in [0, 1]², v wrapping round; normals by finite
    // differences, turned to point away from `axis_point(u)`.
    void surface(int u_steps, int v_steps, const SurfaceFn& at, const std::function<Vec3(float u)>& axis_point,
                 const ColorFn& color);

    engine::Mesh mesh_;
    Mat4 transform_{1.0f};
    engine::Mat3 normal_matrix_{1.0f};
};

// A constant colour as a colour function.
ColorFn flat_color(Vec4 color);
// Linear to vertex colour with a multiplier, clamped to [0, 1].
Vec4 shade(Vec4 color, float factor);
Vec4 mix(Vec4 a, Vec4 b, float t);
// A colour from 0...255 components.
Vec4 rgb(int r, int g, int b);

}  // namespace content
