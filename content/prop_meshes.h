#pragma once
// The valley's trees, bushes and rocks, each built from a seed with its origin
// at the foot of the prop and +y up, at the size of a grown tree or a boulder
// (a placement's scale varies it from there).

#include <cstdint>

#include "content/props.h"
#include "engine/render/mesh.h"

namespace content {

enum class TreeKind { conifer, broadleaf };

// A conifer stands 11-16 m high, a broadleaf 8-12 m.
engine::MeshRef tree_mesh(TreeKind kind, std::uint32_t seed);
// About 1.2 m high and 2 m across.
engine::MeshRef bush_mesh(std::uint32_t seed);
// A boulder about 1.5 m across.
engine::MeshRef rock_mesh(std::uint32_t seed);
// The mesh of a placement's kind and variant.
engine::MeshRef prop_mesh(PropKind kind, std::uint32_t mesh_seed);

}  // namespace content
