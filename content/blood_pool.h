#pragma once
// The pool of blood that spreads under a dead animal: a flat, dark red
// puddle one metre in radius on the ground at its origin, for scaling to the
// body that lies in it.

#include "engine/render/mesh.h"

namespace content {

// Shared by every dead animal.
engine::MeshRef blood_pool_mesh();

}  // namespace content
