/*
 * Builds sounds out of mono float buffers: samples are generated or mixed into a buffer, filtered,
 * given a reverberant tail, and at the end scaled and rounded to a 16-bit clip. The generators and
 * the mixer add to what the target already holds, so layers stack in any order and the caller
 * starts from silence. Sums may go beyond 1 on the way, because the peak is measured and the gain
 * set only in the last step, to_clip. Filter state lives in the filter objects, not in the
 * buffers, so a long signal can be run through Resonators in pieces.
 */
#include "content/synth.h"

#include <algorithm>
#include <cmath>

namespace content::synth {

Buffer silence(float seconds) { return Buffer(static_cast<std::size_t>(std::max(0, frames(seconds))), 0.0f); }

// `at` may be negative or past the end. Without wrap, whatever falls outside the target is
// dropped; with wrap, it comes round again, even several times if the source is longer than the
// target.
void mix_into(Buffer& target, const Buffer& source, int at, float gain, bool wrap) {
    const auto n = static_cast<std::int64_t>(target.size());
    if (n == 0) return;
    const auto count = static_cast<std::int64_t>(source.size());
    if (!wrap) {
        // With at = -3 the first three source samples are skipped and source[3] lands on
        // target[0]. With `at` beyond the end, `to` is negative and nothing is added.
        const std::int64_t from = std::max<std::int64_t>(0, -static_cast<std::int64_t>(at));
        const std::int64_t to = std::min<std::int64_t>(count, n - at);
        for (std::int64_t i = from; i < to; ++i) target[static_cast<std::size_t>(at + i)] += gain * source[static_cast<std::size_t>(i)];
        return;
    }
    // Round and round the target, a stretch at a time.
    std::int64_t j = ((at % n) + n) % n;
    // For a target of 10, a source of 25 and at = -3, j starts at 7 and the stretches are 3, 10,
    // 10 and 2 samples long.
    for (std::int64_t i = 0; i < count;) {
        const std::int64_t run = std::min(count - i, n - j);
        float* t = target.data() + j;
        const float* s = source.data() + i;
        for (std::int64_t k = 0; k < run; ++k) t[k] += gain * s[k];
        i += run;
        j = 0;
    }
}

// An empty buffer gives 0, the same as silence.
float peak(const Buffer& b) {
    // Eight running maxima side by side, so that the comparisons need not wait on one another.
    constexpr std::size_t lanes = 8;
    float p[lanes] = {};
    std::size_t i = 0;
    for (; i + lanes <= b.size(); i += lanes)
        for (std::size_t j = 0; j < lanes; ++j) p[j] = std::max(p[j], std::fabs(b[i + j]));
    for (; i < b.size(); ++i) p[0] = std::max(p[0], std::fabs(b[i]));
    return *std::max_element(p, p + lanes);
}

// Both ramps start from exactly 0 at the buffer's ends. Each is cut to the buffer's length, so in
// a short buffer they overlap and a sample gets both gains. A ramp of zero frames skips its loop,
// and with it the division by zero.
void fade(Buffer& b, float in_seconds, float out_seconds) {
    const int n = static_cast<int>(b.size());
    const int in = std::min(n, frames(in_seconds));
    const int out = std::min(n, frames(out_seconds));
    for (int i = 0; i < in; ++i) b[static_cast<std::size_t>(i)] *= static_cast<float>(i) / static_cast<float>(in);
    for (int i = 0; i < out; ++i) b[static_cast<std::size_t>(n - 1 - i)] *= static_cast<float>(i) / static_cast<float>(out);
}

// Dividing by a0 makes the leading feedback coefficient 1, so it need not be stored.
Biquad Biquad::normalized(float b0, float b1, float b2, float a0, float a1, float a2) {
    Biquad f;
    f.b0_ = b0 / a0;
    f.b1_ = b1 / a0;
    f.b2_ = b2 / a0;
    f.a1_ = a1 / a0;
    f.a2_ = a2 / a0;
    return f;
}

// Capping the corner at 0.45 of the sample rate keeps w at or below 0.9 pi, where the sine is
// still positive; alpha then stays positive for a positive q and the filter stays stable. A
// constant input passes with gain 1.
Biquad Biquad::lowpass(float hz, float q) {
    const float w = two_pi * std::min(hz, 0.45f * sample_rate) / static_cast<float>(sample_rate);
    const float alpha = std::sin(w) / (2.0f * q);
    const float c = std::cos(w);
    return normalized((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

// The feed-forward coefficients sum to zero, so a constant offset is removed completely.
Biquad Biquad::highpass(float hz, float q) {
    const float w = two_pi * std::min(hz, 0.45f * sample_rate) / static_cast<float>(sample_rate);
    const float alpha = std::sin(w) / (2.0f * q);
    const float c = std::cos(w);
    return normalized((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

// The gain is 1 at the centre, whatever q is. Resonators relies on this shape, with b1 zero and b2
// = -b0.
Biquad Biquad::bandpass(float hz, float q) {
    const float w = two_pi * std::min(hz, 0.45f * sample_rate) / static_cast<float>(sample_rate);
    const float alpha = std::sin(w) / (2.0f * q);
    const float c = std::cos(w);
    return normalized(alpha, 0.0f, -alpha, 1 + alpha, -2 * c, 1 - alpha);
}

// Only b0 is kept, with the band's gain folded in: b1 is zero and b2 is -b0, so run() can do
// without both.
Resonators::Resonators(const Band (&bands)[3]) {
    for (int k = 0; k < 3; ++k) {
        const Biquad band = Biquad::bandpass(bands[k].hz, bands[k].q);
        b0_[k] = band.b0_ * bands[k].gain;
        a1_[k] = band.a1_;
        a2_[k] = band.a2_;
    }
}

void Resonators::run(const float* in, float* out, int n) {
    // The state in locals for the loop, where no store to `out` can touch it.
    float y1a = y1_[0], y1b = y1_[1], y1c = y1_[2];
    float y2a = y2_[0], y2b = y2_[1], y2c = y2_[2];
    float x1 = x1_, x2 = x2_;
    const float b0a = b0_[0], b0b = b0_[1], b0c = b0_[2];
    const float a1a = a1_[0], a1b = a1_[1], a1c = a1_[2];
    const float a2a = a2_[0], a2b = a2_[1], a2c = a2_[2];
    for (int i = 0; i < n; ++i) {
        const float x = in[i];
        // b0 * x + b2 * x2 becomes b0 * (x - x2), and the difference is the same for all three
        // bands, which share one input history.
        const float d = x - x2;
        // The brackets matter for speed: only the last product needs the output just computed, so
        // the rest can be worked out ahead of it.
        const float ya = (b0a * d - a2a * y2a) - a1a * y1a;
        const float yb = (b0b * d - a2b * y2b) - a1b * y1b;
        const float yc = (b0c * d - a2c * y2c) - a1c * y1c;
        y2a = y1a;
        y1a = ya;
        y2b = y1b;
        y1b = yb;
        y2c = y1c;
        y1c = yc;
        x2 = x1;
        x1 = x;
        out[i] = ya + yb + yc;
    }
    // Stored back so that the next call carries on where this one ended; a signal cut into blocks
    // gives the same output as one long run.
    y1_[0] = y1a, y1_[1] = y1b, y1_[2] = y1c;
    y2_[0] = y2a, y2_[1] = y2b, y2_[2] = y2c;
    x1_ = x1, x2_ = x2;
}

// Members are initialized in the order the class declares them, so k_ must stay declared before
// keep_.
OnePole::OnePole(float hz) : k_(1.0f - std::exp(-two_pi * hz / static_cast<float>(sample_rate))), keep_(1.0f - k_) {}

// hz must not be zero, since dt is divided by. Each sample's phase comes from its index rather
// than from the previous sample, so the iterations are independent.
void add_saw(float* out, int n, float hz, float phase, float gain) {
    const Phase start = phase_of(phase);
    const Phase step = phase_step(hz);
    const float dt = hz * inverse_rate;
    const float inverse_dt = 1.0f / dt;
    for (int i = 0; i < n; ++i) {
        const float p = cycles_of(start + static_cast<Phase>(i) * step);
        // polyBLEP on both sides of the wrap, without branches.
        const float t1 = p * inverse_dt;
        const float t2 = (p - 1.0f) * inverse_dt;
        // At p = 0 this term is -1 and lifts the ramp's -1 to 0; just before the wrap the other
        // term is 1 and brings the ramp's 1 down to 0, so the jump is met halfway. Both terms
        // shrink to zero one step dt away from the wrap.
        const float before = (t1 + t1 - t1 * t1 - 1.0f) * below(p, dt);
        const float after = (t2 * t2 + t2 + t2 + 1.0f) * below(1.0f - dt, p);
        out[i] += gain * (2.0f * p - 1.0f - before - after);
    }
}

void add_sine(float* out, int n, float hz, float phase, float gain) {
    const Phase start = phase_of(phase);
    const Phase step = phase_step(hz);
    for (int i = 0; i < n; ++i) out[i] += gain * sin_cycle(cycles_of(start + static_cast<Phase>(i) * step));
}

// Adds a sine whose amplitude starts at `gain` and falls to 1/e of it after `tau` seconds; `phase`
// is in cycles. Sines and exponentials are computed only during setup, and doubles keep the
// repeated multiplication from drifting audibly.
void add_ringing_sine(float* out, int n, float hz, float phase, float tau, float gain) {
    // Four phasors a sample apart, each stepping four samples at a time, so
    // that four multiplications can be under way at once.
    constexpr int lanes = 4;
    const double w = 2.0 * 3.14159265358979323846 * static_cast<double>(hz) / sample_rate;
    const double shrink = std::exp(-1.0 / (static_cast<double>(tau) * sample_rate));
    double re[lanes];
    double im[lanes];
    for (int j = 0; j < lanes; ++j) {
        const double a = 2.0 * 3.14159265358979323846 * static_cast<double>(phase) + w * j;
        const double m = gain * std::pow(shrink, j);
        re[j] = m * std::cos(a);
        im[j] = m * std::sin(a);
    }
    // One complex factor that both turns a phasor by four samples and shrinks it by four samples'
    // decay.
    const double step_re = std::pow(shrink, lanes) * std::cos(w * lanes);
    const double step_im = std::pow(shrink, lanes) * std::sin(w * lanes);
    int i = 0;
    for (; i + lanes <= n; i += lanes) {
        for (int j = 0; j < lanes; ++j) {
            out[i + j] += static_cast<float>(im[j]);
            // Held aside because the new im still needs the old re.
            const double r = re[j] * step_re - im[j] * step_im;
            im[j] = re[j] * step_im + im[j] * step_re;
            re[j] = r;
        }
    }
    // The phasors already stand at sample i, so lane j gives the j-th one left over. With n = 10,
    // two rounds cover 0 to 7 and lanes 0 and 1 give 8 and 9.
    for (int j = 0; i < n; ++i, ++j) out[i] += static_cast<float>(im[j]);
}

// Returns the wet signal alone, longer than the input by `seconds`. Its first 1422 samples, the
// shortest comb delay, are silent. `decay` must be above zero.
Buffer reverb(const Buffer& dry, float seconds, float decay, float damping_hz, float send) {
    const std::size_t length = dry.size() + static_cast<std::size_t>(std::max(0, frames(seconds)));
    // Mutually prime delays, in samples.
    constexpr int combs = 4;
    constexpr int comb_delays[combs] = {1557, 1617, 1491, 1422};
    constexpr int allpass_delays[2] = {225, 556};
    const float damp = 1.0f - std::exp(-two_pi * damping_hz / static_cast<float>(sample_rate));
    // The four combs run side by side, a sample at a time, so their damping
    // filters' recurrences overlap; every delay line is one buffer, with its
    // own read and write position.
    float g[combs];
    float low[combs] = {};
    std::size_t at[combs] = {};
    std::vector<float> lines[combs];
    // A longer line goes round fewer times a second, so it gets a smaller loss per sample but a
    // larger one per round, and all four fade together.
    for (int c = 0; c < combs; ++c) {
        // Feedback for the tail to fall 60 dB in `decay` seconds.
        g[c] = std::pow(10.0f, -3.0f * static_cast<float>(comb_delays[c]) / (decay * static_cast<float>(sample_rate)));
        lines[c].assign(static_cast<std::size_t>(comb_delays[c]), 0.0f);
    }
    std::vector<float> ap0(static_cast<std::size_t>(allpass_delays[0]), 0.0f);
    std::vector<float> ap1(static_cast<std::size_t>(allpass_delays[1]), 0.0f);
    std::size_t k0 = 0;
    std::size_t k1 = 0;
    Buffer wet(length, 0.0f);
    for (std::size_t i = 0; i < length; ++i) {
        const float in = i < dry.size() ? dry[i] * send : 0.0f;
        float sum = 0.0f;
        for (int c = 0; c < combs; ++c) {
            std::vector<float>& line = lines[c];
            // The slot is read before it is overwritten: it holds what was written one full delay
            // ago, which is why one position serves for both.
            const float out = line[at[c]];
            // The low-pass sits inside the feedback loop, so high frequencies lose more on every
            // round and the tail grows duller as it fades.
            low[c] += damp * (out - low[c]);
            line[at[c]] = in + g[c] * low[c];
            if (++at[c] == line.size()) at[c] = 0;
            sum += 0.25f * out;
        }
        // Two all-passes in a row diffuse the echoes.
        float buffered = ap0[k0];
        float s = -0.5f * sum + buffered;
        ap0[k0] = sum + 0.5f * buffered;
        if (++k0 == ap0.size()) k0 = 0;
        buffered = ap1[k1];
        const float out = -0.5f * s + buffered;
        ap1[k1] = s + 0.5f * buffered;
        if (++k1 == ap1.size()) k1 = 0;
        wet[i] = out;
    }
    return wet;
}

// Each partial draws its detuning and then its phase from the one generator; changing the order or
// number of draws changes the sound of every seed.
Buffer metal_tick(std::uint32_t seed, float base_hz, float decay, float seconds) {
    Rng rng(seed);
    Buffer b = silence(seconds);
    // Not whole multiples of the base, so the partials do not fuse into a musical note. Higher
    // ones are weaker and shorter: the fourth has a quarter of the amplitude and decay / 2.8.
    const float ratios[4] = {1.0f, 2.32f, 3.87f, 5.43f};
    for (int k = 0; k < 4; ++k) {
        const float hz = base_hz * ratios[k] * rng.range(0.97f, 1.03f);
        const float d = decay / (1.0f + 0.6f * static_cast<float>(k));
        const float amp = 1.0f / (1.0f + static_cast<float>(k));
        const float phase = rng.unit();
        add_ringing_sine(b.data(), static_cast<int>(b.size()), hz, phase, d, amp);
    }
    // The strike itself: a click of noise at the start.
    Noise noise(seed ^ 0x51u);
    Biquad hp = Biquad::highpass(2500.0f);
    // Bounded by the buffer, so a very short tick is not overrun.
    const int click = std::min(static_cast<int>(b.size()), frames(0.004f));
    for (int i = 0; i < click; ++i) b[static_cast<std::size_t>(i)] += 0.8f * hp.process(noise.white()) * (1.0f - static_cast<float>(i) / static_cast<float>(click));
    return b;
}

engine::AudioClip to_clip(std::string name, Buffer b, float target_peak) {
    engine::AudioClip clip;
    clip.name = std::move(name);
    clip.sample_rate = sample_rate;
    clip.channels = 1;
    const float p = peak(b);
    // Quiet buffers are raised as well as loud ones lowered: a peak of 0.5 with a target of 0.9
    // gives a gain of 1.8. Silence gets 0 instead of a division by zero.
    const float gain = p > 0.0f ? std::min(target_peak, 1.0f) / p : 0.0f;
    clip.samples.resize(b.size());
    const std::size_t n = b.size();
    const float* in = b.data();
    std::int16_t* out = clip.samples.data();
    // |in * gain| is at most the target peak (up to a rounding), so no more
    // than full scale: rounded half away from zero, as std::lround does, and
    // then kept inside +-32766, in integers, which lets the loop vectorize.
    for (std::size_t i = 0; i < n; ++i) {
        const float v = in[i] * gain * 32767.0f;
        const int rounded = static_cast<int>(v + std::copysign(0.5f, v));
        out[i] = static_cast<std::int16_t>(std::min(32766, std::max(-32766, rounded)));
    }
    return clip;
}

// Meant for loops: rotation keeps the cyclic order and only moves the starting point, so the end
// must already join the start. The mean is taken out first, since an offset could keep the signal
// from ever crossing zero.
void start_at_zero_crossing(Buffer& b) {
    if (b.size() < 4) return;
    double mean = 0.0;
    for (const float s : b) mean += s;
    mean /= static_cast<double>(b.size());
    for (float& s : b) s -= static_cast<float>(mean);
    // The quietest rising crossing within the first twentieth of a second, else the first one at all.
    const std::size_t window = std::min(b.size(), static_cast<std::size_t>(frames(0.05f)));
    std::size_t best = 0;
    float best_step = 1e9f;
    // best == 0 can stand for "none found" because the scan starts at 1. The second pass also
    // keeps the smallest step, this time over the whole buffer.
    for (std::size_t pass = 0; pass < 2 && best == 0; ++pass) {
        const std::size_t end = pass == 0 ? window : b.size();
        for (std::size_t i = 1; i < end; ++i) {
            if (b[i - 1] < 0.0f && b[i] >= 0.0f) {
                const float step = b[i] - b[i - 1];
                if (step < best_step) {
                    best_step = step;
                    best = i;
                }
            }
        }
    }
    // {2, -2, -1, 1} crosses at index 3 and becomes {1, 2, -2, -1}. With no crossing found, best
    // is 0 and the order stays as it was.
    std::rotate(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(best), b.end());
}

}  // namespace content::synth
