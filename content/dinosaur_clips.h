#pragma once
// The eight clips of every dinosaur as procedural pose cycles: breathing and
// looking about, walking and running gaits, attacks that suit the species
// (a bite, a tail swing, a roar), grazing, and a death that tips the body
// onto its side and holds it there.

#include <memory>
#include <string_view>
#include <vector>

#include "content/dinosaur_rig.h"
#include "engine/animation/clip_state.h"

namespace content {

enum class DinosaurClip { idle1, idle2, walk, run, death, attack1, attack2, eat };

struct ClipSpec {
    std::string_view name;
    float length;
    engine::WrapMode wrap;
};

ClipSpec clip_spec(const Rig& rig, DinosaurClip clip);

// A pose of the rig: each bone's rotation on top of its rest rotation (in the
// order of Rig::bones) and how far the hips move from their rest position.
struct RigPose {
    std::vector<engine::Quat> rotations;
    engine::Vec3 hips_offset{0.0f};
};

// The pose `phase` (0...1) of the way through one cycle of the clip.
RigPose evaluate_clip(const Rig& rig, DinosaurClip clip, float phase);

// The clip player's pose callback: finds the bones under the root by name (so
// a cloned body poses its own bones) and blends the pose in by the weight.
engine::ClipPose make_clip_pose(std::shared_ptr<const Rig> rig, DinosaurClip clip);

}  // namespace content
