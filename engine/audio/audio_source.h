#pragma once
// A sound that plays from an object: the rifle's shots and bolt, a dinosaur's
// steps and cries, the menu and gameplay music. The source keeps its own
// playing state and position (from the real clock, times pitch: slow motion
// does not slow audio, the game lowers the pitch for that), and mirrors it to
// the audio system's backend when there is one.

#include <memory>
#include <optional>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/playback_cursor.h"
#include "engine/core/component.h"

namespace engine {

// What a sound is, for the player's volume settings: music or the game's effects.
enum class AudioGroup { effects, music };

class AudioSource : public Component {
    ENGINE_COMPONENT(AudioSource)
public:
    AudioSource() = default;
    // A copy takes the settings, never the playback or the device voice.
    AudioSource(const AudioSource& other);

    std::shared_ptr<const AudioClip> clip;
    float volume = 1.0f;
    // Playback rate; below 0 counts as 0. A change is heard from the next
    // frame's audio update (or the next play, pause, unpause or set_time).
    float pitch = 1.0f;
    bool loop = false;
    // Plays the first time the source is enabled.
    bool play_on_awake = false;
    float spatial_blend = 0.0f;
    bool mute = false;
    // The audio system's volume of this group scales `volume`.
    AudioGroup group = AudioGroup::effects;

    // From the beginning, also when already playing or paused. Without a clip
    // nothing plays; on a disabled source it warns and does nothing.
    void play();
    // Also silences this source's one-shots.
    void stop();
    // Keeps the position; does nothing unless playing.
    void pause();
    // Goes on from the paused position; does nothing unless paused.
    void unpause();
    // An extra sound over the source's own, at its place, pitch and volume
    // times `volume_scale`; the source's clip, state and position stay as they are.
    void play_one_shot(std::shared_ptr<const AudioClip> one_shot, float volume_scale = 1.0f);

    // Puts `next` on the source in place of `clip`, keeping what the source is
    // doing, where assigning `clip` would stop it: a playing source goes on with
    // `next` from the same position (wrapped to its length when looping; a
    // source that does not loop and is past the end of `next` has ended), a
    // paused one stays paused there, a stopped one just takes it. One-shots go
    // on. What stands in for a clip still being made hands over with this.
    void replace_clip(std::shared_ptr<const AudioClip> next);

    // A clip that ends without looping stops by itself; assigning another clip
    // to `clip` stops the one that was playing.
    bool is_playing() const;
    bool is_paused() const;
    // Seconds into the clip; 0 when stopped.
    float time() const;
    // Moves a playing or paused source; clamped to the clip. A stopped source stays stopped.
    void set_time(float seconds);
    // One-shots started on this source that are still sounding.
    int one_shots_playing() const;

private:
    friend class AudioSystem;

    void on_enable() override;
    void on_disable() override;

    double now() const;
    float rate() const { return pitch > 0.0f ? pitch : 0.0f; }
    float playing_length() const { return playing_clip_ ? playing_clip_->length() : 0.0f; }
    bool same_clip() const { return playing_clip_ && clip == playing_clip_; }
    // The backend with this source's voice, creating the voice on first use;
    // nullptr without an audio system.
    AudioBackend* voice_backend();
    void release_voice();
    void push_settings(AudioBackend& backend);
    void forget_ended_one_shots();
    // Once per frame from the audio system.
    void sync(AudioBackend& backend);

    // What the voice was last told, so the frame update sends only changes.
    struct Pushed {
        float volume = 0.0f;
        float pitch = 0.0f;
        bool loop = false;
        float spatial_blend = 0.0f;
        Vec3 position{0.0f};
    };

    PlaybackCursor cursor_;
    std::shared_ptr<const AudioClip> playing_clip_;
    std::vector<double> one_shot_ends_;
    VoiceId voice_ = 0;
    std::optional<Pushed> pushed_;
    bool awoken_ = false;
};

}  // namespace engine
