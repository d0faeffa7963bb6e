#pragma once
// What of the procedural content the scene builders put in: the valley
// (terrain, vegetation, water, the sniper's hide), the dinosaur and rifle
// models, and the synthesized sounds and music. The game takes all of it;
// tests of the mission's rules leave out what they do not look at, since
// the valley and the music take a moment to build.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace game {

struct SceneContent {
    bool landscape = true;
    bool models = true;
    bool sounds = true;

    // The named sound when sounds are on, else none.
    std::shared_ptr<const engine::AudioClip> sound(std::string_view name) const;
};

// Every effect the scene builders put on the game's sources and rifles: what
// is worth synthesizing ahead at start-up. Anything else (the music, when a
// scene first plays it) is made when first asked for.
std::vector<std::string> scene_sound_names();
// The same with only that level's animals (none for a number outside
// 1...15, as for the city's missions): what the level will ask for.
std::vector<std::string> level_sound_names(int level);

}  // namespace game
