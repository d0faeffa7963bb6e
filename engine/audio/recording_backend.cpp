/*
 * Appends an entry for each voice, listener and gain call to one list, in call order, and plays
 * nothing. record() fills in the kind, voice and number, and calls that carry a clip, position or
 * rotation add it to the entry just returned. count() and last() search that list.
 */
#include "engine/audio/recording_backend.h"

#include <algorithm>

namespace engine {

std::size_t RecordingBackend::count(AudioCallKind kind) const {
    return static_cast<std::size_t>(
        std::count_if(calls_.begin(), calls_.end(), [&](const AudioCall& c) { return c.kind == kind; }));
}

const AudioCall* RecordingBackend::last(AudioCallKind kind) const {
    // Searches from the newest entry back. The result points into the list itself, so a call
    // recorded later may leave it dangling.
    for (auto it = calls_.rbegin(); it != calls_.rend(); ++it)
        if (it->kind == kind) return &*it;
    return nullptr;
}

AudioCall& RecordingBackend::record(AudioCallKind kind, VoiceId voice, float value) {
    // This reference holds only until the next entry is added, as the vector may move its storage,
    // so callers complete the entry at once.
    AudioCall& call = calls_.emplace_back();
    call.kind = kind;
    call.voice = voice;
    call.value = value;
    return call;
}

VoiceId RecordingBackend::create_voice() {
    // Raised before use, so the first voice is 1 and 0 is left for the listener and gain calls,
    // which belong to no voice.
    record(AudioCallKind::create_voice, ++last_voice_);
    return last_voice_;
}

void RecordingBackend::destroy_voice(VoiceId voice) { record(AudioCallKind::destroy_voice, voice); }

void RecordingBackend::set_clip(VoiceId voice, const std::shared_ptr<const AudioClip>& clip) {
    // Only the name is kept, so recording does not prolong the clip's life. A null clip is
    // recorded with an empty name.
    record(AudioCallKind::set_clip, voice).clip = clip ? clip->name : std::string();
}

void RecordingBackend::play(VoiceId voice, float from_seconds) { record(AudioCallKind::play, voice, from_seconds); }
void RecordingBackend::stop(VoiceId voice) { record(AudioCallKind::stop, voice); }
void RecordingBackend::pause(VoiceId voice) { record(AudioCallKind::pause, voice); }
void RecordingBackend::resume(VoiceId voice) { record(AudioCallKind::resume, voice); }
void RecordingBackend::set_volume(VoiceId voice, float volume) { record(AudioCallKind::set_volume, voice, volume); }
void RecordingBackend::set_pitch(VoiceId voice, float pitch) { record(AudioCallKind::set_pitch, voice, pitch); }

void RecordingBackend::set_loop(VoiceId voice, bool loop) {
    record(AudioCallKind::set_loop, voice, loop ? 1.0f : 0.0f);
}

void RecordingBackend::set_spatial_blend(VoiceId voice, float blend) {
    record(AudioCallKind::set_spatial_blend, voice, blend);
}

void RecordingBackend::set_position(VoiceId voice, Vec3 world_position) {
    record(AudioCallKind::set_position, voice).position = world_position;
}

void RecordingBackend::set_listener(Vec3 world_position, Quat world_rotation) {
    AudioCall& call = record(AudioCallKind::set_listener, 0);
    call.position = world_position;
    call.rotation = world_rotation;
}

void RecordingBackend::set_output_gain(float gain) { record(AudioCallKind::set_output_gain, 0, gain); }

void RecordingBackend::play_one_shot(VoiceId voice, const std::shared_ptr<const AudioClip>& clip, float volume_scale) {
    record(AudioCallKind::play_one_shot, voice, volume_scale).clip = clip ? clip->name : std::string();
}

}  // namespace engine
