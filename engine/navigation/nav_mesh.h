#pragma once
// The walkable ground of a level as a navigation mesh, baked once from the
// level's ground and obstacles, and the questions agents and game code ask
// of it: the nearest walkable point, and the way from one point to another.
//
// Baking voxelises the ground tile by tile (a few tiles at once on worker
// threads), keeps what an agent of the bake's size can stand on and walk
// between, and builds polygons with a height detail over them, so that a
// body kept on the mesh stands close to the true ground. Each tile depends
// on the source alone, so a bake gives the same mesh however the threads ran.
//
// A NavMesh never changes once baked: several threads may query one at once,
// and scenes share it through a shared_ptr.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/math/math.h"

namespace engine {

namespace detail {
class DetourMesh;
}

// Ground given as a height field, laid out as the terrain gives it: heights
// row by row, origin.y + heights[r * columns + c] at world
// (origin.x + c * cell_size, origin.z + r * cell_size). Each cell is two triangles with the diagonal from
// sample (c + 1, r) to (c, r + 1), as the terrain collider and mesh have it.
struct NavHeightField {
    int columns = 0;
    int rows = 0;
    float cell_size = 1.0f;
    Vec3 origin{0.0f};
    std::vector<float> heights;
    // Empty, or one flag per sample in the same order: a triangle touching a
    // flagged sample is not walkable (water, say), though it still stands there.
    std::vector<std::uint8_t> not_walkable;
};

// Something standing on the ground that nobody walks through: a circle in
// world x and z (a tree trunk, a boulder). It blocks at every height.
struct NavObstacle {
    float x = 0.0f;
    float z = 0.0f;
    float radius = 0.0f;
};

// A rectangle in world x and z.
struct NavBounds {
    Vec2 min{0.0f};
    Vec2 max{0.0f};
};

// What a navigation mesh is baked from: a height field, plain triangles
// (floors, hand-made ground), or both, with the obstacles on them.
struct NavMeshSource {
    NavHeightField height_field;
    // Triangles of any winding, three indices each into `vertices`.
    std::vector<Vec3> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<NavObstacle> obstacles;
    // When set, only the ground inside is baked (where the animals roam).
    std::optional<NavBounds> bounds;
};

// How the walkable ground of a tile is cut into regions before it becomes
// polygons: watershed makes the best shaped polygons and costs the most;
// layers is nearly as good and cheaper; monotone is the cheapest and makes
// long thin polygons.
enum class NavPartition { watershed, layers, monotone };

// How finely the ground is sampled and what the agents can do. The defaults
// suit the game's animals in open country: the mesh keeps a metre from walls
// and obstacles (room for a raptor, and for a brontosaurus' legs under its
// bulk), steps of less than a metre are climbed and slopes up to 40 degrees
// walked.
struct NavBakeSettings {
    // Voxel size across and up, metres.
    float cell_size = 0.5f;
    float cell_height = 0.2f;
    // The agent the mesh is cut for: walls and obstacles keep this far from
    // the mesh's edge, ceilings lower than the height are no way through.
    float agent_radius = 1.0f;
    float agent_height = 2.0f;
    // The highest step it takes, metres, and the steepest slope, degrees.
    float agent_max_climb = 0.9f;
    float agent_max_slope = 40.0f;
    // Cells along each side of a tile.
    int tile_size = 128;
    NavPartition partition = NavPartition::layers;
    // Islands of fewer cells than min_region_size squared are dropped;
    // regions smaller than merge_region_size squared join a neighbour
    // (watershed and monotone only).
    int min_region_size = 8;
    int merge_region_size = 20;
    // Edges of the mesh's outline: longest edge and how far it may stray
    // from the voxels' outline, metres.
    float edge_max_length = 12.0f;
    float edge_max_error = 0.6f;
    // Height detail: sample spacing and the largest height error, metres.
    float detail_sample_distance = 3.0f;
    float detail_sample_max_error = 0.2f;
    // Tiles baked at once, the calling thread included.
    int max_threads = 6;
};

class NavMesh {
public:
    // Half sizes of the box find_path searches around its ends.
    static constexpr Vec3 default_search_extents{2.0f, 4.0f, 2.0f};

    explicit NavMesh(std::unique_ptr<detail::DetourMesh> mesh);
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;
    ~NavMesh();

    // The point of the mesh nearest to `position` within the box of half
    // sizes `extents` around it, or nothing when the box holds no mesh.
    std::optional<Vec3> nearest_point(Vec3 position, Vec3 extents) const;
    // The corners of the shortest way from `from` to `to`, both ends
    // included, each end first moved onto the mesh within `extents`. Empty
    // when an end has no mesh near it. When `to` cannot be reached, the way
    // ends at the reachable point nearest to it.
    std::vector<Vec3> find_path(Vec3 from, Vec3 to, Vec3 extents = default_search_extents) const;

    int polygon_count() const;
    // Triangles of the height detail over the polygons.
    int triangle_count() const;
    int tile_count() const;

    // Engine side: the navigation system's crowd walks on this.
    const detail::DetourMesh& detour() const { return *mesh_; }

private:
    std::unique_ptr<detail::DetourMesh> mesh_;
};

// Bakes the mesh of `source`, on the calling thread and a few helpers. Null,
// with one warning line, when nothing there is walkable.
std::shared_ptr<const NavMesh> bake_nav_mesh(const NavMeshSource& source, const NavBakeSettings& settings = {});

}  // namespace engine
