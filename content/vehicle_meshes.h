#pragma once
// The meshes of the helicopter and the open jeep, each part in its own
// space so that the spinning ones (rotors, wheels) can sit on objects of
// their own: the helicopter's body with its cabin glass, tail boom, fin,
// skids and engine housing, its main and tail rotors; the jeep's body with
// its bonnet, grille, seats, roll bar, steering wheel and spare wheel, and a
// road wheel. A livery chosen by seed colours both.
//
// Every part comes in vehicle_detail_levels levels of detail from the same
// seed: level 0 full, level 1 coarser round parts and fewer small ones,
// level 2 the bare shapes.

#include <cstdint>

#include "engine/render/mesh.h"

namespace content {

inline constexpr int vehicle_detail_levels = 3;

// Faces +z, skids on y = 0, the main rotor's mast top at helicopter_mast_top.
engine::MeshRef helicopter_body_mesh(std::uint32_t seed, int detail);
// Blades in the x-z plane round the hub at the origin; spins about +y.
engine::MeshRef main_rotor_mesh(std::uint32_t seed, int detail);
// Blades in the y-z plane round the hub at the origin; spins about +x.
engine::MeshRef tail_rotor_mesh(std::uint32_t seed, int detail);

inline constexpr engine::Vec3 helicopter_mast_top{0.0f, 3.05f, 0.1f};
inline constexpr engine::Vec3 helicopter_tail_hub{-0.3f, 2.45f, -7.55f};
inline constexpr float main_rotor_radius = 5.2f;
inline constexpr float tail_rotor_radius = 0.78f;

// Faces +z, its wheels' contact patches on y = 0; the wheels are not part of it.
engine::MeshRef jeep_body_mesh(std::uint32_t seed, int detail);
// A tyre on its rim, centred on the origin, its axle along x.
engine::MeshRef jeep_wheel_mesh(int detail);

inline constexpr float jeep_wheel_radius = 0.38f;
// The wheels' centres on the right side and the front; the others mirror.
inline constexpr float jeep_wheel_x = 0.74f;
inline constexpr float jeep_axle_z = 1.12f;
// The floor under the driver's seat (left-hand drive), where a seated
// driver's root goes.
inline constexpr engine::Vec3 jeep_driver_floor{-0.38f, 0.58f, -0.28f};

}  // namespace content
