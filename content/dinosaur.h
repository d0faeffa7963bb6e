#pragma once
// Builds a dinosaur in a scene: a root object with the species' clip player
// and a hierarchy of bone objects under it, each drawing its body part. The
// body faces +z with its feet on the root's y = 0 plane, at the species'
// size. The caller adds the game's components (agent, damage, hit zones,
// audio) to the handles returned.

#include <array>
#include <cstdint>
#include <string_view>

#include "content/dinosaur_kind.h"
#include "content/hit_capsule.h"
#include "engine/animation/clip_state.h"
#include "engine/core/scene.h"

namespace content {

struct DinosaurClipInfo {
    std::string_view name;
    float length;
    engine::WrapMode wrap;
};

// Handles into the hierarchy just built; they stay valid while the objects live.
struct DinosaurBuild {
    engine::Object* root = nullptr;
    engine::Object* head = nullptr;
    // The middle of the trunk ("Spine"), which carries the body zone.
    engine::Object* body = nullptr;
    HitCapsule head_zone;
    HitCapsule body_zone;
    // Snout to tail tip, and ground to the highest point, at rest (metres).
    float length = 0.0f;
    float height = 0.0f;
    // Every clip, in the order of dinosaur_clip_names.
    std::array<DinosaurClipInfo, 8> clips{};

    // Seconds of the named clip; 0 for an unknown name.
    float clip_length(std::string_view name) const;
};

// The root is named after the species ("Velociraptor") and created under
// `parent` (at the scene's root when null). The seed varies size and colour
// a little between individuals of one species.
// Bodies of the same kind and seed share their part meshes.
DinosaurBuild build_dinosaur(engine::Scene& scene, engine::Object* parent, DinosaurKind kind, std::uint32_t seed);

}  // namespace content
