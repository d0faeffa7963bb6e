#pragma once
// The vehicles' running sounds, each a loop that joins seamlessly: every
// tone in it completes whole cycles in the loop's length, its noise is
// filtered round the loop, and each beat's tail comes round to its start.

#include "engine/audio/audio_clip.h"

namespace content {

// "rotor_loop": a helicopter overhead, the main rotor's blade slap (two
// blades at 5.5 turns a second), the tail rotor's buzz and the turbine's whine.
engine::AudioClip rotor_loop_sound();
// "jeep_engine_loop": a four-cylinder engine pulling at 1500 rpm, its
// exhaust beat at 50 firings a second with the cylinders a little uneven.
engine::AudioClip jeep_engine_loop_sound();

// The loops' lengths and beats, for whoever times something to them.
inline constexpr float rotor_loop_seconds = 2.0f;
inline constexpr float rotor_blade_pass_hz = 11.0f;
inline constexpr float jeep_engine_loop_seconds = 2.0f;
inline constexpr float jeep_firing_hz = 50.0f;

}  // namespace content
