#include "content/dinosaur_plan.h"

#include "content/mesh_builder.h"
#include "content/rng.h"

namespace content {

namespace {

BodyPlan species_plan(DinosaurKind kind) {
    switch (kind) {
        case DinosaurKind::velociraptor:
            // About 2 m from snout to tail tip, hip-high to a man's knee and a
            // half; body_plan() grows the game's raptors to the size of legend.
            return {kind, false, 0.62f, 0.0f, 0.5f, 0.13f, 0.16f, 1, 0.3f, 0.055f, 55.0f, 0.27f, 0.055f, 0.07f,
                    5, 1.0f, 0.09f, 0.055f, 32.0f, 0.16f, 0.3f, 0.03f,
                    rgb(150, 112, 70), rgb(214, 196, 160), rgb(84, 58, 38), rgb(170, 60, 40), rgb(40, 36, 32), 1.3f};
        case DinosaurKind::ankylosaurus:
            // About 7 m long, low and broad, armoured, with a club on its tail.
            return {kind, true, 1.35f, 1.15f, 2.3f, 0.95f, 0.6f, 1, 0.45f, 0.3f, 5.0f, 0.7f, 0.36f, 0.26f,
                    5, 2.4f, 0.42f, 0.22f, 6.0f, 0.35f, 0.0f, 0.2f,
                    rgb(112, 98, 70), rgb(170, 156, 120), rgb(78, 66, 46), rgb(196, 180, 140), rgb(60, 54, 46), 0.7f};
        case DinosaurKind::stegosaurus:
            // About 8 m long; high hips, low head, plates on the back and spikes on the tail.
            return {kind, true, 2.0f, 1.3f, 2.6f, 0.7f, 0.85f, 1, 0.85f, 0.22f, -10.0f, 0.5f, 0.14f, 0.17f,
                    5, 3.6f, 0.38f, 0.26f, 4.0f, 0.45f, 0.0f, 0.2f,
                    rgb(98, 112, 76), rgb(176, 170, 128), rgb(70, 80, 54), rgb(186, 84, 52), rgb(220, 210, 180), 0.8f};
        case DinosaurKind::parasaurolophus:
            // About 9 m long, walks on its hind legs, a long hollow crest sweeping back.
            return {kind, false, 2.4f, 0.0f, 2.2f, 0.6f, 0.75f, 2, 1.2f, 0.3f, 35.0f, 0.9f, 0.22f, 0.3f,
                    5, 4.0f, 0.45f, 0.26f, 14.0f, 0.7f, 1.2f, 0.1f,
                    rgb(92, 120, 84), rgb(196, 190, 150), rgb(60, 86, 62), rgb(204, 110, 48), rgb(60, 56, 48), 0.9f};
        case DinosaurKind::brontosaurus:
            // About 21 m long: pillar legs, a long neck and a longer tail.
            return {kind, true, 4.0f, 3.6f, 5.0f, 1.5f, 1.6f, 4, 7.0f, 0.55f, 35.0f, 0.8f, 0.26f, 0.3f,
                    7, 9.0f, 0.9f, 0.48f, 3.0f, 0.6f, 0.0f, 0.42f,
                    rgb(118, 110, 100), rgb(172, 164, 150), rgb(92, 86, 78), rgb(140, 120, 100), rgb(70, 64, 58), 0.55f};
        case DinosaurKind::carnotaurus:
            // About 8 m long; a short deep head with two horns and stubby arms.
            return {kind, false, 2.0f, 0.0f, 1.9f, 0.5f, 0.65f, 1, 0.75f, 0.28f, 30.0f, 0.8f, 0.22f, 0.3f,
                    5, 3.4f, 0.42f, 0.22f, 24.0f, 0.55f, 0.35f, 0.06f,
                    rgb(140, 76, 56), rgb(208, 170, 130), rgb(80, 40, 30), rgb(60, 44, 38), rgb(36, 30, 28), 1.1f};
        case DinosaurKind::spinosaurus: break;
    }
    // About 14 m long, a sail along its back and a long narrow snout.
    return {DinosaurKind::spinosaurus, false, 3.0f, 0.0f, 3.0f, 0.75f, 0.95f, 2, 1.6f, 0.34f, 35.0f, 1.6f, 0.22f, 0.28f,
            6, 5.5f, 0.55f, 0.3f, 18.0f, 0.8f, 1.3f, 0.13f,
            rgb(84, 92, 84), rgb(186, 176, 150), rgb(52, 58, 52), rgb(170, 72, 50), rgb(40, 36, 32), 0.9f};
}

Vec4 vary(Rng& rng, Vec4 c, float amount) {
    return Vec4(glm::clamp(Vec3(c) * (1.0f + amount * Vec3(rng.signed_unit(), rng.signed_unit(), rng.signed_unit())),
                           Vec3(0.0f), Vec3(1.0f)),
                c.w);
}

}  // namespace

BodyPlan body_plan(DinosaurKind kind, std::uint32_t seed) {
    BodyPlan p = species_plan(kind);
    Rng rng(derive_seed(seed, static_cast<std::uint32_t>(kind) + 1u));
    // Individuals differ by a few per cent in build and colour, never in kind.
    // The game's raptors are the films' size, not the fossils': a 2 m animal
    // two hundred metres off is a speck even through a scope.
    const float legend = kind == DinosaurKind::velociraptor ? 1.7f : 1.0f;
    const float size = legend * rng.range(0.94f, 1.06f);
    p.hip_height *= size;
    p.shoulder_height *= size;
    p.torso_length *= size;
    p.torso_half_width *= size * rng.range(0.95f, 1.05f);
    p.torso_half_height *= size;
    p.neck_length *= size;
    p.neck_radius *= size;
    p.head_length *= size;
    p.head_half_width *= size;
    p.head_half_height *= size;
    p.tail_length *= size * rng.range(0.95f, 1.05f);
    p.tail_radius *= size;
    p.leg_radius *= size;
    p.foot_length *= size;
    p.arm_length *= size;
    p.arm_radius *= size;
    const float tone = rng.range(0.9f, 1.1f);
    p.skin = shade(vary(rng, p.skin, 0.06f), tone);
    p.belly = vary(rng, p.belly, 0.04f);
    p.markings = shade(vary(rng, p.markings, 0.06f), tone);
    p.accent = vary(rng, p.accent, 0.06f);
    return p;
}

}  // namespace content
