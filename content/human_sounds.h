#pragma once
// What people sound like: a man's cry as he is hit and falls, and his
// footsteps on grass, a loop timed to the walking pose.

#include "engine/audio/audio_clip.h"

namespace content {

// "human_death": a shout cut short, falling into a groan and a last breath.
engine::AudioClip human_death_sound();
// "human_steps": two cycles of the "simpleWalk" pose's footfalls on grass, a
// heel's thud, the blades brushed and the toe's push-off, looping.
engine::AudioClip human_steps_sound();

}  // namespace content
