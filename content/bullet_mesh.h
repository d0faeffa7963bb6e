#pragma once
// The round as the bullet camera sees it and the case the bolt throws out.
// Both lie along +z with their origin at their middle.
//
// The bullet is a copper-jacketed spitzer: a boat tail, a bearing band and an
// ogive nose ending in a point. It is drawn two and a half times its real size
// (8 cm long) so that the bullet camera, circling it at a metre and a half,
// shows it as a shape rather than a speck. The case is a bottlenecked brass
// case at its real size (5.1 cm), the mouth toward +z.

#include "engine/render/mesh.h"

namespace content {

inline constexpr float bullet_length = 0.08f;
inline constexpr float bullet_radius = 0.0095f;
inline constexpr float shell_case_length = 0.051f;
inline constexpr float shell_case_radius = 0.006f;

engine::MeshRef bullet_mesh();
engine::MeshRef shell_case_mesh();

}  // namespace content
