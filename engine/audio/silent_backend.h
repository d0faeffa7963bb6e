#pragma once
// The headless backend: hands out voice ids and plays nothing. Sources still
// track their playing state and position from the clock, so tests and the
// autoplay bot see the same audio state as a player would.

#include "engine/audio/audio_backend.h"

namespace engine {

class SilentBackend final : public AudioBackend {
public:
    VoiceId create_voice() override { return ++last_voice_; }
    void destroy_voice(VoiceId) override {}
    void set_clip(VoiceId, const std::shared_ptr<const AudioClip>&) override {}
    void play(VoiceId, float) override {}
    void stop(VoiceId) override {}
    void pause(VoiceId) override {}
    void resume(VoiceId) override {}
    void set_volume(VoiceId, float) override {}
    void set_pitch(VoiceId, float) override {}
    void set_loop(VoiceId, bool) override {}
    void set_spatial_blend(VoiceId, float) override {}
    void set_position(VoiceId, Vec3) override {}
    void set_listener(Vec3, Quat) override {}
    void set_output_gain(float) override {}
    void play_one_shot(VoiceId, const std::shared_ptr<const AudioClip>&, float) override {}

private:
    VoiceId last_voice_ = 0;
};

}  // namespace engine
