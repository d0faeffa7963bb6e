#pragma once
// Builds a person in a scene: a root object with an animation controller of
// every pose (see human_animator.h) and a hierarchy of bone objects under it,
// each drawing its part of the body with coarser levels of detail for the
// distance. An armed person holds a rifle in the right hand, with a muzzle
// point at its end. The body faces +z with its feet on the root's y = 0
// plane, about 1.8 m tall. The caller adds the game's components (enemy,
// character controller, damage, hit zones, audio) to the handles returned.

#include <cstdint>
#include <memory>

#include "content/hit_capsule.h"
#include "content/human_plan.h"
#include "content/human_rig.h"
#include "engine/core/scene.h"

namespace content {

// Handles into the hierarchy just built; they stay valid while the objects live.
struct HumanBuild {
    engine::Object* root = nullptr;
    engine::Object* head = nullptr;
    // The lower trunk ("Spine"), which carries the body zone.
    engine::Object* body = nullptr;
    engine::Object* right_hand = nullptr;
    // The held rifle ("Rifle", a child of the right hand) and its muzzle
    // ("Muzzle", +z along the barrel): both null for an unarmed person.
    engine::Object* rifle = nullptr;
    engine::Object* muzzle = nullptr;
    HitCapsule head_zone;
    HitCapsule body_zone;
    // Ground to the top of the head, standing (metres).
    float height = 0.0f;
    std::shared_ptr<const HumanRig> rig;
};

// The root is named after the look ("Poacher") and created under `parent`
// (at the scene's root when null); the seed picks the person: height,
// build, skin, hair, the outfit's colours and headwear, and the rifle.
// Bodies of the same look and seed share their part meshes.
HumanBuild build_human(engine::Scene& scene, engine::Object* parent, HumanLook look, std::uint32_t seed);

}  // namespace content
