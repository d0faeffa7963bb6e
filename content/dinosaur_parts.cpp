/*
 * Builds the mesh of one bone's body part from a body plan, a rig and a seed. dinosaur_part_mesh
 * calls part_arrays, which sends the bone by its role to a function that adds lofts, ellipsoids,
 * cones and plates to a MeshBuilder. Positions are in the bone's own frame: trunk, neck and head
 * run along z, the tail toward -z and limbs down -y. Neighbouring parts overlap at the joints so
 * bending opens no gap. Random details come from the seed alone, which is what allows a mesh to be
 * made again on demand.
 */
#include "content/dinosaur_parts.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/mesh_builder.h"
#include "content/noise.h"
#include "content/rng.h"

namespace content {

namespace {

using K = DinosaurKind;

// Needs edge0 and edge1 to differ; results are clamped to 0 and 1 outside them.
float smoothstep(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Rounds a loft's ends: 0 at both ends, 1 in between.
float rounded_ends(float u, float back, float front) {
    // Near an end the smoothstep grows with the square of the distance, which would draw the loft
    // out to a thin spike. Its root grows in proportion instead and closes it bluntly: at u = 0.1
    // with back = 0.2 the result is 0.71 rather than 0.5. Both widths must be above zero.
    return std::sqrt(smoothstep(0.0f, back, u)) * std::sqrt(1.0f - smoothstep(1.0f - front, 1.0f, u));
}

// Skin: darker back, pale belly, and the species' markings on top.
ColorFn skin_color(const BodyPlan& p, std::uint32_t seed, float pattern_scale) {
    // The returned function holds its own copies of the plan and the noise, so it may outlive the
    // arguments. The pattern scale affects just the banded species.
    const Noise2 spots(seed);
    // Pattern coordinates are divided by this, so markings grow with the animal. The floor of 0.3
    // keeps them from becoming too fine on a small body.
    const float size = std::max(0.3f, p.hip_height);
    return [p, spots, size, pattern_scale](Vec3 pos, Vec3 n) {
        // Blends from belly to back by the normal's height instead of the position: 0 for normals
        // below -0.5, 1 above 0.35, and half at -0.075, just under the side's horizontal.
        const float top = smoothstep(-0.5f, 0.35f, n.y);
        Vec4 c = mix(p.belly, p.skin, top);
        float mark = 0.0f;
        switch (p.kind) {
            // At hip height 2 and scale 1 the sine advances 4.5 per metre of z, so a band returns
            // about every 1.4 m. The noise shifts its edges so they are not straight.
            case K::velociraptor:
            case K::carnotaurus:
            case K::spinosaurus:
                // Dark bands across the back.
                mark = smoothstep(0.35f, 0.7f, std::sin(pos.z * 9.0f * pattern_scale / size + pos.y * 2.0f / size) +
                                                   0.4f * spots.value(pos.x * 6.0f / size, pos.z * 6.0f / size));
                break;
            case K::parasaurolophus:
            case K::brontosaurus:
                mark = 0.6f * smoothstep(0.25f, 0.55f, spots.value(pos.x * 9.0f / size, pos.z * 9.0f / size + pos.y * 5.0f / size));
                break;
            case K::stegosaurus:
                mark = smoothstep(0.2f, 0.6f, spots.fbm(pos.z * 2.5f / size, pos.y * 2.5f / size, 2));
                break;
            case K::ankylosaurus:
                mark = 0.5f * smoothstep(0.0f, 0.6f, spots.value(pos.x * 8.0f / size, pos.z * 8.0f / size));
                break;
        }
        // Multiplying the marking by top fades it out toward the belly. The last noise varies the
        // brightness slightly, whatever the species.
        return shade(mix(c, p.markings, mark * top), 0.92f + 0.1f * spots.value(pos.x * 20.0f / size, pos.z * 20.0f / size));
    };
}

// Factors on the skull's half width and half height at the snout's tip, before the end is rounded
// off. Head and jaw both taper by the width, so the two stay aligned; 0.45 leaves 45 percent of
// the skull's width.
struct HeadShape {
    float snout_width;
    float snout_height;
};

HeadShape head_shape(K kind) {
    switch (kind) {
        case K::velociraptor: return {0.45f, 0.5f};
        case K::ankylosaurus: return {0.8f, 0.7f};
        case K::stegosaurus: return {0.45f, 0.55f};
        case K::parasaurolophus: return {0.75f, 0.45f};
        case K::brontosaurus: return {0.7f, 0.6f};
        case K::carnotaurus: return {0.7f, 0.8f};
        case K::spinosaurus: break;
    }
    return {0.32f, 0.4f};
}

bool has_teeth(K kind) { return kind == K::velociraptor || kind == K::carnotaurus || kind == K::spinosaurus; }

// Rows of bony knobs over an ellipsoid's upper half, with spikes along its sides.
void osteoderms(MeshBuilder& b, Vec3 center, Vec3 radii, Vec4 color, float knob, Rng& rng, bool side_spikes) {
    // Places 26 knobs: five per side at 30 and 55 degrees, three per side at 80, where the rows
    // come close together. The z directions are spread evenly, for five from -0.6 to 0.6 before
    // normalising.
    for (const float elevation : {30.0f, 55.0f, 80.0f}) {
        const float e = elevation * engine::math::deg_to_rad;
        const int around = elevation > 70.0f ? 3 : 5;
        for (int i = 0; i < around; ++i) {
            for (const float side : {-1.0f, 1.0f}) {
                const float z = -0.75f + 1.5f * (static_cast<float>(i) + 0.5f) / static_cast<float>(around);
                const Vec3 dir = glm::normalize(Vec3(side * std::cos(e), std::sin(e), z));
                const Vec3 at = center + radii * dir;
                // Dividing by the radii gives the ellipsoid's true normal. The direction from the
                // centre would tilt the knobs wherever the radii differ.
                const Vec3 n = glm::normalize(dir / radii);
                // The base sits 0.3 knobs below the surface, so the cone's flat foot does not show
                // on the curved skin.
                b.cone(at - n * (0.3f * knob), at + n * knob * rng.range(0.8f, 1.2f), knob * 0.9f, shade(color, rng.range(0.85f, 1.05f)), 6);
            }
        }
    }
    if (!side_spikes) return;
    for (int i = 0; i < 3; ++i) {
        for (const float side : {-1.0f, 1.0f}) {
            // Three spikes per side at z directions -0.6, 0 and 0.6, starting half a knob inside
            // the body and pointing outward, slightly up and back.
            const float z = -0.6f + 0.6f * static_cast<float>(i);
            const Vec3 dir = glm::normalize(Vec3(side, 0.1f, z));
            const Vec3 at = center + radii * dir;
            b.cone(at - Vec3(side * knob * 0.5f, 0, 0), at + glm::normalize(Vec3(side, 0.2f, -0.35f)) * (2.6f * knob), 1.1f * knob, color, 6);
        }
    }
}

// Two staggered rows of plates standing on a part's back (at height top_y)
// from z0 to z1, growing from height0 to height1 on the way.
void back_plates(MeshBuilder& b, float z0, float z1, float top_y, float height0, float height1, Vec4 color, int count, float thickness) {
    // Negative when z1 lies behind z0, as on the tail, so the plate width below uses its absolute
    // value. The count must be above zero.
    const float pitch = (z1 - z0) / static_cast<float>(count);
    for (int i = 0; i < count; ++i) {
        const float t = (static_cast<float>(i) + 0.5f) / static_cast<float>(count);
        // Plates alternate left and right of the midline. Their outlines are longer than the
        // spacing, so neighbours overlap in z and the sideways offset keeps them apart.
        const float side = (i % 2 == 0) ? -1.0f : 1.0f;
        const float height = height0 + (height1 - height0) * t;
        const float x = side * 0.06f * height;
        const float zc = z0 + (z1 - z0) * t;
        // A broad kite: narrow foot, wide shoulders, a rounded point leaning back.
        const float half = 0.55f * std::fabs(pitch) + 0.25f * height;
        // Mirrors the outline with the direction of the run, so the tip leans toward z0 whichever
        // way the row goes.
        const float dir = z1 > z0 ? 1.0f : -1.0f;
        // The foot is set 10 percent of the plate's height below top_y, which hides its edge in
        // the body.
        const Vec3 foot_a(x, top_y - 0.1f * height, zc - 0.35f * half * dir);
        const Vec3 foot_b(x, top_y - 0.1f * height, zc + 0.35f * half * dir);
        const Vec3 shoulder_a(x * 1.3f, top_y + 0.5f * height, zc - half * dir);
        const Vec3 shoulder_b(x * 1.3f, top_y + 0.55f * height, zc + 0.9f * half * dir);
        const Vec3 tip(x * 1.5f, top_y + height, zc - 0.2f * half * dir);
        // Three triangles fanned out from foot_a fill the five-cornered outline.
        b.plate(foot_a, foot_b, shoulder_b, thickness, color);
        b.plate(foot_a, shoulder_b, tip, thickness, color);
        b.plate(foot_a, tip, shoulder_a, thickness, color);
    }
}

// The trunk is one smooth body from behind the hips to in front of the
// shoulders, described in the hips' frame (the spine joint 0.5 torso lengths
// ahead, the chest joint one). Each of the three trunk bones draws its stretch,
// overlapping the next, so the trunk bends a little without opening a gap.
struct Trunk {
    // t, w and h are the plan's torso length, half width and half height. With z = 0 at the hips
    // joint, the body reaches from -back to front.
    float t;
    float w;
    float h;
    // How far the chest joint lies above the hips joint; the centre line climbs by this much over
    // one torso length.
    float rise;
    float back;
    float front;

    float length() const { return back + front; }
    // Fraction of the way along the whole trunk. With back 0.38 and front 1.42 torso lengths the
    // total is 1.8, so the hips joint sits at 0.38 / 1.8 = 0.21.
    float u(float z) const { return (z + back) / length(); }
    // The cross-section depends on the trunk position alone and not on the bone that asks, so the
    // stretches of two bones coincide where they overlap. The full width and height are reached
    // halfway along, where the centre also sags by 0.08 h.
    Section at(float z) const {
        const float uu = std::clamp(u(z), 0.0f, 1.0f);
        const float round = rounded_ends(uu, 0.2f, 0.22f);
        const float belly = std::sin(engine::math::pi * uu);
        return Section{w * (0.82f + 0.18f * belly) * round, h * (0.8f + 0.2f * belly) * round,
                       rise * z / t - 0.08f * h * belly};
    }
};

Trunk trunk_of(const BodyPlan& p, const Rig& rig) {
    // The spine joint is halfway to the chest, so twice its height is the full rise. The rig must
    // contain a bone named "Spine".
    const float rise = 2.0f * rig.bones[static_cast<std::size_t>(rig.find("Spine"))].rest_position.y;
    return {p.torso_length, p.torso_half_width, p.torso_half_height, rise, 0.38f * p.torso_length, 1.42f * p.torso_length};
}

// The stretch [z0, z1] (hips' frame) of the trunk, drawn in the frame of a bone at `joint` (hips' frame).
void trunk_piece(MeshBuilder& b, const Trunk& trunk, float z0, float z1, Vec3 joint, const ColorFn& color) {
    // Both ends and the lift are moved by the joint's position, because the mesh is drawn relative
    // to the bone while the sections are computed in the hips' frame.
    b.loft(z0 - joint.z, z1 - joint.z, [&](float v) {
               Section s = trunk.at(z0 + (z1 - z0) * v);
               s.lift -= joint.y;
               return s;
           },
           color, 16, 8);
}

void torso(MeshBuilder& b, const BodyPlan& p, const Rig& rig, const RigBone& bone, std::uint32_t seed) {
    const Trunk trunk = trunk_of(p, rig);
    // Starts with the hips' stretch, -0.38 to 0.62 torso lengths. The spine takes 0.38 to 1.12 and
    // the chest 0.88 to 1.42, so two neighbours share 0.24 torso lengths.
    float z0 = -trunk.back;
    float z1 = 0.62f * p.torso_length;
    Vec3 joint(0.0f);
    if (bone.role == BoneRole::spine) {
        z0 = 0.38f * p.torso_length;
        z1 = 1.12f * p.torso_length;
        joint = Vec3(0.0f, 0.5f * trunk.rise, 0.5f * p.torso_length);
    } else if (bone.role == BoneRole::chest) {
        z0 = 0.88f * p.torso_length;
        z1 = trunk.front;
        joint = Vec3(0.0f, trunk.rise, p.torso_length);
    }
    trunk_piece(b, trunk, z0, z1, joint, skin_color(p, seed, 1.0f));
    // Offsets by role give each trunk bone its own random sequence; neck and tail use bases of 300
    // and 500 to stay clear of these.
    Rng rng(derive_seed(seed, static_cast<std::uint32_t>(bone.role) + 100u));
    // Features stand on the trunk's back: its top at z (hips' frame), in the bone's frame.
    const auto top_at = [&](float z) {
        // Stops at 95 percent of the half height, so features start slightly inside the skin.
        const Section s = trunk.at(z);
        return s.lift + 0.95f * s.half_height - joint.y;
    };
    const float mid = 0.5f * (z0 + z1);
    // Feature sizes below are written for an animal with hips at 2 m; hips at 1 m halve them.
    const float scale = p.hip_height / 2.0f;
    switch (p.kind) {
        case K::ankylosaurus: {
            const Section s = trunk.at(mid);
            osteoderms(b, Vec3(0.0f, s.lift - joint.y, mid - joint.z), Vec3(s.half_width, s.half_height, 0.42f * (z1 - z0)),
                       p.accent, 0.11f, rng, true);
            break;
        }
        case K::stegosaurus: {
            // Tallest plates over the hips.
            const float before = bone.role == BoneRole::hips ? 0.55f : bone.role == BoneRole::spine ? 0.85f : 0.65f;
            // Each bone ends at the height where the next begins: hips 0.55 to 0.85, spine 0.85 to
            // 0.65, chest 0.65 to 0.4. Keep these pairs equal or the row gets a step at the
            // joints.
            const float after = bone.role == BoneRole::hips ? 0.85f : bone.role == BoneRole::spine ? 0.65f : 0.4f;
            const float za = bone.role == BoneRole::hips ? -0.2f * p.torso_length : z0 + 0.1f * (z1 - z0);
            const float zb = z1 - 0.1f * (z1 - z0);
            back_plates(b, za - joint.z, zb - joint.z, top_at(mid), before * scale, after * scale, p.accent, 3, 0.05f);
            break;
        }
        case K::spinosaurus: {
            // One sail over the whole back, highest in the middle.
            const float sail_height = 1.7f * scale;
            const float start = -0.1f * p.torso_length;
            const float end = 1.25f * p.torso_length;
            // Cuts the sail to this bone's stretch while the height still follows the whole sail,
            // so the pieces on the three bones form one arc, peaking at 0.575 torso lengths.
            const float a = std::max(z0, start);
            const float c = std::min(z1, end);
            if (c > a) {
                // sin(pi) comes out a hair below 0 in floats: its root would be NaN.
                const auto height = [&](float z) {
                    const float along = std::clamp((z - start) / (end - start), 0.0f, 1.0f);
                    // The power below 1 fills the arc out, so the sail rises quickly from its
                    // ends.
                    return sail_height * std::pow(std::max(0.0f, std::sin(engine::math::pi * along)), 0.6f);
                };
                constexpr int panels = 6;
                for (int i = 0; i < panels; ++i) {
                    const float za = a + (c - a) * static_cast<float>(i) / panels;
                    const float zb = a + (c - a) * static_cast<float>(i + 1) / panels;
                    const Vec3 base_a(0.0f, top_at(za) - 0.05f, za - joint.z);
                    const Vec3 base_b(0.0f, top_at(zb) - 0.05f, zb - joint.z);
                    const Vec3 top_a = base_a + Vec3(0.0f, height(za), 0.0f);
                    const Vec3 top_b = base_b + Vec3(0.0f, height(zb), 0.0f);
                    // Two triangles make one panel. A panel's far edge uses the same z as the next
                    // one's near edge, so the strip is closed.
                    b.plate(base_a, base_b, top_b, 0.05f, p.accent);
                    b.plate(base_a, top_b, top_a, 0.05f, shade(p.accent, 1.04f));
                }
            }
            break;
        }
        default: break;
    }
}

// Draws one segment as a tapering loft. The segments together lose 30 percent of the neck's radius
// between base and head.
void neck(MeshBuilder& b, const BodyPlan& p, const RigBone& bone, std::uint32_t seed) {
    const float n = static_cast<float>(p.neck_segments);
    const float taper = 0.3f;
    // The first segment starts wider, at 1.45 neck radii or 55 percent of the trunk's smaller half
    // size if that is more, so the neck flows out of the shoulders.
    const float r0 = bone.chain == 0 ? std::max(p.neck_radius * 1.45f, 0.55f * std::min(p.torso_half_width, p.torso_half_height))
                                     : p.neck_radius * (1.0f - taper * static_cast<float>(bone.chain) / n);
    // Equals the starting radius of the next segment. With four segments and a radius of 0.2,
    // chain 1 goes from 0.185 to 0.17 and chain 2 begins at 0.17.
    const float r1 = p.neck_radius * (1.0f - taper * static_cast<float>(bone.chain + 1) / n);
    const float l = bone.length;
    // Reaches 20 percent behind the joint and 15 percent past the next one, which covers the seams
    // when the neck bends.
    b.loft(-0.2f * l, 1.15f * l, [=](float u) { const float r = r0 + (r1 - r0) * u; return Section{r, 1.15f * r, 0.0f}; },
           skin_color(p, seed, 1.0f), 12, 4);
    if (p.kind == K::ankylosaurus) {
        Rng rng(derive_seed(seed, 300u + static_cast<std::uint32_t>(bone.chain)));
        osteoderms(b, Vec3(0.0f, 0.0f, 0.5f * l), Vec3(r0, 1.1f * r0, 0.6f * l), p.accent, 0.08f, rng, false);
    } else if (p.kind == K::stegosaurus) {
        back_plates(b, 0.0f, l, 1.05f * r0, 0.25f * p.hip_height / 2.0f, 0.4f * p.hip_height / 2.0f, p.accent, 3, 0.04f);
    }
}

void head(MeshBuilder& b, const BodyPlan& p, std::uint32_t seed) {
    const float hl = p.head_length;
    const float hw = p.head_half_width;
    const float hh = p.head_half_height;
    const HeadShape shape = head_shape(p.kind);
    const auto section = [=](float u) {
        const float round = rounded_ends(u, 0.18f, 0.1f);
        const float snout = smoothstep(0.25f, 1.0f, u);
        return Section{hw * (1.0f + (shape.snout_width - 1.0f) * snout) * round,
                       0.8f * hh * (1.0f + (shape.snout_height - 1.0f) * snout) * round, hh * (0.15f - 0.15f * u)};
    };
    // Starts behind the head joint so the rounded back of the skull sinks into the neck.
    const float z0 = -0.12f * hl;
    b.loft(z0, hl, section, skin_color(p, seed, 1.6f), 14, 10);
    // Turns a z position back into the loft's own parameter, so eyes and teeth are placed from the
    // same section the skin was built from and follow a change in the head's shape.
    const auto at = [&](float z) { return section((z - z0) / (hl - z0)); };
    // Eyes high on the sides, a third of the way down the head.
    const Section eye_s = at(0.2f * hl);
    // At least 1.2 cm in radius, so a small head still shows its eyes.
    const float eye = std::max(0.012f, 0.16f * hh);
    for (const float side : {-1.0f, 1.0f})
        b.ellipsoid(Vec3(side * 0.82f * eye_s.half_width, eye_s.lift + 0.35f * eye_s.half_height, 0.2f * hl), Vec3(eye),
                    rgb(28, 22, 14), 8, 5);
    if (has_teeth(p.kind)) {
        for (int i = 0; i < 6; ++i) {
            // Six teeth per side from 0.35 to 0.85 of the head's length, short of the rounded tip.
            const float z = (0.35f + 0.1f * static_cast<float>(i)) * hl;
            const Section s = at(z);
            for (const float side : {-1.0f, 1.0f}) {
                const Vec3 base(side * 0.75f * s.half_width, s.lift - 0.8f * s.half_height, z);
                // The cone starts a little above its base point, inside the jaw, and points down.
                // The added 2 mm keeps teeth visible on a small head.
                b.cone(base + Vec3(0, 0.1f * hh, 0), base - Vec3(0.0f, 0.22f * hh, 0.0f), 0.06f * hh + 0.002f, rgb(236, 228, 204), 5);
            }
        }
    }
    switch (p.kind) {
        case K::parasaurolophus:
            // The hollow crest sweeps back and up from the top of the skull.
            b.cylinder(Vec3(0.0f, 0.75f * hh, 0.4f * hl), Vec3(0.0f, 0.75f * hh + 0.55f * hl, -1.1f * hl), 0.42f * hh, 0.26f * hh,
                       [p](Vec3 pos, Vec3) { return shade(p.accent, 0.9f + 0.1f * pos.y); }, 10);
            break;
        case K::carnotaurus:
            for (const float side : {-1.0f, 1.0f})
                b.cone(Vec3(side * 0.5f * hw, 0.7f * hh, 0.22f * hl), Vec3(side * 1.45f * hw, 1.55f * hh, 0.14f * hl), 0.22f * hh,
                       p.accent, 8);
            break;
        case K::ankylosaurus:
            for (const float side : {-1.0f, 1.0f}) {
                b.cone(Vec3(side * 0.85f * hw, 0.5f * hh, -0.02f * hl), Vec3(side * 1.35f * hw, 0.45f * hh, -0.35f * hl), 0.2f * hh,
                       p.accent, 6);
                b.cone(Vec3(side * 0.9f * hw, -0.1f * hh, 0.1f * hl), Vec3(side * 1.3f * hw, -0.45f * hh, -0.1f * hl), 0.16f * hh,
                       p.accent, 6);
            }
            break;
        case K::spinosaurus:
            b.plate(Vec3(0.0f, 0.7f * hh, 0.2f * hl), Vec3(0.0f, 0.6f * hh, 0.45f * hl), Vec3(0.0f, 1.15f * hh, 0.28f * hl), 0.03f,
                    p.accent);
            break;
        default: break;
    }
}

// The lower jaw is 90 percent of the head's length and narrows with the same snout width, in a
// flatter section.
void jaw(MeshBuilder& b, const BodyPlan& p, std::uint32_t seed) {
    const float l = 0.9f * p.head_length;
    const float hw = p.head_half_width;
    const float hh = p.head_half_height;
    const HeadShape shape = head_shape(p.kind);
    const ColorFn outside = skin_color(p, seed, 1.6f);
    const Vec4 mouth = rgb(168, 86, 84);
    b.loft(-0.05f * l, l, [=](float u) {
               const float round = rounded_ends(u, 0.12f, 0.08f);
               return Section{0.7f * hw * (1.0f + (shape.snout_width - 1.0f) * smoothstep(0.2f, 1.0f, u)) * round, 0.3f * hh * round,
                              -0.1f * hh};
           },
           [=](Vec3 pos, Vec3 n) { return n.y > 0.8f && pos.y > -0.1f * hh ? mouth : outside(pos, n); }, 12, 8);
    if (has_teeth(p.kind)) {
        for (int i = 0; i < 5; ++i) {
            const float z = (0.4f + 0.11f * static_cast<float>(i)) * l;
            for (const float side : {-1.0f, 1.0f}) {
                // Uses one fixed width, taken at 80 percent of the taper, for the whole row: a
                // snout width of 0.45 puts the teeth at 0.55 * 0.56 = 0.31 of the head's half
                // width. They point up, toward the upper row.
                const Vec3 base(side * 0.55f * hw * (1.0f + (shape.snout_width - 1.0f) * 0.8f), 0.12f * hh, z);
                b.cone(base - Vec3(0, 0.1f * hh, 0), base + Vec3(0.0f, 0.18f * hh, 0.0f), 0.05f * hh + 0.002f, rgb(236, 228, 204), 5);
            }
        }
    }
}

void tail(MeshBuilder& b, const BodyPlan& p, const RigBone& bone, std::uint32_t seed) {
    const float n = static_cast<float>(p.tail_segments);
    // Radius at a joint counted from the base, falling to 0 at the tip: joint 3 of 6 has 0.5^0.85
    // = 0.55 of the base radius. The max keeps pow away from a negative base.
    const auto radius_at = [&](float i) { return p.tail_radius * std::pow(std::max(0.0f, 1.0f - i / n), 0.85f); };
    const float r0 = radius_at(static_cast<float>(bone.chain));
    const bool last = bone.chain + 1 == p.tail_segments;
    const float r1 = last ? 0.0f : radius_at(static_cast<float>(bone.chain + 1));
    const float l = bone.length;
    // Starts 18 percent inside the previous segment and, except on the last one, runs 10 percent
    // past its own end to cover the joint.
    b.loft(0.18f * l, last ? -l : -1.1f * l, [=](float u) {
               float r = r0 + (r1 - r0) * u;
               // The linear taper would end in a needle. The root curve is larger over about the
               // last 12 percent and rounds the tip: at u = 0.9 it gives 0.11 of r0 against 0.1.
               if (last) r = std::max(r, r0 * 0.35f * std::sqrt(std::max(0.0f, 1.0f - u)));
               return Section{0.85f * r, 1.05f * r, 0.0f};
           },
           skin_color(p, seed, 1.0f), 10, last ? 6 : 3);
    Rng rng(derive_seed(seed, 500u + static_cast<std::uint32_t>(bone.chain)));
    const float scale = p.hip_height / 2.0f;
    switch (p.kind) {
        case K::ankylosaurus:
            if (last) {
                const Vec3 club(0.0f, 0.0f, -0.85f * l);
                // The club's radii hold for a tail radius of 0.42 and scale in proportion for
                // others.
                b.ellipsoid(club, Vec3(0.52f, 0.24f, 0.36f) * (p.tail_radius / 0.42f), shade(p.accent, 0.9f), 12, 8);
            } else {
                osteoderms(b, Vec3(0.0f, 0.0f, -0.45f * l), Vec3(0.85f * r0, 1.05f * r0, 0.55f * l), p.accent, 0.07f, rng, bone.chain < 2);
            }
            break;
        case K::stegosaurus:
            // Plates cover the first three segments with starting heights of 0.75, 0.55 and 0.35
            // times the scale. A segment's row falls to three quarters, so the first ends at 0.56,
            // close to where the second begins.
            if (bone.chain < 3) {
                const float tall = (0.75f - 0.2f * static_cast<float>(bone.chain)) * scale;
                back_plates(b, 0.0f, -l, 1.0f * r0, tall, tall * 0.75f, p.accent, 3, 0.045f);
            }
            if (last) {
                // The four tail spikes, splayed up and out.
                for (const float z : {-0.35f * l, -0.7f * l}) {
                    for (const float side : {-1.0f, 1.0f}) {
                        const Vec3 base(side * 0.5f * r0, 0.3f * r0, z);
                        b.cone(base, base + glm::normalize(Vec3(side * 0.9f, 0.55f, -0.35f)) * (0.65f * scale), 0.06f * scale,
                               p.claw, 7);
                    }
                }
            }
            break;
        case K::spinosaurus:
            // A deep, paddle-like tail: a fin above and a shallower keel below,
            // each segment's strip meeting the next one's.
            if (bone.chain >= 1 && bone.chain <= 4) {
                // Fin height at a segment's start: 0.35 for chain 1, then 0.28, 0.21 and 0.14 for
                // chain 4, times the scale. A segment ends at its successor's value and the fourth
                // ends at 0, so the outline has no steps.
                const auto fin = [&](int chain) { return 0.35f * scale * std::max(0.0f, 1.0f - 0.2f * static_cast<float>(chain - 1)); };
                const float f0 = fin(bone.chain);
                const float f1 = bone.chain == 4 ? 0.0f : fin(bone.chain + 1);
                // The sign selects above or below, and the size scales both the root's offset and
                // the fin: the keel is 60 percent as deep.
                for (const float dir : {1.0f, -0.6f}) {
                    const Vec3 a(0.0f, dir * 0.8f * r0, 0.0f);
                    const Vec3 c(0.0f, dir * 0.8f * r1, -l);
                    b.plate(a, c, c + Vec3(0.0f, dir * f1, 0.0f), 0.03f, dir > 0.0f ? p.accent : shade(p.skin, 0.9f));
                    b.plate(a, c + Vec3(0.0f, dir * f1, 0.0f), a + Vec3(0.0f, dir * f0, 0.0f), 0.03f, dir > 0.0f ? p.accent : shade(p.skin, 0.9f));
                }
            }
            break;
        case K::velociraptor:
            // Feathers fanning from the last two segments.
            if (bone.chain >= p.tail_segments - 2) {
                for (int i = 0; i < 3; ++i) {
                    // Three pairs at 20, 50 and 80 percent of the segment, trailing toward the
                    // tip.
                    const float z = -l * (0.2f + 0.3f * static_cast<float>(i));
                    for (const float side : {-1.0f, 1.0f})
                        b.plate(Vec3(0.0f, 0.0f, z), Vec3(0.0f, 0.0f, z - 0.15f),
                                Vec3(side * 0.09f, 0.01f, z - 0.12f), 0.006f, shade(p.markings, 1.1f));
                }
            }
            break;
        default: break;
    }
}

// Draws legs and arms alike, pointing down -y from the joint. Two questions choose the shape:
// whether the bone belongs to the front limbs, and whether the animal stands on four legs.
void limb(MeshBuilder& b, const BodyPlan& p, const RigBone& bone, std::uint32_t seed) {
    // Limbs keep the back's darker tone all round; a pale underside would
    // show as rings at the joints.
    const Noise2 grain(seed);
    const Vec4 tone = mix(p.skin, p.markings, 0.2f);
    const float size = std::max(0.3f, p.hip_height);
    const ColorFn skin = [tone, grain, size](Vec3 pos, Vec3 n) {
        return shade(tone, 0.88f + 0.1f * n.y + 0.08f * grain.value(pos.x * 20.0f / size, pos.y * 20.0f / size));
    };
    const bool front = bone.role == BoneRole::arm || bone.role == BoneRole::forearm || bone.role == BoneRole::hand;
    const bool pillar = p.quadruped;
    const float r = front ? p.arm_radius : p.leg_radius;
    const float l = bone.length;
    const float foot_height = 0.06f * p.hip_height;
    switch (bone.role) {
        case BoneRole::thigh:
        case BoneRole::arm:
            // Hind legs and a quadruped's front legs carry weight and get a thick muscle with a
            // column below; a biped's arms get a ball and a slim cylinder.
            if (!front || pillar) {
                b.ellipsoid(Vec3(0.0f, -0.38f * l, 0.0f), Vec3(r * 1.25f, 0.62f * l, r * (pillar ? 1.35f : 1.7f)), skin, 10, 8);
                // Runs 2 percent past the bone's end, into the ball drawn at the next joint.
                b.cylinder(Vec3(0.0f, -0.5f * l, 0.0f), Vec3(0.0f, -1.02f * l, 0.0f), 0.95f * r, 0.75f * r, skin, 10);
            } else {
                b.ellipsoid(Vec3(0.0f, -0.1f * l, 0.0f), Vec3(1.2f * r), skin, 8, 6);
                b.cylinder(Vec3(0.0f, 0.0f, 0.0f), Vec3(0.0f, -1.05f * l, 0.0f), r, 0.8f * r, skin, 8);
                if (p.kind == K::velociraptor)
                    b.plate(Vec3(0.0f, -0.1f * l, -0.5f * r), Vec3(0.0f, -l, -0.5f * r), Vec3(0.0f, -0.7f * l, -2.2f * r), 0.005f, p.markings);
            }
            break;
        case BoneRole::shin:
        case BoneRole::forearm:
            if (!front || pillar) {
                // Starts no wider than the bone above ends, under a knee that covers the joint.
                const float r0 = pillar ? 0.72f * r : 0.7f * r;
                // A pillar leg stays almost straight, while a biped's shin narrows to 0.45 r at
                // the ankle.
                const float r1 = pillar ? 0.7f * r : 0.45f * r;
                b.ellipsoid(Vec3(0.0f), Vec3(0.85f * r), skin, 8, 6);
                b.cylinder(Vec3(0.0f, 0.05f * l, 0.0f), Vec3(0.0f, -1.02f * l, 0.0f), r0, r1, skin, 10);
            } else {
                b.cylinder(Vec3(0.0f, 0.05f * l, 0.0f), Vec3(0.0f, -1.02f * l, 0.0f), 0.8f * r, 0.6f * r, skin, 8);
                if (p.kind == K::velociraptor)
                    b.plate(Vec3(0.0f, 0.0f, -0.4f * r), Vec3(0.0f, -l, -0.4f * r), Vec3(0.0f, -1.1f * l, -2.6f * r), 0.005f, p.markings);
            }
            break;
        case BoneRole::foot:
        case BoneRole::hand:
            if (pillar) {
                // A round, padded foot with blunt nails at the front.
                const float pad = (front ? 1.0f : 1.1f) * r;
                b.cylinder(Vec3(0.0f, 0.2f * foot_height, 0.05f * pad), Vec3(0.0f, -foot_height, 0.1f * pad), 0.85f * pad, 1.05f * pad, skin, 12);
                // Places the nails 0.5 radians apart around the front of the pad.
                for (int k = -1; k <= 1; ++k) {
                    const float a = 0.5f * static_cast<float>(k);
                    b.ellipsoid(Vec3(std::sin(a) * pad, -0.65f * foot_height, 0.1f * pad + std::cos(a) * pad), Vec3(0.22f * pad, 0.3f * foot_height, 0.2f * pad),
                                p.claw, 6, 4);
                }
            } else if (front) {
                // Three clawed fingers.
                const float fl = std::max(bone.length, 0.05f);
                for (int k = -1; k <= 1; ++k) {
                    const Vec3 tip(0.35f * r * static_cast<float>(k), -fl, 0.25f * fl);
                    b.cylinder(Vec3(0.0f), tip, 0.45f * r, 0.3f * r, skin, 6);
                    b.cone(tip, tip + Vec3(0.0f, -0.35f * fl, 0.25f * fl), 0.3f * r, p.claw, 5);
                }
            } else {
                // Three forward toes on the ground and a short spur behind.
                const float fl = p.foot_length;
                for (int k = -1; k <= 1; ++k) {
                    const float a = 0.32f * static_cast<float>(k);
                    // The outer toes spread by 0.32 radians, about 18 degrees, and have 80 percent
                    // of the middle toe's length. The tips sit at three quarters of the foot
                    // height below the ankle.
                    const Vec3 tip = Vec3(std::sin(a) * fl * (k == 0 ? 1.0f : 0.8f), -0.75f * foot_height, std::cos(a) * fl * (k == 0 ? 1.0f : 0.8f));
                    b.cylinder(Vec3(0.0f, -0.2f * foot_height, 0.0f), tip, 0.45f * r, 0.28f * r, skin, 7);
                    // The claw goes on in the toe's direction for a quarter of the foot's length
                    // and drops a little further.
                    b.cone(tip, tip + glm::normalize(tip - Vec3(0.0f, 0.0f, 0.0f)) * (0.25f * fl) - Vec3(0.0f, 0.2f * foot_height, 0.0f),
                           0.25f * r, p.claw, 5);
                }
                b.cylinder(Vec3(0.0f, -0.2f * foot_height, 0.0f), Vec3(0.0f, -0.8f * foot_height, -0.3f * fl), 0.4f * r, 0.25f * r, skin, 6);
                if (p.kind == K::velociraptor) {
                    // The raised sickle claw on the inner toe.
                    const float side = static_cast<float>(-bone.side);
                    const Vec3 base(side * 0.35f * r, 0.1f * foot_height, 0.2f * fl);
                    b.cone(base, base + Vec3(0.0f, 0.45f * fl, 0.35f * fl), 0.35f * r, p.claw, 6);
                }
            }
            break;
        default: break;
    }
}

// Depends on nothing but its arguments, so equal input gives an equal mesh. The bones share one
// derived seed, and functions that need separate random sequences mix in the role or chain index
// themselves.
engine::Mesh part_arrays(const BodyPlan& plan, const Rig& rig, const RigBone& bone, std::uint32_t seed) {
    MeshBuilder b(std::string(dinosaur_display_name(plan.kind)) + "." + bone.name);
    const std::uint32_t part_seed = derive_seed(seed, 0x5000u);
    switch (bone.role) {
        case BoneRole::hips:
        case BoneRole::spine:
        case BoneRole::chest: torso(b, plan, rig, bone, part_seed); break;
        case BoneRole::neck: neck(b, plan, bone, part_seed); break;
        case BoneRole::head: head(b, plan, part_seed); break;
        case BoneRole::jaw: jaw(b, plan, part_seed); break;
        case BoneRole::tail: tail(b, plan, bone, part_seed); break;
        // The roles not listed above are the limb bones.
        default: limb(b, plan, bone, part_seed); break;
    }
    return b.build();
}

}  // namespace

engine::MeshRef dinosaur_part_mesh(const std::shared_ptr<const BodyPlan>& plan, const std::shared_ptr<const Rig>& rig,
                                   std::size_t bone, std::uint32_t seed) {
    // at() throws for an index outside the rig, so the unchecked access in the remake function
    // below works with an index already proven valid.
    engine::Mesh mesh = part_arrays(*plan, *rig, rig->bones.at(bone), seed);
    // Only ever drawn: the hit zones are capsules on the bones.
    mesh.readable = false;
    // Captures the shared pointers by value, which keeps plan and rig alive as long as the mesh
    // can be rebuilt. The same seed yields the same part again.
    mesh.remake = [plan, rig, bone, seed] { return part_arrays(*plan, *rig, rig->bones[bone], seed); };
    return std::make_shared<const engine::Mesh>(std::move(mesh));
}

}  // namespace content
