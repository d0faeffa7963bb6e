/*
 * Creation ensures an audio source, start picks and plays one clip, and each update adjusts the
 * pitch of that source. Sounds must be filled before start, since an empty list then leaves
 * audiosource unset and nothing plays.
 */
#include "game/bullet/AS_SoundOnHit.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/math/random.h"
#include "engine/time/clock.h"

namespace {
constexpr float lowest_pitch = 0.5f;
}

void AS_SoundOnHit::on_create() {
    if (!get_component<engine::AudioSource>()) object().add_component<engine::AudioSource>();
}

engine::AudioSource* AS_SoundOnHit::Playable() const {
    if (Sounds.empty()) return nullptr;
    return get_component<engine::AudioSource>();
}

void AS_SoundOnHit::FollowTimeScale(engine::AudioSource& source) const {
    // A time scale of 0.2 gives pitch 0.5, and a scale of 1 gives 1.
    source.pitch = std::max(clock().time_scale(), lowest_pitch);
}

void AS_SoundOnHit::on_start() {
    engine::AudioSource* source = Playable();
    if (!source) return;
    audiosource = source;
    FollowTimeScale(*source);
    const int pick = random().range(0, static_cast<int>(Sounds.size()));
    source->play_one_shot(Sounds[static_cast<std::size_t>(pick)]);
}

void AS_SoundOnHit::update() {
    if (audiosource && !Sounds.empty()) FollowTimeScale(*audiosource);
}
