#pragma once
// What a sound device needs to hear the game: one voice per audio source, the
// listener's pose, and one-shots that overlap a voice's own sound. The playing
// state and position live in the sources; a backend only mirrors them, so a
// backend that does nothing is a complete one.

#include <cstdint>
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/math/math.h"

namespace engine {

// 0 is never a voice.
using VoiceId = std::uint32_t;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual VoiceId create_voice() = 0;
    // Also silences whatever the voice still plays.
    virtual void destroy_voice(VoiceId voice) = 0;

    virtual void set_clip(VoiceId voice, const std::shared_ptr<const AudioClip>& clip) = 0;
    // Starts the voice's clip at `from_seconds`; the voice's loop flag decides
    // whether it wraps or ends.
    virtual void play(VoiceId voice, float from_seconds) = 0;
    // Stops the voice's clip and its one-shots.
    virtual void stop(VoiceId voice) = 0;
    virtual void pause(VoiceId voice) = 0;
    virtual void resume(VoiceId voice) = 0;

    virtual void set_volume(VoiceId voice, float volume) = 0;
    virtual void set_pitch(VoiceId voice, float pitch) = 0;
    virtual void set_loop(VoiceId voice, bool loop) = 0;
    // 0 = heard flat (music, interface), 1 = fully placed in the world.
    virtual void set_spatial_blend(VoiceId voice, float blend) = 0;
    virtual void set_position(VoiceId voice, Vec3 world_position) = 0;

    virtual void set_listener(Vec3 world_position, Quat world_rotation) = 0;
    // The gain of everything the device sounds, 0 (silent) ... 1, heard at once,
    // over each voice's own volume.
    virtual void set_output_gain(float gain) = 0;

    // Plays `clip` once at the voice's place, pitch and volume times
    // `volume_scale`, over whatever else the voice plays.
    virtual void play_one_shot(VoiceId voice, const std::shared_ptr<const AudioClip>& clip, float volume_scale) = 0;
};

}  // namespace engine
