/*
 * Turns a collider description and a world scale into a Bullet shape. build_shape picks the maker
 * for the kind and hands it scaled sizes, and meshes and terrains also copy their geometry into
 * the result. Bullet keeps pointers into those copies, so the BuiltShape must live as long as its
 * shape and its arrays must not be resized. A description that fails its checks is logged and
 * comes back with a null shape, which callers have to test for.
 */
#include "engine/physics/detail/shape_factory.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/physics/detail/bullet_math.h"

namespace engine::detail {

namespace {

// Bullet keeps a margin inside box edges; a box thinner than twice that margin
// would turn inside out, so small boxes get a smaller one.
constexpr float default_margin = 0.04f;

BuiltShape make_box(Vec3 size) {
    const Vec3 half = glm::abs(size) * 0.5f;
    auto box = std::make_unique<btBoxShape>(to_bt(half));
    // A quarter of the smallest half extent caps the margin: a box 0.1 thick has half extent 0.05
    // and gets 0.0125, while a box 1 wide on all sides keeps 0.04.
    box->setMargin(std::min(default_margin, 0.25f * std::min({half.x, half.y, half.z})));
    BuiltShape built;
    built.shape = std::move(box);
    built.primitive = true;
    return built;
}

BuiltShape make_mesh(const ColliderShape& d, Vec3 scale, const std::string& owner) {
    BuiltShape built;
    // The description only points at the collider's arrays, so both pointers must be set for this
    // kind.
    const auto& vertices = *d.vertices;
    const auto& indices = *d.indices;
    if (indices.empty() || indices.size() % 3 != 0) {
        log::error("MeshCollider on '" + owner + "' needs three indices per triangle; it has " +
                   std::to_string(indices.size()));
        return built;
    }
    // One bad index rejects the whole mesh, because Bullet would later read vertices through it
    // without a bounds check.
    for (std::uint32_t i : indices)
        if (i >= vertices.size()) {
            log::error("MeshCollider on '" + owner + "' has an index past its " + std::to_string(vertices.size()) +
                       " vertices");
            return built;
        }
    // The signed scale is baked into the copied vertices, so the shape needs no local scaling and
    // a new scale needs a new build.
    built.vertices.reserve(vertices.size() * 3);
    for (Vec3 v : vertices) {
        const Vec3 p = v * scale;
        built.vertices.insert(built.vertices.end(), {p.x, p.y, p.z});
    }
    built.indices.assign(indices.begin(), indices.end());
    // A mirroring scale turns every triangle's winding, and with it the side rays meet.
    if (scale.x * scale.y * scale.z < 0.0f)
        for (std::size_t t = 0; t < built.indices.size(); t += 3) std::swap(built.indices[t + 1], built.indices[t + 2]);
    // Counts, strides and types must describe the two copied buffers exactly: tightly packed,
    // three ints per triangle and three scalars per vertex.
    btIndexedMesh part;
    part.m_numTriangles = static_cast<int>(built.indices.size() / 3);
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(built.indices.data());
    part.m_triangleIndexStride = 3 * sizeof(int);
    part.m_numVertices = static_cast<int>(vertices.size());
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(built.vertices.data());
    part.m_vertexStride = 3 * sizeof(btScalar);
    part.m_indexType = PHY_INTEGER;
    part.m_vertexType = PHY_FLOAT;
    built.mesh = std::make_unique<btTriangleIndexVertexArray>();
    built.mesh->addIndexedMesh(part, PHY_INTEGER);
    // The tree over the triangles is built here, so vertices and indices must be final by now. The
    // flag asks for quantized bounds.
    built.shape = std::make_unique<btBvhTriangleMeshShape>(built.mesh.get(), true);
    return built;
}

// Cell size and scale go into local scaling while the heights stay unscaled. With 5 columns, cell
// size 2 and scale 1, the x offset is 0.5 * 4 * 2 = 4.
BuiltShape make_terrain(const ColliderShape& d, Vec3 scale, const std::string& owner) {
    BuiltShape built;
    const auto& heights = *d.heights;
    if (d.columns < 2 || d.rows < 2 ||
        heights.size() != static_cast<std::size_t>(d.columns) * static_cast<std::size_t>(d.rows)) {
        log::error("TerrainCollider on '" + owner +
                   "' needs at least 2 x 2 samples and columns x rows heights; it has " + std::to_string(d.columns) +
                   " x " + std::to_string(d.rows) + " and " + std::to_string(heights.size()));
        return built;
    }
    // Copied before the field is made, since Bullet reads the samples in place.
    built.heights = heights;
    const auto [lowest, highest] = std::minmax_element(built.heights.begin(), built.heights.end());
    const float low = *lowest;
    // A flat field would have bounds of no height, so the top is raised slightly: all samples at 5
    // give 5 to 5.001.
    const float high = std::max(*highest, low + 1e-3f);
    // The 1 makes y the up axis.
    auto field =
        std::make_unique<btHeightfieldTerrainShape>(d.columns, d.rows, built.heights.data(), low, high, 1, false);
    field->setLocalScaling(btVector3(d.cell_size * scale.x, scale.y, d.cell_size * scale.z));
    field->buildAccelerator();
    // Bullet puts the field's origin at the middle of its bounds; ours is sample (0, 0) at height 0.
    built.offset.setOrigin(btVector3(0.5f * static_cast<float>(d.columns - 1) * d.cell_size * scale.x,
                                     0.5f * (low + high) * scale.y,
                                     0.5f * static_cast<float>(d.rows - 1) * d.cell_size * scale.z));
    built.shape = std::move(field);
    return built;
}

}  // namespace

// Bullet wants the length between the cap centres, not the full height: radius 0.5 and height 2
// give 1. When the height is under two radii the length is 0, which leaves a sphere.
std::unique_ptr<btConvexShape> make_capsule(float radius, float height, int direction) {
    const float cylinder = std::max(0.0f, height - 2.0f * radius);
    switch (direction) {
        case 0:
            return std::make_unique<btCapsuleShapeX>(radius, cylinder);
        case 2:
            return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
        default:
            return std::make_unique<btCapsuleShape>(radius, cylinder);
    }
}

BuiltShape build_shape(const ColliderShape& d, Vec3 scale, const std::string& owner) {
    const Vec3 s = glm::abs(scale);
    switch (d.kind) {
        case ColliderShape::Kind::box:
            return make_box(d.box_size * s);
        case ColliderShape::Kind::sphere: {
            BuiltShape built;
            // A sphere cannot stretch, so the largest axis wins: radius 0.5 at scale (1, 3, 2)
            // becomes 1.5.
            built.shape = std::make_unique<btSphereShape>(std::abs(d.radius) * std::max({s.x, s.y, s.z}));
            built.primitive = true;
            return built;
        }
        case ColliderShape::Kind::capsule: {
            // Clamping also keeps s[axis] within the vector.
            const int axis = std::clamp(d.direction, 0, 2);
            // The radius follows the larger of the two axes across the capsule. Upright at scale
            // (2, 3, 1), the radius doubles and the height triples.
            const float across = axis == 0 ? std::max(s.y, s.z) : (axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y));
            BuiltShape built;
            built.shape = make_capsule(std::abs(d.radius) * across, std::abs(d.height) * s[axis], axis);
            built.primitive = true;
            return built;
        }
        case ColliderShape::Kind::mesh:
            // Meshes take the signed scale, because make_mesh needs the sign to mirror vertices
            // and fix their winding.
            return make_mesh(d, scale, owner);
        case ColliderShape::Kind::terrain:
            return make_terrain(d, s, owner);
    }
    return {};
}

}  // namespace engine::detail
