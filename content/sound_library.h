#pragma once
// Every sound of the game by name, synthesized on first use and kept: the
// rifles' shots and mechanisms, impacts, the dinosaurs' cries and footsteps,
// the interface click and the two music loops. Deterministic: a name always
// gives the same samples. Safe to call from any thread.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace content {

// The clip of that name, built the first time it is asked for; nullptr for a
// name the library does not know.
std::shared_ptr<const engine::AudioClip> sound(std::string_view name);

// Builds the clip afresh, without the cache; nullptr for an unknown name.
std::shared_ptr<const engine::AudioClip> synthesize_sound(std::string_view name);

// Every name the library knows, music last.
const std::vector<std::string>& sound_names();
bool is_music(std::string_view name);

// Builds every sound but the music now (start-up, behind the loading screen),
// so the first shot does not wait for its synthesis.
void preload_sounds();

}  // namespace content
