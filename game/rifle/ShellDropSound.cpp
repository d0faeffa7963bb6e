/*
 * Plays one landing sound per case; the flag is set at the first contact, so later bounces stay
 * silent.
 */
#include "game/rifle/ShellDropSound.h"

#include "engine/core/world.h"
#include "game/frontend/SoundManager.h"

void ShellDropSound::on_collision_enter(const engine::Collision& /*collision*/) {
    if (landed) return;
    landed = true;
    if (SoundManager* sound = world().find_first<SoundManager>()) sound->PlayShellSound();
}
