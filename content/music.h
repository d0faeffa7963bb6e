#pragma once
// The two music loops: a calm pad over a slow chord progression for the
// menus, and a tense pulse with drums for the hunt. Each is a seamless loop:
// notes that ring past the end come round to the start.

#include "engine/audio/audio_clip.h"

namespace content {

// "menu_music", 32 s.
engine::AudioClip menu_music();
// "gameplay_music", 24 s.
engine::AudioClip gameplay_music();

}  // namespace content
