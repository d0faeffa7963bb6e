#pragma once
// The rifles' sounds: each rifle's shot (the bullet's crack, the muzzle's
// boom and the valley's answer), the bolt, the charging handle, the magazine
// and the spent case falling on the boards.

#include "engine/audio/audio_clip.h"

namespace content {

// "rifle_shot_<id>" for rifles 0...7: heavier rifles boom lower and longer.
engine::AudioClip rifle_shot_sound(int rifle_id);
engine::AudioClip bolt_open_sound();
engine::AudioClip bolt_close_sound();
engine::AudioClip charge_pull_sound();
engine::AudioClip charge_release_sound();
engine::AudioClip mag_out_sound();
engine::AudioClip mag_in_sound();
engine::AudioClip shell_drop_sound();
// "enemy_shot": a rifle fired at the player from far off: the bullet's crack
// going past first, the muzzle's report a moment later, dulled by the
// distance, and the valley's long answer.
engine::AudioClip enemy_shot_sound();

}  // namespace content
