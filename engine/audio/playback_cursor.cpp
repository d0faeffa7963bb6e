/*
 * Works out a clip position by arithmetic on a stored offset, start time and rate, using the
 * clock, length and loop flag the caller passes in. Queries change nothing, so a clip that has run
 * out keeps the playing state until a call such as rebase() changes it.
 */
#include "engine/audio/playback_cursor.h"

#include <cmath>

namespace engine {

bool PlaybackCursor::playing(double now, float length, bool loop) const {
    if (state_ != State::playing || length <= 0.0f) return false;
    return loop || raw(now) < length;
}

float PlaybackCursor::position(double now, float length, bool loop) const {
    switch (state_) {
        case State::stopped:
            return 0.0f;
        case State::paused:
            return static_cast<float>(offset_);
        case State::playing:
            break;
    }
    if (!playing(now, length, loop)) return 0.0f;
    const double at = raw(now);
    // At 5 s into a looping 2 s clip this gives 1 s.
    return static_cast<float>(loop ? std::fmod(at, static_cast<double>(length)) : at);
}

void PlaybackCursor::start(double now, float from, float rate) {
    state_ = State::playing;
    since_ = now;
    offset_ = from;
    rate_ = rate;
}

void PlaybackCursor::pause(double now, float length, bool loop) {
    // An ended clip isn't paused, so a later resume() does nothing.
    if (!playing(now, length, loop)) return;
    offset_ = position(now, length, loop);
    state_ = State::paused;
}

void PlaybackCursor::resume(double now, float rate) {
    if (state_ != State::paused) return;
    state_ = State::playing;
    since_ = now;
    rate_ = rate;
}

void PlaybackCursor::seek(double now, float to) {
    if (state_ == State::stopped) return;
    offset_ = to;
    since_ = now;
}

void PlaybackCursor::rebase(double now, float length, bool loop, float rate) {
    if (state_ == State::playing) {
        if (!playing(now, length, loop)) {
            state_ = State::stopped;
            return;
        }
        // Read before since_ and rate_ change: offset 1 plus 2 s at rate 1.5 gives 4.
        offset_ = position(now, length, loop);
        since_ = now;
    }
    rate_ = rate;
}

}  // namespace engine
