#pragma once
// Things the city's people carry in a hand: the drug dealers' briefcase.
// Built in the hand bone's space (the bone runs down the forearm along -y,
// the palm's side faces -x), hanging from the grip below the hand.

#include "engine/render/mesh.h"

namespace content {

// A dark leather case with a handle and brass clasps, about 45 x 33 x 10 cm;
// one mesh shared by every case.
engine::MeshRef briefcase_mesh();

}  // namespace content
