#pragma once
// A backend that writes down every call it gets, in order, so a test can check
// what the device would have been told: which clip started where, when a voice
// paused, where the listener stood.

#include <cstddef>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace engine {

enum class AudioCallKind {
    create_voice,
    destroy_voice,
    set_clip,
    play,
    stop,
    pause,
    resume,
    set_volume,
    set_pitch,
    set_loop,
    set_spatial_blend,
    set_position,
    set_listener,
    set_output_gain,
    play_one_shot,
};

struct AudioCall {
    AudioCallKind kind;
    VoiceId voice = 0;
    // The clip's name for set_clip and play_one_shot, empty otherwise.
    std::string clip;
    // The seconds, volume, pitch, blend or gain the call carried; 1/0 for a loop flag.
    float value = 0.0f;
    Vec3 position{0.0f};
    Quat rotation = math::identity();
};

class RecordingBackend final : public AudioBackend {
public:
    const std::vector<AudioCall>& calls() const { return calls_; }
    std::size_t count(AudioCallKind kind) const;
    // The most recent call of that kind, or nullptr.
    const AudioCall* last(AudioCallKind kind) const;

    VoiceId create_voice() override;
    void destroy_voice(VoiceId voice) override;
    void set_clip(VoiceId voice, const std::shared_ptr<const AudioClip>& clip) override;
    void play(VoiceId voice, float from_seconds) override;
    void stop(VoiceId voice) override;
    void pause(VoiceId voice) override;
    void resume(VoiceId voice) override;
    void set_volume(VoiceId voice, float volume) override;
    void set_pitch(VoiceId voice, float pitch) override;
    void set_loop(VoiceId voice, bool loop) override;
    void set_spatial_blend(VoiceId voice, float blend) override;
    void set_position(VoiceId voice, Vec3 world_position) override;
    void set_listener(Vec3 world_position, Quat world_rotation) override;
    void set_output_gain(float gain) override;
    void play_one_shot(VoiceId voice, const std::shared_ptr<const AudioClip>& clip, float volume_scale) override;

private:
    AudioCall& record(AudioCallKind kind, VoiceId voice, float value = 0.0f);

    std::vector<AudioCall> calls_;
    VoiceId last_voice_ = 0;
};

}  // namespace engine
