#pragma once
// The dinosaurs' voices and footsteps: roars for the big hunters, a
// chirping growl for the raptor, bellows, honks and the parasaurolophus'
// horn call for the plant eaters, each in three variants (an alarm call,
// another call, a death cry), and a looping footfall for each walk.

#include <string>

#include "content/dinosaur_kind.h"
#include "engine/audio/audio_clip.h"

namespace content {

inline constexpr int dinosaur_cry_variants = 3;
// Variant 0 the alarm or attack call, 1 another call, 2 the death cry.
inline constexpr int dinosaur_death_cry = 2;

// "cry_<species>_<variant>", e.g. "cry_velociraptor_2".
std::string dinosaur_cry_name(DinosaurKind kind, int variant);
// "steps_<species>": a loop of two walk cycles of footfalls.
std::string dinosaur_steps_name(DinosaurKind kind);

engine::AudioClip dinosaur_cry_sound(DinosaurKind kind, int variant);
engine::AudioClip dinosaur_steps_sound(DinosaurKind kind);

}  // namespace content
