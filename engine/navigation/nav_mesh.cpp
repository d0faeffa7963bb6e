/*
 * Answers nearest-point and path queries on a baked Detour mesh. Each call makes a query of its
 * own and stores nothing in the NavMesh. A path is found in stages: both ends are moved onto
 * polygons, a corridor of polygons is searched between them, and the corridor is pulled tight into
 * corner points. A stage that fails gives an empty result.
 */
#include "engine/navigation/nav_mesh.h"

#include <DetourNavMeshQuery.h>
#include <DetourStatus.h>

#include "engine/navigation/detail/detour_mesh.h"

namespace engine {

namespace {

// Searches over the whole valley stay well inside this.
constexpr int path_search_nodes = 4096;
// Buffer sizes for one path. Detour cuts a longer corridor or corner list to fit and still reports
// success.
constexpr int max_path_polygons = 1024;
constexpr int max_path_corners = 256;

}  // namespace

NavMesh::NavMesh(std::unique_ptr<detail::DetourMesh> mesh) : mesh_(std::move(mesh)) {}

// Defined here because unique_ptr can only delete a DetourMesh where its type is complete.
NavMesh::~NavMesh() = default;

std::optional<Vec3> NavMesh::nearest_point(Vec3 position, Vec3 extents) const {
    // Finding the nearest polygon runs no graph search, so one node is enough.
    const auto query = mesh_->make_query(1);
    if (!query) return std::nullopt;
    const auto found = detail::nearest_in_box(*query, dtQueryFilter(), position, extents);
    if (!found) return std::nullopt;
    return found->point;
}

std::vector<Vec3> NavMesh::find_path(Vec3 from, Vec3 to, Vec3 extents) const {
    const auto query = mesh_->make_query(path_search_nodes);
    if (!query) return {};
    const dtQueryFilter filter;
    const auto start = detail::nearest_in_box(*query, filter, from, extents);
    const auto end = detail::nearest_in_box(*query, filter, to, extents);
    if (!start || !end) return {};

    std::vector<dtPolyRef> polygons(max_path_polygons);
    int polygon_count = 0;
    // Detour takes a point as three floats in a row, so passing &x relies on Vec3 holding x, y and
    // z together.
    if (dtStatusFailed(query->findPath(start->polygon, end->polygon, &start->point.x, &end->point.x, &filter,
                                       polygons.data(), &polygon_count, max_path_polygons)) ||
        polygon_count == 0)
        return {};
    // A way that stops short ends at the point of its last polygon nearest the goal.
    Vec3 goal = end->point;
    // A partial corridor is a success to Detour, so only comparing its last polygon with the
    // wanted one shows that it stopped short.
    if (polygons[static_cast<std::size_t>(polygon_count - 1)] != end->polygon &&
        dtStatusFailed(query->closestPointOnPoly(polygons[static_cast<std::size_t>(polygon_count - 1)], &end->point.x,
                                                 &goal.x, nullptr)))
        return {};

    std::vector<Vec3> corners(max_path_corners);
    int corner_count = 0;
    if (dtStatusFailed(query->findStraightPath(&start->point.x, &goal.x, polygons.data(), polygon_count, &corners[0].x,
                                               nullptr, nullptr, &corner_count, max_path_corners)))
        return {};
    corners.resize(static_cast<std::size_t>(corner_count));
    return corners;
}

int NavMesh::polygon_count() const { return mesh_->polygon_count(); }
int NavMesh::triangle_count() const { return mesh_->triangle_count(); }
int NavMesh::tile_count() const { return mesh_->tile_count(); }

}  // namespace engine
