#pragma once
// The sound manager every scene holds: the menu and gameplay music tracks and
// the two interface sounds, each on an audio source of its own.

#include "engine/core/scene.h"
#include "game/scenes/scene_content.h"

class SoundManager;

namespace game {

SoundManager& build_sound_manager(engine::Scene& scene, const SceneContent& content);

}  // namespace game
