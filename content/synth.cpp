#include "content/synth.h"

#include <algorithm>
#include <cmath>

namespace content::synth {

int frames(float seconds) { return static_cast<int>(std::lround(seconds * static_cast<float>(sample_rate))); }
float seconds_at(int frame) { return static_cast<float>(frame) / static_cast<float>(sample_rate); }
Buffer silence(float seconds) { return Buffer(static_cast<std::size_t>(std::max(0, frames(seconds))), 0.0f); }

void mix_into(Buffer& target, const Buffer& source, int at, float gain, bool wrap) {
    const auto n = static_cast<std::int64_t>(target.size());
    if (n == 0) return;
    for (std::size_t i = 0; i < source.size(); ++i) {
        std::int64_t j = at + static_cast<std::int64_t>(i);
        if (wrap) j = ((j % n) + n) % n;
        else if (j < 0 || j >= n) continue;
        target[static_cast<std::size_t>(j)] += gain * source[i];
    }
}

float peak(const Buffer& b) {
    float p = 0.0f;
    for (const float s : b) p = std::max(p, std::fabs(s));
    return p;
}

void fade(Buffer& b, float in_seconds, float out_seconds) {
    const int n = static_cast<int>(b.size());
    const int in = std::min(n, frames(in_seconds));
    const int out = std::min(n, frames(out_seconds));
    for (int i = 0; i < in; ++i) b[static_cast<std::size_t>(i)] *= static_cast<float>(i) / static_cast<float>(in);
    for (int i = 0; i < out; ++i) b[static_cast<std::size_t>(n - 1 - i)] *= static_cast<float>(i) / static_cast<float>(out);
}

Biquad Biquad::normalized(float b0, float b1, float b2, float a0, float a1, float a2) {
    Biquad f;
    f.b0_ = b0 / a0;
    f.b1_ = b1 / a0;
    f.b2_ = b2 / a0;
    f.a1_ = a1 / a0;
    f.a2_ = a2 / a0;
    return f;
}

Biquad Biquad::lowpass(float hz, float q) {
    const float w = two_pi * std::min(hz, 0.45f * sample_rate) / static_cast<float>(sample_rate);
    const float alpha = std::sin(w) / (2.0f * q);
    const float c = std::cos(w);
    return normalized((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

Biquad Biquad::highpass(float hz, float q) {
    const float w = two_pi * std::min(hz, 0.45f * sample_rate) / static_cast<float>(sample_rate);
    const float alpha = std::sin(w) / (2.0f * q);
    const float c = std::cos(w);
    return normalized((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

Biquad Biquad::bandpass(float hz, float q) {
    const float w = two_pi * std::min(hz, 0.45f * sample_rate) / static_cast<float>(sample_rate);
    const float alpha = std::sin(w) / (2.0f * q);
    const float c = std::cos(w);
    return normalized(alpha, 0.0f, -alpha, 1 + alpha, -2 * c, 1 - alpha);
}

float Biquad::process(float x) {
    const float y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
}

OnePole::OnePole(float hz) : k_(1.0f - std::exp(-two_pi * hz / static_cast<float>(sample_rate))) {}

float Saw::next(float hz) {
    const float dt = hz / static_cast<float>(sample_rate);
    float v = 2.0f * phase_ - 1.0f;
    // Smooths the jump at the wrap, which would otherwise alias.
    if (phase_ < dt) {
        const float t = phase_ / dt;
        v -= t + t - t * t - 1.0f;
    } else if (phase_ > 1.0f - dt) {
        const float t = (phase_ - 1.0f) / dt;
        v -= t * t + t + t + 1.0f;
    }
    phase_ += dt;
    phase_ -= static_cast<float>(static_cast<int>(phase_));
    return v;
}

Buffer reverb(const Buffer& dry, float seconds, float decay, float damping_hz, float send) {
    Buffer wet(dry.size() + static_cast<std::size_t>(frames(seconds)), 0.0f);
    // Mutually prime delays, in samples.
    const int comb_delays[4] = {1557, 1617, 1491, 1422};
    const int allpass_delays[2] = {225, 556};
    const float damp = 1.0f - std::exp(-two_pi * damping_hz / static_cast<float>(sample_rate));
    Buffer sum(wet.size(), 0.0f);
    for (const int delay : comb_delays) {
        // Feedback for the tail to fall 60 dB in `decay` seconds.
        const float g = std::pow(10.0f, -3.0f * static_cast<float>(delay) / (decay * static_cast<float>(sample_rate)));
        std::vector<float> line(static_cast<std::size_t>(delay), 0.0f);
        float low = 0.0f;
        std::size_t k = 0;
        for (std::size_t i = 0; i < wet.size(); ++i) {
            const float in = i < dry.size() ? dry[i] * send : 0.0f;
            const float out = line[k];
            low += damp * (out - low);
            line[k] = in + g * low;
            k = (k + 1) % line.size();
            sum[i] += 0.25f * out;
        }
    }
    for (const int delay : allpass_delays) {
        std::vector<float> line(static_cast<std::size_t>(delay), 0.0f);
        std::size_t k = 0;
        for (float& s : sum) {
            const float buffered = line[k];
            const float out = -0.5f * s + buffered;
            line[k] = s + 0.5f * buffered;
            k = (k + 1) % line.size();
            s = out;
        }
    }
    wet = std::move(sum);
    return wet;
}

Buffer metal_tick(std::uint32_t seed, float base_hz, float decay, float seconds) {
    Rng rng(seed);
    Buffer b = silence(seconds);
    const float ratios[4] = {1.0f, 2.32f, 3.87f, 5.43f};
    for (int k = 0; k < 4; ++k) {
        const float hz = base_hz * ratios[k] * rng.range(0.97f, 1.03f);
        const float d = decay / (1.0f + 0.6f * static_cast<float>(k));
        const float amp = 1.0f / (1.0f + static_cast<float>(k));
        const float phase = rng.unit();
        for (std::size_t i = 0; i < b.size(); ++i) {
            const float t = seconds_at(static_cast<int>(i));
            b[i] += amp * std::exp(-t / d) * std::sin(two_pi * (hz * t + phase));
        }
    }
    // The strike itself: a click of noise at the start.
    Noise noise(seed ^ 0x51u);
    Biquad hp = Biquad::highpass(2500.0f);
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
    const float gain = p > 0.0f ? target_peak / p : 0.0f;
    clip.samples.resize(b.size());
    for (std::size_t i = 0; i < b.size(); ++i) {
        const float v = std::clamp(b[i] * gain, -1.0f, 1.0f) * 32767.0f;
        clip.samples[i] = static_cast<std::int16_t>(std::lround(std::clamp(v, -32766.0f, 32766.0f)));
    }
    return clip;
}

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
    std::rotate(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(best), b.end());
}

}  // namespace content::synth
