#pragma once
// The city district's layout, decided by a seed: a grid of blocks between
// streets and avenues on flat ground (y = 0), each block ringed by buildings
// (their widths, floors, façade styles and tints drawn from the seed), the
// park in the middle block with its paths, plaza, fountain, trees and
// benches, the shop front on the street facing the sniper's row of roofs,
// street lights along the sidewalks, the kerbside places where cars park,
// the loop the traffic drives, the rooftop sniper spots and the named routes
// people walk along sidewalks and park paths.
//
// Everyone looks north (+z) from the roofs of the south row: the sniper's
// view is over the shop street onto the park and the streets beyond, whose
// neighbouring blocks are kept low so the view reaches over them.
//
// Nothing here is a mesh or an object: city.h turns a plan into both.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/math.h"

namespace content {

enum class FacadeStyle { brick, plaster, concrete, glass };
inline constexpr int facade_style_count = 4;

// What a building's street front holds at ground level.
enum class Frontage { plain, shops, shop_front };

// A building is a box on the ground, its front (+z in its own space) turned
// to the street by `yaw` (0 north, 90 east, 180 south, 270 west).
struct CityBuilding {
    // The middle of its footprint on the ground.
    engine::Vec3 center{0.0f};
    // Along the front, and from the front to the back (metres).
    float width = 12.0f;
    float depth = 14.0f;
    float yaw = 0.0f;
    int floors = 3;
    FacadeStyle style = FacadeStyle::plaster;
    Frontage frontage = Frontage::plain;
    // Multiplies the façade's colours a little, so that buildings that
    // share a mesh still look apart.
    engine::Vec4 tint{1.0f};
    // One of the plan's roof spots stands on it.
    bool sniper_roof = false;

    float height() const;
    // The footprint's extent along world x and z (the width or the depth, by yaw).
    engine::Vec2 half_extent() const;
};

// Ground floor and the floors above, metres; a low wall runs round every roof.
inline constexpr float ground_floor_height = 4.0f;
inline constexpr float upper_floor_height = 3.2f;
inline constexpr float roof_parapet_height = 0.9f;

// Streets run along x, avenues along z; a road is `road_half_width` either
// side of its centre line with a sidewalk of `sidewalk_width` on each side.
inline constexpr float road_half_width = 5.0f;
inline constexpr float sidewalk_width = 3.0f;
inline constexpr float block_size = 64.0f;
inline constexpr float block_pitch = block_size + 2.0f * (road_half_width + sidewalk_width);

struct CityBlock {
    // Its middle, and whether it is the park (no buildings).
    engine::Vec2 center{0.0f};
    bool park = false;
};

enum class CityPropKind { tree, bench, street_light, fountain, rooftop_unit, sniper_post };

struct CityProp {
    CityPropKind kind;
    engine::Vec3 position{0.0f};
    float yaw = 0.0f;
    float scale = 1.0f;
    // Which mesh of its kind (trees and rooftop units come in a few).
    int variant = 0;
};

// A kerbside place a car can park in, facing along the road.
struct ParkingPlace {
    engine::Vec3 position{0.0f};
    float yaw = 0.0f;
};

// A named polyline on the ground; `loop` closes it back to its first point.
struct CityRoute {
    std::string name;
    std::vector<engine::Vec3> points;
    bool loop = false;
};

// A roof the sniper looks down from, facing north.
struct RoofSpot {
    std::string name;
    // On the roof (its y the roof's height), just behind the front parapet.
    engine::Vec3 position{0.0f};
};

struct NamedPoint {
    std::string name;
    engine::Vec3 position{0.0f};
};

struct CityPlan {
    std::uint32_t seed = 0;
    // The ground's extent, x and z.
    engine::Vec2 min{0.0f};
    engine::Vec2 max{0.0f};
    // Centre lines of the streets (z values) and avenues (x values).
    std::vector<float> streets;
    std::vector<float> avenues;
    std::vector<CityBlock> blocks;
    std::vector<CityBuilding> buildings;
    std::vector<CityProp> props;
    std::vector<ParkingPlace> parking;
    // The traffic's closed loop along the roads round the park, driving on the right.
    std::vector<engine::Vec3> traffic_loop;
    std::vector<RoofSpot> roofs;
    std::vector<CityRoute> routes;
    std::vector<NamedPoint> points;
    // The park's ground, x and z.
    engine::Vec2 park_min{0.0f};
    engine::Vec2 park_max{0.0f};
    engine::Vec3 fountain{0.0f};
    float fountain_radius = 0.0f;

    // Null when there is no route, roof or point of that name.
    const CityRoute* route(std::string_view name) const;
    const RoofSpot* roof(std::string_view name) const;
    std::optional<engine::Vec3> point(std::string_view name) const;

    // A person may stand here: on the district's ground, outside every
    // building and the fountain's basin.
    bool walkable(float x, float z) const;
    // The building whose footprint holds (x, z), or null.
    const CityBuilding* building_at(float x, float z) const;
    // The segment from `eye` to `target` passes through no building (their
    // boxes up to the tops of their parapets), leaving out the one whose roof
    // the eye stands on.
    bool line_of_sight(engine::Vec3 eye, engine::Vec3 target) const;
};

CityPlan make_city_plan(std::uint32_t seed);

// The one district the city campaign is played in.
inline constexpr std::uint32_t city_seed = 2718u;

}  // namespace content
