/*
 * Generates the district's geometry from boxes, cylinders and flat quads with colours in the
 * vertices: buildings, ground, cars, street furniture and the sniper's roof shelter. A building
 * passes through two steps: building_shape reduces it to whole-number sizes and a roof variant,
 * and building_mesh turns that shape into walls, floors, street front and roof, drawing from one
 * generator in a fixed order. A detail level is clamped first, with 0 the finest, and coarser
 * levels drop or merge parts. Buildings, cars and furniture are modelled round their own origin
 * with the front towards +z, while the ground meshes carry the plan's coordinates. Buildings and
 * ground give up their readable arrays; the rest are shared as built.
 */
#include "content/city_meshes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "content/mesh_builder.h"
#include "content/rng.h"

namespace content {

namespace {

using engine::Vec2;

// The normal of the flat ground pieces, and the direction in which wall panels take their height.
constexpr Vec3 up{0.0f, 1.0f, 0.0f};

// Out-of-range levels snap to the nearest valid one, so -1 gives the finest mesh and too large a
// number the coarsest. Each builder that takes a level calls this first, because its name and its
// branches both rely on the clamped value.
int clamp_detail(int detail) { return std::clamp(detail, 0, city_detail_levels - 1); }

// The finest level keeps the bare name; level 2 of a bench becomes "Bench LOD2".
std::string level_name(std::string kind, int detail) {
    return detail == 0 ? kind : kind + " LOD" + std::to_string(detail);
}

// A flat rectangle facing `normal`, `half_u` and `half_v` its half sides.
void quad(MeshBuilder& b, Vec3 center, Vec3 half_u, Vec3 half_v, Vec3 normal, Vec4 color) {
    // The corners run round the rectangle from -u-v by way of +u. Callers choose the half sides so
    // that half_u cross half_v points against the normal (X and Z for an upward face give -Y),
    // which gives the faces one common winding. Swapping the two arguments, or negating one, would
    // turn a face over.
    const std::uint32_t a = b.add_vertex(center - half_u - half_v, normal, color);
    const std::uint32_t c = b.add_vertex(center + half_u - half_v, normal, color);
    const std::uint32_t d = b.add_vertex(center + half_u + half_v, normal, color);
    const std::uint32_t e = b.add_vertex(center - half_u + half_v, normal, color);
    b.add_quad(a, c, d, e);
}

// A rectangle lying on the ground at height y.
void ground_quad(MeshBuilder& b, Vec2 lo, Vec2 hi, float y, Vec4 color) {
    // The y of a Vec2 is the world's z here, as everywhere in the ground code.
    const Vec3 c(0.5f * (lo.x + hi.x), y, 0.5f * (lo.y + hi.y));
    quad(b, c, Vec3(0.5f * (hi.x - lo.x), 0.0f, 0.0f), Vec3(0.0f, 0.0f, 0.5f * (hi.y - lo.y)), up, color);
}

// Ends a builder whose mesh is for drawing only. Anything that wants to read the vertices back,
// such as a collider made from the mesh, must not use this path.
engine::MeshRef drawn_only(MeshBuilder& b) {
    auto mesh = std::make_shared<engine::Mesh>(b.build());
    // Once on the GPU the arrays are not needed: the city keeps many of these.
    mesh->readable = false;
    return mesh;
}

// --- buildings ---------------------------------------------------------------------

Vec4 facade_color(const BuildingShape& s, Rng& rng) {
    // This is the first draw building_mesh makes, so the levels of one shape get the same wall
    // colour. Brick, plaster and concrete take one draw each and glass takes none, so changing
    // that shifts the choices that follow.
    switch (s.style) {
        case FacadeStyle::brick: {
            // The draw is used directly as an index with the array's size as its upper bound, so
            // the integer form of range must leave that bound out. Adding a colour means changing
            // both numbers.
            const std::array<Vec4, 3> bricks = {rgb(150, 78, 58), rgb(128, 70, 56), rgb(164, 104, 76)};
            return bricks[static_cast<std::size_t>(rng.range(0, 3))];
        }
        case FacadeStyle::plaster: {
            const std::array<Vec4, 6> pastels = {rgb(222, 208, 176), rgb(214, 180, 128), rgb(190, 206, 180),
                                                 rgb(186, 198, 212), rgb(220, 170, 150), rgb(230, 226, 214)};
            return pastels[static_cast<std::size_t>(rng.range(0, 6))];
        }
        case FacadeStyle::concrete: return shade(rgb(156, 156, 150), rng.range(0.9f, 1.05f));
        case FacadeStyle::glass: break;
    }
    return rgb(70, 96, 112);
}

// One wall of a box-shaped building. The walls are described this way so that the same window code
// serves all four: a point on a wall is normal times offset, plus along times a distance from the
// middle, plus a height.
struct Side {
    Vec3 normal;
    // Along the face, left to right seen from outside.
    Vec3 along;
    // The full width of the wall; positions along it run from minus half of this to plus half.
    float length;
    // How far the wall stands from the building's centre. Panels add a few hundredths to it so
    // that they don't share the wall's plane and flicker.
    float offset;
};

// The order matters: building_mesh takes entry 0 (+z) as the street front and entry 1 (-z) as the
// back. The width runs along those two and the depth along the other two.
std::array<Side, 4> sides_of(float w, float d) {
    return {Side{{0, 0, 1}, {-1, 0, 0}, w, 0.5f * d}, Side{{0, 0, -1}, {1, 0, 0}, w, 0.5f * d},
            Side{{1, 0, 0}, {0, 0, 1}, d, 0.5f * w}, Side{{-1, 0, 0}, {0, 0, -1}, d, 0.5f * w}};
}

// Windows a floor's bays hold, as seen from the street: dark glass, a few
// lit from inside or curtained, with a pale sill under each.
void floor_windows(MeshBuilder& b, const Side& side, float base, float floor_h, Vec4 wall, Rng& rng, bool glass,
                   bool door_in_middle = false) {
    // The bay count is rounded and the bays are then stretched to fill the wall exactly. A wall of
    // 14 gives 4.375, so 4 bays of 3.5 with masonry windows 1.82 wide; a very short wall still
    // gets one bay.
    const int bays = std::max(1, static_cast<int>(std::lround(side.length / 3.2f)));
    const float bay = side.length / static_cast<float>(bays);
    const float win_w = glass ? 0.92f * bay : 0.52f * bay;
    const float win_h = glass ? 0.78f * floor_h : 1.55f;
    // Masonry windows sit at a fixed height above the base, from 0.825 to 2.375, whatever the
    // floor's height. Glass panes instead scale with the floor and are centred in it.
    const float cy = base + (glass ? 0.5f * floor_h : 1.6f);
    const Vec4 pane = rgb(42, 54, 66);
    const Vec4 sky_pane = rgb(92, 112, 132);
    const Vec4 lit = rgb(196, 170, 110);
    const Vec4 curtain = rgb(200, 186, 160);
    const Vec4 sill = shade(mix(wall, rgb(230, 226, 216), 0.5f), 1.05f);
    for (int i = 0; i < bays; ++i) {
        const float s = -0.5f * side.length + bay * (static_cast<float>(i) + 0.5f);
        const Vec3 c = side.normal * (side.offset + 0.03f) + side.along * s + Vec3(0.0f, cy, 0.0f);
        // Drawn before the door test, so a bay skipped for the door still uses up this draw,
        // though not the one for its brightness.
        const float pick = rng.unit();
        // Leaves out the bays whose middle is too near the door. With 5 bays of 3.2 the limit is
        // 2.5, so only the middle bay goes; with 4 bays of 3.5 the limit is 2.65, and the two bays
        // at -1.75 and 1.75 both go.
        if (door_in_middle && std::abs(s) < 0.5f * bay + 0.9f) continue;
        // The limits are cumulative: 8% of windows are lit, 12% curtained, 25% reflect the sky and
        // the remaining 55% are dark.
        const Vec4 color = pick < 0.08f ? lit : pick < 0.2f ? curtain : pick < 0.45f ? sky_pane : pane;
        quad(b, c, side.along * (0.5f * win_w), up * (0.5f * win_h), side.normal, shade(color, rng.range(0.9f, 1.1f)));
        // The sill stands a little further out than the pane and just below its lower edge. Glass
        // fronts have none.
        if (!glass)
            quad(b, c + side.normal * 0.03f - up * (0.5f * win_h + 0.06f), side.along * (0.5f * win_w + 0.1f),
                 up * 0.06f, side.normal, sill);
    }
}

// The street front's ground floor: shop windows under awnings, or a door
// among windows; the shop front has one wide window, its door and a
// striped awning.
void ground_floor_front(MeshBuilder& b, const BuildingShape& s, const Side& front, Rng& rng) {
    // Each kind of frontage is drawn by its own branch, and the first two return early, so the
    // door and windows at the end serve whatever frontage is left. The branches take different
    // numbers of draws, which the roof's later draws then follow.
    const Vec4 glass = rgb(60, 74, 84);
    const Vec4 door = rgb(70, 52, 40);
    const Vec4 frame = rgb(40, 40, 42);
    const Vec3 n = front.normal;
    const float face = front.offset + 0.04f;
    if (s.frontage == Frontage::shop_front) {
        const Vec4 window = rgb(150, 140, 112);
        // The window is 5 narrower than the front and shifted by 1.2 to leave room for the door at
        // the other end. On a front of 16 it runs from -4.3 to 6.7 and the door from -7.1 to -5.7.
        // The front must be longer than 5, or the half width reaches zero or turns negative.
        quad(b, n * face + Vec3(0.0f, 1.75f, 0.0f) + front.along * 1.2f, front.along * (0.5f * (front.length - 5.0f)),
             up * 1.35f, n, window);
        // A thin dark bar across the middle of the window, 0.01 in front of it so that the two
        // don't fight for the same depth.
        quad(b, n * (face + 0.01f) + Vec3(0.0f, 1.75f, 0.0f) + front.along * 1.2f,
             front.along * (0.5f * (front.length - 5.0f) + 0.15f), up * 0.08f, n, frame);
        quad(b, n * face + Vec3(0.0f, 1.2f, 0.0f) - front.along * (0.5f * front.length - 1.6f), front.along * 0.7f,
             up * 1.2f, n, door);
        // Awning stripes, slanting down from the wall.
        const int stripes = 10;
        // The ten stripes share this span without gaps, leaving half a unit of bare wall at each
        // end.
        const float span = front.length - 1.0f;
        for (int i = 0; i < stripes; ++i) {
            const float x = -0.5f * span + span * (static_cast<float>(i) + 0.5f) / static_cast<float>(stripes);
            const Vec4 c = i % 2 == 0 ? rgb(196, 48, 40) : rgb(236, 230, 220);
            b.set_transform(glm::translate(Mat4(1.0f), n * (front.offset + 0.8f) + front.along * x + Vec3(0.0f, 3.35f, 0.0f)) *
                            glm::mat4_cast(engine::math::from_to_rotation(Vec3(0, 0, 1), n)) *
                            glm::mat4_cast(engine::math::angle_axis(20.0f, Vec3(1, 0, 0))));
            // The transform tilts the slab by 20 degrees first, then turns it to face out, then
            // moves it. Half its depth, 0.85, covers about 0.8 once tilted, which matches the 0.8
            // by which it is moved out, so its upper edge meets the wall. Changing the angle or
            // the depth calls for a new distance.
            b.box(Vec3(0.0f), Vec3(0.5f * span / static_cast<float>(stripes), 0.03f, 0.85f), c);
        }
        // Without this the roof and everything built later would land in the last stripe's tilted
        // frame.
        b.reset_transform();
        return;
    }
    if (s.frontage == Frontage::shops) {
        const std::array<Vec4, 4> awnings = {rgb(40, 96, 70), rgb(150, 40, 40), rgb(50, 70, 130), rgb(190, 150, 50)};
        // Rounded down, so a unit is at least 6 wide unless the whole front is shorter: 16 gives 2
        // units of 8, each with a window 6.72 wide.
        const int units = std::max(1, static_cast<int>(front.length / 6.0f));
        const float unit = front.length / static_cast<float>(units);
        for (int i = 0; i < units; ++i) {
            const float x = -0.5f * front.length + unit * (static_cast<float>(i) + 0.5f);
            quad(b, n * face + front.along * x + Vec3(0.0f, 1.6f, 0.0f), front.along * (0.42f * unit), up * 1.2f, n,
                 shade(glass, rng.range(0.9f, 1.3f)));
            // The second of two draws a unit makes, after the brightness of its window.
            const Vec4 awning = awnings[static_cast<std::size_t>(rng.range(0, 4))];
            b.set_transform(glm::translate(Mat4(1.0f), n * (front.offset + 0.6f) + front.along * x + Vec3(0.0f, 3.2f, 0.0f)) *
                            glm::mat4_cast(engine::math::from_to_rotation(Vec3(0, 0, 1), n)) *
                            glm::mat4_cast(engine::math::angle_axis(18.0f, Vec3(1, 0, 0))));
            // Same fit as the striped awning: 0.65 tilted by 18 degrees covers about 0.62, so its
            // upper edge just reaches into the wall.
            b.box(Vec3(0.0f), Vec3(0.45f * unit, 0.03f, 0.65f), awning);
            b.reset_transform();
        }
        return;
    }
    // A door in the middle and windows either side.
    quad(b, n * face + Vec3(0.0f, 1.25f, 0.0f), front.along * 0.8f, up * 1.25f, n, door);
    // The lintel, resting on the door's top at 2.5 and slightly wider than the door.
    quad(b, n * (face + 0.01f) + Vec3(0.0f, 2.6f, 0.0f), front.along * 1.0f, up * 0.1f, n, frame);
    // The grey passed as the wall only tints the sills. The last flag keeps windows clear of the
    // door just drawn.
    floor_windows(b, front, 0.6f, ground_floor_height, rgb(200, 200, 200), rng, false, true);
}

// Finishes a building above height h. The low front edge must stay on the +z side, which is where
// the sniper post's shelter opens.
void rooftop(MeshBuilder& b, const BuildingShape& s, float h, float w, float d, Rng& rng, int detail) {
    const Vec4 roof = rgb(92, 90, 86);
    const Vec4 coping = rgb(170, 168, 160);
    const Vec4 metal = rgb(150, 154, 158);
    // The roof's membrane, inside the parapet.
    b.box(Vec3(0.0f, h + 0.02f, 0.0f), Vec3(0.5f * w - 0.2f, 0.02f, 0.5f * d - 0.2f), roof);
    // The parapet: low at the front of a sniper's roof, so the rifle clears it.
    const float front_h = s.sniper_roof ? 0.5f : roof_parapet_height;
    // Half the parapet's thickness. Moving each wall in by this much keeps its outer face flush
    // with the facade.
    const float t = 0.12f;
    b.box(Vec3(0.0f, h + 0.5f * front_h, 0.5f * d - t), Vec3(0.5f * w, 0.5f * front_h, t), coping);
    b.box(Vec3(0.0f, h + 0.5f * roof_parapet_height, -0.5f * d + t), Vec3(0.5f * w, 0.5f * roof_parapet_height, t), coping);
    // The side walls are shortened by a full thickness at each end, so they fit between the front
    // and back walls instead of overlapping them at the corners.
    for (const float x : {0.5f * w - t, -0.5f * w + t})
        b.box(Vec3(x, h + 0.5f * roof_parapet_height, 0.0f), Vec3(t, 0.5f * roof_parapet_height, 0.5f * d - 2.0f * t),
              coping);
    // A sniper's roof is left empty for the post and its view. At the coarsest level other roofs
    // keep only the membrane and the parapet.
    if (s.sniper_roof || detail >= 2) return;
    // Plant at the back of the roof: a stair hut, cooling units or a water tank.
    switch (s.variant) {
        // The variant runs from 0 to 3, and the default branch is the fourth. Most positions are
        // fractions of the width and depth, so the plant moves with the size of the roof while its
        // own size stays fixed.
        case 0:
            b.box(Vec3(0.25f * w, h + 1.3f, -0.2f * d), Vec3(1.4f, 1.3f, 1.8f), shade(coping, 0.9f));
            break;
        case 1:
            for (int i = 0; i < 2; ++i)
                b.box(Vec3(-0.2f * w + 2.4f * static_cast<float>(i), h + 0.6f, -0.25f * d), Vec3(0.9f, 0.6f, 0.7f), metal);
            break;
        case 2:
            // The tank starts at 1.8 above the roof, exactly where its four legs end.
            b.cylinder(Vec3(-0.2f * w, h + 1.8f, -0.15f * d), Vec3(-0.2f * w, h + 3.6f, -0.15f * d), 1.1f, 1.1f,
                       rgb(120, 92, 70), detail == 0 ? 10 : 6);
            for (const float dx : {-0.7f, 0.7f})
                for (const float dz : {-0.7f, 0.7f})
                    b.box(Vec3(-0.2f * w + dx, h + 0.9f, -0.15f * d + dz), Vec3(0.06f, 0.9f, 0.06f), rgb(60, 56, 52));
            break;
        default:
            b.box(Vec3(0.1f * w, h + 0.35f, 0.0f), Vec3(rng.range(1.0f, 2.0f), 0.35f, 0.6f), metal);
            break;
    }
}

}  // namespace

// Strips a building down to what its mesh depends on. Two buildings with equal shapes can draw one
// mesh, so anything that changes the geometry has to be carried here.
BuildingShape building_shape(const CityBuilding& building, std::uint32_t seed) {
    BuildingShape s;
    // Sizes are rounded to whole numbers, so buildings of 15.8 and 16.2 both draw as 16. The mesh
    // can therefore differ from the planned size by up to half a unit.
    s.width = static_cast<int>(std::lround(building.width));
    s.depth = static_cast<int>(std::lround(building.depth));
    s.floors = building.floors;
    s.style = building.style;
    s.frontage = building.frontage;
    s.sniper_roof = building.sniper_roof;
    // The roof's plant follows from the shape, so that every building of a
    // shape shares one mesh; their tints tell them apart.
    s.variant = static_cast<int>(derive_seed(seed, static_cast<std::uint32_t>(s.width * 100 + s.floors * 7 +
                                                                              static_cast<int>(s.style))) % 4u);
    return s;
}

// Builds from the ground up round a centre at ground level. At level 0 each window is its own
// quad, at level 1 a floor becomes one dark band on each side, and at level 2 only the walls,
// plinth and bare roof remain.
engine::MeshRef building_mesh(const BuildingShape& s, int detail) {
    detail = clamp_detail(detail);
    // Indexed by the style's number, so the order must follow FacadeStyle.
    const char* styles[] = {"Brick", "Plaster", "Concrete", "Glass"};
    MeshBuilder b(level_name("Building " + std::to_string(s.width) + "x" + std::to_string(s.depth) + " " +
                                 std::to_string(s.floors) + "F " + styles[static_cast<int>(s.style)] + " " +
                                 std::to_string(s.variant) + (s.sniper_roof ? " roof" : "") +
                                 (s.frontage == Frontage::shop_front ? " shop" : ""),
                             detail));
    // Seeded from the shape alone and not from the detail level, so the same shape gives the same
    // mesh each time it is built.
    Rng rng(derive_seed(static_cast<std::uint32_t>(s.width * 1000 + s.floors * 10 + s.variant),
                        static_cast<std::uint32_t>(s.style) * 31u + static_cast<std::uint32_t>(s.frontage)));
    const float w = static_cast<float>(s.width);
    const float d = static_cast<float>(s.depth);
    // A building of one floor is just the ground floor; the max keeps a floor count of zero from
    // making it lower than that.
    const float h = ground_floor_height + upper_floor_height * static_cast<float>(std::max(s.floors - 1, 0));
    const Vec4 wall = facade_color(s, rng);
    const bool glass = s.style == FacadeStyle::glass;
    // The walls, a little darker at the foot (the street's grime and shade).
    b.box(Vec3(0.0f, 0.5f * h, 0.0f), Vec3(0.5f * w, 0.5f * h, 0.5f * d), [wall, h](Vec3 p, Vec3 n) {
        // Brightness climbs from 0.82 at the street to 1 at a height of 8, or at the roof of a
        // lower building. At 4 on a tall one it is 0.82 + 0.18 * 0.5 = 0.91. Upward faces are
        // darkened by a further tenth.
        const float grime = 0.82f + 0.18f * std::clamp(p.y / std::min(h, 8.0f), 0.0f, 1.0f);
        return shade(wall, grime * (n.y > 0.5f ? 0.9f : 1.0f));
    });
    // A plinth along the street level.
    b.box(Vec3(0.0f, 0.35f, 0.0f), Vec3(0.5f * w + 0.05f, 0.35f, 0.5f * d + 0.05f), shade(wall, 0.62f));
    const auto sides = sides_of(w, d);
    // The colour of a whole band stands for windows and wall together, so it is a mix; glass
    // facades lean further towards the dark pane.
    const Vec4 band = mix(wall, rgb(44, 56, 68), glass ? 0.85f : 0.62f);
    const Vec4 ledge = shade(mix(wall, rgb(220, 216, 206), 0.4f), 1.0f);
    // Starts at 1 because the ground floor is drawn separately below. Floor 1 rests directly on
    // the ground floor's top.
    for (int f = 1; f < s.floors; ++f) {
        const float base = ground_floor_height + upper_floor_height * static_cast<float>(f - 1);
        for (const Side& side : sides) {
            if (detail == 0) {
                floor_windows(b, side, base, upper_floor_height, wall, rng, glass);
            } else if (detail == 1) {
                const float band_h = glass ? 0.78f * upper_floor_height : 1.5f;
                quad(b, side.normal * (side.offset + 0.03f) + Vec3(0.0f, base + (glass ? 1.6f : 1.6f), 0.0f),
                     side.along * (0.46f * side.length), up * (0.5f * band_h), side.normal, band);
            }
        }
        // A ledge at every floor of the masonry styles.
        if (detail == 0 && !glass)
            b.box(Vec3(0.0f, base, 0.0f), Vec3(0.5f * w + 0.08f, 0.07f, 0.5f * d + 0.08f), ledge);
    }
    // Only the front keeps ground floor detail at level 1. At level 0 the back gets windows too,
    // while the two flanks stay bare at street level.
    if (detail < 2) {
        ground_floor_front(b, s, sides[0], rng);
        if (detail == 0) floor_windows(b, sides[1], 0.6f, ground_floor_height, wall, rng, glass);
    }
    rooftop(b, s, h, w, d, rng, detail);
    return drawn_only(b);
}

// --- the ground ----------------------------------------------------------------------

std::vector<engine::MeshRef> city_ground_tiles(const CityPlan& plan) {
    // One mesh for each block, in the plan's order, then four strips for the surroundings. Layers
    // lie at slightly different heights so that they don't flicker against each other: asphalt at
    // 0, paint at 0.03, pavement at 0.05 and kerbstones at 0.06.
    const Vec4 asphalt = rgb(64, 64, 66);
    const Vec4 pavement = rgb(150, 146, 138);
    const Vec4 kerb = rgb(176, 174, 168);
    const Vec4 paint = rgb(226, 224, 214);
    std::vector<engine::MeshRef> tiles;
    const float half_pitch = 0.5f * block_pitch;
    // From a block's centre to the outer edge of its sidewalk; the block itself ends at `in`.
    const float slab = 0.5f * block_size + sidewalk_width;
    const float in = 0.5f * block_size;
    const Vec2 park_c = 0.5f * (plan.park_min + plan.park_max);
    // From the park's centre to the centre line of the road round it, taking the park as one
    // block.
    const float cross_at = 0.5f * block_size + sidewalk_width + road_half_width;
    for (const CityBlock& block : plan.blocks) {
        const Vec2 c = block.center;
        MeshBuilder b("CityGround " + std::to_string(static_cast<int>(c.x)) + "," + std::to_string(static_cast<int>(c.y)));
        // Half of each road round the block.
        ground_quad(b, {c.x - half_pitch, c.y - half_pitch}, {c.x + half_pitch, c.y + half_pitch}, 0.0f, asphalt);
        // The ring of sidewalk round the block; under the buildings and in
        // their yards the street's own surface is enough, and drawing
        // pavement there would only be painted over.
        ground_quad(b, {c.x - slab, c.y - slab}, {c.x + slab, c.y - in}, 0.05f, pavement);
        ground_quad(b, {c.x - slab, c.y + in}, {c.x + slab, c.y + slab}, 0.05f, pavement);
        // The first two strips run the full width, corners included, so these two fill only the
        // stretch between them and nothing overlaps.
        ground_quad(b, {c.x - slab, c.y - in}, {c.x - in, c.y + in}, 0.05f, pavement);
        ground_quad(b, {c.x + in, c.y - in}, {c.x + slab, c.y + in}, 0.05f, pavement);
        // The kerbstones along the sidewalk's road edge.
        const float k = 0.25f;
        ground_quad(b, {c.x - slab, c.y - slab}, {c.x + slab, c.y - slab + k}, 0.06f, kerb);
        ground_quad(b, {c.x - slab, c.y + slab - k}, {c.x + slab, c.y + slab}, 0.06f, kerb);
        ground_quad(b, {c.x - slab, c.y - slab}, {c.x - slab + k, c.y + slab}, 0.06f, kerb);
        ground_quad(b, {c.x + slab - k, c.y - slab}, {c.x + slab, c.y + slab}, 0.06f, kerb);
        // The dashed centre lines of the street north of it and the avenue
        // east of it, between the crossings (each line is its southern or
        // western tile's).
        for (float s = -slab + 2.0f; s < slab - 3.0f; s += 6.0f) {
            // Dashes are 3 long with gaps of 3. The loop stops at slab - 3 so that the last dash
            // ends before the crossing.
            ground_quad(b, {c.x + s, c.y + half_pitch - 0.08f}, {c.x + s + 3.0f, c.y + half_pitch + 0.08f}, 0.03f, paint);
            ground_quad(b, {c.x + half_pitch - 0.08f, c.y + s}, {c.x + half_pitch + 0.08f, c.y + s + 3.0f}, 0.03f, paint);
        }
        // Zebra crossings on the crossings round the park: a corner's are
        // the tile's whose north-east corner it is.
        for (const float sx : {-1.0f, 1.0f})
            for (const float sz : {-1.0f, 1.0f}) {
                const Vec2 corner{park_c.x + sx * cross_at, park_c.y + sz * cross_at};
                // Each corner of the park is tested against this tile's north-east corner, so its
                // crossings are drawn by one tile and not by all four that meet there. The
                // tolerance of 1 absorbs rounding.
                if (std::abs(corner.x - (c.x + half_pitch)) > 1.0f || std::abs(corner.y - (c.y + half_pitch)) > 1.0f)
                    continue;
                // Moves from the corner back towards the park, past the crossing road's edge. The
                // stripes reach 1.4 either way, so they begin 0.4 beyond that edge.
                const float za = corner.y - sz * (road_half_width + 1.8f);
                for (float x = -road_half_width + 0.5f; x < road_half_width - 0.4f; x += 1.0f)
                    ground_quad(b, {corner.x + x, za - 1.4f}, {corner.x + x + 0.5f, za + 1.4f}, 0.03f, paint);
                // The same for the other road, with x and z exchanged.
                const float xa = corner.x - sx * (road_half_width + 1.8f);
                for (float z = -road_half_width + 0.5f; z < road_half_width - 0.4f; z += 1.0f)
                    ground_quad(b, {xa - 1.4f, corner.y + z}, {xa + 1.4f, corner.y + z + 0.5f}, 0.03f, paint);
            }
        tiles.push_back(drawn_only(b));
    }
    // The road surface reaches far beyond the blocks, into the haze, in four strips.
    const float reach = 700.0f;
    const Vec2 lo = plan.min;
    const Vec2 hi = plan.max;
    // The north and south strips take the full width, and the east and west ones only the
    // district's own depth, so the four meet without overlapping. The district has to lie within
    // `reach` of the origin on every side.
    const Vec2 strips[4][2] = {{{-reach, hi.y}, {reach, reach}},
                               {{-reach, -reach}, {reach, lo.y}},
                               {{hi.x, lo.y}, {reach, hi.y}},
                               {{-reach, lo.y}, {lo.x, hi.y}}};
    for (const auto& strip : strips) {
        MeshBuilder b("CityGroundBeyond");
        ground_quad(b, strip[0], strip[1], 0.0f, asphalt);
        tiles.push_back(drawn_only(b));
    }
    return tiles;
}

engine::MeshRef park_ground_mesh(const CityPlan& plan) {
    // Continues the layering by height: grass at 0.06, lawn edge at 0.065, loop path at 0.07,
    // cross paths at 0.072 and the plaza on top at 0.08. A new layer needs a height of its own.
    MeshBuilder b("ParkGround");
    const Vec4 grass = rgb(84, 128, 62);
    const Vec4 gravel = rgb(196, 182, 150);
    const Vec4 stone = rgb(178, 172, 160);
    const Vec2 lo = plan.park_min;
    const Vec2 hi = plan.park_max;
    const Vec2 c = 0.5f * (lo + hi);
    ground_quad(b, lo, hi, 0.06f, grass);
    // A darker lawn edge under the trees.
    ground_quad(b, lo, {lo.x + 5.0f, hi.y}, 0.065f, shade(grass, 0.85f));
    ground_quad(b, {hi.x - 5.0f, lo.y}, hi, 0.065f, shade(grass, 0.85f));
    // The loop path and the cross paths.
    const float loop = 0.5f * block_size - 6.5f;
    const float half_path = 1.5f;
    // The first two sides of the loop reach out by half a path at their ends, which fills the
    // outer corners.
    ground_quad(b, {c.x - loop - half_path, c.y - loop - half_path}, {c.x + loop + half_path, c.y - loop + half_path}, 0.07f, gravel);
    ground_quad(b, {c.x - loop - half_path, c.y + loop - half_path}, {c.x + loop + half_path, c.y + loop + half_path}, 0.07f, gravel);
    ground_quad(b, {c.x - loop - half_path, c.y - loop}, {c.x - loop + half_path, c.y + loop}, 0.07f, gravel);
    ground_quad(b, {c.x + loop - half_path, c.y - loop}, {c.x + loop + half_path, c.y + loop}, 0.07f, gravel);
    ground_quad(b, {lo.x, c.y - half_path}, {hi.x, c.y + half_path}, 0.072f, gravel);
    ground_quad(b, {c.x - half_path, lo.y}, {c.x + half_path, hi.y}, 0.072f, gravel);
    // The plaza round the fountain, a paved disc.
    constexpr int segments = 28;
    const float radius = 8.0f;
    const std::uint32_t centre = b.add_vertex(Vec3(c.x, 0.08f, c.y), up, stone);
    std::uint32_t first = 0;
    std::uint32_t prev = 0;
    // Runs one step past the last segment: the final vertex repeats the first one's place and
    // closes the disc, giving 28 triangles. An even number of segments keeps the alternating
    // shades matched where the ends meet.
    for (int i = 0; i <= segments; ++i) {
        const float a = 2.0f * engine::math::pi * static_cast<float>(i) / static_cast<float>(segments);
        const std::uint32_t v = b.add_vertex(Vec3(c.x + radius * std::cos(a), 0.08f, c.y + radius * std::sin(a)), up,
                                             shade(stone, i % 2 == 0 ? 1.0f : 0.94f));
        if (i == 0) first = v;
        else b.add_triangle(centre, prev, v);
        prev = v;
    }
    (void)first;
    return drawn_only(b);
}

// --- cars -----------------------------------------------------------------------------

Vec3 car_half_size(CarBody body) {
    // Half extents, so a saloon is 1.8 wide, 1.44 high and 4.4 long. car_mesh takes its
    // proportions from these, though its bumpers reach 0.09 further at each end.
    switch (body) {
        case CarBody::saloon: return {0.9f, 0.72f, 2.2f};
        case CarBody::hatchback: return {0.86f, 0.74f, 1.95f};
        case CarBody::van: break;
    }
    return {0.98f, 1.0f, 2.45f};
}

// Models a car with its wheels on y = 0 and its nose towards +z. The body is near white and no
// paint is passed in, so one mesh per body type and level can serve cars of different colours.
engine::MeshRef car_mesh(CarBody body, int detail) {
    detail = clamp_detail(detail);
    const char* names[] = {"Saloon", "Hatchback", "Van"};
    MeshBuilder b(level_name(std::string("Car ") + names[static_cast<int>(body)], detail));
    const Vec4 paint = rgb(236, 236, 236);
    const Vec4 glass = rgb(22, 28, 34);
    const Vec4 tyre = rgb(18, 18, 18);
    const Vec4 rim = rgb(140, 140, 140);
    const Vec4 head = rgb(250, 248, 230);
    const Vec4 tail = rgb(150, 20, 20);
    const Vec3 h = car_half_size(body);
    const float wheel_r = body == CarBody::van ? 0.36f : 0.32f;
    const float axle = h.z - (body == CarBody::van ? 0.7f : 0.75f);
    // The lower body over the wheels.
    const float sill = 0.28f;
    const float waist = body == CarBody::van ? 1.05f : 0.86f;
    b.box(Vec3(0.0f, 0.5f * (sill + waist), 0.0f), Vec3(h.x, 0.5f * (waist - sill), h.z), paint);
    // The cabin: glass with a painted roof.
    const float roof = 2.0f * h.y;
    // Where the cabin starts and ends along the car, as shares of the half length. A saloon's runs
    // from 0.55 to -1.54, leaving a bonnet and a boot; the hatchback and the van carry it almost
    // to the tail.
    float cabin_front = 0.25f * h.z;
    float cabin_back = -0.7f * h.z;
    if (body == CarBody::hatchback) cabin_back = -0.95f * h.z;
    if (body == CarBody::van) {
        cabin_front = 0.62f * h.z;
        cabin_back = -0.98f * h.z;
    }
    const float cabin_mid = 0.5f * (cabin_front + cabin_back);
    const float cabin_half = 0.5f * (cabin_front - cabin_back);
    if (body == CarBody::van) {
        // The van's box is painted; glass only up front and along the cab.
        b.box(Vec3(0.0f, 0.5f * (waist + roof), cabin_mid - 0.15f), Vec3(h.x - 0.02f, 0.5f * (roof - waist), cabin_half - 0.15f),
              paint);
        // The glass is slightly narrower than the painted box and overlaps its front end, so it
        // shows only where it projects ahead of the box.
        b.box(Vec3(0.0f, 0.5f * (waist + roof) + 0.05f, cabin_front - 0.2f), Vec3(h.x - 0.06f, 0.5f * (roof - waist) - 0.12f, 0.25f),
              glass);
    } else {
        // The glass stops 0.05 below the roof line, and the painted panel above starts 0.01 lower
        // than that, so no gap opens between them.
        b.box(Vec3(0.0f, 0.5f * (waist + roof - 0.05f), cabin_mid), Vec3(h.x - 0.1f, 0.5f * (roof - waist - 0.05f), cabin_half),
              glass);
        b.box(Vec3(0.0f, roof - 0.03f, cabin_mid - 0.05f), Vec3(h.x - 0.12f, 0.03f, cabin_half - 0.12f), paint);
    }
    const int segments = detail == 0 ? 10 : 6;
    if (detail < 2) {
        for (const float x : {-1.0f, 1.0f})
            for (const float z : {-1.0f, 1.0f}) {
                // With a half width of 0.12 the wheel stands 0.02 proud of the body's side, which
                // keeps it visible.
                const Vec3 c(x * (h.x - 0.1f), wheel_r, z * axle);
                b.cylinder(c - Vec3(0.12f, 0.0f, 0.0f), c + Vec3(0.12f, 0.0f, 0.0f), wheel_r, wheel_r, tyre, segments);
                if (detail == 0)
                    b.cylinder(c + Vec3(x * 0.12f, 0.0f, 0.0f), c + Vec3(x * 0.13f, 0.0f, 0.0f), 0.6f * wheel_r, 0.6f * wheel_r,
                               rim, segments);
            }
        for (const float x : {-1.0f, 1.0f}) {
            b.box(Vec3(x * (h.x - 0.25f), waist - 0.15f, h.z + 0.01f), Vec3(0.18f, 0.07f, 0.02f), head);
            b.box(Vec3(x * (h.x - 0.2f), waist - 0.15f, -h.z - 0.01f), Vec3(0.15f, 0.06f, 0.02f), tail);
        }
        // Bumpers.
        b.box(Vec3(0.0f, sill + 0.08f, h.z + 0.04f), Vec3(h.x, 0.08f, 0.05f), rgb(40, 40, 40));
        b.box(Vec3(0.0f, sill + 0.08f, -h.z - 0.04f), Vec3(h.x, 0.08f, 0.05f), rgb(40, 40, 40));
    } else {
        // Stands in for the four wheels far off: one dark block from the ground to the sill, as
        // long as the wheelbase with its tyres.
        b.box(Vec3(0.0f, 0.5f * sill, 0.0f), Vec3(h.x - 0.15f, 0.5f * sill, axle + wheel_r), tyre);
    }
    return b.share();
}

// --- street furniture --------------------------------------------------------------------

engine::MeshRef bench_mesh(int detail) {
    detail = clamp_detail(detail);
    MeshBuilder b(level_name("Bench", detail));
    const Vec4 wood = rgb(128, 86, 52);
    const Vec4 iron = rgb(38, 40, 40);
    // Far off, the slats merge into one seat and one back, and the iron legs are dropped.
    if (detail == 2) {
        b.box(Vec3(0.0f, 0.45f, 0.0f), Vec3(0.9f, 0.04f, 0.22f), wood);
        b.box(Vec3(0.0f, 0.7f, -0.22f), Vec3(0.9f, 0.2f, 0.03f), wood);
        return b.share();
    }
    for (int i = 0; i < 3; ++i)
        b.box(Vec3(0.0f, 0.45f, -0.14f + 0.14f * static_cast<float>(i)), Vec3(0.9f, 0.025f, 0.055f), shade(wood, 0.95f + 0.05f * static_cast<float>(i)));
    for (int i = 0; i < 2; ++i)
        b.box(Vec3(0.0f, 0.62f + 0.16f * static_cast<float>(i), -0.24f), Vec3(0.9f, 0.05f, 0.02f), wood);
    for (const float x : {-0.75f, 0.75f}) {
        // The legs end at 0.44, just inside the slats, and the uprights behind carry the back,
        // which is on the -z side.
        b.box(Vec3(x, 0.22f, 0.0f), Vec3(0.03f, 0.22f, 0.2f), iron);
        b.box(Vec3(x, 0.62f, -0.25f), Vec3(0.03f, 0.2f, 0.02f), iron);
    }
    return b.share();
}

// The pole stands at the origin and its arm reaches 1.6 towards +z. The glowing part is a separate
// mesh, lamp_mesh, so this one can be drawn without it; the housing is placed from
// street_lamp_position to keep the two in line.
engine::MeshRef street_light_mesh(int detail) {
    detail = clamp_detail(detail);
    MeshBuilder b(level_name("StreetLight", detail));
    const Vec4 pole = rgb(52, 58, 58);
    const int segments = detail == 0 ? 8 : 4;
    b.cylinder(Vec3(0.0f, 0.0f, 0.0f), Vec3(0.0f, 6.3f, 0.0f), 0.09f, 0.06f, pole, segments, false);
    if (detail < 2) b.cylinder(Vec3(0.0f, 0.0f, 0.0f), Vec3(0.0f, 0.6f, 0.0f), 0.14f, 0.12f, pole, segments);
    b.box(Vec3(0.0f, 6.3f, 0.8f), Vec3(0.04f, 0.04f, 0.8f), pole);
    b.box(street_lamp_position + Vec3(0.0f, 0.1f, 0.0f), Vec3(0.2f, 0.07f, 0.3f), pole);
    return b.share();
}

// Centred on its own origin. Placed at street_lamp_position, its top reaches 0.01 into the housing
// above.
engine::MeshRef lamp_mesh() {
    MeshBuilder b("StreetLamp");
    b.box(Vec3(0.0f), Vec3(0.16f, 0.04f, 0.26f), rgb(255, 236, 190));
    return b.share();
}

engine::MeshRef fountain_mesh(int detail) {
    detail = clamp_detail(detail);
    MeshBuilder b(level_name("Fountain", detail));
    const Vec4 stone = rgb(186, 180, 168);
    const Vec4 water = rgb(90, 140, 170);
    // The stem uses half of this, so it is still a four-sided column at the coarsest level.
    const int segments = detail == 0 ? 24 : detail == 1 ? 12 : 8;
    b.cylinder(Vec3(0.0f), Vec3(0.0f, 0.6f, 0.0f), 3.0f, 3.0f, stone, segments);
    // The water is a thin disc 0.02 above the basin's top and 0.3 smaller in radius, which leaves
    // a stone rim showing.
    b.cylinder(Vec3(0.0f, 0.6f, 0.0f), Vec3(0.0f, 0.62f, 0.0f), 2.7f, 2.7f, water, segments);
    b.cylinder(Vec3(0.0f, 0.6f, 0.0f), Vec3(0.0f, 1.7f, 0.0f), 0.35f, 0.28f, stone, segments / 2);
    b.cylinder(Vec3(0.0f, 1.7f, 0.0f), Vec3(0.0f, 1.9f, 0.0f), 1.1f, 1.2f, stone, segments);
    if (detail < 2) {
        b.cylinder(Vec3(0.0f, 1.9f, 0.0f), Vec3(0.0f, 1.92f, 0.0f), 1.0f, 1.0f, water, segments);
        b.cone(Vec3(0.0f, 1.9f, 0.0f), Vec3(0.0f, 2.7f, 0.0f), 0.2f, stone, 8);
    }
    return b.share();
}

// The seed only varies the shade of the sandbags. The post opens towards +z, the low side of a
// sniper's roof.
engine::MeshRef sniper_post_mesh(std::uint32_t seed) {
    Rng rng(seed);
    MeshBuilder b("SniperPost");
    const Vec4 frame = rgb(60, 62, 58);
    const Vec4 tarp = rgb(70, 80, 56);
    // Posts at the back only: nothing stands beside the sniper, where the
    // view turns along the street.
    const float back = -1.8f;
    for (const float x : {-1.5f, 1.5f}) b.box(Vec3(x, 1.35f, back), Vec3(0.05f, 1.35f, 0.05f), frame);
    b.box(Vec3(0.0f, 2.68f, back), Vec3(1.55f, 0.05f, 0.05f), frame);
    // The tarp reaches out from the posts over the parapet, so its dark edge
    // runs along the top of the view.
    const Vec3 roof_back(0.0f, 2.7f, back - 0.1f);
    const Vec3 roof_front(0.0f, 2.8f, 2.4f);
    const Vec3 slope = roof_front - roof_back;
    // Negated because a positive turn about X lowers the +z end, as the awnings use it, and here
    // the front must rise. A rise of 0.1 over 4.3 is about 1.3 degrees.
    const float pitch = -std::atan2(slope.y, slope.z) * engine::math::rad_to_deg;
    b.set_transform(glm::translate(Mat4(1.0f), 0.5f * (roof_back + roof_front)) *
                    glm::mat4_cast(engine::math::angle_axis(pitch, Vec3(1.0f, 0.0f, 0.0f))));
    b.box(Vec3(0.0f), Vec3(1.6f, 0.03f, 0.5f * glm::length(slope)), [&](Vec3 p, Vec3) {
        return shade(tarp, 0.9f + 0.1f * std::sin(3.0f * p.x));
    });
    // The crate and the sandbags are placed upright on the roof, so the tarp's tilt must be
    // cleared first.
    b.reset_transform();
    // A crate for the spare rounds and a few sandbags at the back.
    b.box(Vec3(-1.1f, 0.25f, -1.3f), Vec3(0.35f, 0.25f, 0.25f), rgb(104, 86, 58));
    const Vec4 sand = rgb(168, 150, 112);
    for (int i = 0; i < 3; ++i)
        b.ellipsoid(Vec3(0.5f + 0.34f * static_cast<float>(i), 0.1f, -1.5f), Vec3(0.16f, 0.1f, 0.24f),
                    shade(sand, rng.range(0.85f, 1.05f)), 8, 4);
    return b.share();
}

// Centred on its own origin and facing +z; shop_sign_position says where it hangs. The six blocks
// are spread evenly from -2.2 to 2.2 and stand 0.02 proud of the board.
engine::MeshRef shop_sign_mesh() {
    MeshBuilder b("ShopSign");
    b.box(Vec3(0.0f), Vec3(3.2f, 0.35f, 0.08f), rgb(230, 200, 80));
    // Letters suggested by dark blocks.
    for (int i = 0; i < 6; ++i)
        b.box(Vec3(-2.2f + 0.88f * static_cast<float>(i), 0.0f, 0.09f), Vec3(0.3f, 0.22f, 0.01f), rgb(90, 30, 30));
    return b.share();
}

Vec3 shop_sign_position(const CityBuilding& shop) {
    // Over the window, on the front face.
    return {0.0f, 3.9f, 0.5f * shop.depth + 0.1f};
}

}  // namespace content
