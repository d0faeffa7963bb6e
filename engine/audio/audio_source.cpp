/*
 * Runs each source's playback on a cursor driven by the real clock and repeats it to a device
 * voice when there is an audio system. The controls change the source's own state first and the
 * voice after, so is_playing() and time() never ask the device. playing_clip_ is the clip the
 * cursor runs on; when the public clip no longer equals it, the source reads as stopped at once,
 * and the next sync() stops the cursor and the voice.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

// Cursor, voice, pushed settings and awoken_ start fresh, so a copy makes its own voice and obeys
// play_on_awake at its own first enabling.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      clip(other.clip),
      volume(other.volume),
      pitch(other.pitch),
      loop(other.loop),
      play_on_awake(other.play_on_awake),
      spatial_blend(other.spatial_blend),
      mute(other.mute),
      group(other.group) {}

double AudioSource::now() const { return world().clock().real_time(); }

void AudioSource::on_enable() {
    // Joins the audio system even when nothing plays yet, so the frame update already keeps the
    // voice's settings current.
    voice_backend();
    const bool first_time = !awoken_;
    awoken_ = true;
    if (first_time && play_on_awake) play();
}

void AudioSource::on_disable() {
    // Comes before the release, because stop() skips the device once voice_ is 0.
    stop();
    release_voice();
}

AudioBackend* AudioSource::voice_backend() {
    auto* system = world().system<AudioSystem>();
    if (!system) return nullptr;
    // Joins when enabled, or on first use if the system came later.
    if (voice_ == 0) {
        voice_ = system->backend().create_voice();
        // A new voice knows none of the settings; with pushed_ empty the next push_settings()
        // sends them all.
        pushed_.reset();
        system->add_source(*this);
    }
    return &system->backend();
}

void AudioSource::release_voice() {
    if (voice_ == 0) return;
    if (auto* system = world().system<AudioSystem>()) {
        system->backend().destroy_voice(voice_);
        system->remove_source(*this);
    }
    voice_ = 0;
}

void AudioSource::push_settings(AudioBackend& backend) {
    const auto* system = world().system<AudioSystem>();
    const float gain = system ? system->group_volume(group) : 1.0f;
    // Mute travels as volume 0. Otherwise a volume of 0.8 in a group set to 0.5 is sent as 0.4.
    const Pushed want{mute ? 0.0f : volume * gain, rate(), loop, spatial_blend, transform().position()};
    const bool all = !pushed_;
    if (all || pushed_->volume != want.volume) backend.set_volume(voice_, want.volume);
    if (all || pushed_->pitch != want.pitch) backend.set_pitch(voice_, want.pitch);
    if (all || pushed_->loop != want.loop) backend.set_loop(voice_, want.loop);
    if (all || pushed_->spatial_blend != want.spatial_blend) backend.set_spatial_blend(voice_, want.spatial_blend);
    if (all || pushed_->position != want.position) backend.set_position(voice_, want.position);
    pushed_ = want;
}

void AudioSource::play() {
    if (!clip) return;
    if (!is_active_and_enabled()) {
        log::warning("Can't play the disabled audio source on '" + object().name() + "'");
        return;
    }
    playing_clip_ = clip;
    cursor_.start(now(), 0.0f, rate());
    if (AudioBackend* backend = voice_backend()) {
        backend->set_clip(voice_, playing_clip_);
        // Before play(), so that the sound starts with the right loop flag, pitch and place.
        push_settings(*backend);
        backend->play(voice_, 0.0f);
    }
}

void AudioSource::stop() {
    // Read before both are cleared below; a source with nothing to silence makes no device call.
    const bool was_sounding = cursor_.state() != PlaybackCursor::State::stopped || !one_shot_ends_.empty();
    cursor_.stop();
    one_shot_ends_.clear();
    if (!was_sounding || voice_ == 0) return;
    if (AudioBackend* backend = voice_backend()) backend->stop(voice_);
}

void AudioSource::pause() {
    if (!is_playing()) return;
    cursor_.pause(now(), playing_length(), loop);
    if (AudioBackend* backend = voice_backend()) backend->pause(voice_);
}

void AudioSource::unpause() {
    if (!is_paused()) return;
    cursor_.resume(now(), rate());
    if (AudioBackend* backend = voice_backend()) {
        push_settings(*backend);
        backend->resume(voice_);
    }
}

void AudioSource::play_one_shot(std::shared_ptr<const AudioClip> one_shot, float volume_scale) {
    if (!one_shot) return;
    if (!is_active_and_enabled()) {
        log::warning("Can't play a one-shot on the disabled audio source on '" + object().name() + "'");
        return;
    }
    forget_ended_one_shots();
    // A 2-second one-shot started at 10 with pitch 0.5 ends at 14. At pitch 0 it would never end,
    // and infinity also avoids the division by zero. Later pitch changes do not move an end
    // already stored.
    one_shot_ends_.push_back(rate() > 0.0f ? now() + one_shot->length() / rate()
                                           : std::numeric_limits<double>::infinity());
    if (AudioBackend* backend = voice_backend()) {
        push_settings(*backend);
        backend->play_one_shot(voice_, one_shot, volume_scale);
    }
}

bool AudioSource::is_playing() const { return same_clip() && cursor_.playing(now(), playing_length(), loop); }

bool AudioSource::is_paused() const { return same_clip() && cursor_.paused(); }

float AudioSource::time() const { return same_clip() ? cursor_.position(now(), playing_length(), loop) : 0.0f; }

void AudioSource::set_time(float seconds) {
    const bool paused = is_paused();
    if (!paused && !is_playing()) return;
    const float to = std::clamp(seconds, 0.0f, playing_length());
    // Gives the cursor the present rate, as sync() does, before the jump.
    cursor_.rebase(now(), playing_length(), loop, rate());
    cursor_.seek(now(), to);
    if (AudioBackend* backend = voice_backend()) {
        push_settings(*backend);
        // The backend has no seek, so the voice plays anew from the target, and a paused one is
        // paused again straight away.
        backend->play(voice_, to);
        if (paused) backend->pause(voice_);
    }
}

void AudioSource::replace_clip(std::shared_ptr<const AudioClip> next) {
    // All three are read before clip changes; afterwards same_clip() would be false and the source
    // would look stopped at 0.
    const bool was_playing = is_playing();
    const bool was_paused = is_paused();
    const float at = time();
    clip = std::move(next);
    if (!was_playing && !was_paused) return;  // the next frame's update sees the change, as for an assignment
    const float length = clip ? clip->length() : 0.0f;
    // Catching length 0 here also keeps the fmod below from dividing by zero.
    if (length <= 0.0f || (!loop && at >= length)) {
        // Nothing to go on with: as if the new clip had ended. The voice drops
        // the old clip (its one-shots sound on).
        cursor_.stop();
        playing_clip_.reset();
        if (voice_ != 0)
            if (AudioBackend* backend = voice_backend()) backend->set_clip(voice_, clip);
        return;
    }
    // Looping at 7.5 seconds, a 3-second replacement goes on at 1.5.
    const float from = loop ? std::fmod(at, length) : at;
    playing_clip_ = clip;
    cursor_.start(now(), from, rate());
    if (was_paused) cursor_.pause(now(), length, loop);
    if (AudioBackend* backend = voice_backend()) {
        backend->set_clip(voice_, playing_clip_);
        push_settings(*backend);
        backend->play(voice_, from);
        if (was_paused) backend->pause(voice_);
    }
}

// Goes by the stored end times, so it also works without a device; ended entries not yet forgotten
// are not counted.
int AudioSource::one_shots_playing() const {
    const double t = now();
    return static_cast<int>(
        std::count_if(one_shot_ends_.begin(), one_shot_ends_.end(), [&](double end) { return end > t; }));
}

void AudioSource::forget_ended_one_shots() {
    const double t = now();
    std::erase_if(one_shot_ends_, [&](double end) { return end <= t; });
}

void AudioSource::sync(AudioBackend& backend) {
    // Comes first, so a source whose clip was reassigned is stopped before its cursor and settings
    // are brought up to date.
    if (cursor_.state() != PlaybackCursor::State::stopped && !same_clip()) stop();
    // pitch and loop are plain fields the game may write at any time; this is where the cursor
    // learns of them each frame.
    cursor_.rebase(now(), playing_length(), loop, rate());
    forget_ended_one_shots();
    push_settings(backend);
}

}  // namespace engine
