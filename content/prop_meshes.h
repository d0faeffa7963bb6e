#pragma once
// The valley's trees, bushes and rocks, each built from a seed with its origin
// at the foot of the prop and +y up, at the size of a grown tree or a boulder
// (a placement's scale varies it from there).
//
// Every prop comes in prop_detail_levels levels of detail built from the same
// seed: the random draws are the same at every level and only the segment
// counts differ, so a coarser level has the shape of the full one. Level 0 is
// the full mesh; level 1 has about a third of its triangles; level 2 is a
// handful of triangles for a tree and a boulder, and nothing (an empty
// MeshRef) for a bush. prop_lods() says when each level takes over.

#include <cstdint>
#include <vector>

#include "content/props.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"

namespace content {

enum class TreeKind { conifer, broadleaf };

inline constexpr int prop_detail_levels = 3;

// A conifer stands 11-16 m high, a broadleaf 8-12 m.
engine::MeshRef tree_mesh(TreeKind kind, std::uint32_t seed, int detail = 0);
// About 1.2 m high and 2 m across. Empty at detail 2.
engine::MeshRef bush_mesh(std::uint32_t seed, int detail = 0);
// A boulder about 1.5 m across.
engine::MeshRef rock_mesh(std::uint32_t seed, int detail = 0);
// The mesh of a placement's kind and variant at a level of detail.
engine::MeshRef prop_mesh(PropKind kind, std::uint32_t mesh_seed, int detail = 0);

// One variant's meshes, detail 0 first.
struct PropMeshes {
    engine::MeshRef levels[prop_detail_levels];
};
PropMeshes prop_meshes(PropKind kind, std::uint32_t mesh_seed);

// Rocks above this scale are boulders: they stop shots and stay in sight
// further off than the small stones.
inline constexpr float boulder_scale = 1.2f;

// The screen shares (of the full mesh's bounding sphere, see MeshRenderer)
// below which each coarser level takes over, for a placement of `kind` at
// `scale`: level 1, then level 2 or nothing.
std::vector<engine::MeshLod> prop_lods(PropKind kind, const PropMeshes& meshes, float scale);

}  // namespace content
