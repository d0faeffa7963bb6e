#include "content/weapon_sounds.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/synth.h"

namespace content {

using namespace synth;

namespace {

// Noise through a band, shaped by an attack and an exponential decay.
Buffer burst(std::uint32_t seed, float seconds, float hz, float q, float attack, float decay) {
    Buffer b = silence(seconds);
    Noise noise(seed);
    Biquad band = Biquad::bandpass(hz, q);
    Decay fall(decay);
    const float per_attack = 1.0f / std::max(attack, 1e-4f);
    for (std::size_t i = 0; i < b.size(); ++i) {
        const float t = seconds_at(static_cast<int>(i));
        const float env = std::min(1.0f, t * per_attack) * fall.next();
        b[i] = env * band.process(noise.white());
    }
    return b;
}

// A slide of metal on metal: band noise that swells and fades, its band moving.
Buffer scrape(std::uint32_t seed, float seconds, float from_hz, float to_hz) {
    Buffer b = silence(seconds);
    Noise noise(seed);
    const int n = static_cast<int>(b.size());
    Biquad band = Biquad::bandpass(from_hz, 3.0f);
    for (int i = 0; i < n; ++i) {
        const float u = static_cast<float>(i) / static_cast<float>(n);
        if (i % 64 == 0) band = Biquad::bandpass(from_hz + (to_hz - from_hz) * u, 3.0f);
        b[static_cast<std::size_t>(i)] = sin_cycle(0.5f * u) * band.process(noise.white());
    }
    return b;
}

Buffer thump(float seconds, float from_hz, float to_hz, float decay) {
    Buffer b = silence(seconds);
    Sine sine;
    Decay glide(0.5f * decay);
    Decay fall(decay);
    for (float& s : b) {
        const float hz = to_hz + (from_hz - to_hz) * glide.next();
        s = fall.next() * sine.next(hz);
    }
    return b;
}

}  // namespace

engine::AudioClip rifle_shot_sound(int rifle_id) {
    const int id = std::clamp(rifle_id, 0, 7);
    const float weight = static_cast<float>(id) / 7.0f;  // 0 light ... 1 heavy
    const bool suppressed = id == 5;
    const auto seed = static_cast<std::uint32_t>(0x5407u + 131u * static_cast<unsigned>(id));
    const float length = 2.0f + 0.4f * weight;
    Buffer shot = silence(length);

    // The supersonic crack: a sharp, bright snap.
    Buffer crack = burst(seed, 0.03f, 4200.0f - 800.0f * weight, 0.7f, 0.0002f, 0.0035f);
    mix_into(shot, crack, 0, suppressed ? 0.8f : 1.0f);
    // The muzzle's boom: low noise and a falling thump.
    Buffer boom = silence(0.6f);
    {
        Noise noise(seed + 1u);
        Biquad low = Biquad::lowpass(520.0f - 220.0f * weight, 0.9f);
        Biquad low2 = Biquad::lowpass(900.0f - 300.0f * weight);
        Decay fall(0.07f + 0.08f * weight);
        for (std::size_t i = 0; i < boom.size(); ++i) {
            const float t = seconds_at(static_cast<int>(i));
            boom[i] = std::min(1.0f, t * 500.0f) * fall.next() * low2.process(low.process(noise.white())) * 3.0f;
        }
        mix_into(boom, thump(0.6f, 130.0f - 40.0f * weight, 42.0f - 8.0f * weight, 0.09f + 0.08f * weight), 0, 0.9f);
    }
    mix_into(shot, boom, frames(0.001f), suppressed ? 0.35f : 1.0f);

    // The valley: a long damped room, and the hills answering twice.
    Buffer source = silence(0.25f);
    mix_into(source, crack, 0, 0.6f);
    mix_into(source, boom, 0, 1.0f);
    // As long as the shot has room for after the 20 ms it comes in at.
    const Buffer tail = reverb(source, length - 0.02f - seconds_at(static_cast<int>(source.size())), 1.2f + 0.6f * weight,
                               1800.0f - 600.0f * weight);
    mix_into(shot, tail, frames(0.02f), 0.5f);
    Buffer echo = silence(0.8f);
    {
        Biquad low = Biquad::lowpass(700.0f);
        for (std::size_t i = 0; i < echo.size() && i < tail.size(); ++i) echo[i] = low.process(tail[i]);
    }
    mix_into(shot, echo, frames(0.38f + 0.05f * weight), 0.35f);
    mix_into(shot, echo, frames(0.95f + 0.1f * weight), 0.15f);
    fade(shot, 0.0f, 0.25f);
    return to_clip("rifle_shot_" + std::to_string(id), std::move(shot), 0.95f);
}

engine::AudioClip bolt_open_sound() {
    // Handle lifts with a clack, the bolt slides back and stops hard.
    Buffer b = silence(0.4f);
    mix_into(b, metal_tick(0xb01u, 2100.0f, 0.02f, 0.12f), 0, 0.9f);
    mix_into(b, scrape(0xb02u, 0.14f, 1500.0f, 2400.0f), frames(0.05f), 0.5f);
    mix_into(b, metal_tick(0xb03u, 1500.0f, 0.03f, 0.15f), frames(0.2f), 1.0f);
    fade(b, 0.0f, 0.05f);
    return to_clip("bolt_open", std::move(b), 0.8f);
}

engine::AudioClip bolt_close_sound() {
    // Pushed home: the slide forward, a solid clunk and the handle locking down.
    Buffer b = silence(0.4f);
    mix_into(b, scrape(0xb11u, 0.12f, 2400.0f, 1400.0f), 0, 0.5f);
    mix_into(b, metal_tick(0xb12u, 1200.0f, 0.035f, 0.15f), frames(0.12f), 1.0f);
    mix_into(b, thump(0.1f, 200.0f, 90.0f, 0.02f), frames(0.12f), 0.4f);
    mix_into(b, metal_tick(0xb13u, 2600.0f, 0.015f, 0.1f), frames(0.24f), 0.8f);
    fade(b, 0.0f, 0.05f);
    return to_clip("bolt_close", std::move(b), 0.8f);
}

engine::AudioClip charge_pull_sound() {
    // The charging handle drawn back against its spring, ending in a click.
    Buffer b = silence(0.35f);
    mix_into(b, metal_tick(0xc01u, 2800.0f, 0.01f, 0.08f), 0, 0.6f);
    mix_into(b, scrape(0xc02u, 0.18f, 1200.0f, 3000.0f), frames(0.02f), 0.6f);
    mix_into(b, metal_tick(0xc03u, 1800.0f, 0.025f, 0.12f), frames(0.2f), 1.0f);
    fade(b, 0.0f, 0.05f);
    return to_clip("charge_pull", std::move(b), 0.8f);
}

engine::AudioClip charge_release_sound() {
    // Let go: the carrier slams forward and chambers a round.
    Buffer b = silence(0.3f);
    mix_into(b, scrape(0xc11u, 0.05f, 3000.0f, 1600.0f), 0, 0.6f);
    mix_into(b, metal_tick(0xc12u, 1100.0f, 0.05f, 0.2f), frames(0.045f), 1.0f);
    mix_into(b, thump(0.12f, 240.0f, 100.0f, 0.03f), frames(0.045f), 0.6f);
    fade(b, 0.0f, 0.05f);
    return to_clip("charge_release", std::move(b), 0.85f);
}

engine::AudioClip mag_out_sound() {
    // Catch pressed, the magazine slides out of the well.
    Buffer b = silence(0.4f);
    mix_into(b, metal_tick(0xd01u, 3200.0f, 0.012f, 0.08f), 0, 0.7f);
    mix_into(b, scrape(0xd02u, 0.2f, 900.0f, 700.0f), frames(0.04f), 0.7f);
    mix_into(b, burst(0xd03u, 0.08f, 600.0f, 1.5f, 0.002f, 0.02f), frames(0.24f), 0.5f);
    fade(b, 0.0f, 0.05f);
    return to_clip("mag_out", std::move(b), 0.75f);
}

engine::AudioClip mag_in_sound() {
    // Slid in and seated with a firm clack.
    Buffer b = silence(0.4f);
    mix_into(b, scrape(0xd11u, 0.16f, 700.0f, 1000.0f), 0, 0.6f);
    mix_into(b, metal_tick(0xd12u, 1600.0f, 0.03f, 0.15f), frames(0.16f), 1.0f);
    mix_into(b, thump(0.1f, 180.0f, 80.0f, 0.02f), frames(0.16f), 0.5f);
    fade(b, 0.0f, 0.05f);
    return to_clip("mag_in", std::move(b), 0.8f);
}

engine::AudioClip shell_drop_sound() {
    // A brass case bouncing on wooden boards, each bounce smaller and sooner.
    Buffer b = silence(0.9f);
    const float times[4] = {0.0f, 0.21f, 0.36f, 0.46f};
    for (int k = 0; k < 4; ++k) {
        const float gain = 1.0f / (1.0f + 0.9f * static_cast<float>(k));
        mix_into(b, metal_tick(0xe01u + static_cast<unsigned>(k), 3100.0f, 0.09f - 0.015f * static_cast<float>(k), 0.35f),
                 frames(times[k]), gain);
        mix_into(b, burst(0xe11u + static_cast<unsigned>(k), 0.04f, 700.0f, 1.2f, 0.001f, 0.008f), frames(times[k]), 0.6f * gain);
    }
    fade(b, 0.0f, 0.1f);
    return to_clip("shell_drop", std::move(b), 0.6f);
}

engine::AudioClip enemy_shot_sound() {
    // From a couple of hundred metres the bullet outruns its own sound: its
    // crack arrives first, the report 0.3 s behind it.
    Buffer shot = silence(2.3f);
    mix_into(shot, burst(0xe5a0u, 0.02f, 3000.0f, 0.8f, 0.0002f, 0.0025f), 0, 0.7f);
    Buffer report = silence(0.5f);
    {
        Noise noise(0xe5a1u);
        Biquad low = Biquad::lowpass(650.0f, 0.8f);
        Biquad low2 = Biquad::lowpass(900.0f);
        Decay fall(0.09f);
        for (std::size_t i = 0; i < report.size(); ++i) {
            const float t = seconds_at(static_cast<int>(i));
            report[i] = std::min(1.0f, t * 300.0f) * fall.next() * low2.process(low.process(noise.white())) * 3.0f;
        }
        mix_into(report, thump(0.5f, 95.0f, 40.0f, 0.1f), 0, 0.7f);
    }
    const int at = frames(0.3f);
    mix_into(shot, report, at, 1.0f);
    // The valley rolls it on and throws it back twice.
    const Buffer tail = reverb(report, 2.3f - 0.32f - 0.5f, 1.6f, 1200.0f);
    mix_into(shot, tail, at + frames(0.02f), 0.55f);
    Buffer echo = silence(0.6f);
    {
        Biquad low = Biquad::lowpass(500.0f);
        for (std::size_t i = 0; i < echo.size() && i < tail.size(); ++i) echo[i] = low.process(tail[i]);
    }
    mix_into(shot, echo, at + frames(0.55f), 0.3f);
    mix_into(shot, echo, at + frames(1.15f), 0.14f);
    fade(shot, 0.0f, 0.3f);
    return to_clip("enemy_shot", std::move(shot), 0.85f);
}

}  // namespace content
