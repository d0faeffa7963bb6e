#pragma once
// Detour's side of a NavMesh: the tiled dtNavMesh itself, and the owning
// handles of the Recast and Detour objects the bake and the queries make.

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <memory>
#include <optional>

#include "engine/math/math.h"

namespace engine::detail {

struct FreeNavMesh {
    void operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }
};
struct FreeNavMeshQuery {
    void operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }
};
using NavMeshQueryPtr = std::unique_ptr<dtNavMeshQuery, FreeNavMeshQuery>;

class DetourMesh {
public:
    explicit DetourMesh(std::unique_ptr<dtNavMesh, FreeNavMesh> mesh);

    const dtNavMesh& mesh() const { return *mesh_; }
    // Detour's crowd wants a mutable mesh but only reads it.
    dtNavMesh& mesh_for_crowd() const { return *mesh_; }

    // A query object of its own for the caller (queries keep search state,
    // so threads never share one); null if Detour is out of memory.
    NavMeshQueryPtr make_query(int max_nodes) const;

    int polygon_count() const { return polygons_; }
    int triangle_count() const { return triangles_; }
    int tile_count() const { return tiles_; }

private:
    std::unique_ptr<dtNavMesh, FreeNavMesh> mesh_;
    int polygons_ = 0;
    int triangles_ = 0;
    int tiles_ = 0;
};

struct NearestPoint {
    dtPolyRef polygon = 0;
    Vec3 point{0.0f};
};

// The point of the mesh nearest to `center` inside the box of half sizes
// `extents` round it. (Detour alone also answers with points outside the box,
// of polygons whose bounds reach into it, or when the box lies past a tile's edge.)
std::optional<NearestPoint> nearest_in_box(const dtNavMeshQuery& query, const dtQueryFilter& filter, Vec3 center,
                                           Vec3 extents);

}  // namespace engine::detail
