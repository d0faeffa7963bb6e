#pragma once
// The game's sound output on OpenAL Soft: one AL source per voice, one AL
// buffer per clip (shared by every voice that plays it), extra short-lived
// sources for one-shots. A clip's samples are copied into its buffer the first
// time it plays, not when it is assigned, so a clip that never plays is kept
// once (by the game) rather than twice; the buffer goes once the clip does. Spatial blend 0 is heard flat at the listener, 1 fully
// placed in the world. When no device opens it says so in one log line and
// plays nothing, keeping the game's audio state working as the silent backend does.

#include <cstddef>
#include <memory>
#include <string>

#include "engine/audio/audio_backend.h"

namespace engine {

class OpenAlBackend final : public AudioBackend {
public:
    // Opens the named output device, or the system's default one when empty.
    explicit OpenAlBackend(const std::string& device_name = {});
    ~OpenAlBackend() override;
    OpenAlBackend(const OpenAlBackend&) = delete;
    OpenAlBackend& operator=(const OpenAlBackend&) = delete;

    bool has_device() const;
    // Whether the device is sounding the voice's own clip (not counting its one-shots).
    bool voice_sounding(VoiceId voice) const;
    // The voice's one-shots the device is still sounding.
    int one_shots_sounding(VoiceId voice) const;
    // The bytes of sample data copied into the device's buffers.
    std::size_t device_bytes() const;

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
    // The listener's gain, which scales every source of the context.
    void set_output_gain(float gain) override;
    void play_one_shot(VoiceId voice, const std::shared_ptr<const AudioClip>& clip, float volume_scale) override;

private:
    struct Device;
    std::unique_ptr<Device> device_;
    VoiceId last_voice_ = 0;
};

}  // namespace engine
