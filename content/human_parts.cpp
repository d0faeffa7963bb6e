/*
 * Builds the mesh drawn on a single bone of a person, and a simplified rifle for the hands.
 * human_part_mesh picks the segment counts for a level of detail, wraps builder, plan and bone in
 * a Part and passes it to the function for the bone's role, which adds blobs, tubes, lofts and
 * boxes in the bone's frame: +y up, +z forward, limbs running down -y. Parts never look at one
 * another; they join because they overshoot their joints and take their radii from the same plan.
 * The builder's transform is shared state, so code that sets it must reset it before the next
 * shape.
 */
#include "content/human_parts.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "content/mesh_builder.h"
#include "content/noise.h"
#include "content/rng.h"
#include "content/rifle_mesh.h"

namespace content {

namespace {

using R = HumanBoneRole;

// Eases from 0 at edge0 to 1 at edge1, flat at both ends, so a section that uses it has no crease
// where the change begins or stops. The edges must differ, since their difference is the divisor.
// Between 0.2 and 0.75, x = 0.475 gives t = 0.5 and a result of 0.5.
float smoothstep(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Segment counts and which features a level of detail keeps.
struct Detail {
    // Round the trunk, the limbs and the skull.
    int around;
    // Along the trunk's lofts.
    int rings;
    // Round small solids: nose, ears, fingers, headwear details.
    int small;
    // Pockets, straps, ears, nose, visors, badges.
    bool features;
    // Fingers, eyes, brows, mouth, buttons.
    bool fine;
};

// Indexed by level, finest first. The table needs a row for each level: one left out would be
// filled with zeros, leaving no segments and no features.
constexpr Detail details[human_detail_levels] = {
    {11, 6, 6, true, true},
    {6, 3, 4, true, false},
    {4, 1, 3, false, false},
};

// A polygon of n corners on a circle covers less than the circle; this much
// wider it covers as much, so that a coarse level keeps the full one's outline.
float polygon_fill(int corners) {
    // Fewer than three corners enclose nothing and would make the sine zero or negative, hence the
    // floor of 3.
    const float n = static_cast<float>(std::max(corners, 3));
    // The square root of circle area over polygon area, pi / (n/2 * sin(2 pi / n)). With 4 corners
    // that is sqrt(6.283 / 4) = 1.25, with 11 it is about 1.03, so the correction matters mostly
    // at the coarse levels.
    return std::sqrt(2.0f * engine::math::pi / (n * std::sin(2.0f * engine::math::pi / n)));
}

// Builds one part: the builder, the plan, the level of detail and the
// body's scale (vertical offsets are given for a 1.8 m body).
struct Part {
    // The builder, plan and bone are held by reference, so a Part must not outlive the call that
    // made it.
    MeshBuilder& b;
    const HumanPlan& p;
    const HumanBone& bone;
    Detail d;
    std::uint32_t seed;
    float k;

    // The bone's side as a sign along x: multiplying by it puts a detail on the outer face of a
    // limb, and its negative points to the midline.
    float side() const { return static_cast<float>(bone.side); }

    // An ellipsoid given by its true half sizes, which are widened here to suit the segment count.
    // Callers should pass the size they want to see and leave polygon_fill alone.
    void blob(Vec3 center, Vec3 radii, const ColorFn& color, bool small = false) const {
        const int segments = small ? d.small : d.around;
        // Two thirds as many rings as segments, but at least two, or the solid would have no ring
        // between its poles. 11 segments give 7 rings; 4 give 2.
        const int rings = std::max(2, segments * 2 / 3);
        const float across = polygon_fill(segments);
        // From pole to pole the outline has `rings` edges on each side, so seen from the side it
        // is a polygon of 2 * rings corners. That is why the height has a correction of its own.
        b.ellipsoid(center, radii * Vec3(across, polygon_fill(2 * rings), across), color, segments, rings);
    }
    void blob(Vec3 center, Vec3 radii, Vec4 color, bool small = false) const { blob(center, radii, flat_color(color), small); }
    // A capped or open cone between two points, with the radii widened like a blob's. Pass caps =
    // false where both ends are buried in neighbouring shapes, which saves triangles nobody sees.
    void tube(Vec3 a, Vec3 c, float r0, float r1, const ColorFn& color, bool small = false, bool caps = true) const {
        const int segments = small ? d.small : d.around;
        const float across = polygon_fill(segments);
        b.cylinder(a, c, r0 * across, r1 * across, color, segments, caps);
    }
    void tube(Vec3 a, Vec3 c, float r0, float r1, Vec4 color, bool small = false, bool caps = true) const {
        tube(a, c, r0, r1, flat_color(color), small, caps);
    }
    // A tube rising along +y from y0 to y1: the section's half width runs
    // along x, its half height is the depth along z, and its lift moves it
    // forward (+z).
    void rising(float y0, float y1, const SectionFn& section, const ColorFn& color, bool caps = true, int rings = -1) const {
        // The loft runs along z, and this turn takes its z to +y and its y to -z.
        const engine::Quat turn = engine::math::angle_axis(-90.0f, Vec3(1, 0, 0));
        const float across = polygon_fill(d.around);
        b.set_transform(glm::mat4_cast(turn));
        b.loft(
            y0, y1,
            [&](float u) {
                Section s = section(u);
                // Since the loft's y ends up as -z, the lift changes sign here so that a positive
                // lift in a section still means forward.
                return Section{s.half_width * across, s.half_height * across, -s.lift};
            },
            [&](Vec3 pos, Vec3 n) { return color(turn * pos, turn * n); }, d.around, rings < 0 ? d.rings : rings, caps);
        // Without this the next blob, tube or box would be laid on its side too.
        b.reset_transform();
    }
};

// Cloth: lit a little from above, with a faint weave, or a disruptive
// pattern of three tones for camouflage.
ColorFn cloth(Vec4 base, bool camouflage, std::uint32_t seed, float scale) {
    // The returned functions capture the noise and the tones by value, so they stay valid after
    // this call ends.
    const Noise2 noise(seed);
    if (camouflage) {
        const Vec4 dark = mix(shade(base, 0.6f), rgb(58, 46, 30), 0.4f);
        const Vec4 light = mix(base, rgb(172, 158, 114), 0.5f);
        return [noise, base, dark, light, scale](Vec3 pos, Vec3 n) {
            // Height is mixed into both noise coordinates so the blotches also change up the body
            // and do not run as vertical stripes. Dividing by the body's scale keeps the blotches
            // in proportion on a taller or shorter person.
            const float c = noise.fbm((pos.x * 8.0f + pos.y * 3.1f) / scale, (pos.z * 8.0f - pos.y * 5.3f) / scale, 2);
            // The middle band from -0.22 to 0.2 keeps the base tone; values above it turn dark and
            // values below it light.
            const Vec4 tone = c > 0.2f ? dark : c < -0.22f ? light : base;
            return shade(tone, 0.9f + 0.12f * n.y);
        };
    }
    return [noise, base, scale](Vec3 pos, Vec3 n) {
        return shade(base, 0.92f + 0.1f * n.y + 0.04f * noise.value(pos.x * 40.0f / scale, (pos.y + pos.z) * 40.0f / scale));
    };
}

// Smoother than cloth, with no noise: a face pointing up gets 1.01 of the tone and one pointing
// down 0.89.
ColorFn skin_color(Vec4 skin) {
    return [skin](Vec3, Vec3 n) { return shade(skin, 0.95f + 0.06f * n.y); };
}

// Long coats and hooded jackets hang over the belt.
bool jacket_over_hips(const HumanPlan& p) { return p.look == HumanLook::poacher || p.look == HumanLook::criminal; }

// Each garment derives its own stream from the part's seed (1 jacket, 2 trousers, 3 vest, 4
// headwear, 5 shoes), so their patterns differ, while bones built with the same seed share the
// noise for a garment that spans them.
ColorFn jacket_color(const Part& part) { return cloth(part.p.jacket, part.p.camouflage, derive_seed(part.seed, 1u), part.k); }
ColorFn trousers_color(const Part& part) { return cloth(part.p.trousers, part.p.camouflage, derive_seed(part.seed, 2u), part.k); }

// The trunk's sections, in the frame of the bone drawing them.
Section pelvis_section(const HumanPlan& p, float u) {
    // Starts at 82% of the pelvis's width between the legs, is full by u = 0.4, then draws in to
    // 92% at the waist from u = 0.6 on.
    const float w = p.pelvis_half_width * (0.82f + 0.18f * smoothstep(0.0f, 0.4f, u)) * (1.0f - 0.08f * smoothstep(0.6f, 1.0f, u));
    return {w, p.pelvis_half_depth * (0.86f + 0.14f * smoothstep(0.0f, 0.5f, u)), 0.004f};
}

Section abdomen_section(const HumanPlan& p, float u) {
    // The sine runs from 45 to 153 degrees, so the belly is fullest at about u = 0.42 and has not
    // vanished at either end.
    const float bulge = p.belly * 0.035f * std::sin(engine::math::pi * (0.25f + 0.6f * u));
    // The bulge deepens the section and also lifts it by 0.6 of itself, so most of it shows in
    // front: the front moves out by 1.6 bulges and the back by 0.4. The depth starts from 95% of
    // the pelvis's and ends at the chest's, and the width goes straight from waist to chest.
    return {p.waist_half_width + (p.chest_half_width - p.waist_half_width) * u,
            p.pelvis_half_depth * 0.95f + (p.chest_half_depth - p.pelvis_half_depth * 0.95f) * u + bulge, 0.6f * bulge};
}

Section chest_section(const HumanPlan& p, float u) {
    // Widens from the ribs to slightly beyond the shoulders between u = 0.2 and 0.75, before the
    // neck term begins to narrow it at 0.78.
    const float shoulders = p.chest_half_width + (1.02f * p.shoulder_half_width - p.chest_half_width) * smoothstep(0.2f, 0.75f, u);
    // The power delays the narrowing, so the shoulders slope gently first and then close in on the
    // neck, ending at 38% of their width.
    const float neck = std::pow(smoothstep(0.78f, 1.0f, u), 1.5f);
    return {shoulders * (1.0f - 0.62f * neck), p.chest_half_depth * (1.0f - 0.45f * smoothstep(0.72f, 1.0f, u)),
            0.008f * std::sin(engine::math::pi * u)};
}

// Where the front of a section is at x.
float front_of(const Section& s, float x) {
    // Solves the section's ellipse for depth at x. The clamp keeps the root real for an x outside
    // the body: there the result stays at about a fifth of the half depth, at the flank, instead
    // of becoming NaN.
    const float q = std::clamp(x / s.half_width, -0.98f, 0.98f);
    return s.lift + s.half_height * std::sqrt(1.0f - q * q);
}

// A strap lying on the front of a trunk loft, from (x0, y0) to (x1, y1),
// with brass cartridges along it; `at(y)` gives the section at height y.
template <class SectionAt>
void strap(const Part& part, float x0, float y0, float x1, float y1, const SectionAt& at, Vec4 color, bool cartridges) {
    // Coarser levels halve the number of pieces, and the cartridges go with the `fine` flag.
    const int pieces = part.d.fine ? 6 : 3;
    const float length = std::hypot(x1 - x0, y1 - y0);
    const float tilt = std::atan2(x1 - x0, y0 - y1) * engine::math::rad_to_deg;
    for (int i = 0; i < pieces; ++i) {
        const float t = (static_cast<float>(i) + 0.5f) / static_cast<float>(pieces);
        const float x = x0 + (x1 - x0) * t;
        const float y = y0 + (y1 - y0) * t;
        // Each piece takes the depth of the surface at its own middle, so the strap follows the
        // body's curve in steps. With 3 pieces the middles lie at 1/6, 1/2 and 5/6 of the way.
        const float z = front_of(at(y), x);
        part.b.set_transform(glm::translate(Mat4(1.0f), Vec3(x, y, z)) *
                             glm::mat4_cast(engine::math::angle_axis(-tilt, Vec3(0, 0, 1))));
        part.b.box(Vec3(0.0f), Vec3(0.028f * part.k, 0.52f * length / static_cast<float>(pieces), 0.008f * part.k), color);
        // The cartridges are placed in the piece's frame, so they must be added before the
        // transform is reset.
        if (cartridges && part.d.fine)
            for (const float dx : {-0.014f, 0.0f, 0.014f})
                part.b.box(Vec3(dx * part.k, 0.0f, 0.01f * part.k), Vec3(0.005f * part.k, 0.016f * part.k, 0.005f * part.k),
                           rgb(190, 150, 70));
        part.b.reset_transform();
    }
}

void pelvis(const Part& part) {
    const HumanPlan& p = part.p;
    const float k = part.k;
    const float top = p.hips_to_spine;
    part.rising(-0.11f * k, top, [&](float u) { return pelvis_section(p, u); }, trousers_color(part));
    // Turns a height back into the loft's u: -0.11k gives 0 and `top` gives 1. It must use the
    // same two ends as the loft above, or whatever is laid on the trousers would sink in or float.
    const auto section_at = [&](float y) { return pelvis_section(p, (y + 0.11f * k) / (top + 0.11f * k)); };
    if (jacket_over_hips(p)) {
        // The coat's skirt, flaring a little over the seat.
        part.rising(-0.075f * k, top + 0.01f * k,
                    [&](float u) {
                        // top + 0.085k is the skirt's whole height, from -0.075k to top + 0.01k,
                        // so the section is read at the height where it is drawn. The slightly
                        // larger factors keep the cloth outside the trousers.
                        const Section s = section_at(-0.075f * k + u * (top + 0.085f * k));
                        return Section{s.half_width * (1.07f - 0.03f * u), s.half_height * (1.12f - 0.04f * u), s.lift};
                    },
                    jacket_color(part));
        // The skirt covers the waist, so the belt, buckle and holster are left out.
        return;
    }
    // Read once at the middle of the belt's height and used for the whole band, which therefore
    // stands straight.
    const Section belt = section_at(0.078f * k);
    part.rising(0.06f * k, 0.096f * k, [&](float) { return Section{belt.half_width * 1.04f, belt.half_height * 1.06f, belt.lift}; },
                flat_color(p.belt), false, 1);
    if (!part.d.features) return;
    // The surface depth is scaled by 1.06 like the belt, then pushed out a little, so the buckle
    // sits on the belt and not on the trousers beneath. The duty pouches below do the same.
    part.b.box(Vec3(0.0f, 0.078f * k, front_of(belt, 0.0f) * 1.06f + 0.004f * k), Vec3(0.024f, 0.016f, 0.004f) * k, rgb(176, 164, 120));
    if (p.look == HumanLook::police || p.look == HumanLook::guard) {
        // Holster and pouches on the duty belt.
        part.b.box(Vec3(belt.half_width * 1.05f, 0.03f * k, 0.02f * k), Vec3(0.02f, 0.055f, 0.035f) * k, p.gear);
        for (const float x : {-0.07f, 0.07f})
            part.b.box(Vec3(x * k, 0.078f * k, front_of(belt, x * k) * 1.06f + 0.012f * k), Vec3(0.022f, 0.02f, 0.012f) * k, p.gear);
    }
}

void abdomen(const Part& part) {
    const HumanPlan& p = part.p;
    const float k = part.k;
    // The loft reaches past both ends of the bone to overlap the pelvis and the chest, so bending
    // the spine does not open a gap. That overlap is also why it needs no caps.
    const float y0 = -0.045f * k;
    const float y1 = part.bone.length + 0.03f * k;
    const auto section_at = [&](float y) { return abdomen_section(p, (y - y0) / (y1 - y0)); };
    part.rising(y0, y1, [&](float u) { return abdomen_section(p, u); }, jacket_color(part), false);
    if (p.vest) {
        part.rising(0.0f, y1 + 0.02f * k,
                    [&](float u) {
                        // The vest rises 0.02k above the jacket's loft, so u passes 1 slightly
                        // there; the section's straight lines simply continue.
                        const Section s = section_at(u * (y1 + 0.02f * k));
                        return Section{s.half_width * 1.06f, s.half_height * 1.16f, s.lift};
                    },
                    cloth(p.gear, false, derive_seed(part.seed, 3u), k), false);
        if (part.d.features)
            for (const float x : {-0.075f, 0.0f, 0.075f}) {
                const Section s = section_at(0.05f * k);
                // 1.16 is the vest's own depth factor. If one changes, the other must follow, or
                // the pouches will sink into the vest or hang in front of it.
                part.b.box(Vec3(x * k, 0.05f * k, front_of(s, x * k) * 1.16f + 0.014f * k), Vec3(0.03f, 0.035f, 0.016f) * k,
                           shade(p.gear, 0.85f));
            }
    }
    if (p.bandolier && part.d.features)
        strap(part, 0.02f * k, y1, 0.13f * k, y0 + 0.02f * k, section_at, p.gear, true);
    if (p.look == HumanLook::police && part.d.fine)
        for (int i = 0; i < 2; ++i) {
            const float y = (0.04f + 0.07f * static_cast<float>(i)) * k;
            part.b.box(Vec3(0.0f, y, front_of(section_at(y), 0.0f) + 0.001f), Vec3(0.005f, 0.005f, 0.003f) * k, rgb(200, 180, 90));
        }
}

void chest(const Part& part) {
    const HumanPlan& p = part.p;
    const float k = part.k;
    const float L = part.bone.length;
    const float y0 = -0.03f * k;
    // Starts below the bone to overlap the abdomen and ends just inside the collar, which hides
    // the open top.
    const float y1 = L + 0.015f * k;
    const auto section_at = [&](float y) { return chest_section(p, (y - y0) / (y1 - y0)); };
    part.rising(y0, y1, [&](float u) { return chest_section(p, u); }, jacket_color(part), false);
    // The shoulders' round, where the sleeves join.
    for (const float s : {-1.0f, 1.0f})
        part.blob(Vec3(s * 0.9f * p.shoulder_half_width, 0.74f * L, -0.006f * k), Vec3(0.064f, 0.062f, 0.064f) * k, jacket_color(part));
    // Collar round the neck.
    part.rising(L - 0.012f * k, L + 0.028f * k,
                [&](float) { return Section{p.neck_radius * 1.45f, p.neck_radius * 1.35f, -0.012f * k}; },
                flat_color(p.look == HumanLook::civilian ? shade(p.jacket, 0.9f) : p.trim), false, 1);
    if (p.vest) {
        // Capped, unlike the jacket, because the vest stops at 72% of the chest, where its top
        // edge is in plain sight.
        part.rising(-0.01f * k, 0.72f * L,
                    [&](float u) {
                        const Section s = section_at(-0.01f * k + u * (0.73f * L));
                        return Section{s.half_width * 1.05f, s.half_height * 1.15f, s.lift};
                    },
                    cloth(p.gear, false, derive_seed(part.seed, 3u), k), true);
        if (part.d.features)
            for (const float s : {-1.0f, 1.0f})
                part.b.box(Vec3(s * 0.095f * k, 0.8f * L, 0.0f), Vec3(0.032f * k, 0.014f * k, 1.05f * p.chest_half_depth), p.gear);
    }
    // A tie takes the place of pockets and fastening. Without a tie, those appear on uniforms and
    // work clothes, but not under a vest, which would hide them.
    if (p.tie && part.d.features) {
        // The shirt's opening between the lapels, and the tie down it.
        const float y = 0.72f * L;
        part.b.box(Vec3(0.0f, y, front_of(section_at(y), 0.0f) + 0.001f * k), Vec3(0.03f * k, 0.24f * L, 0.003f * k), p.shirt);
        // Offset further than the shirt panel (0.004k against 0.001k), so the tie shows over it.
        part.b.box(Vec3(0.0f, 0.66f * L, front_of(section_at(0.66f * L), 0.0f) + 0.004f * k), Vec3(0.011f * k, 0.3f * L, 0.003f * k),
                   p.gear);
    } else if (part.d.features && p.look != HumanLook::civilian && !p.vest) {
        // Breast pockets and the fastening down the middle.
        const float y = 0.52f * L;
        for (const float s : {-1.0f, 1.0f}) {
            const float x = s * 0.085f * k;
            part.b.box(Vec3(x, y, front_of(section_at(y), x) + 0.002f * k), Vec3(0.04f, 0.036f, 0.006f) * k, p.trim);
        }
        part.b.box(Vec3(0.0f, 0.45f * L, front_of(section_at(0.45f * L), 0.0f)), Vec3(0.004f * k, 0.5f * L, 0.003f * k), p.trim);
    }
    if (p.look == HumanLook::police && part.d.features) {
        const float x = -0.09f * k;
        const float y = 0.66f * L;
        // Over a vest the depth is scaled by the vest's 1.15, so the badge is pinned to the
        // outermost layer.
        part.b.box(Vec3(x, y, front_of(section_at(y), x) * (p.vest ? 1.15f : 1.0f) + 0.006f * k), Vec3(0.015f, 0.019f, 0.004f) * k,
                   rgb(214, 182, 80));
    }
    // Runs from one shoulder down to x = 0.02k at the foot of the chest, where the abdomen takes
    // it up.
    if (p.bandolier && part.d.features)
        strap(part, -0.15f * k, 0.85f * L, 0.02f * k, y0, section_at, p.gear, true);
    if (p.backpack) {
        // Half the pack's depth is 0.065k, so with its centre 0.07k behind the back it just clears
        // the jacket.
        const float back = p.chest_half_depth + 0.07f * k;
        part.b.box(Vec3(0.0f, 0.42f * L, -back), Vec3(0.13f, 0.19f, 0.065f) * k, shade(p.gear, 0.85f));
        if (part.d.features) {
            part.b.box(Vec3(0.0f, 0.42f * L + 0.17f * k, -back + 0.005f * k), Vec3(0.135f, 0.03f, 0.07f) * k, shade(p.gear, 0.75f));
            for (const float s : {-1.0f, 1.0f})
                part.b.box(Vec3(s * 0.085f * k, 0.86f * L, -0.01f * k), Vec3(0.022f * k, 0.012f * k, 1.02f * p.chest_half_depth),
                           shade(p.gear, 0.7f));
        }
    }
    if (p.look == HumanLook::criminal && part.d.features)
        part.blob(Vec3(0.0f, 0.95f * L, -0.07f * k), Vec3(0.1f, 0.045f, 0.06f) * k, jacket_color(part));
}

void neck(const Part& part) {
    const float k = part.k;
    // Both ends are open: the lower one sits inside the collar and the upper one runs on past the
    // joint into the head. It thins by 8% and leans slightly forward on the way up.
    part.tube(Vec3(0.0f, -0.02f * k, 0.0f), Vec3(0.0f, part.bone.length + 0.012f * k, 0.008f * k), part.p.neck_radius,
              0.92f * part.p.neck_radius, skin_color(part.p.skin), false, false);
}

// Hair and beard as regions of the head's own surface, in the skull's unit terms.
bool is_hair(const HumanPlan& p, Vec3 q) {
    switch (p.hair_style) {
        case HairStyle::bald: return false;
        // The hairline is a slanted plane, high at the forehead and low at the nape. Long hair
        // uses a lower and steeper one than the short styles.
        case HairStyle::long_hair: return q.y > -0.25f + 0.6f * q.z;
        case HairStyle::cropped:
        case HairStyle::short_hair: break;
    }
    // On the skull's midline this meets the surface at about y = 0.38 in front and y = -0.5
    // behind.
    return q.y > -0.07f + 0.49f * q.z;
}

// Below the cheeks and forward of the ears; the jaw solid is coloured separately, by head().
bool is_beard(const HumanPlan& p, Vec3 q) { return p.beard && q.y < -0.3f && q.z > -0.15f; }

// A dome over the skull from `band` (skull units above its centre) up, `grow` times its size.
void dome(const Part& part, Vec3 center, float band, Vec3 grow, float rise, const ColorFn& color) {
    const Vec3 s = part.p.skull * grow;
    const float y0 = center.y + band * part.p.skull.y;
    // The radius of a unit sphere at height `band`, so the rim fits the skull there: a cap's band
    // of 0.28 gives 0.96. The floor keeps the root real if a band reaches 1.
    const float ring = std::sqrt(std::max(0.05f, 1.0f - band * band));
    // Measured so that the top lands at `rise` times the grown skull's height, wherever the band
    // is.
    const float height = (center.y + s.y * rise) - y0;
    part.rising(y0, y0 + height,
                [&](float u) {
                    const float r = ring * std::sqrt(std::max(0.0f, 1.0f - u * u));
                    return Section{s.x * r, s.z * r, center.z};
                },
                color, false, std::max(2, part.d.rings));
}

void headwear(const Part& part, Vec3 c) {
    const HumanPlan& p = part.p;
    const float k = part.k;
    const Vec3 s = p.skull;
    const Vec4 color = p.headwear_color;
    // Only a helmet takes the camouflage pattern; other headwear stays plain even on a camouflaged
    // person.
    const ColorFn fabric = cloth(color, p.camouflage && p.headwear == Headwear::helmet, derive_seed(part.seed, 4u), k);
    switch (p.headwear) {
        case Headwear::none: return;
        case Headwear::cap:
            dome(part, c, 0.28f, Vec3(1.07f, 1.0f, 1.07f), 1.04f, fabric);
            if (part.d.features)
                part.blob(Vec3(0.0f, c.y + 0.3f * s.y, c.z + 1.02f * s.z + 0.028f * k), Vec3(0.062f, 0.007f, 0.042f) * k,
                          shade(color, 0.85f), true);
            break;
        case Headwear::bush_hat:
            dome(part, c, 0.3f, Vec3(1.1f, 1.0f, 1.1f), 1.18f, fabric);
            // The brim is a shallow cone, wide at its lower edge and closing in on the crown. Its
            // radii come from the body's scale, not from the skull.
            part.tube(Vec3(0.0f, c.y + 0.28f * s.y, c.z), Vec3(0.0f, c.y + 0.42f * s.y, c.z), 0.165f * k, 0.11f * k, fabric);
            break;
        case Headwear::helmet:
            dome(part, c, 0.02f, Vec3(1.2f, 1.1f, 1.18f), 1.08f, fabric);
            part.tube(Vec3(0.0f, c.y + 0.0f * s.y, c.z - 0.004f * k), Vec3(0.0f, c.y + 0.07f * s.y, c.z - 0.004f * k),
                      1.24f * s.z, 1.2f * s.z, shade(color, 0.9f));
            break;
        case Headwear::police_cap: {
            // A band round the head, the wide flat crown and the black peak.
            const float band = c.y + 0.3f * s.y;
            // The band and the helmet's rim are round tubes, sized by the skull's depth alone.
            part.tube(Vec3(0.0f, band, c.z), Vec3(0.0f, band + 0.45f * s.y, c.z - 0.01f * k), 1.06f * s.z, 1.12f * s.z, color);
            part.blob(Vec3(0.0f, band + 0.47f * s.y, c.z - 0.012f * k), Vec3(0.118f, 0.022f, 0.13f) * k, shade(color, 1.08f));
            if (part.d.features) {
                part.blob(Vec3(0.0f, band + 0.02f * k, c.z + 1.05f * s.z + 0.02f * k), Vec3(0.06f, 0.006f, 0.035f) * k,
                          rgb(16, 16, 18), true);
                part.b.box(Vec3(0.0f, band + 0.25f * s.y, c.z + 1.09f * s.z), Vec3(0.012f, 0.014f, 0.004f) * k, rgb(214, 182, 80));
            }
            break;
        }
        case Headwear::beanie:
            dome(part, c, 0.25f, Vec3(1.08f, 1.0f, 1.08f), 1.12f, fabric);
            // The turned-up cuff is left open at both ends because the head fills it.
            part.tube(Vec3(0.0f, c.y + 0.22f * s.y, c.z), Vec3(0.0f, c.y + 0.42f * s.y, c.z), 1.1f * s.z, 1.06f * s.z,
                      shade(color, 0.85f), false, false);
            break;
    }
}

void head(const Part& part) {
    const HumanPlan& p = part.p;
    const float k = part.k;
    const Vec3 s = p.skull;
    // The skull's centre is 0.9 of its half height above the joint, so its underside dips a tenth
    // below and swallows the top of the neck.
    const Vec3 c(0.0f, 0.9f * s.y, 0.012f * k);
    const Vec4 hair = p.hair;
    const Vec4 beard = shade(p.hair, 0.9f);
    const bool covered = p.headwear != Headwear::none;
    const ColorFn head_color = [&p, s, c, hair, beard, covered](Vec3 pos, Vec3 n) {
        // Into the skull's unit terms, in which its surface has length 1, so the hair and beard
        // regions fit a skull of any proportions.
        const Vec3 q = (pos - c) / s;
        if (is_beard(p, q)) return beard;
        // Under headwear only the hair at the back and sides shows; the crown is hidden anyway.
        if (is_hair(p, q) && !(covered && q.y > 0.6f)) return shade(hair, 0.95f + 0.08f * n.y);
        return shade(p.skin, 0.95f + 0.06f * n.y);
    };
    part.blob(c, s, head_color);
    const Vec3 jaw_center(0.0f, c.y - 0.55f * s.y, c.z + 0.35f * s.z);
    const Vec3 jaw(0.78f * s.x, 0.42f * s.y, 0.66f * s.z);
    const ColorFn jaw_color = [&p, beard](Vec3, Vec3 n) { return p.beard ? beard : shade(p.skin, 0.95f + 0.06f * n.y); };
    part.blob(jaw_center, jaw, jaw_color);
    // A point on the skull's front at (x, y).
    const auto on_skull = [&](float x, float y) {
        const float qx = x / s.x;
        const float qy = (y - c.y) / s.y;
        // Solves the ellipsoid for z. A point outside the outline gives the skull's middle depth
        // instead of NaN.
        return c.z + s.z * std::sqrt(std::max(0.0f, 1.0f - qx * qx - qy * qy));
    };
    if (part.d.features) {
        part.blob(Vec3(0.0f, c.y - 0.12f * s.y, on_skull(0.0f, c.y - 0.12f * s.y) - 0.002f * k), Vec3(0.012f, 0.022f, 0.018f) * k,
                  shade(p.skin, 0.97f), true);
        for (const float side : {-1.0f, 1.0f})
            part.blob(Vec3(side * 0.97f * s.x, c.y - 0.05f * s.y, c.z - 0.05f * s.z), Vec3(0.012f, 0.027f, 0.017f) * k,
                      shade(p.skin, 0.92f), true);
    }
    if (part.d.fine) {
        for (const float side : {-1.0f, 1.0f}) {
            const float x = side * 0.4f * s.x;
            const float eye_y = c.y + 0.06f * s.y;
            part.blob(Vec3(x, eye_y, on_skull(x, eye_y) - 0.002f * k), Vec3(0.011f, 0.007f, 0.006f) * k, rgb(32, 26, 22), true);
            const float brow_y = c.y + 0.22f * s.y;
            part.b.box(Vec3(x, brow_y, on_skull(x, brow_y)), Vec3(0.015f, 0.003f, 0.004f) * k, shade(hair, 0.9f));
        }
        const float mouth_y = c.y - 0.5f * s.y;
        // The mouth lies on the jaw, which stands further out than the skull there: qy = 0.05 /
        // 0.42 = 0.12, so the depth is 0.35 + 0.66 * 0.993, about 1.005 skull depths, against 0.87
        // on the skull itself. Using on_skull here would bury it.
        const float qy = (mouth_y - jaw_center.y) / jaw.y;
        part.b.box(Vec3(0.0f, mouth_y, jaw_center.z + jaw.z * std::sqrt(1.0f - qy * qy)), Vec3(0.018f, 0.003f, 0.003f) * k,
                   p.beard ? shade(beard, 0.7f) : p.lips);
    }
    // A separate mass behind and below the skull, since colouring the surface alone cannot give
    // hair any length. It is kept at each level of detail because it changes the outline.
    if (p.hair_style == HairStyle::long_hair)
        part.blob(Vec3(0.0f, c.y - 0.45f * s.y, c.z - 0.5f * s.z), Vec3(0.92f * s.x, 0.62f * s.y, 0.52f * s.z), shade(hair, 0.95f));
    headwear(part, c);
}

// Short sleeves end at the middle of the upper arm.
bool bare_forearms(const HumanPlan& p) { return !p.long_sleeves; }

void upper_arm(const Part& part) {
    const HumanPlan& p = part.p;
    const float k = part.k;
    const float L = part.bone.length;
    const float r0 = 1.12f * p.arm_radius;
    const float r1 = 0.92f * p.arm_radius;
    // A ball at the shoulder fills the joint when the arm is raised away from the chest.
    part.blob(Vec3(0.0f, -0.02f * k, 0.0f), Vec3(1.15f, 1.25f, 1.15f) * r0, jacket_color(part));
    if (bare_forearms(p)) {
        part.tube(Vec3(0.0f), Vec3(0.0f, -0.45f * L, 0.0f), r0, 0.98f * r0, jacket_color(part));
        // The bare arm is thinner than the sleeve and begins inside it, at 0.4 of the length
        // against the sleeve's end at 0.45, so no gap shows at the hem. It runs 3% past the elbow,
        // into the forearm's ball.
        part.tube(Vec3(0.0f, -0.4f * L, 0.0f), Vec3(0.0f, -1.03f * L, 0.0f), 0.85f * r0, 0.85f * r1, skin_color(p.skin), false, false);
    } else {
        part.tube(Vec3(0.0f), Vec3(0.0f, -1.03f * L, 0.0f), r0, r1, jacket_color(part), false, false);
    }
    if (part.d.features && (p.look == HumanLook::guard || p.look == HumanLook::police))
        part.b.box(Vec3(part.side() * 0.98f * r0, -0.22f * L, 0.0f), Vec3(0.004f, 0.03f, 0.024f) * k, p.trim);
}

void lower_arm(const Part& part) {
    const HumanPlan& p = part.p;
    const float L = part.bone.length;
    // These factors repeat those at the lower end of upper_arm, so the elbow's ball has the radius
    // with which the upper arm ends. Change them together.
    const float r1 = 0.92f * p.arm_radius;
    const float wrist = 0.72f * p.arm_radius;
    if (bare_forearms(p)) {
        part.blob(Vec3(0.0f), Vec3(0.85f * r1), skin_color(p.skin));
        part.tube(Vec3(0.0f, 0.02f * part.k, 0.0f), Vec3(0.0f, -L, 0.0f), 0.85f * r1, 0.85f * wrist, skin_color(p.skin), false, false);
        return;
    }
    part.blob(Vec3(0.0f), Vec3(r1), jacket_color(part));
    part.tube(Vec3(0.0f, 0.02f * part.k, 0.0f), Vec3(0.0f, -0.9f * L, 0.0f), 0.98f * r1, wrist, jacket_color(part), false, false);
    // The cuff starts at 0.88, before the sleeve ends at 0.9, and is slightly wider than the
    // wrist, so it covers the sleeve's open end.
    part.tube(Vec3(0.0f, -0.88f * L, 0.0f), Vec3(0.0f, -0.99f * L, 0.0f), 1.04f * wrist, 1.04f * wrist, p.trim);
}

void hand(const Part& part) {
    const HumanPlan& p = part.p;
    const float k = part.k;
    // The palm faces the body's midline; curled fingers go that way.
    const float in = -part.side();
    const Vec4 tone = p.gloves ? shade(p.gear, 0.7f) : p.skin;
    // Gloves go through the same function as skin, with the darkened gear colour in place of the
    // skin tone.
    const ColorFn color = skin_color(tone);
    part.tube(Vec3(0.0f, 0.012f * k, 0.0f), Vec3(0.0f, -0.03f * k, 0.0f), 0.68f * p.arm_radius, 0.6f * p.arm_radius, color, true, false);
    part.blob(Vec3(in * 0.002f * k, -0.052f * k, 0.0f), Vec3(0.022f, 0.052f, 0.042f) * k, color);
    if (part.d.fine) {
        for (int i = 0; i < 4; ++i) {
            // The four fingers stand at z = 0.027, 0.009, -0.009 and -0.027 (times k). The last
            // one, farthest from the thumb, is the short one.
            const float z = (0.027f - 0.018f * static_cast<float>(i)) * k;
            const float reach = i == 3 ? 0.82f : 1.0f;
            const Vec3 knuckle(0.0f, -0.09f * k, z);
            const Vec3 middle(in * 0.012f * k, -(0.09f + 0.035f * reach) * k, 1.05f * z);
            // The tip goes further inwards than the middle joint (0.032k against 0.012k), which
            // gives the relaxed curl.
            const Vec3 tip(in * 0.032f * k, -(0.09f + 0.058f * reach) * k, z);
            part.tube(knuckle, middle, 0.0095f * k, 0.009f * k, color, true);
            part.tube(middle, tip, 0.009f * k, 0.008f * k, color, true);
        }
    } else {
        // A single solid stands in for the four fingers at the coarser levels.
        part.blob(Vec3(in * 0.012f * k, -0.112f * k, 0.0f), Vec3(0.019f, 0.04f, 0.038f) * k, color, true);
    }
    if (part.d.features)
        part.tube(Vec3(in * 0.008f * k, -0.03f * k, 0.03f * k), Vec3(in * 0.022f * k, -0.072f * k, 0.052f * k), 0.011f * k,
                  0.009f * k, color, true);
}

void upper_leg(const Part& part) {
    const HumanPlan& p = part.p;
    const float k = part.k;
    const float L = part.bone.length;
    part.blob(Vec3(0.0f, -0.06f * k, 0.005f * k), Vec3(1.02f * p.thigh_radius, 0.12f * k, 1.1f * p.thigh_radius), trousers_color(part));
    // Ends at 1.08 calf radii just past the knee, the radius with which lower_leg starts, so the
    // trouser leg runs on unbroken.
    part.tube(Vec3(0.0f, -0.05f * k, 0.0f), Vec3(0.0f, -1.02f * L, 0.0f), p.thigh_radius, 1.08f * p.calf_radius, trousers_color(part),
              false, false);
    if (part.d.features && (p.look == HumanLook::poacher || p.look == HumanLook::guard))
        part.b.box(Vec3(part.side() * 0.93f * p.thigh_radius, -0.5f * L, 0.01f * k), Vec3(0.012f, 0.05f, 0.04f) * k,
                   shade(p.trousers, 0.85f));
}

void lower_leg(const Part& part) {
    const HumanPlan& p = part.p;
    const float k = part.k;
    const float L = part.bone.length;
    const float r = p.calf_radius;
    part.blob(Vec3(0.0f, 0.0f, 0.006f * k), Vec3(1.09f * r, 1.3f * r, 1.12f * r), trousers_color(part));
    if (p.boots) {
        // The trousers run on to 0.46 of the length while the boot begins at 0.42, and the ring
        // over that stretch hides where the two change places.
        part.tube(Vec3(0.0f, 0.02f * k, 0.0f), Vec3(0.0f, -0.46f * L, -0.004f * k), 1.08f * r, 1.1f * r, trousers_color(part), false, false);
        part.tube(Vec3(0.0f, -0.42f * L, -0.004f * k), Vec3(0.0f, -L - 0.01f * k, 0.0f), 1.02f * r, 0.85f * r, p.footwear, false, false);
        part.tube(Vec3(0.0f, -0.42f * L, -0.004f * k), Vec3(0.0f, -0.47f * L, -0.004f * k), 1.1f * r, 1.1f * r, shade(p.footwear, 0.85f));
        return;
    }
    part.tube(Vec3(0.0f, 0.02f * k, 0.0f), Vec3(0.0f, -0.5f * L, -0.004f * k), 1.08f * r, 1.1f * r, trousers_color(part), false, false);
    // This tube keeps its caps, as the hem is wider than the sock (0.9 against 0.62 calf radii)
    // and one could otherwise look up into an empty trouser leg.
    part.tube(Vec3(0.0f, -0.5f * L, -0.004f * k), Vec3(0.0f, -0.97f * L, 0.0f), 1.1f * r, 0.9f * r, trousers_color(part), false);
    part.tube(Vec3(0.0f, -0.95f * L, 0.0f), Vec3(0.0f, -L - 0.01f * k, 0.0f), 0.62f * r, 0.6f * r, rgb(210, 206, 198), true, false);
}

void foot(const Part& part) {
    const HumanPlan& p = part.p;
    const float k = part.k;
    const float a = p.ankle_height;
    const float fl = p.foot_length;
    // Bright shoes are trainers, with white soles.
    const bool trainers = !p.boots && (p.footwear.x + p.footwear.y + p.footwear.z) > 2.0f;
    const Vec4 sole = trainers ? rgb(236, 236, 232) : shade(p.footwear, 0.55f);
    part.tube(Vec3(0.0f, 0.02f * k, -0.004f * k), Vec3(0.0f, -0.5f * a, 0.0f), 0.85f * p.calf_radius, 0.85f * p.calf_radius,
              p.boots ? p.footwear : rgb(210, 206, 198), false, false);
    // A rounded upper over the foot on a sole of the same outline.
    part.blob(Vec3(0.0f, -a + 0.04f * k, 0.28f * fl), Vec3(0.047f * k, 0.042f * k, 0.5f * fl), cloth(p.footwear, false, derive_seed(part.seed, 5u), k));
    // The ground is one ankle height below the joint. The sole's underside comes to -a - 0.001k
    // before the coarse levels' widening, so it just meets the floor.
    part.blob(Vec3(0.0f, -a + 0.008f * k, 0.28f * fl), Vec3(0.05f * k, 0.009f * k, 0.52f * fl), flat_color(sole));
}

// The mean colour of a mesh's vertices within a stretch along z.
Vec4 mean_color(const engine::Mesh& mesh, float z0, float z1) {
    Vec4 sum(0.0f);
    float count = 0.0f;
    for (const auto& v : mesh.vertices)
        if (v.position.z >= z0 && v.position.z <= z1) {
            sum += v.color;
            count += 1.0f;
        }
    // With no vertex in the stretch there is nothing to divide by, so a dark grey stands in.
    return count > 0.0f ? sum / count : rgb(60, 60, 60);
}

}  // namespace

// Gives the same mesh for the same arguments, which the remake function below depends on. The
// caller shares ownership of a mesh that can no longer be changed.
engine::MeshRef human_part_mesh(const HumanPlan& plan, const HumanBone& bone, std::uint32_t seed, int detail) {
    // Levels out of range take the nearest one: -1 becomes 0, and a number past the end becomes
    // the coarsest.
    const int level = std::clamp(detail, 0, human_detail_levels - 1);
    MeshBuilder b(std::string(human_display_name(plan.look)) + "." + bone.name + (level == 0 ? "" : " LOD" + std::to_string(level)));
    // The last value is k: a person of 1.62 m gets 0.9, which shrinks the offsets written for a
    // 1.8 m body.
    const Part part{b, plan, bone, details[level], derive_seed(seed, 0x6000u), plan.height / 1.8f};
    // There is no default branch, so a role added without a case here would give an empty mesh.
    switch (bone.role) {
        case R::hips: pelvis(part); break;
        case R::spine: abdomen(part); break;
        case R::chest: chest(part); break;
        case R::neck: neck(part); break;
        case R::head: head(part); break;
        case R::upper_arm: upper_arm(part); break;
        case R::lower_arm: lower_arm(part); break;
        case R::hand: hand(part); break;
        case R::upper_leg: upper_leg(part); break;
        case R::lower_leg: lower_leg(part); break;
        case R::foot: foot(part); break;
    }
    engine::Mesh mesh = b.build();
    // Only ever drawn: the hit zones are capsules on the bones.
    mesh.readable = false;
    // The plan and the bone are captured as copies, because the caller's may be gone by the time
    // the mesh is made again.
    mesh.remake = [plan, bone, seed, detail] { return *human_part_mesh(plan, bone, seed, detail); };
    return std::make_shared<const engine::Mesh>(std::move(mesh));
}

// The rifle at three grades: the full mesh, a handful of plain solids, or nothing. Callers must
// expect a null result from detail 2 upwards.
engine::MeshRef held_rifle_mesh(int rifle_id, int detail) {
    if (detail >= 2) return nullptr;
    engine::MeshRef full = rifle_mesh(rifle_id);
    if (detail <= 0) return full;
    const RifleModel model = rifle_model(rifle_id);
    // The colours are averaged from the full mesh, the stock from behind the grip and the metal
    // from the barrel, so the simple rifle matches its model without a table of its own.
    const Vec4 stock = mean_color(*full, -0.4f, -0.15f);
    const Vec4 metal = mean_color(*full, 0.2f, model.muzzle.z);
    MeshBuilder b("Rifle" + std::to_string(rifle_id) + " LOD1");
    b.box(Vec3(0.0f, 0.03f, -0.2f), Vec3(0.02f, 0.045f, 0.17f), stock);
    b.box(Vec3(0.0f, 0.06f, 0.03f), Vec3(0.02f, 0.025f, 0.13f), metal);
    // The barrel ends at the model's own muzzle and the scope below sits at its own eye height, so
    // the outline keeps the proportions of each rifle.
    b.cylinder(Vec3(0.0f, 0.07f, 0.16f), Vec3(0.0f, 0.07f, model.muzzle.z), 0.013f, 0.012f, metal, 5);
    b.cylinder(Vec3(0.0f, model.scope_eye.y, -0.14f), Vec3(0.0f, model.scope_eye.y, 0.2f), 0.022f, 0.024f, shade(metal, 0.8f), 5);
    b.box(Vec3(0.0f, -0.01f, 0.06f), Vec3(0.014f, 0.03f, 0.035f), metal);
    engine::Mesh mesh = b.build();
    mesh.readable = false;
    // Captures just the two numbers, and goes through the full rifle again for the colours.
    mesh.remake = [rifle_id, detail] { return *held_rifle_mesh(rifle_id, detail); };
    return std::make_shared<const engine::Mesh>(std::move(mesh));
}

}  // namespace content
