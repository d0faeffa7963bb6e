#include "content/city_plan.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "content/mesh_builder.h"
#include "content/rng.h"

namespace content {

namespace {

using engine::Vec2;
using engine::Vec3;

// Blocks on a 5 x 5 grid; the middle one is the park. Column and row 0 are
// the district's west and south edges.
constexpr int grid = 5;
constexpr float first_center = -2.0f * block_pitch;
float block_center(int index) { return first_center + block_pitch * static_cast<float>(index); }
constexpr int park_column = 2;
constexpr int park_row = 2;
// The row of roofs the sniper looks from, just south of the shop street.
constexpr int sniper_row = 1;

constexpr float building_depth = 14.0f;
constexpr std::array<float, 3> widths = {12.0f, 16.0f, 20.0f};
// Floors of the sniper's three buildings: their roofs stand above the low
// blocks beside the park, so the view reaches the streets beyond.
constexpr int sniper_floors = 8;
// The parapet is this far in front of a roof spot.
constexpr float spot_setback = 0.6f;

struct FloorRange {
    int lo;
    int hi;
};

// How tall a block's buildings are: low round the park, tall at the edges.
FloorRange floors_of(int column, int row) {
    const bool edge = column == 0 || column == grid - 1 || row == 0 || row == grid - 1;
    if (row == grid - 1) return {8, 14};
    if (edge) return {5, 9};
    if (row == park_row) return {2, 3};
    if (row == sniper_row) return {4, 6};
    if (row == park_row + 1) return {3, 5};
    return {4, 8};
}

// Widths that fill an edge of `length` exactly, drawn from the seed.
std::vector<float> fill_edge(Rng& rng, float length) {
    std::vector<float> out;
    float left = length;
    while (left > 0.5f) {
        std::vector<float> fits;
        for (float w : widths) {
            const float rest = left - w;
            // What is left must still be fillable: nothing, or at least the narrowest.
            if (rest > -0.01f && (rest < 0.01f || rest >= widths.front() - 0.01f)) fits.push_back(w);
        }
        if (fits.empty()) {
            out.push_back(left);
            break;
        }
        const float w = fits[static_cast<std::size_t>(rng.range(0, static_cast<int>(fits.size())))];
        out.push_back(w);
        left -= w;
    }
    return out;
}

Vec4 tint_of(Rng& rng) {
    const float v = rng.range(0.88f, 1.1f);
    return {v * rng.range(0.96f, 1.04f), v, v * rng.range(0.96f, 1.04f), 1.0f};
}

// A block is built in two styles and to two heights, as a street is: its
// buildings share their shapes, and so their meshes.
struct BlockLook {
    FacadeStyle styles[2];
    int floors[2];
};

BlockLook look_of(Rng& rng, int column, int row) {
    // Glass towers stand only at the back, where the skyline is.
    const int styles = row == grid - 1 ? facade_style_count : facade_style_count - 1;
    const FloorRange range = floors_of(column, row);
    BlockLook look{};
    for (int i = 0; i < 2; ++i) {
        look.styles[i] = static_cast<FacadeStyle>(rng.range(0, styles));
        look.floors[i] = rng.range(range.lo, range.hi + 1);
    }
    return look;
}

// A block's ring of buildings: the north and south edges run its full
// width, the east and west edges fill between them. Fronts face the street.
void ring_of_buildings(CityPlan& plan, Rng& rng, int column, int row) {
    const float cx = block_center(column);
    const float cz = block_center(row);
    const float half = 0.5f * block_size;
    const BlockLook look = look_of(rng, column, row);
    const auto add = [&](Vec3 center, float width, float yaw) {
        CityBuilding b;
        b.center = center;
        b.width = width;
        b.depth = building_depth;
        b.yaw = yaw;
        b.floors = look.floors[rng.range(0, 2)];
        b.style = look.styles[rng.range(0, 2)];
        b.tint = tint_of(rng);
        // Shops along the streets the sniper sees; offices and flats elsewhere.
        b.frontage = row >= sniper_row && row <= park_row + 1 && rng.unit() < 0.45f ? Frontage::shops : Frontage::plain;
        plan.buildings.push_back(b);
        return plan.buildings.size() - 1;
    };
    // North and south edges, west to east.
    for (const int side : {1, -1}) {
        float x = cx - half;
        const float z = cz + side * (half - 0.5f * building_depth);
        const std::size_t first = plan.buildings.size();
        for (const float w : fill_edge(rng, block_size)) {
            add(Vec3(x + 0.5f * w, 0.0f, z), w, side > 0 ? 0.0f : 180.0f);
            x += w;
        }
        // The sniper's roof is the middle building of its block's north edge.
        if (row == sniper_row && side > 0 && column >= 1 && column <= grid - 2) {
            std::size_t best = first;
            for (std::size_t i = first; i < plan.buildings.size(); ++i)
                if (std::abs(plan.buildings[i].center.x - cx) < std::abs(plan.buildings[best].center.x - cx)) best = i;
            CityBuilding& roof = plan.buildings[best];
            roof.floors = sniper_floors;
            roof.sniper_roof = true;
            roof.frontage = Frontage::plain;
            roof.style = FacadeStyle::concrete;
        }
        // The shop faces the sniper from the block east of the park: the
        // westmost building of its south edge.
        if (column == park_column + 1 && row == park_row && side < 0) {
            CityBuilding& shop = plan.buildings[first];
            shop.frontage = Frontage::shop_front;
            shop.floors = 2;
            shop.style = FacadeStyle::plaster;
        }
    }
    // East and west edges, between the corner buildings.
    const float inner = block_size - 2.0f * building_depth;
    for (const int side : {1, -1}) {
        float z = cz - 0.5f * inner;
        const float x = cx + side * (half - 0.5f * building_depth);
        for (const float w : fill_edge(rng, inner)) {
            add(Vec3(x, 0.0f, z + 0.5f * w), w, side > 0 ? 90.0f : 270.0f);
            z += w;
        }
    }
}

Vec3 p(float x, float z) { return {x, 0.0f, z}; }

// The sidewalk round a block, along the middle of its width.
std::vector<Vec3> around_block(float cx, float cz) {
    const float r = 0.5f * block_size + 0.5f * sidewalk_width;
    return {p(cx - r, cz - r), p(cx + r, cz - r), p(cx + r, cz + r), p(cx - r, cz + r)};
}

void park(CityPlan& plan, Rng& rng) {
    const float cx = block_center(park_column);
    const float cz = block_center(park_row);
    const float half = 0.5f * block_size;
    plan.park_min = {cx - half, cz - half};
    plan.park_max = {cx + half, cz + half};
    plan.fountain = p(cx, cz);
    plan.fountain_radius = 3.0f;
    plan.props.push_back({CityPropKind::fountain, plan.fountain, 0.0f, 1.0f, 0});

    const auto tree = [&](float x, float z) {
        plan.props.push_back({CityPropKind::tree, p(x + rng.range(-1.0f, 1.0f), z + rng.range(-1.0f, 1.0f)),
                              rng.range(0.0f, 360.0f), rng.range(0.75f, 1.0f), rng.range(0, 4)});
    };
    // Rows of trees along the east and west edges, outside the loop path:
    // the lawns and the plaza stay open to the roofs in the south, and so
    // does the view over them to the street beyond.
    for (const float sx : {-1.0f, 1.0f})
        for (float z = -24.0f; z <= 24.01f; z += 12.0f) tree(cx + sx * (half - 2.5f), cz + z);
    // Benches face the plaza along the cross paths, and line the loop.
    for (const float d : {-11.0f, 11.0f}) {
        plan.props.push_back({CityPropKind::bench, p(cx + d, cz + 2.6f), 180.0f, 1.0f, 0});
        plan.props.push_back({CityPropKind::bench, p(cx - 2.6f, cz + d), 90.0f, 1.0f, 0});
    }
    for (const float d : {-14.0f, 0.0f, 14.0f}) {
        plan.props.push_back({CityPropKind::bench, p(cx + d, cz + half - 4.4f), 180.0f, 1.0f, 0});
        plan.props.push_back({CityPropKind::bench, p(cx + d, cz - half + 4.4f), 0.0f, 1.0f, 0});
    }
}

void street_lights(CityPlan& plan) {
    // Along the kerb of every sidewalk round the inner blocks, every 16 m.
    const float r = 0.5f * block_size + sidewalk_width - 0.5f;
    for (int column = 1; column < grid - 1; ++column)
        for (int row = 1; row < grid - 1; ++row) {
            const float cx = block_center(column);
            const float cz = block_center(row);
            for (float s = -24.0f; s <= 24.01f; s += 16.0f) {
                plan.props.push_back({CityPropKind::street_light, p(cx + s, cz + r), 0.0f, 1.0f, 0});
                plan.props.push_back({CityPropKind::street_light, p(cx + s, cz - r), 180.0f, 1.0f, 0});
                plan.props.push_back({CityPropKind::street_light, p(cx + r, cz + s), 90.0f, 1.0f, 0});
                plan.props.push_back({CityPropKind::street_light, p(cx - r, cz + s), 270.0f, 1.0f, 0});
            }
        }
}

void parking(CityPlan& plan) {
    // Both kerbs of every stretch of road between two crossings.
    constexpr float kerb_offset = road_half_width - 1.0f;
    const float reach = 0.5f * block_size - 6.0f;
    for (const float z : plan.streets)
        for (int column = 0; column < grid; ++column) {
            const float cx = block_center(column);
            for (float s = -reach; s <= reach + 0.01f; s += 6.5f) {
                plan.parking.push_back({p(cx + s, z - kerb_offset), 90.0f});
                plan.parking.push_back({p(cx + s, z + kerb_offset), 270.0f});
            }
        }
    for (const float x : plan.avenues)
        for (int row = 0; row < grid; ++row) {
            const float cz = block_center(row);
            for (float s = -reach; s <= reach + 0.01f; s += 6.5f) {
                plan.parking.push_back({p(x + kerb_offset, cz + s), 0.0f});
                plan.parking.push_back({p(x - kerb_offset, cz + s), 180.0f});
            }
        }
}

// Round the park on the right-hand lanes: east along the shop street, north
// up the east avenue, west along the north street, south down the west
// avenue, with the corners rounded.
void traffic(CityPlan& plan) {
    constexpr float lane = 1.8f;
    constexpr float corner = 5.0f;
    const float west = plan.avenues[1] - lane;
    const float east = plan.avenues[2] + lane;
    const float south = plan.streets[1] - lane;
    const float north = plan.streets[2] + lane;
    plan.traffic_loop = {p(west + corner, south), p(east - corner, south), p(east, south + corner),
                         p(east, north - corner), p(east - corner, north), p(west + corner, north),
                         p(west, north - corner), p(west, south + corner)};
}

void roofs_and_routes(CityPlan& plan) {
    const char* roof_names[] = {"roof_southwest", "roof_south", "roof_southeast"};
    int next = 0;
    for (const CityBuilding& b : plan.buildings) {
        if (!b.sniper_roof || next >= 3) continue;
        const float front = b.center.z + 0.5f * b.depth;
        const Vec3 spot(b.center.x, b.height(), front - spot_setback);
        plan.roofs.push_back({roof_names[next++], spot});
        plan.props.push_back({CityPropKind::sniper_post, spot, 0.0f, 1.0f, 0});
    }
    std::sort(plan.roofs.begin(), plan.roofs.end(),
              [](const RoofSpot& a, const RoofSpot& b) { return a.position.x < b.position.x; });
    for (std::size_t i = 0; i < plan.roofs.size(); ++i) plan.roofs[i].name = roof_names[i];

    const float px = block_center(park_column);
    const float pz = block_center(park_row);
    const float half = 0.5f * block_size;
    // A sidewalk's middle, from the middle of its block.
    const float walk = half + 0.5f * sidewalk_width;
    // The park's loop path.
    const float loop = half - 6.5f;
    // The sidewalk across the avenue west of the park; the north street's south sidewalk.
    const float west_block_walk = block_center(park_column - 1) + walk;
    const float north_walk = block_center(park_row) + walk;
    const float edge_x = plan.min.x + 4.0f;

    auto add = [&](const char* name, std::vector<Vec3> points, bool is_loop) {
        plan.routes.push_back({name, std::move(points), is_loop});
    };
    add("park_loop", {p(px - loop, pz - loop), p(px + loop, pz - loop), p(px + loop, pz + loop), p(px - loop, pz + loop)},
        true);
    add("park_sidewalk", around_block(px, pz), true);
    add("shop_block_sidewalk", around_block(block_center(park_column + 1), pz), true);
    add("west_block_sidewalk", around_block(block_center(park_column - 1), pz), true);
    add("north_block_sidewalk", around_block(px, block_center(park_row + 1)), true);
    // The cross paths, round the fountain.
    add("park_cross_east_west",
        {p(px - half, pz), p(px - 6.0f, pz), p(px, pz + 6.0f), p(px + 6.0f, pz), p(px + half, pz)}, false);
    add("park_cross_north_south",
        {p(px, pz - half), p(px, pz - 7.0f), p(px + 6.0f, pz), p(px, pz + 7.0f), p(px, pz + half)}, false);

    // The shop's door on the sidewalk, and the ways out of the district its
    // robbers run: both end at the west end of the north street.
    const CityBuilding* shop = nullptr;
    for (const CityBuilding& b : plan.buildings)
        if (b.frontage == Frontage::shop_front) shop = &b;
    const float door_x = shop ? shop->center.x : px + block_pitch - 24.0f;
    const float door_z = pz - walk;
    plan.points.push_back({"shop_door", p(door_x, door_z)});
    plan.points.push_back({"fountain", plan.fountain});
    plan.points.push_back({"west_exit", p(edge_x, north_walk)});
    plan.points.push_back({"park_south_gate", p(px, pz - half)});
    plan.points.push_back({"park_north_gate", p(px, pz + half)});
    plan.points.push_back({"park_west_gate", p(px - half, pz)});
    plan.points.push_back({"park_east_gate", p(px + half, pz)});

    // Through the park: west along the sidewalk to its corner, up its east
    // side, across the lawns south of the plaza, over the avenue, up its far
    // sidewalk and west along the north street's. A runner counts its
    // waypoints well apart, so none is closer than 8 m to the next.
    add("escape_through_park",
        {p(door_x, door_z), p(px + walk, door_z), p(px + walk, pz - 8.0f), p(west_block_walk, pz - 8.0f),
         p(west_block_walk, north_walk), p(edge_x, north_walk)},
        false);
    // Off the kerb and west down the middle of the shop street, clear of
    // the other runner's turns, to the district's edge, and up the outer
    // road to the north street.
    const float shop_street = pz - block_pitch * 0.5f;
    add("escape_along_shop_street",
        {p(door_x, door_z), p(door_x - 4.0f, shop_street), p(edge_x, shop_street), p(edge_x, north_walk)}, false);
}

}  // namespace

float CityBuilding::height() const {
    return ground_floor_height + upper_floor_height * static_cast<float>(std::max(floors - 1, 0));
}

Vec2 CityBuilding::half_extent() const {
    const bool turned = std::fmod(std::abs(yaw) + 45.0f, 180.0f) > 90.0f;
    return turned ? Vec2(0.5f * depth, 0.5f * width) : Vec2(0.5f * width, 0.5f * depth);
}

const CityRoute* CityPlan::route(std::string_view name) const {
    for (const CityRoute& r : routes)
        if (r.name == name) return &r;
    return nullptr;
}

const RoofSpot* CityPlan::roof(std::string_view name) const {
    for (const RoofSpot& r : roofs)
        if (r.name == name) return &r;
    return nullptr;
}

std::optional<Vec3> CityPlan::point(std::string_view name) const {
    for (const NamedPoint& n : points)
        if (n.name == name) return n.position;
    return std::nullopt;
}

const CityBuilding* CityPlan::building_at(float x, float z) const {
    for (const CityBuilding& b : buildings) {
        const Vec2 h = b.half_extent();
        if (std::abs(x - b.center.x) < h.x && std::abs(z - b.center.z) < h.y) return &b;
    }
    return nullptr;
}

bool CityPlan::walkable(float x, float z) const {
    if (x < min.x || x > max.x || z < min.y || z > max.y) return false;
    if (building_at(x, z)) return false;
    const float dx = x - fountain.x;
    const float dz = z - fountain.z;
    return dx * dx + dz * dz > fountain_radius * fountain_radius;
}

bool CityPlan::line_of_sight(Vec3 eye, Vec3 target) const {
    const Vec3 d = target - eye;
    const CityBuilding* under_eye = building_at(eye.x, eye.z);
    for (const CityBuilding& b : buildings) {
        // The roof the eye stands on is under it: the low front parapet
        // only hides the foot of its own wall.
        if (&b == under_eye) continue;
        const Vec2 h = b.half_extent();
        // A roof's parapet stands above it.
        const Vec3 lo(b.center.x - h.x, 0.0f, b.center.z - h.y);
        const Vec3 hi(b.center.x + h.x, b.height() + roof_parapet_height, b.center.z + h.y);
        // Slab test on the segment's parameter 0...1, a little inside both
        // ends so a point on a roof or at a wall's foot is not its own obstacle.
        float t0 = 0.02f;
        float t1 = 0.98f;
        bool hits = true;
        for (int axis = 0; axis < 3 && hits; ++axis) {
            if (std::abs(d[axis]) < 1e-6f) {
                if (eye[axis] < lo[axis] || eye[axis] > hi[axis]) hits = false;
                continue;
            }
            float a = (lo[axis] - eye[axis]) / d[axis];
            float c = (hi[axis] - eye[axis]) / d[axis];
            if (a > c) std::swap(a, c);
            t0 = std::max(t0, a);
            t1 = std::min(t1, c);
            if (t0 > t1) hits = false;
        }
        if (hits) return false;
    }
    return true;
}

CityPlan make_city_plan(std::uint32_t seed) {
    CityPlan plan;
    plan.seed = seed;
    const float outer = 2.5f * block_pitch;
    plan.min = {-outer, first_center - 0.5f * block_pitch};
    plan.max = {outer, block_center(grid - 1) + 0.5f * block_pitch};
    for (int i = 0; i + 1 < grid; ++i) {
        plan.streets.push_back(block_center(i) + 0.5f * block_pitch);
        plan.avenues.push_back(block_center(i) + 0.5f * block_pitch);
    }
    Rng rng(derive_seed(seed, 1));
    for (int row = 0; row < grid; ++row)
        for (int column = 0; column < grid; ++column) {
            const bool is_park = column == park_column && row == park_row;
            plan.blocks.push_back({{block_center(column), block_center(row)}, is_park});
            if (!is_park) ring_of_buildings(plan, rng, column, row);
        }
    Rng park_rng(derive_seed(seed, 2));
    park(plan, park_rng);
    street_lights(plan);
    parking(plan);
    traffic(plan);
    roofs_and_routes(plan);
    return plan;
}

}  // namespace content
