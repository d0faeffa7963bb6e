#pragma once
// The sound manager every scene holds: the menu and gameplay music tracks and
// the two interface sounds, each on an audio source of its own. The music
// tracks never hold up the scene: until their clips are made, each source holds
// a silent stand-in of the same name, which a DeferredClip beside it replaces.
// The player's music and effects volumes apply to them.

#include "engine/core/scene.h"
#include "game/scenes/scene_content.h"

class SoundManager;

namespace game {

SoundManager& build_sound_manager(engine::Scene& scene, const SceneContent& content);

}  // namespace game
