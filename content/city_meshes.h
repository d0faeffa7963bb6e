#pragma once
// The city district's meshes, each in its own space with its origin on the
// ground and its front along +z: buildings (walls, windows on every side,
// shop fronts or doors at street level, a parapet and rooftop plant on the
// roof), the ground (roads with their markings and crossings, sidewalks,
// the park's lawns, paths and plaza), parked cars in three bodies, a bench,
// a street light and its lamp, the fountain, the rooftop sniper post and the
// shop's sign.
//
// Every mesh but the ground comes in city_detail_levels levels from the
// same seed: level 0 full, level 1 the same outline with the small parts
// merged (a building's windows become one band per floor), level 2 the bare
// boxes. A car's body is painted near white so that the material's colour
// gives it its paint; the glass and tyres stay dark under any paint.

#include <cstdint>
#include <vector>

#include "content/city_plan.h"
#include "engine/render/mesh.h"

namespace content {

inline constexpr int city_detail_levels = 3;

// What decides a building's mesh: buildings that agree on all of it share one.
struct BuildingShape {
    int width = 12;
    int depth = 14;
    int floors = 3;
    FacadeStyle style = FacadeStyle::plaster;
    Frontage frontage = Frontage::plain;
    // A sniper's roof keeps its front parapet low and carries no plant.
    bool sniper_roof = false;
    // Which rooftop plant (0 ... 3), decided by the rest of the shape.
    int variant = 0;

    bool operator==(const BuildingShape&) const = default;
};

BuildingShape building_shape(const CityBuilding& building, std::uint32_t seed);
engine::MeshRef building_mesh(const BuildingShape& shape, int detail);

// The roads, sidewalks, kerbs, markings and crossings, one tile per block
// (the block's sidewalk and half of each road round it), then the ground
// beyond the district that reaches far into the haze in four strips; and the
// park's lawns, paths and plaza. All lie just above y = 0, where the
// ground's collider is. Tiles apart let the renderer draw the near ground
// before the far and the buildings before the ground behind them.
std::vector<engine::MeshRef> city_ground_tiles(const CityPlan& plan);
engine::MeshRef park_ground_mesh(const CityPlan& plan);

enum class CarBody { saloon, hatchback, van };
inline constexpr int car_body_count = 3;
// About 4.4 m long (the van 4.9), its wheels on y = 0.
engine::MeshRef car_mesh(CarBody body, int detail);
// A car's box for its collider: half sizes, and the centre above its origin.
engine::Vec3 car_half_size(CarBody body);

engine::MeshRef bench_mesh(int detail);
// A pole with its arm reaching over the road (+z); the lamp is lamp_mesh,
// at street_lamp_position, so that a lit lamp can glow on its own.
engine::MeshRef street_light_mesh(int detail);
engine::MeshRef lamp_mesh();
inline constexpr engine::Vec3 street_lamp_position{0.0f, 6.1f, 1.6f};
engine::MeshRef fountain_mesh(int detail);
// A canopy over the sniper's place on a roof, on posts at the back, open to
// the front and the sides; its origin is where the sniper stands.
engine::MeshRef sniper_post_mesh(std::uint32_t seed);
// The shop's sign over its window, in the shop's own space.
engine::MeshRef shop_sign_mesh();
engine::Vec3 shop_sign_position(const CityBuilding& shop);

}  // namespace content
