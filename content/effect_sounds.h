#pragma once
// What a bullet sounds like where it lands (flesh, rock, dirt, wood), a
// bomb's blast and the interface's button click.

#include "engine/audio/audio_clip.h"

namespace content {

// "impact_flesh": a heavy wet thud.
engine::AudioClip impact_flesh_sound();
// "impact_rock": a spark of a hit and the ricochet whining away.
engine::AudioClip impact_rock_sound();
// "impact_dirt": a dull thump and a spray of soil.
engine::AudioClip impact_dirt_sound();
// "impact_wood": the knock of a trunk struck hard and the crack of splinters.
engine::AudioClip impact_wood_sound();
// "explosion": a bomb going off in a street, the blast, its rumble and the
// echo off the buildings, with debris raining down.
engine::AudioClip explosion_sound();
// "button_click".
engine::AudioClip button_click_sound();

}  // namespace content
