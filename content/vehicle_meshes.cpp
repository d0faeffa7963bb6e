/*
 * Assembles the meshes of a helicopter body, its main and tail rotors, a jeep body and a jeep
 * wheel out of simple solids, in code, with no model files. Each public function turns its detail
 * number into segment counts, draws whatever varies from a generator seeded for that part alone,
 * adds solids to a MeshBuilder and hands it to finish(). Since finish() stores a call of the same
 * function with the same arguments, the result must depend on those arguments alone, or a mesh
 * made again would differ from the first one. The jeep body also builds its spare wheel with the
 * helper behind the separate wheel mesh.
 */
#include "content/vehicle_meshes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "content/human_poses.h"
#include "content/mesh_builder.h"
#include "content/rng.h"

namespace content {

namespace {

constexpr float two_pi = 2.0f * engine::math::pi;

// The clamp makes this flat outside the two edges: 0 below edge0, 1 above edge1. The edges must
// differ, as their difference is the divisor.
float smoothstep(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

struct Detail {
    // Round the fuselage and the tyres, along the fuselage, round small solids.
    int around;
    int rings;
    int small;
    // Lights, antennas, grille slots, instruments, lug nuts.
    bool features;
};

// Indexed by detail level, finest first. If vehicle_detail_levels grows, add a row here: a missing
// one would be filled with zeros, giving solids with no sides.
constexpr Detail details[vehicle_detail_levels] = {{20, 14, 12, true}, {10, 6, 6, true}, {6, 3, 4, false}};

// Levels out of range take the nearest row. jeep_body_mesh() counts on this when it asks for
// detail + 1 at the coarsest level.
Detail detail_of(int level) { return details[std::clamp(level, 0, vehicle_detail_levels - 1)]; }

// Clamped like detail_of(), so the name tells which row was really used: a detail of 5 gives "Jeep
// LOD2", and 0 or less gives the bare "Jeep".
std::string level_name(const std::string& name, int detail) {
    return detail <= 0 ? name : name + " LOD" + std::to_string(std::min(detail, vehicle_detail_levels - 1));
}

// Only ever drawn: `remake` (a call of the function that made it) makes its
// arrays again when they are needed once more.
engine::MeshRef finish(MeshBuilder& b, std::function<engine::MeshRef()> remake) {
    engine::Mesh mesh = b.build();
    mesh.readable = false;
    // The lambda returns a Mesh by value, so the mesh is copied out before the temporary MeshRef
    // that holds it goes away.
    mesh.remake = [remake = std::move(remake)] { return *remake(); };
    return std::make_shared<const engine::Mesh>(std::move(mesh));
}

struct Livery {
    Vec4 base;
    Vec4 stripe;
};

Livery helicopter_livery(std::uint32_t seed) {
    static constexpr std::array<std::array<int, 6>, 6> table = {{
        {70, 82, 56, 24, 24, 22},     // army olive, black band
        {168, 150, 110, 96, 70, 48},  // desert sand, brown band
        {30, 44, 90, 226, 226, 222},  // police blue, white band
        {226, 226, 222, 190, 40, 36}, // air ambulance white, red band
        {58, 60, 64, 220, 180, 40},   // charter grey, yellow band
        {220, 180, 40, 30, 30, 30},   // tour yellow, black band
    }};
    // The constant mixed into the seed keeps this draw apart from the rotors' draws, so the livery
    // doesn't decide the blade count. The table's size is passed as the upper bound, so the index
    // relies on range() leaving that bound out for integers.
    Rng rng(derive_seed(seed, 0x4e11u));
    const auto& row = table[static_cast<std::size_t>(rng.range(0, static_cast<int>(table.size())))];
    return {rgb(row[0], row[1], row[2]), rgb(row[3], row[4], row[5])};
}

Vec4 jeep_paint(std::uint32_t seed) {
    static constexpr std::array<std::array<int, 3>, 6> table = {{
        {84, 92, 56}, {176, 156, 110}, {52, 72, 50}, {128, 62, 42}, {38, 38, 40}, {214, 214, 206},
    }};
    Rng rng(derive_seed(seed, 0x1ee9u));
    const auto& row = table[static_cast<std::size_t>(rng.range(0, static_cast<int>(table.size())))];
    // The row is drawn first and the brightness second, from the same generator. Swapping the
    // draws, or adding one before them, would repaint the jeep of every seed.
    return shade(rgb(row[0], row[1], row[2]), rng.range(0.94f, 1.06f));
}

// Painted metal: a little lighter where it faces the sky.
ColorFn paint(Vec4 color) {
    // The factor runs from 0.78 facing down, through 0.9 on upright sides, to 1.02 facing up.
    return [color](Vec3, Vec3 n) { return shade(color, 0.9f + 0.12f * n.y); };
}

const Vec4 glass = rgb(38, 50, 64);
const Vec4 dark_metal = rgb(46, 46, 48);
const Vec4 rubber = rgb(30, 30, 30);

// The cabin pod from the boom's root (u = 0) to the nose (u = 1).
constexpr float pod_back = -2.3f;
constexpr float pod_front = 2.45f;

// At u = 0 the section is about 0.39 by 0.40 at height 1.8, which matches the tail boom's root
// (radius 0.4 at y = 1.8); change one and the other must follow. It swells to full size by u =
// 0.35, keeps it until 0.78, then closes to a point at u = 1. The square root keeps the nose
// fuller: halfway through the taper it is still 0.71 of full size, not 0.5.
Section pod_section(float u) {
    const float round = std::sqrt(std::max(0.0f, 1.0f - smoothstep(0.78f, 1.0f, u)));
    const float grow = smoothstep(0.0f, 0.35f, u);
    return Section{0.82f * (0.48f + 0.52f * grow) * round, 0.9f * (0.44f + 0.56f * grow) * round,
                   1.5f + 0.3f * (1.0f - grow) - 0.22f * smoothstep(0.7f, 1.0f, u)};
}

// Glass over the nose and in the doors, a band along the sides, the livery elsewhere.
ColorFn pod_color(const Livery& livery) {
    // Works back from a point to its u and then to q, its height within that section: -1 at the
    // belly, 0 at the middle, 1 at the roof. The glass and stripe thus follow the pod's swelling
    // shape. The section shrinks to nothing at the nose, hence the test before dividing by
    // half_height.
    return [livery](Vec3 p, Vec3 n) {
        const float u = (p.z - pod_back) / (pod_front - pod_back);
        const Section s = pod_section(std::clamp(u, 0.0f, 1.0f));
        const float q = s.half_height > 1e-4f ? (p.y - s.lift) / s.half_height : 0.0f;
        const bool windscreen = p.z > 1.3f && q > 0.02f;
        // Two panes low in the nose; the strip within 0.12 of the centre line stays painted and
        // parts them.
        const bool chin = p.z > 2.0f && q > -0.6f && q < 0.02f && std::fabs(p.x) > 0.12f;
        // Two windows on each side, with a painted post between z = -0.3 and -0.12. The test on
        // the normal keeps them to surfaces that face sideways.
        const bool door = std::fabs(n.x) > 0.5f && q > 0.05f && q < 0.72f &&
                          ((p.z > -1.35f && p.z < -0.3f) || (p.z > -0.12f && p.z < 0.95f));
        // Glass is tested before the stripe because the chin panes (q from -0.6 to 0.02) overlap
        // the stripe's band (q from -0.42 to -0.22); the other way round the stripe would run
        // across them.
        if (windscreen || chin || door) return shade(glass, 0.85f + 0.35f * std::max(0.0f, n.y));
        if (std::fabs(n.x) > 0.3f && q > -0.42f && q < -0.22f) return shade(livery.stripe, 0.92f + 0.1f * n.y);
        return shade(livery.base, 0.9f + 0.12f * n.y);
    };
}

}  // namespace

// The nose points along +z and the skids' undersides lie at y = 0.01, just above the origin's
// plane. The rotors are not included: the mast and the tail gearbox's shaft lead to
// helicopter_mast_top and helicopter_tail_hub, where they belong.
engine::MeshRef helicopter_body_mesh(std::uint32_t seed, int detail) {
    const Detail d = detail_of(detail);
    const Livery livery = helicopter_livery(seed);
    MeshBuilder b(level_name("Helicopter", detail));
    b.loft(pod_back, pod_front, [](float u) { return pod_section(u); }, pod_color(livery), d.around, d.rings);
    const ColorFn body = paint(livery.base);
    // Engine housing and the mast with its swashplate.
    b.box(Vec3(0.0f, 2.42f, -0.65f), Vec3(0.46f, 0.22f, 0.85f), body);
    // Rounds off the front of the housing: it is centred on the box's front face (-0.65 + 0.85 =
    // 0.2) with the same half width and height. The floor of 3 matters at the coarsest level,
    // where 4 / 2 would leave only 2 rings.
    b.ellipsoid(Vec3(0.0f, 2.42f, 0.2f), Vec3(0.46f, 0.22f, 0.4f), body, d.small, std::max(3, d.small / 2));
    b.cylinder(Vec3(0.0f, 2.55f, helicopter_mast_top.z), Vec3(0.0f, helicopter_mast_top.y - 0.05f, helicopter_mast_top.z), 0.1f, 0.08f,
               dark_metal, d.small);
    b.cylinder(Vec3(0.0f, 2.72f, helicopter_mast_top.z), Vec3(0.0f, 2.8f, helicopter_mast_top.z), 0.24f, 0.24f, dark_metal, d.small);
    // Tail boom, fin, stabiliser and the tail rotor's gearbox.
    b.cylinder(Vec3(0.0f, 1.8f, -2.1f), Vec3(0.0f, 2.15f, -7.35f), 0.4f, 0.16f, body, d.around);
    b.plate(Vec3(0.0f, 2.0f, -6.9f), Vec3(0.0f, 2.15f, -7.75f), Vec3(0.0f, 3.15f, -7.9f), 0.07f, livery.base);
    b.plate(Vec3(0.0f, 2.0f, -7.1f), Vec3(0.0f, 2.05f, -7.7f), Vec3(0.0f, 1.5f, -7.8f), 0.06f, livery.base);
    b.box(Vec3(0.0f, 2.02f, -5.7f), Vec3(0.8f, 0.025f, 0.22f), body);
    b.box(Vec3(-0.06f, helicopter_tail_hub.y, helicopter_tail_hub.z), Vec3(0.1f, 0.1f, 0.12f), dark_metal);
    b.cylinder(Vec3(-0.1f, helicopter_tail_hub.y, helicopter_tail_hub.z), helicopter_tail_hub, 0.03f, 0.03f, dark_metal, 6);
    // Skids on their cross tubes, turned up at the front.
    for (const float side : {-1.0f, 1.0f}) {
        const float x = side * 0.95f;
        b.cylinder(Vec3(x, 0.06f, -1.75f), Vec3(x, 0.06f, 1.45f), 0.05f, 0.05f, dark_metal, d.small);
        // Starts at the very point where the runner ends, so the two must be moved together.
        b.cylinder(Vec3(x, 0.06f, 1.45f), Vec3(x, 0.3f, 1.95f), 0.05f, 0.05f, dark_metal, d.small);
        for (const float z : {-0.95f, 0.9f})
            b.cylinder(Vec3(x, 0.06f, z), Vec3(side * 0.55f, 0.72f, z), 0.045f, 0.045f, dark_metal, d.small);
    }
    if (d.features) {
        b.cylinder(Vec3(0.3f, 2.45f, -1.45f), Vec3(0.36f, 2.56f, -1.8f), 0.1f, 0.11f, rgb(34, 32, 30), d.small);
        b.box(Vec3(0.0f, 2.52f, 0.15f), Vec3(0.3f, 0.06f, 0.05f), rgb(20, 20, 22));
        // Landing light and navigation lights: white under the nose, red to port, green to starboard.
        b.ellipsoid(Vec3(0.0f, 0.75f, 2.1f), Vec3(0.09f, 0.05f, 0.09f), rgb(240, 240, 224), d.small, 4);
        // The two navigation lights sit at the stabiliser's tips, whose half span is the same 0.8.
        b.ellipsoid(Vec3(-0.8f, 2.05f, -5.7f), Vec3(0.04f), rgb(220, 40, 30), 6, 4);
        b.ellipsoid(Vec3(0.8f, 2.05f, -5.7f), Vec3(0.04f), rgb(40, 200, 60), 6, 4);
        b.cylinder(Vec3(0.0f, 1.72f, -3.2f), Vec3(0.0f, 1.35f, -3.4f), 0.012f, 0.008f, dark_metal, 4);
    }
    return finish(b, [seed, detail] { return helicopter_body_mesh(seed, detail); });
}

engine::MeshRef main_rotor_mesh(std::uint32_t seed, int detail) {
    const Detail d = detail_of(detail);
    Rng rng(derive_seed(seed, 0x9070u));
    // The blade count doesn't depend on detail, so the levels of one seed agree and no blades
    // appear or vanish when the level changes.
    const int blades = rng.unit() < 0.5f ? 2 : 4;
    const float r = main_rotor_radius;
    MeshBuilder b(level_name("MainRotor", detail));
    b.cylinder(Vec3(0.0f, -0.08f, 0.0f), Vec3(0.0f, 0.12f, 0.0f), 0.2f, 0.16f, dark_metal, d.small);
    const Vec4 blade = rgb(42, 42, 44);
    const Vec4 tip = rgb(226, 190, 40);
    const float tip_from = r - 0.35f;
    // The pitch is the right-hand factor, so it turns a blade about its own length first, and the
    // turn about y then carries it round the mast. Four blades stand at 0, 90, 180 and 270
    // degrees.
    for (int i = 0; i < blades; ++i) {
        // Each blade pitched a little, as it flies.
        b.set_transform(glm::mat4_cast(engine::math::angle_axis(360.0f * static_cast<float>(i) / static_cast<float>(blades), Vec3(0, 1, 0)) *
                                       engine::math::angle_axis(5.0f, Vec3(1, 0, 0))));
        // box() takes a centre and half sizes, so a span from a to b is written as half the sum
        // and half the difference. The dark part runs from 0.22 to tip_from and the coloured tip
        // from there to r, meeting without overlap.
        b.box(Vec3(0.5f * (tip_from + 0.22f), 0.03f, 0.0f), Vec3(0.5f * (tip_from - 0.22f), 0.025f, 0.17f), blade);
        b.box(Vec3(0.5f * (r + tip_from), 0.03f, 0.0f), Vec3(0.5f * (r - tip_from), 0.025f, 0.17f), tip);
        if (d.features) b.box(Vec3(0.35f, 0.03f, 0.0f), Vec3(0.15f, 0.05f, 0.1f), dark_metal);
    }
    b.reset_transform();
    return finish(b, [seed, detail] { return main_rotor_mesh(seed, detail); });
}

// Built about the x axis, its axle, with the blades reaching out along y. That differs from the
// main rotor, which turns about y.
engine::MeshRef tail_rotor_mesh(std::uint32_t seed, int detail) {
    const Detail d = detail_of(detail);
    Rng rng(derive_seed(seed, 0x7a11u));
    const int blades = rng.unit() < 0.6f ? 2 : 4;
    const float r = tail_rotor_radius;
    MeshBuilder b(level_name("TailRotor", detail));
    b.cylinder(Vec3(-0.06f, 0.0f, 0.0f), Vec3(0.06f, 0.0f, 0.0f), 0.08f, 0.08f, dark_metal, d.small);
    // Each blade dark, with white and red warning bands at the tip.
    const float stops[4] = {0.06f, r - 0.2f, r - 0.1f, r};
    // One colour for each gap between neighbouring stops, so there must be one fewer colour than
    // stops. The first stop, 0.06, lies inside the hub's radius of 0.08, so the blades show no gap
    // at the root.
    const Vec4 colors[3] = {rgb(42, 42, 44), rgb(220, 220, 216), rgb(200, 40, 34)};
    for (int i = 0; i < blades; ++i) {
        b.set_transform(glm::mat4_cast(engine::math::angle_axis(360.0f * static_cast<float>(i) / static_cast<float>(blades), Vec3(1, 0, 0))));
        for (int band = 0; band < 3; ++band)
            b.box(Vec3(0.0f, 0.5f * (stops[band] + stops[band + 1]), 0.0f), Vec3(0.012f, 0.5f * (stops[band + 1] - stops[band]), 0.065f),
                  colors[band]);
    }
    b.reset_transform();
    return finish(b, [seed, detail] { return tail_rotor_mesh(seed, detail); });
}

namespace {

// A tyre with a tread on a rim; `transform` places it in the builder.
void wheel(MeshBuilder& b, const Detail& d, Vec4 rim) {
    // The wheel is centred on the origin with its axle along x, so a transform set beforehand only
    // has to turn and move it.
    const float r = jeep_wheel_radius;
    const ColorFn tread = [d](Vec3 p, Vec3) {
        // The angle round the axle as a share of a turn, from 0 to 1. It is never negative, so
        // fmod() below gives a proper fraction.
        const float a = std::atan2(p.y, p.z) / two_pi + 0.5f;
        // Cuts 24 grooves round the tyre, each 0.35 of its pitch wide. The half step added where x
        // is positive staggers one side's grooves against the other's.
        const bool groove = d.features && std::fmod(a * 24.0f + (p.x > 0.0f ? 0.5f : 0.0f), 1.0f) < 0.35f;
        return groove ? rgb(18, 18, 18) : rubber;
    };
    b.cylinder(Vec3(-0.12f, 0.0f, 0.0f), Vec3(0.12f, 0.0f, 0.0f), r, r, tread, d.around, false);
    for (const float side : {-1.0f, 1.0f}) {
        // From the axle outwards each piece stands further out than the one around it: the side
        // wall ends at 0.135, the rim at 0.14 and the hub cap at 0.165. Were the rim level with
        // the wall's end, the two faces would flicker.
        b.cylinder(Vec3(side * 0.12f, 0.0f, 0.0f), Vec3(side * 0.135f, 0.0f, 0.0f), r, 0.3f, rubber, d.around);
        b.cylinder(Vec3(side * 0.1f, 0.0f, 0.0f), Vec3(side * 0.14f, 0.0f, 0.0f), 0.22f, 0.22f, rim, d.around);
        b.cylinder(Vec3(side * 0.14f, 0.0f, 0.0f), Vec3(side * 0.165f, 0.0f, 0.0f), 0.08f, 0.06f, shade(rim, 0.8f), d.small);
        if (!d.features) continue;
        // Five nuts, 72 degrees apart, on a circle of radius 0.13, between the hub cap (0.08) and
        // the rim's edge (0.22).
        for (int k = 0; k < 5; ++k) {
            const float a = two_pi * static_cast<float>(k) / 5.0f;
            const Vec3 at(side * 0.14f, 0.13f * std::sin(a), 0.13f * std::cos(a));
            b.cylinder(at, at + Vec3(side * 0.015f, 0.0f, 0.0f), 0.014f, 0.014f, rgb(150, 150, 146), 5);
        }
    }
}

}  // namespace

// Both faces carry a rim and hub cap, so the same mesh serves on either side of the jeep.
engine::MeshRef jeep_wheel_mesh(int detail) {
    MeshBuilder b(level_name("JeepWheel", detail));
    wheel(b, detail_of(detail), rgb(96, 100, 76));
    return finish(b, [detail] { return jeep_wheel_mesh(detail); });
}

// Holds everything but the four road wheels. The floor, seats and steering wheel follow
// jeep_driver_floor, while the tub, bonnet and bars stand at fixed heights, so moving that point
// calls for a look at those numbers too.
engine::MeshRef jeep_body_mesh(std::uint32_t seed, int detail) {
    const Detail d = detail_of(detail);
    const Vec4 color = jeep_paint(seed);
    const ColorFn body = paint(color);
    const Vec4 canvas = rgb(52, 50, 40);
    const float floor = jeep_driver_floor.y;
    MeshBuilder b(level_name("Jeep", detail));
    // Chassis rails, the tub's floor, sides (low at the doorways), back and firewall.
    if (d.features)
        for (const float side : {-1.0f, 1.0f}) b.box(Vec3(side * 0.45f, 0.42f, 0.0f), Vec3(0.05f, 0.06f, 1.75f), dark_metal);
    // Centred 0.04 below floor with a half thickness of 0.04, so its top face is exactly where the
    // driver's feet rest.
    b.box(Vec3(0.0f, floor - 0.04f, -0.6f), Vec3(0.72f, 0.04f, 1.1f), body);
    for (const float side : {-1.0f, 1.0f}) {
        const float x = side * 0.72f;
        // Three panels make one side: the rear one and the front post rise to y = 1.06, while the
        // doorway between them, from z = -0.54 to 0.34, stops at 0.86.
        b.box(Vec3(x, 0.8f, -1.12f), Vec3(0.03f, 0.26f, 0.58f), body);
        b.box(Vec3(x, 0.7f, -0.1f), Vec3(0.03f, 0.16f, 0.44f), body);
        b.box(Vec3(x, 0.8f, 0.42f), Vec3(0.03f, 0.26f, 0.1f), body);
    }
    b.box(Vec3(0.0f, 0.8f, -1.7f), Vec3(0.75f, 0.26f, 0.03f), body);
    b.box(Vec3(0.0f, 0.82f, 0.5f), Vec3(0.72f, 0.26f, 0.04f), body);
    b.box(Vec3(0.0f, 1.09f, 0.43f), Vec3(0.72f, 0.03f, 0.1f), shade(color, 0.7f));
    // Bonnet over the engine, the grille with its lamps, the wings over the front wheels.
    b.box(Vec3(0.0f, 0.95f, 1.13f), Vec3(0.6f, 0.09f, 0.62f), body);
    for (const float side : {-1.0f, 1.0f}) b.box(Vec3(side * 0.56f, 0.72f, 1.13f), Vec3(0.04f, 0.16f, 0.62f), body);
    b.box(Vec3(0.0f, 0.8f, 1.77f), Vec3(0.6f, 0.22f, 0.03f), shade(color, 0.92f));
    for (const float side : {-1.0f, 1.0f}) {
        b.cylinder(Vec3(side * 0.44f, 0.9f, 1.78f), Vec3(side * 0.44f, 0.9f, 1.83f), 0.09f, 0.09f, dark_metal, d.small);
        b.box(Vec3(side * 0.74f, 0.88f, 1.16f), Vec3(0.17f, 0.025f, 0.5f), body);
        b.box(Vec3(side * 0.8f, 0.9f, -1.12f), Vec3(0.1f, 0.025f, 0.46f), body);
    }
    b.box(Vec3(0.0f, 0.5f, 1.9f), Vec3(0.84f, 0.07f, 0.06f), dark_metal);
    b.box(Vec3(0.0f, 0.5f, -1.8f), Vec3(0.8f, 0.06f, 0.05f), dark_metal);
    // Seats: two in front, a bench behind.
    for (const float x : {jeep_driver_floor.x, -jeep_driver_floor.x}) {
        b.box(Vec3(x, floor + 0.33f, jeep_driver_floor.z), Vec3(0.24f, 0.06f, 0.24f), canvas);
        // The backrest is made at the origin, tilted there, then moved into place; the negative
        // angle about x leans its top towards the rear.
        b.set_transform(glm::translate(Mat4(1.0f), Vec3(x, floor + 0.62f, jeep_driver_floor.z - 0.27f)) *
                        glm::mat4_cast(engine::math::angle_axis(-10.0f, Vec3(1, 0, 0))));
        b.box(Vec3(0.0f), Vec3(0.23f, 0.27f, 0.05f), canvas);
        // Without this the seat's frame and all later parts would be tilted and shifted along with
        // the backrest.
        b.reset_transform();
        if (d.features) b.box(Vec3(x, floor + 0.14f, jeep_driver_floor.z), Vec3(0.2f, 0.14f, 0.2f), dark_metal);
    }
    b.box(Vec3(0.0f, floor + 0.3f, -1.32f), Vec3(0.62f, 0.06f, 0.22f), canvas);
    if (d.features) b.box(Vec3(0.0f, floor + 0.15f, -1.32f), Vec3(0.6f, 0.15f, 0.2f), shade(color, 0.8f));
    b.box(Vec3(0.0f, floor + 0.58f, -1.62f), Vec3(0.62f, 0.24f, 0.05f), canvas);
    // The driver's wheel where a seated driver's hands reach, and its column.
    if (d.features) {
        const Vec3 wheel_center = jeep_driver_floor + driver_wheel_center;
        const engine::Quat tilt = engine::math::angle_axis(-driver_wheel_tilt, Vec3(1, 0, 0));
        // Only 16 or 8 are needed, as the coarsest level has no features and skips the steering
        // wheel. Neighbouring pieces share their end points, and the last one ends at a full turn,
        // closing the ring.
        const int rim_pieces = detail <= 0 ? 16 : 8;
        for (int i = 0; i < rim_pieces; ++i) {
            const float a0 = two_pi * static_cast<float>(i) / static_cast<float>(rim_pieces);
            const float a1 = two_pi * static_cast<float>(i + 1) / static_cast<float>(rim_pieces);
            b.cylinder(wheel_center + tilt * (driver_wheel_radius * Vec3(std::cos(a0), std::sin(a0), 0.0f)),
                       wheel_center + tilt * (driver_wheel_radius * Vec3(std::cos(a1), std::sin(a1), 0.0f)), 0.016f, 0.016f, rubber,
                       std::min(d.small, 6));
        }
        // Spokes to both sides and straight down in the wheel's own plane, leaving the upper half
        // open.
        for (const float a : {0.0f, engine::math::pi, 1.5f * engine::math::pi})
            b.cylinder(wheel_center, wheel_center + tilt * (driver_wheel_radius * Vec3(std::cos(a), std::sin(a), 0.0f)), 0.01f, 0.01f,
                       dark_metal, 4);
        // The column ends inside the firewall, which spans z = 0.46 to 0.54, so its end is hidden.
        b.cylinder(wheel_center, Vec3(wheel_center.x, 0.95f, 0.47f), 0.025f, 0.03f, dark_metal, d.small);
    }
    // The windscreen's frame (no glass), the roll bar and its braces.
    const auto bar = [&](Vec3 a, Vec3 c) { b.cylinder(a, c, 0.03f, 0.03f, dark_metal, d.small); };
    for (const float side : {-1.0f, 1.0f}) {
        bar(Vec3(side * 0.7f, 1.1f, 0.5f), Vec3(side * 0.7f, 1.58f, 0.4f));
        bar(Vec3(side * 0.68f, 1.0f, -0.95f), Vec3(side * 0.68f, 1.85f, -0.95f));
        // The brace comes down to y = 1.06, the top edge of the tub's sides.
        bar(Vec3(side * 0.68f, 1.8f, -0.95f), Vec3(side * 0.68f, 1.06f, -1.66f));
    }
    bar(Vec3(-0.7f, 1.58f, 0.4f), Vec3(0.7f, 1.58f, 0.4f));
    bar(Vec3(-0.7f, 1.12f, 0.49f), Vec3(0.7f, 1.12f, 0.49f));
    bar(Vec3(-0.68f, 1.85f, -0.95f), Vec3(0.68f, 1.85f, -0.95f));
    // The spare wheel on the back, axle along z.
    b.set_transform(glm::translate(Mat4(1.0f), Vec3(0.0f, 0.95f, -1.88f)) *
                    glm::mat4_cast(engine::math::angle_axis(90.0f, Vec3(0, 1, 0))));
    // The spare is one level coarser than the body: at full detail its tyre has 10 sides instead
    // of 20. Its rim colour repeats the one in jeep_wheel_mesh(), so change both together.
    wheel(b, detail_of(detail + 1), rgb(96, 100, 76));
    // The lamps, grille slots and jerry can below are given in the jeep's own space, so the
    // spare's transform must be gone by now.
    b.reset_transform();
    if (d.features) {
        for (int i = 0; i < 7; ++i)
            b.box(Vec3(-0.3f + 0.1f * static_cast<float>(i), 0.78f, 1.8f), Vec3(0.02f, 0.15f, 0.005f), rgb(20, 20, 20));
        for (const float side : {-1.0f, 1.0f}) {
            b.ellipsoid(Vec3(side * 0.44f, 0.9f, 1.83f), Vec3(0.075f, 0.075f, 0.012f), rgb(236, 232, 200), d.small, 4);
            // The back panel's outer face is at z = -1.73, so these lamps stand out from it by
            // 0.015.
            b.box(Vec3(side * 0.66f, 0.9f, -1.735f), Vec3(0.04f, 0.03f, 0.01f), rgb(200, 30, 24));
            b.cylinder(Vec3(side * 0.3f - 0.08f, 1.12f, 0.4f), Vec3(side * 0.3f - 0.08f, 1.12f, 0.36f), 0.035f, 0.035f, rgb(24, 24, 24), 8);
        }
        // A jerry can strapped to the side.
        b.box(Vec3(0.79f, 0.85f, -1.45f), Vec3(0.06f, 0.2f, 0.16f), shade(color, 0.8f));
    }
    return finish(b, [seed, detail] { return jeep_body_mesh(seed, detail); });
}

}  // namespace content
