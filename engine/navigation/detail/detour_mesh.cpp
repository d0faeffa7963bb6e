/*
 * Owns a finished Detour mesh, counts its contents once at construction, makes query objects over
 * it, and holds nearest-point searches strictly to their box.
 */
#include "engine/navigation/detail/detour_mesh.h"

#include <DetourStatus.h>

#include <cmath>

namespace engine::detail {

DetourMesh::DetourMesh(std::unique_ptr<dtNavMesh, FreeNavMesh> mesh) : mesh_(std::move(mesh)) {
    const dtNavMesh& m = *mesh_;
    for (int i = 0; i < m.getMaxTiles(); ++i) {
        const dtMeshTile* tile = m.getTile(i);
        // The tile array has a slot for each possible tile; an unused one has no header.
        if (!tile || !tile->header) continue;
        ++tiles_;
        polygons_ += tile->header->polyCount;
        triangles_ += tile->header->detailTriCount;
    }
}

NavMeshQueryPtr DetourMesh::make_query(int max_nodes) const {
    NavMeshQueryPtr query(dtAllocNavMeshQuery());
    // The query keeps a plain pointer to the mesh, so it must not outlive this DetourMesh.
    if (!query || dtStatusFailed(query->init(mesh_.get(), max_nodes))) return nullptr;
    return query;
}

std::optional<NearestPoint> nearest_in_box(const dtNavMeshQuery& query, const dtQueryFilter& filter, Vec3 center,
                                           Vec3 extents) {
    const auto finite = [](Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); };
    if (!finite(center) || !finite(extents)) return std::nullopt;
    NearestPoint out;
    out.point = center;
    // Detour reports success with polygon 0 when it finds nothing, so the status alone is not
    // enough.
    if (dtStatusFailed(query.findNearestPoly(&center.x, &extents.x, &filter, &out.polygon, &out.point.x)) ||
        out.polygon == 0)
        return std::nullopt;
    // Keeps a point on the box's face from being lost to rounding.
    constexpr float slack = 1e-3f;
    const Vec3 off = glm::abs(out.point - center);
    if (off.x > extents.x + slack || off.y > extents.y + slack || off.z > extents.z + slack) return std::nullopt;
    return out;
}

}  // namespace engine::detail
