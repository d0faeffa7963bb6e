#pragma once
// A clip still being made, for the audio source beside it: the music, which is
// synthesized on a background thread while the scene that plays it is already
// running. Until the clip comes the source holds a silent looping stand-in of
// the same name, so play(), pause(), is_playing() and time() work as usual (and
// logs and tests that read the clip's name see the real one's). In the first
// update after the clip is ready, the source takes it over keeping what the
// game did meanwhile: playing goes on playing the real clip from the same
// position (wrapped to its length), paused stays paused there, stopped stays
// stopped (see AudioSource::replace_clip). If the game put another clip on the
// source meanwhile, that one stays.

#include <functional>
#include <future>
#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"

namespace engine {

using ClipFuture = std::shared_future<std::shared_ptr<const AudioClip>>;

class DeferredClip : public Component {
    ENGINE_COMPONENT(DeferredClip)
public:
    // The clip to come; empty once it has been handed over (or given up on).
    ClipFuture clip;
    // Instead of `clip`: asked for the clip the first time the source plays
    // (or is paused), so a clip the scene never plays is never made.
    std::function<ClipFuture()> request;
    // What the source holds until then (let go after); the hand-over happens
    // only while the source still holds it.
    std::shared_ptr<const AudioClip> placeholder;

    bool pending() const { return clip.valid() || static_cast<bool>(request); }

    // The stand-in: silence, looping for placeholder_seconds at a rate of
    // placeholder_rate, so it takes little memory and the position the source
    // reports is the time played for as long as anyone waits for a clip.
    static constexpr int placeholder_rate = 100;
    static constexpr int placeholder_seconds = 600;
    static std::shared_ptr<const AudioClip> silent_placeholder(std::string name);

private:
    void update() override;
};

// Gives `source` the clip that `future` will hold: at once if it is ready (or
// not valid: then no clip), else the silent placeholder named `name` now and a
// DeferredClip on the source's object that hands the clip over once it is
// ready. Returns that DeferredClip, or nullptr when there was no need of one.
DeferredClip* defer_clip(AudioSource& source, ClipFuture future, std::string name);
// The same, asking `request` for the clip only once the source first plays.
DeferredClip& defer_clip_until_played(AudioSource& source, std::function<ClipFuture()> request, std::string name);

}  // namespace engine
