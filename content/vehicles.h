#pragma once
// Builds the levels' vehicles in a scene: a helicopter (level 11's) and an
// open jeep (level 15's), each a root object drawing the body with its
// levels of detail and the parts that spin as children of their own, so that
// a component can turn them about the axis given. Both face +z and stand on
// the root's y = 0 plane. The caller adds the motion and the sounds.

#include <array>
#include <cstdint>

#include "engine/core/scene.h"
#include "engine/math/math.h"

namespace content {

// A child that spins: turn its local rotation about `axis` (its own space).
struct SpinningPart {
    engine::Object* object = nullptr;
    engine::Vec3 axis{0.0f, 1.0f, 0.0f};
    // A believable rate, revolutions per minute (a wheel's at 10 m/s).
    float rpm = 0.0f;
};

struct HelicopterBuild {
    engine::Object* root = nullptr;
    // "MainRotor" at the mast's top, "TailRotor" at the tail fin's hub.
    SpinningPart main_rotor;
    SpinningPart tail_rotor;
    // Nose to tail, and skids to the rotor head (metres).
    float length = 0.0f;
    float height = 0.0f;
};

struct JeepBuild {
    engine::Object* root = nullptr;
    // Front left, front right, rear left, rear right ("WheelFrontLeft" ...).
    std::array<SpinningPart, 4> wheels;
    float wheel_radius = 0.0f;
    // "DriverSeat": a seated driver's root goes here, facing +z (see
    // human_poses.h: the cardrive pose's hands then hold the wheel).
    engine::Object* driver_seat = nullptr;
    float length = 0.0f;
};

// Named "Helicopter" and "Jeep", under `parent` (the scene's root when
// null); the seed picks the livery (and the number of blades). Vehicles of
// one kind and seed share their meshes.
HelicopterBuild build_helicopter(engine::Scene& scene, engine::Object* parent, std::uint32_t seed);
JeepBuild build_jeep(engine::Scene& scene, engine::Object* parent, std::uint32_t seed);

}  // namespace content
