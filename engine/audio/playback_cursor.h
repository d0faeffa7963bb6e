#pragma once
// Where an audio source is in its clip, worked out from the real clock when
// asked: the position at the last change, when that was, and the rate (pitch)
// since. Nothing has to run per frame for the position to be right.

namespace engine {

class PlaybackCursor {
public:
    enum class State { stopped, playing, paused };

    // Raw state: a playing cursor may have run past the end of a clip that
    // does not loop; playing() tells.
    State state() const { return state_; }
    bool playing(double now, float length, bool loop) const;
    bool paused() const { return state_ == State::paused; }
    // Seconds into the clip: wrapped when looping, 0 once stopped or ended.
    float position(double now, float length, bool loop) const;

    void start(double now, float from, float rate);
    void stop() { state_ = State::stopped; }
    void pause(double now, float length, bool loop);
    void resume(double now, float rate);
    // Moves a playing or paused cursor to `to` seconds.
    void seek(double now, float to);
    // Folds the time played so far into the position and goes on at `rate`;
    // a cursor that ran off the end of its clip becomes stopped.
    void rebase(double now, float length, bool loop, float rate);

private:
    double raw(double now) const { return offset_ + (now - since_) * rate_; }

    State state_ = State::stopped;
    double since_ = 0.0;
    double offset_ = 0.0;
    float rate_ = 1.0f;
};

}  // namespace engine
