/*
 * Compares the settings' revision number with the last one applied, and sets both group volumes
 * only when they differ.
 */
#include "game/frontend/VolumeSettings.h"

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/world.h"
#include "game/progress/PlayerSettings.h"

void VolumeSettings::on_start() { Apply(); }

void VolumeSettings::update() {
    if (PlayerSettings::Revision() != appliedRevision) Apply();
}

void VolumeSettings::Apply() {
    // Recorded before the volumes are read, so a later change still shows up as a different
    // revision.
    appliedRevision = PlayerSettings::Revision();
    // Sources talk to the world's first audio system: the one that is heard.
    auto* audio = world().system<engine::AudioSystem>();
    if (!audio) return;
    // The cast comes before the division to keep the fraction: with a maximum of 100, 50 gives
    // 0.5.
    const auto percent = [](int value) { return static_cast<float>(value) / PlayerSettings::max_volume; };
    audio->set_group_volume(engine::AudioGroup::music, percent(PlayerSettings::GetMusicVolume()));
    audio->set_group_volume(engine::AudioGroup::effects, percent(PlayerSettings::GetEffectsVolume()));
}
