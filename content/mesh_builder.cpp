/*
 * Builds coloured triangle meshes from simple solids. Every shape ends in add_vertex, which
 * applies the current transform, and add_triangle, which drops collapsed faces and winds the rest
 * to agree with their normals. Ellipsoids and lofts are grids sampled by surface, cylinders are
 * lofts turned onto their segment, and cones are cylinders with one radius at zero. Shapes pile up
 * in one mesh until build computes its bounds and hands out a copy.
 */
#include "content/mesh_builder.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/math/math.h"

namespace content {

namespace {
constexpr float two_pi = 2.0f * engine::math::pi;
}

ColorFn flat_color(Vec4 color) {
    return [color](Vec3, Vec3) { return color; };
}

// Only the colour channels are scaled and clamped, so 0.8 at factor 1.5 stops at 1; alpha passes
// through.
Vec4 shade(Vec4 color, float factor) {
    return Vec4(glm::clamp(Vec3(color) * factor, Vec3(0.0f), Vec3(1.0f)), color.w);
}

Vec4 mix(Vec4 a, Vec4 b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

Vec4 rgb(int r, int g, int b) {
    return Vec4(static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f, 1.0f);
}

MeshBuilder::MeshBuilder(std::string name) { mesh_.name = std::move(name); }

// Replaces the transform rather than adding to it, and affects only vertices added afterwards.
// Normals need the inverse transpose to stay perpendicular under uneven scaling, so the matrix
// must be invertible: a scale of zero on an axis has no inverse.
void MeshBuilder::set_transform(const Mat4& transform) {
    transform_ = transform;
    normal_matrix_ = glm::transpose(glm::inverse(engine::Mat3(transform)));
}

// Takes position and normal in local space and stores them transformed. Callers work out the
// colour beforehand, so colour functions see local coordinates.
std::uint32_t MeshBuilder::add_vertex(Vec3 position, Vec3 normal, Vec4 color, Vec2 uv) {
    engine::Vertex v;
    v.position = Vec3(transform_ * Vec4(position, 1.0f));
    v.normal = engine::math::normalized(normal_matrix_ * normal);
    v.color = color;
    v.uv = uv;
    mesh_.vertices.push_back(v);
    return static_cast<std::uint32_t>(mesh_.vertices.size() - 1);
}

// The three vertices must already be in the mesh, as their stored positions and normals decide the
// winding. Callers may therefore pass corners in either direction.
void MeshBuilder::add_triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const auto& va = mesh_.vertices[a];
    const auto& vb = mesh_.vertices[b];
    const auto& vc = mesh_.vertices[c];
    // As long as twice the triangle's area. Legs of 0.001 at a right angle give a squared length
    // of 1e-12 and are kept; legs of 0.0001 give 1e-16 and are dropped.
    const Vec3 face = glm::cross(vb.position - va.position, vc.position - va.position);
    // A collapsed triangle (at the point of a cone) shows nothing either way round.
    if (glm::dot(face, face) < 1e-14f) return;
    if (glm::dot(face, va.normal + vb.normal + vc.normal) < 0.0f) std::swap(b, c);
    mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
}

// The corners must run round the rim, since the split is along a to c. When two neighbouring
// corners coincide, as at a pole, one half is dropped and the other still closes the surface.
void MeshBuilder::add_quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    add_triangle(a, b, c);
    add_triangle(a, c, d);
}

void MeshBuilder::box(Vec3 center, Vec3 half, const ColorFn& color) {
    // Each face: its normal and two in-plane axes.
    const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Vec3& n : normals) {
        // The helper axis must not be parallel to the normal, or the cross product would vanish;
        // hence x for the top and bottom faces.
        const Vec3 u = std::fabs(n.y) > 0.5f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
        const Vec3 w = glm::cross(n, u);
        std::uint32_t ids[4];
        const float su[4] = {-1, 1, 1, -1};
        const float sw[4] = {-1, -1, 1, 1};
        for (int k = 0; k < 4; ++k) {
            // The three axes are perpendicular, so the bracket is a corner with components of 1 or
            // -1, which half then scales one by one. Corners are not shared between faces, which
            // keeps the edges sharp.
            const Vec3 p = center + half * (n + u * su[k] + w * sw[k]);
            ids[k] = add_vertex(p, n, color(p, n), Vec2(0.5f + 0.5f * su[k], 0.5f + 0.5f * sw[k]));
        }
        add_quad(ids[0], ids[1], ids[2], ids[3]);
    }
}

void MeshBuilder::box(Vec3 center, Vec3 half, Vec4 color) { box(center, half, flat_color(color)); }

// Samples a grid of (u_steps + 1) by (v_steps + 1) points. The functions used here close round in
// v, so the seam's points are stored twice, with v at 0 and at 1, and the texture does not run
// backwards there. axis_point must lie inside the shape, as it decides which way is out.
void MeshBuilder::surface(int u_steps, int v_steps, const SurfaceFn& at,
                          const std::function<Vec3(float u)>& axis_point, const ColorFn& color) {
    const auto first = static_cast<std::uint32_t>(mesh_.vertices.size());
    const float du = 0.5f / static_cast<float>(u_steps);
    const float dv = 0.5f / static_cast<float>(v_steps);
    for (int i = 0; i <= u_steps; ++i) {
        const float u = static_cast<float>(i) / static_cast<float>(u_steps);
        const Vec3 axis = axis_point(u);
        for (int j = 0; j <= v_steps; ++j) {
            const float v = static_cast<float>(j) / static_cast<float>(v_steps);
            const Vec3 p = at(u, v);
            // Tangents come from points half a grid step to either side. u is clamped at the ends,
            // but v is not, so the surface function must accept values just below 0 and above 1.
            const Vec3 tu = at(std::min(u + du, 1.0f), v) - at(std::max(u - du, 0.0f), v);
            const Vec3 tv = at(u, v + dv) - at(u, v - dv);
            Vec3 n = glm::cross(tu, tv);
            const Vec3 out = p - axis;
            // At a pole one of the grid's directions vanishes (up to rounding).
            const float tu_length = glm::length(tu);
            const float tv_length = glm::length(tv);
            if (tu_length < 1e-5f * tv_length || tv_length < 1e-5f * tu_length || glm::length(n) < 1e-12f) {
                // At a pole the grid collapses; the way out along the axis stands in.
                n = glm::dot(out, out) > 1e-12f ? out : (axis_point(std::min(u + du, 1.0f)) - axis_point(std::max(u - du, 0.0f))) * (u < 0.5f ? -1.0f : 1.0f);
            }
            // Not math::normalized: on a part a few millimetres across (a spent
            // case) the cross product is far below its zero threshold.
            const float n_length = glm::length(n);
            n = n_length > 0.0f ? n / n_length : n;
            if (glm::dot(n, out) < 0.0f) n = -n;
            add_vertex(p, n, color(p, n), Vec2(v, u));
        }
    }
    const auto row = static_cast<std::uint32_t>(v_steps + 1);
    for (int i = 0; i < u_steps; ++i) {
        for (int j = 0; j < v_steps; ++j) {
            // With v_steps at 4 a row holds 5 vertices, so cell i = 1, j = 2 starts at first + 7
            // and joins 7, 8, 13 and 12.
            const std::uint32_t a = first + static_cast<std::uint32_t>(i) * row + static_cast<std::uint32_t>(j);
            add_quad(a, a + 1, a + row + 1, a + row);
        }
    }
}

void MeshBuilder::ellipsoid(Vec3 center, Vec3 radii, const ColorFn& color, int segments, int rings) {
    // Rings become the steps in u, from the bottom pole at -y to the top, and segments the steps
    // in v round the y axis.
    surface(
        rings, segments,
        [&](float u, float v) {
            const float theta = engine::math::pi * u;
            const float phi = two_pi * v;
            // Exactly on the axis at the poles, so that the triangles meeting there collapse and are dropped.
            const bool pole = u <= 0.0f || u >= 1.0f;
            const float ring = pole ? 0.0f : std::sin(theta);
            const float height = pole ? (u <= 0.0f ? -1.0f : 1.0f) : -std::cos(theta);
            return center + radii * Vec3(ring * std::cos(phi), height, ring * std::sin(phi));
        },
        [&](float) { return center; }, color);
}

void MeshBuilder::ellipsoid(Vec3 center, Vec3 radii, Vec4 color, int segments, int rings) {
    ellipsoid(center, radii, flat_color(color), segments, rings);
}

// Stacks elliptical sections along z, each shifted in y by its lift. section is called with u from
// 0 to 1, repeatedly for the same u, so it should give the same answer each time.
void MeshBuilder::loft(float z0, float z1, const SectionFn& section, const ColorFn& color, int segments, int rings,
                       bool caps) {
    const auto point = [&](float u, float v) {
        const Section s = section(u);
        const float phi = two_pi * v;
        return Vec3(s.half_width * std::cos(phi), s.lift + s.half_height * std::sin(phi), z0 + (z1 - z0) * u);
    };
    const auto axis = [&](float u) { return Vec3(0.0f, section(u).lift, z0 + (z1 - z0) * u); };
    surface(rings, segments, point, axis, color);
    if (!caps) return;
    // Flat caps on the ends that stay open.
    for (const float u : {0.0f, 1.0f}) {
        const Section s = section(u);
        if (s.half_width < 1e-4f || s.half_height < 1e-4f) continue;
        // Caps face away from the body even when z1 lies below z0: from 0 to 2 the first cap looks
        // to -z, from 2 to 0 to +z.
        const Vec3 n(0.0f, 0.0f, u < 0.5f ? (z1 > z0 ? -1.0f : 1.0f) : (z1 > z0 ? 1.0f : -1.0f));
        const Vec3 c = axis(u);
        const std::uint32_t hub = add_vertex(c, n, color(c, n));
        std::uint32_t previous = 0;
        for (int j = 0; j <= segments; ++j) {
            const Vec3 p = point(u, static_cast<float>(j) / static_cast<float>(segments));
            // The rim is added again with the cap's flat normal; sharing the side's vertices would
            // round off the shading at the edge.
            const std::uint32_t id = add_vertex(p, n, color(p, n));
            if (j > 0) add_triangle(hub, previous, id);
            previous = id;
        }
    }
}

void MeshBuilder::cylinder(Vec3 a, Vec3 b, float r0, float r1, const ColorFn& color, int segments, bool caps) {
    const Vec3 axis = b - a;
    const float length = glm::length(axis);
    if (length < 1e-6f) return;
    const Vec3 dir = axis / length;
    // Build along +z and turn onto the segment.
    const Mat4 saved = transform_;
    const engine::Quat turn = engine::math::from_to_rotation(Vec3(0, 0, 1), dir);
    // The turn comes first, then the move to a, then the caller's own transform, so cylinders
    // follow whatever placement was set.
    set_transform(saved * glm::translate(Mat4(1.0f), a) * glm::mat4_cast(turn));
    loft(0.0f, length, [=](float t) { const float r = r0 + (r1 - r0) * t; return Section{r, r, 0.0f}; },
         [&](Vec3 p, Vec3 n) { return color(a + turn * p, turn * n); }, segments, 1, caps);
    // Restored through set_transform so that the normal matrix goes back as well.
    set_transform(saved);
}

void MeshBuilder::cylinder(Vec3 a, Vec3 b, float r0, float r1, Vec4 color, int segments, bool caps) {
    cylinder(a, b, r0, r1, flat_color(color), segments, caps);
}

// base_cap closes only the base: loft skips the cap at the tip, where the radius is zero.
void MeshBuilder::cone(Vec3 base, Vec3 tip, float radius, Vec4 color, int segments, bool base_cap) {
    cylinder(base, tip, radius, 0.0f, color, segments, base_cap);
}

void MeshBuilder::plate(Vec3 a, Vec3 b, Vec3 tip, float thickness, Vec4 color) {
    const Vec3 n = engine::math::normalized(glm::cross(b - a, tip - a));
    const Vec3 off = n * (0.5f * thickness);
    const Vec3 darker = Vec3(shade(color, 0.85f));
    for (const float side : {1.0f, -1.0f}) {
        const Vec3 nn = n * side;
        const std::uint32_t i0 = add_vertex(a + off * side, nn, color);
        const std::uint32_t i1 = add_vertex(b + off * side, nn, color);
        const std::uint32_t i2 = add_vertex(tip + off * side, nn, Vec4(darker, color.w));
        add_triangle(i0, i1, i2);
    }
    // The rim, so the plate has an edge from every side.
    const Vec3 corners[3] = {a, b, tip};
    const Vec3 centroid = (a + b + tip) / 3.0f;
    for (int k = 0; k < 3; ++k) {
        const Vec3 p = corners[k];
        const Vec3 q = corners[(k + 1) % 3];
        // Crossing the edge with the plate's normal gives a direction in its plane; the sign is
        // chosen to point away from the centroid, whichever way the corners run.
        const Vec3 out = engine::math::normalized(glm::cross(q - p, n) * (glm::dot(glm::cross(q - p, n), p - centroid) < 0 ? -1.0f : 1.0f));
        add_quad(add_vertex(p + off, out, color), add_vertex(q + off, out, color), add_vertex(q - off, out, color),
                 add_vertex(p - off, out, color));
    }
}

void MeshBuilder::append(const engine::Mesh& other) {
    // Taken before any vertex is added, as the other mesh's indices count from its own zero and
    // must be moved up by this much.
    const auto first = static_cast<std::uint32_t>(mesh_.vertices.size());
    for (const auto& v : other.vertices) add_vertex(v.position, v.normal, v.color, v.uv);
    // Re-wound through add_triangle, so a mirroring transform keeps the faces outward.
    for (std::size_t i = 0; i + 2 < other.indices.size(); i += 3)
        add_triangle(first + other.indices[i], first + other.indices[i + 1], first + other.indices[i + 2]);
}

// Returns a copy, so the builder can go on adding shapes without changing meshes already handed
// out.
engine::Mesh MeshBuilder::build() {
    mesh_.update_bounds();
    return mesh_;
}

engine::MeshRef MeshBuilder::share() { return std::make_shared<const engine::Mesh>(build()); }

}  // namespace content
