/*
 * Builds the eight rifles out of simple solids, driven by a table with one row of sizes, colours
 * and options per rifle. rifle_model() picks the row, adds stock, receiver, barrel and scope to
 * one MeshBuilder in rifle space, and builds the bolt and the magazine as separate meshes around
 * their own origins, with pivots that say where those go. rifle_mesh() puts the three meshes back
 * together at these pivots. The parts agree on position only through shared constants and a few
 * repeated offsets, so a shape that moves must take its pivot or eye point along.
 */
#include "content/rifle_mesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "content/mesh_builder.h"
#include "content/noise.h"

namespace content {

namespace {

enum class Stock { classic, thumbhole, chassis };

// The brace lists in styles() fill these fields by position, so a field that is added or moved
// needs the same change in every row.
struct RifleStyle {
    Stock stock;
    float barrel_length;  // from the front of the receiver
    float barrel_radius;
    float scope_tube_radius;
    float objective_radius;
    float scope_length;
    Vec4 stock_color;
    Vec4 metal;
    Vec4 scope_color;
    bool muzzle_brake;
    bool suppressor;
    bool bipod;
    bool sunshade;
    bool camouflage;
    // Magazine depth below the stock line; 0 for a flush box.
    float magazine_depth;
    bool bolt_action;
};

// Indexed by rifle id, so the order of the rows is the order of the ids. The table is built once,
// on the first call.
const std::array<RifleStyle, rifle_model_count>& styles() {
    static const std::array<RifleStyle, rifle_model_count> table = {{
        // Ranger: walnut and blued steel, a small scope.
        {Stock::classic, 0.50f, 0.011f, 0.0125f, 0.019f, 0.26f, rgb(120, 72, 40), rgb(46, 48, 54), rgb(30, 30, 32),
         false, false, false, false, false, 0.0f, true},
        // Stalker: laminated wood, a longer barrel.
        {Stock::classic, 0.56f, 0.011f, 0.0125f, 0.022f, 0.29f, rgb(150, 104, 64), rgb(70, 72, 76), rgb(34, 34, 36),
         false, false, false, false, false, 0.0f, true},
        // Tracker: black synthetic with a muzzle brake.
        {Stock::classic, 0.55f, 0.012f, 0.015f, 0.024f, 0.31f, rgb(34, 34, 36), rgb(60, 62, 66), rgb(26, 26, 28),
         true, false, false, false, false, 0.025f, true},
        // Warden: olive thumbhole stock, folded bipod.
        {Stock::thumbhole, 0.56f, 0.012f, 0.015f, 0.025f, 0.32f, rgb(84, 92, 60), rgb(52, 54, 50), rgb(40, 44, 34),
         false, false, true, false, false, 0.03f, true},
        // Predator: desert tan, heavy barrel, brake and sunshade.
        {Stock::thumbhole, 0.58f, 0.014f, 0.015f, 0.027f, 0.33f, rgb(176, 150, 108), rgb(90, 84, 72), rgb(120, 104, 78),
         true, false, false, true, false, 0.03f, true},
        // Raptor Bane: camouflage, suppressed.
        {Stock::thumbhole, 0.46f, 0.013f, 0.017f, 0.028f, 0.34f, rgb(96, 100, 66), rgb(48, 50, 46), rgb(36, 38, 34),
         false, true, false, true, true, 0.035f, true},
        // Tyrant: black chassis, semi-automatic with a box magazine.
        {Stock::chassis, 0.54f, 0.013f, 0.017f, 0.029f, 0.35f, rgb(40, 40, 42), rgb(30, 30, 32), rgb(24, 24, 26),
         true, false, false, false, false, 0.075f, false},
        // Extinction: grey heavy chassis, long barrel, big brake, bipod, the largest glass.
        {Stock::chassis, 0.62f, 0.016f, 0.017f, 0.032f, 0.37f, rgb(88, 90, 92), rgb(54, 56, 58), rgb(40, 42, 44),
         true, false, true, true, false, 0.085f, false},
    }};
    return table;
}

// Heights above the grip.
constexpr float bore = 0.07f;
constexpr float receiver_back = -0.1f;
constexpr float receiver_front = 0.16f;

// One control point of a lofted shape: the cross-section's half sizes and lift at z. sample()
// needs at least one point, and the points in rising z; outside their range it holds the end
// sections.
struct Profile {
    float z;
    float half_width;
    float half_height;
    float lift;
};

// Linear between the control points, by z.
Section sample(const std::vector<Profile>& points, float z) {
    if (z <= points.front().z) return {points.front().half_width, points.front().half_height, points.front().lift};
    for (std::size_t i = 1; i < points.size(); ++i) {
        if (z > points[i].z) continue;
        const Profile& a = points[i - 1];
        const Profile& b = points[i];
        // The search stops at the first point at or beyond z, so z is above a.z and at most b.z,
        // and the divisor is above 0 even if two points share a z. In the classic stock, z = 0.175
        // lies halfway from 0.05 to 0.3, which gives a half width of 0.0205 and a half height of
        // 0.026.
        const float t = (z - a.z) / (b.z - a.z);
        return {a.half_width + (b.half_width - a.half_width) * t, a.half_height + (b.half_height - a.half_height) * t,
                a.lift + (b.lift - a.lift) * t};
    }
    return {points.back().half_width, points.back().half_height, points.back().lift};
}

void lofted(MeshBuilder& b, const std::vector<Profile>& points, const ColorFn& color) {
    const float z0 = points.front().z;
    const float z1 = points.back().z;
    b.loft(z0, z1, [&](float u) { return sample(points, z0 + (z1 - z0) * u); }, color, 12, 24);
}

// The returned function outlives this call, so the lambdas capture the noise and the colours by
// value. id matters only for camouflage, where it seeds the noise: repeated calls for one rifle
// give the same pattern, so the stock's separate parts are coloured alike.
ColorFn stock_color(const RifleStyle& s, int id) {
    if (s.camouflage) {
        const Noise2 blotches(static_cast<std::uint32_t>(900 + id));
        const Vec4 colors[3] = {s.stock_color, rgb(62, 52, 38), rgb(140, 128, 92)};
        return [blotches, colors](Vec3 p, Vec3) {
            const float n = blotches.fbm(p.x * 25.0f + p.y * 20.0f, p.z * 22.0f, 2);
            return n > 0.18f ? colors[1] : n < -0.18f ? colors[2] : colors[0];
        };
    }
    // Wood and synthetics alike: a faint grain along the stock.
    const Vec4 base = s.stock_color;
    return [base](Vec3 p, Vec3 n) { return shade(base, 0.92f + 0.06f * std::sin(p.z * 90.0f + p.y * 40.0f) + 0.08f * n.y); };
}

// Serves both the classic and the thumbhole stock: the flag raises the comb, changes the tilt and
// depth of the grip and adds a bridge. Sections of zero size at both ends of the main loft draw it
// to a point, which closes it.
void classic_stock(MeshBuilder& b, const RifleStyle& s, int id, bool thumbhole) {
    const float comb = thumbhole ? 0.045f : 0.03f;
    // Butt, comb, wrist at the grip, then the fore-end under the barrel.
    lofted(b,
           {{-0.37f, 0.0f, 0.0f, 0.02f},
            {-0.365f, 0.021f, 0.062f, 0.02f},
            {-0.25f, 0.02f, 0.055f, 0.02f + 0.2f * comb},
            {-0.1f, 0.018f, 0.04f, 0.035f},
            {-0.03f, 0.016f, 0.028f, 0.035f},
            {0.05f, 0.021f, 0.03f, 0.045f},
            {0.3f, 0.02f, 0.022f, 0.05f},
            {0.42f, 0.016f, 0.018f, 0.052f},
            {0.43f, 0.0f, 0.0f, 0.052f}},
           stock_color(s, id));
    // Comb and cheek piece.
    b.ellipsoid(Vec3(0.0f, 0.045f + comb * 0.4f, -0.2f), Vec3(0.019f, 0.022f, 0.1f), stock_color(s, id), 10, 6);
    // The pistol grip the hand holds, at the origin.
    b.set_transform(glm::translate(Mat4(1.0f), Vec3(0.0f, -0.01f, -0.03f)) *
                    glm::mat4_cast(engine::math::angle_axis(thumbhole ? 12.0f : 25.0f, Vec3(1, 0, 0))));
    b.loft(-0.06f, 0.035f, [](float u) { return Section{0.016f, 0.022f + 0.004f * std::sin(3.0f * u), 0.0f}; },
           stock_color(s, id), 10, 4);
    b.reset_transform();
    // Turned by -80 about x, the loft's z axis points almost straight up, so the grip's foot is
    // its -0.055 end, slightly behind the top.
    b.set_transform(glm::translate(Mat4(1.0f), Vec3(0.0f, -0.035f, -0.035f)) *
                    glm::mat4_cast(engine::math::angle_axis(-80.0f, Vec3(1, 0, 0))));
    b.loft(-0.055f, 0.05f, [thumbhole](float) { return Section{0.017f, thumbhole ? 0.026f : 0.022f, 0.0f}; }, stock_color(s, id), 10, 2);
    b.reset_transform();
    if (thumbhole) {
        // The bridge behind the thumb hole, up to the comb.
        b.cylinder(Vec3(0.0f, -0.07f, -0.09f), Vec3(0.0f, 0.03f, -0.14f), 0.014f, 0.016f, stock_color(s, id), 8);
    }
    // Recoil pad.
    b.box(Vec3(0.0f, 0.02f, -0.372f), Vec3(0.02f, 0.06f, 0.006f), rgb(30, 28, 26));
}

// Takes only colours from the style; every size and place is fixed. The handguard's stripes repeat
// every 0.025 m, each time z times 40 passes a whole number, and the first quarter of each is
// darkened to 0.7.
void chassis_stock(MeshBuilder& b, const RifleStyle& s) {
    const Vec4 frame = s.stock_color;
    // Skeleton stock: top tube, lower strut, butt plate and cheek rest.
    b.cylinder(Vec3(0.0f, bore - 0.012f, receiver_back), Vec3(0.0f, bore - 0.01f, -0.34f), 0.011f, 0.011f, frame, 8);
    b.cylinder(Vec3(0.0f, -0.03f, -0.08f), Vec3(0.0f, -0.02f, -0.34f), 0.009f, 0.009f, frame, 8);
    b.box(Vec3(0.0f, 0.02f, -0.355f), Vec3(0.018f, 0.065f, 0.012f), frame);
    b.box(Vec3(0.0f, 0.02f, -0.366f), Vec3(0.019f, 0.066f, 0.005f), rgb(28, 28, 28));
    b.box(Vec3(0.0f, bore + 0.012f, -0.24f), Vec3(0.017f, 0.012f, 0.07f), frame);
    b.box(Vec3(0.0f, bore - 0.002f, -0.21f), Vec3(0.004f, 0.012f, 0.004f), s.metal);
    // Lower receiver and pistol grip.
    b.box(Vec3(0.0f, bore - 0.035f, 0.03f), Vec3(0.017f, 0.016f, 0.13f), frame);
    b.set_transform(glm::translate(Mat4(1.0f), Vec3(0.0f, -0.02f, -0.035f)) *
                    glm::mat4_cast(engine::math::angle_axis(-70.0f, Vec3(1, 0, 0))));
    b.box(Vec3(0.0f, 0.0f, 0.0f), Vec3(0.015f, 0.021f, 0.055f), rgb(30, 30, 30));
    b.reset_transform();
    // Handguard round the barrel.
    b.cylinder(Vec3(0.0f, bore, receiver_front - 0.01f), Vec3(0.0f, bore, 0.46f), 0.027f, 0.027f,
               [frame](Vec3 p, Vec3) { return shade(frame, std::fmod(std::fabs(p.z) * 40.0f, 1.0f) < 0.25f ? 0.7f : 1.0f); }, 8);
    b.box(Vec3(0.0f, bore + 0.028f, 0.3f), Vec3(0.008f, 0.004f, 0.16f), s.metal);
}

void scope(MeshBuilder& b, const RifleStyle& s) {
    // The tube's underside is 0.05 above the bore whatever its radius. rifle_model() repeats this
    // sum for scope_eye, so the two must change together or the eye leaves the scope's axis.
    const float y = bore + 0.05f + s.scope_tube_radius;
    const float back = -0.14f;
    const float front = back + s.scope_length;
    const float r = s.scope_tube_radius;
    const Vec4 c = s.scope_color;
    const ColorFn tube = [c](Vec3, Vec3 n) { return shade(c, 0.85f + 0.25f * std::max(0.0f, n.y)); };
    // Eyepiece bell, tube, objective bell.
    b.cylinder(Vec3(0.0f, y, back), Vec3(0.0f, y, back + 0.07f), 0.018f, r, tube, 14);
    b.cylinder(Vec3(0.0f, y, back + 0.07f), Vec3(0.0f, y, front - 0.08f), r, r, tube, 14);
    b.cylinder(Vec3(0.0f, y, front - 0.08f), Vec3(0.0f, y, front - 0.03f), r, s.objective_radius, tube, 16);
    b.cylinder(Vec3(0.0f, y, front - 0.03f), Vec3(0.0f, y, front), s.objective_radius, s.objective_radius, tube, 16);
    if (s.sunshade)
        b.cylinder(Vec3(0.0f, y, front), Vec3(0.0f, y, front + 0.06f), s.objective_radius, s.objective_radius, tube, 16);
    // The lens's centre is 0.002 behind lens_z and its half depth is 0.002, so lens_z is where its
    // front surface lies, just past the end of the objective bell.
    const float lens_z = s.sunshade ? front + 0.002f : front + 0.001f;
    b.ellipsoid(Vec3(0.0f, y, lens_z - 0.002f), Vec3(s.objective_radius * 0.9f, s.objective_radius * 0.9f, 0.002f),
                Vec4(0.16f, 0.22f, 0.34f, 1.0f), 16, 4);
    b.ellipsoid(Vec3(0.0f, y, back - 0.001f), Vec3(0.015f, 0.015f, 0.002f), Vec4(0.1f, 0.12f, 0.16f, 1.0f), 14, 4);
    // Elevation and windage turrets, and the magnification ring.
    const float mid = back + 0.07f + 0.45f * (front - back - 0.15f);
    // Starting 0.002 inside the tube keeps the turret from floating off the curved surface. mid is
    // 45 percent of the way along the tube: z = -0.0205 for a scope length of 0.26.
    b.cylinder(Vec3(0.0f, y + r - 0.002f, mid), Vec3(0.0f, y + r + 0.018f, mid), 0.011f, 0.011f, shade(c, 1.2f), 12);
    b.cylinder(Vec3(r - 0.002f, y, mid), Vec3(r + 0.016f, y, mid), 0.01f, 0.01f, shade(c, 1.2f), 12);
    b.cylinder(Vec3(0.0f, y, back + 0.075f), Vec3(0.0f, y, back + 0.095f), r + 0.002f, r + 0.002f, shade(c, 1.35f), 14);
    // Rings and the rail under them.
    for (const float z : {back + 0.1f, front - 0.11f}) {
        b.cylinder(Vec3(0.0f, y, z - 0.008f), Vec3(0.0f, y, z + 0.008f), r + 0.003f, r + 0.003f, s.metal, 14);
        // Spans from 0.004 above the bore to 0.004 below the scope's axis, so one end is buried in
        // the receiver and the other in the ring, whatever the tube's radius.
        b.box(Vec3(0.0f, 0.5f * (bore + y), z), Vec3(0.008f, 0.5f * (y - bore) - 0.004f, 0.008f), s.metal);
    }
    b.box(Vec3(0.0f, bore + 0.02f, 0.5f * (receiver_back + receiver_front)), Vec3(0.01f, 0.004f, 0.5f * (receiver_front - receiver_back)),
          s.metal);
}

// muzzle is an output: the barrel's own end at first, then moved forward by a brake (0.07) or a
// suppressor (0.17). Tracker's barrel ends at 0.16 + 0.55 = 0.71 and its muzzle at 0.78. If a row
// set both, the suppressor's later write would win.
void barrel(MeshBuilder& b, const RifleStyle& s, Vec3& muzzle) {
    const float end = receiver_front + s.barrel_length;
    b.cylinder(Vec3(0.0f, bore, receiver_front), Vec3(0.0f, bore, end), s.barrel_radius * 1.3f, s.barrel_radius, s.metal, 12);
    muzzle = Vec3(0.0f, bore, end);
    if (s.muzzle_brake) {
        const float r = s.barrel_radius * 1.5f;
        b.cylinder(Vec3(0.0f, bore, end), Vec3(0.0f, bore, end + 0.07f), r, r, shade(s.metal, 1.1f), 8);
        for (int i = 0; i < 3; ++i)
            for (const float side : {-1.0f, 1.0f})
                b.box(Vec3(side * r, bore, end + 0.015f + 0.02f * static_cast<float>(i)), Vec3(0.002f, 0.6f * r, 0.005f), rgb(12, 12, 12));
        muzzle.z = end + 0.07f;
    }
    if (s.suppressor) {
        b.cylinder(Vec3(0.0f, bore, end - 0.02f), Vec3(0.0f, bore, end + 0.17f), 0.022f, 0.022f, rgb(40, 40, 40), 14);
        muzzle.z = end + 0.17f;
    }
    // The bipod's place is fixed, not tied to the barrel: the legs reach z = 0.62, so the barrel
    // has to end beyond that. The two rows with a bipod end at 0.72 and 0.78.
    if (s.bipod) {
        // Folded forward along the barrel, out of the view.
        b.box(Vec3(0.0f, bore - 0.03f, 0.4f), Vec3(0.012f, 0.008f, 0.012f), s.metal);
        for (const float side : {-1.0f, 1.0f})
            b.cylinder(Vec3(side * 0.012f, bore - 0.035f, 0.4f), Vec3(side * 0.016f, bore - 0.035f, 0.62f), 0.0045f, 0.0045f, s.metal, 6);
    }
}

void receiver(MeshBuilder& b, const RifleStyle& s) {
    b.cylinder(Vec3(0.0f, bore, receiver_back), Vec3(0.0f, bore, receiver_front), 0.018f, 0.018f, s.metal, 12);
    b.box(Vec3(0.0f, bore - 0.012f, 0.5f * (receiver_back + receiver_front)), Vec3(0.017f, 0.01f, 0.5f * (receiver_front - receiver_back)),
          s.metal);
    // Ejection port on the right.
    b.box(Vec3(0.017f, bore + 0.004f, 0.05f), Vec3(0.002f, 0.008f, 0.03f), rgb(14, 14, 14));
    // Trigger and its guard.
    b.box(Vec3(0.0f, 0.01f, 0.0f), Vec3(0.003f, 0.012f, 0.003f), rgb(30, 30, 30));
    b.box(Vec3(0.0f, -0.012f, 0.005f), Vec3(0.008f, 0.002f, 0.035f), s.metal);
    b.box(Vec3(0.0f, 0.003f, 0.04f), Vec3(0.008f, 0.015f, 0.002f), s.metal);
}

// A bolt-action part is built around the bolt's axis, so a turn about z spins the shroud in place
// and swings the handle. At its pivot the shroud's back end is level with the receiver's, and its
// radius of 0.012 keeps it inside the receiver's 0.018 until it slides back.
engine::MeshRef bolt_part(const RifleStyle& s, int id) {
    MeshBuilder b("Rifle" + std::to_string(id) + ".Bolt");
    const Vec4 steel = shade(s.metal, 1.35f);
    if (s.bolt_action) {
        // Bolt shroud and the handle swept down to the right, ending in a knob.
        b.cylinder(Vec3(0.0f, 0.0f, -0.035f), Vec3(0.0f, 0.0f, 0.0f), 0.012f, 0.012f, steel, 10);
        b.cylinder(Vec3(0.012f, 0.0f, -0.01f), Vec3(0.05f, -0.022f, -0.025f), 0.0045f, 0.004f, steel, 8);
        b.ellipsoid(Vec3(0.053f, -0.024f, -0.026f), Vec3(0.009f), shade(s.metal, 0.8f), 10, 6);
    } else {
        // Charging handle: a latch at the back of the upper receiver.
        b.box(Vec3(0.0f, 0.0f, -0.01f), Vec3(0.005f, 0.004f, 0.02f), steel);
        b.box(Vec3(0.0f, 0.0f, -0.03f), Vec3(0.022f, 0.005f, 0.006f), steel);
    }
    return b.share();
}

engine::MeshRef magazine_part(const RifleStyle& s, int id) {
    MeshBuilder b("Rifle" + std::to_string(id) + ".Magazine");
    const float depth = s.magazine_depth;
    if (depth <= 0.0f) {
        // A hinged floor plate flush with the stock.
        b.box(Vec3(0.0f, -0.004f, 0.0f), Vec3(0.012f, 0.004f, 0.035f), s.metal);
    } else {
        // A box magazine leaning forward a little, deeper for more rounds.
        b.set_transform(glm::mat4_cast(engine::math::angle_axis(-8.0f, Vec3(1, 0, 0))));
        // Reaches from the origin down to 0.02 more than the depth: 0.095 for a depth of 0.075.
        // The base plate after it starts 0.002 higher than that, so the two overlap.
        b.box(Vec3(0.0f, -0.5f * depth - 0.01f, 0.0f), Vec3(0.013f, 0.5f * depth + 0.01f, 0.035f), shade(s.metal, 0.8f));
        b.box(Vec3(0.0f, -depth - 0.022f, 0.0f), Vec3(0.015f, 0.004f, 0.038f), rgb(26, 26, 26));
        b.reset_transform();
    }
    return b.share();
}

}  // namespace

RifleModel rifle_model(int rifle_id) {
    // Checked before the cast to size_t, which would turn a negative id into a huge index.
    if (rifle_id < 0 || rifle_id >= rifle_model_count) throw std::out_of_range("no rifle " + std::to_string(rifle_id));
    const RifleStyle& s = styles()[static_cast<std::size_t>(rifle_id)];
    RifleModel m;
    m.bolt_action = s.bolt_action;
    MeshBuilder b("Rifle" + std::to_string(rifle_id));
    if (s.stock == Stock::chassis) chassis_stock(b, s);
    else classic_stock(b, s, rifle_id, s.stock == Stock::thumbhole);
    receiver(b, s);
    barrel(b, s, m.muzzle);
    scope(b, s);
    m.body = b.share();
    m.bolt = bolt_part(s, rifle_id);
    m.bolt_pivot = s.bolt_action ? Vec3(0.0f, bore, receiver_back + 0.035f) : Vec3(0.0f, bore + 0.012f, receiver_back + 0.02f);
    m.magazine = magazine_part(s, rifle_id);
    m.magazine_pivot = Vec3(0.0f, s.stock == Stock::chassis ? bore - 0.05f : 0.022f, 0.06f);
    m.scope_eye = Vec3(0.0f, bore + 0.05f + s.scope_tube_radius, -0.2f);
    // Comes after barrel(), which sets m.muzzle, and after the body is built, whose rear bound is
    // the other end. For Ranger that is 0.66 less -0.378, about 1.04 m.
    m.length = m.muzzle.z - m.body->bounds_min.z;
    return m;
}

engine::MeshRef rifle_mesh(int rifle_id) {
    const RifleModel m = rifle_model(rifle_id);
    MeshBuilder b("Rifle" + std::to_string(rifle_id));
    b.append(*m.body);
    b.set_transform(glm::translate(Mat4(1.0f), m.bolt_pivot));
    b.append(*m.bolt);
    // Counts on set_transform() replacing the bolt's transform rather than adding to it; the
    // magazine needs its own pivot alone.
    b.set_transform(glm::translate(Mat4(1.0f), m.magazine_pivot));
    b.append(*m.magazine);
    return b.share();
}

}  // namespace content
