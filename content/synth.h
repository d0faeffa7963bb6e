#pragma once
// The small synthesizer the game's sounds are made with: buffers of float
// samples at 44.1 kHz, noise, oscillators, filters, envelopes, a room, and the
// conversion to 16-bit clips. Everything is deterministic from its seeds.

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "content/rng.h"
#include "engine/audio/audio_clip.h"

namespace content::synth {

inline constexpr int sample_rate = 44100;
inline constexpr float two_pi = 6.28318530718f;

using Buffer = std::vector<float>;

int frames(float seconds);
float seconds_at(int frame);
Buffer silence(float seconds);

// Adds `source` into `target` from frame `at`, times `gain`; what runs past
// the end is cut off, or, with `wrap`, comes round to the start (for loops).
void mix_into(Buffer& target, const Buffer& source, int at, float gain = 1.0f, bool wrap = false);
float peak(const Buffer& b);
// Linear fades over the first and last seconds given.
void fade(Buffer& b, float in_seconds, float out_seconds);

// White noise in [-1, 1].
class Noise {
public:
    explicit Noise(std::uint32_t seed) : rng_(seed) {}
    float white() { return rng_.signed_unit(); }

private:
    Rng rng_;
};

// A two-pole filter after the well-known cookbook formulas.
class Biquad {
public:
    static Biquad lowpass(float hz, float q = 0.707f);
    static Biquad highpass(float hz, float q = 0.707f);
    static Biquad bandpass(float hz, float q);
    float process(float x);

private:
    static Biquad normalized(float b0, float b1, float b2, float a0, float a1, float a2);
    float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// One-pole smoothing: a gentle low-pass, cheap enough for every voice.
class OnePole {
public:
    explicit OnePole(float hz);
    float process(float x) {
        y_ += k_ * (x - y_);
        return y_;
    }

private:
    float k_;
    float y_ = 0.0f;
};

// A band-limited sawtooth (polyBLEP) that follows a changing frequency.
class Saw {
public:
    explicit Saw(float phase = 0.0f) : phase_(phase) {}
    float next(float hz);

private:
    float phase_;
};

// A sine that follows a changing frequency.
class Sine {
public:
    explicit Sine(float phase = 0.0f) : phase_(phase) {}
    float next(float hz) {
        const float v = std::sin(two_pi * phase_);
        phase_ += hz / static_cast<float>(sample_rate);
        phase_ -= static_cast<float>(static_cast<int>(phase_));
        return v;
    }

private:
    float phase_;
};

// A plain room and valley: combs and all-passes after Schroeder, damped, fed
// with `send` of the input; returns the wet signal only.
Buffer reverb(const Buffer& dry, float seconds, float decay, float damping_hz, float send = 1.0f);

// A short ringing metallic tick: a few inharmonic partials with their own decays.
Buffer metal_tick(std::uint32_t seed, float base_hz, float decay, float seconds);

// Turns the buffer into a clip with its peak at `peak` of full scale.
engine::AudioClip to_clip(std::string name, Buffer b, float peak = 0.9f);

// For a loop made with wrap-around: removes any offset and starts the buffer
// at a rising zero crossing near its start, so that it begins and ends near
// silence and still joins without a step.
void start_at_zero_crossing(Buffer& b);

}  // namespace content::synth
