#pragma once
// The small synthesizer the game's sounds are made with: buffers of float
// samples at 44.1 kHz, noise, oscillators, filters, envelopes, a room, and the
// conversion to 16-bit clips. Everything is deterministic from its seeds.

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "content/rng.h"
#include "engine/audio/audio_clip.h"

namespace content::synth {

inline constexpr int sample_rate = 44100;
inline constexpr float two_pi = 6.28318530718f;
// Multiplying by this is cheaper than dividing by the rate, sample after sample.
inline constexpr float inverse_rate = 1.0f / static_cast<float>(sample_rate);

// Oscillators keep their phase as a 32-bit fraction of a cycle: it wraps by
// itself, and a step is one integer addition, where a float phase would wait
// on a comparison and a subtraction every sample.
using Phase = std::uint32_t;
// `cycles` in [0, 1) as a phase.
inline Phase phase_of(float cycles) {
    const double c = static_cast<double>(cycles) - std::floor(static_cast<double>(cycles));
    return static_cast<Phase>(static_cast<std::uint64_t>(c * 4294967296.0) & 0xffffffffu);
}
// The phase a sample moves at `hz`.
inline Phase phase_step(float hz) {
    return static_cast<Phase>(static_cast<std::int64_t>(hz * (4294967296.0f / static_cast<float>(sample_rate))));
}
// The phase in cycles, in [0, 1), to 24 bits.
inline float cycles_of(Phase phase) { return static_cast<float>(static_cast<std::int32_t>(phase >> 8)) * (1.0f / 16777216.0f); }

using Buffer = std::vector<float>;

inline int frames(float seconds) { return static_cast<int>(std::lround(seconds * static_cast<float>(sample_rate))); }
inline float seconds_at(int frame) { return static_cast<float>(frame) / static_cast<float>(sample_rate); }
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
    float process(float x) {
        // The feedback of the last output last, so one sample waits on the
        // previous one for a multiply and a subtraction only.
        const float y = (b0_ * x + b1_ * x1_ + b2_ * x2_ - a2_ * y2_) - a1_ * y1_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

private:
    friend class Resonators;
    static Biquad normalized(float b0, float b1, float b2, float a0, float a1, float a2);
    float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Three band-passes (as Biquad::bandpass) on the same input, summed with a
// gain each: a throat's formants. A band-pass's b1 is 0 and its b2 is -b0, so
// the three share the input's history, and each gain goes into its filter.
class Resonators {
public:
    struct Band {
        float hz;
        float q;
        float gain;
    };
    explicit Resonators(const Band (&bands)[3]);
    // Filters in[0, n) into out[0, n) (which may be the same).
    void run(const float* in, float* out, int n);

private:
    float b0_[3];
    float a1_[3];
    float a2_[3];
    float y1_[3] = {};
    float y2_[3] = {};
    float x1_ = 0.0f;
    float x2_ = 0.0f;
};

// One-pole smoothing: a gentle low-pass, cheap enough for every voice.
class OnePole {
public:
    explicit OnePole(float hz);
    float process(float x) {
        y_ = keep_ * y_ + k_ * x;
        return y_;
    }

private:
    float k_;
    float keep_;
    float y_ = 0.0f;
};

// A band-limited sawtooth (polyBLEP) that follows a changing frequency.
class Saw {
public:
    explicit Saw(float phase = 0.0f) : phase_(phase_of(phase)) {}
    float next(float hz) {
        const float dt = hz * inverse_rate;
        const float p = cycles_of(phase_);
        float v = 2.0f * p - 1.0f;
        // Smooths the jump at the wrap, which would otherwise alias.
        if (p < dt) {
            const float t = p / dt;
            v -= t + t - t * t - 1.0f;
        } else if (p > 1.0f - dt) {
            const float t = (p - 1.0f) / dt;
            v -= t * t + t + t + 1.0f;
        }
        phase_ += phase_step(hz);
        return v;
    }

private:
    Phase phase_;
};

// 1 when a < b, else 0, for a, b >= 0: worked out on the floats' bits, which
// order as the values do. The same answer as a float comparison, which the
// vectorizer will not turn into a select while floating-point exceptions are
// honoured, so that a loop with it has no branches.
inline float below(float a, float b) {
    return -static_cast<float>((std::bit_cast<std::int32_t>(a) - std::bit_cast<std::int32_t>(b)) >> 31);
}

// sin(2 pi x) for x in [0, 1), from a polynomial (within 1e-7 of std::sin):
// the oscillators' sine, several times cheaper than the library's.
inline float sin_cycle(float x) {
    const float q = x - 0.5f;  // sin(2 pi x) = -sin(2 pi q)
    const float a = std::fabs(q);
    const float r = two_pi * std::min(a, 0.5f - a);  // folded into [0, pi/2]
    const float r2 = r * r;
    const float s =
        r * (1.0f + r2 * (-1.0f / 6.0f + r2 * (1.0f / 120.0f + r2 * (-1.0f / 5040.0f + r2 * (1.0f / 362880.0f + r2 * (-1.0f / 39916800.0f))))));
    return q < 0.0f ? s : -s;
}

// A sine that follows a changing frequency.
class Sine {
public:
    explicit Sine(float phase = 0.0f) : phase_(phase_of(phase)) {}
    float next(float hz) {
        const float v = sin_cycle(cycles_of(phase_));
        phase_ += phase_step(hz);
        return v;
    }

private:
    Phase phase_;
};

// exp(-t / tau) at t = 0, 1/rate, 2/rate...: one multiplication a sample
// instead of a std::exp.
class Decay {
public:
    explicit Decay(float tau_seconds) : k_(std::exp(-1.0 / (static_cast<double>(tau_seconds) * sample_rate))) {}
    float next() {
        const auto v = static_cast<float>(value_);
        value_ *= k_;
        return v;
    }

private:
    double k_;
    double value_ = 1.0;
};

// Oscillators of a fixed frequency, added into `out[0, n)` times `gain`,
// starting at `phase` (cycles, in [0, 1)). They keep their phase as a 32-bit
// fraction, so every sample is worked out on its own and the loops vectorize.
// A band-limited sawtooth (polyBLEP), as Saw gives it.
void add_saw(float* out, int n, float hz, float phase, float gain);
// A sine, as Sine gives it.
void add_sine(float* out, int n, float hz, float phase, float gain);
// gain * exp(-t / tau) * sin(2 pi (hz t + phase)): a ringing partial, from a
// rotating and shrinking phasor rather than a std::exp and a std::sin a sample.
void add_ringing_sine(float* out, int n, float hz, float phase, float tau, float gain);

// 1 - exp(-x) for x in [0, 0.5], from a polynomial: a one-pole filter's
// coefficient when its cutoff moves every sample.
inline float one_minus_exp_neg(float x) {
    return x * (1.0f - x * (0.5f - x * (1.0f / 6.0f - x * (1.0f / 24.0f - x * (1.0f / 120.0f - x * (1.0f / 720.0f))))));
}

// A plain room and valley: combs and all-passes after Schroeder, damped, fed
// with `send` of the input; returns the wet signal only.
Buffer reverb(const Buffer& dry, float seconds, float decay, float damping_hz, float send = 1.0f);

// A short ringing metallic tick: a few inharmonic partials with their own decays.
Buffer metal_tick(std::uint32_t seed, float base_hz, float decay, float seconds);

// Turns the buffer into a clip with its peak at `peak` (at most 1) of full scale.
engine::AudioClip to_clip(std::string name, Buffer b, float peak = 0.9f);

// Filters a loop in place as if it had been playing round and round: the
// filter runs one lap to settle, then the second lap is kept, so the state it
// starts with is the one the loop's end leaves and the seam stays smooth.
// `Filter` is anything with `float process(float)`.
template <class Filter>
void filter_loop(Buffer& b, Filter& filter) {
    for (const float s : b) filter.process(s);
    for (float& s : b) s = filter.process(s);
}

// For a loop made with wrap-around: removes any offset and starts the buffer
// at a rising zero crossing near its start, so that it begins and ends near
// silence and still joins without a step.
void start_at_zero_crossing(Buffer& b);

}  // namespace content::synth
