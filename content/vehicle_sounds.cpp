#include "content/vehicle_sounds.h"

#include <cmath>

#include "content/synth.h"

namespace content {

using namespace synth;

namespace {

// Noise through a band, with an attack and an exponential decay.
Buffer puff(std::uint32_t seed, float seconds, Biquad band, float attack, float decay) {
    Buffer b = silence(seconds);
    Noise noise(seed);
    Decay fall(decay);
    for (std::size_t i = 0; i < b.size(); ++i) {
        const float t = seconds_at(static_cast<int>(i));
        b[i] = std::min(1.0f, t / attack) * fall.next() * band.process(noise.white());
    }
    return b;
}

// White noise round a loop, filtered as if it had been playing for ever.
Buffer looped_noise(std::uint32_t seed, std::size_t frames, Biquad filter) {
    Buffer b(frames);
    Noise noise(seed);
    for (float& s : b) s = noise.white();
    filter_loop(b, filter);
    return b;
}

}  // namespace

engine::AudioClip rotor_loop_sound() {
    Buffer b = silence(rotor_loop_seconds);
    const int n = static_cast<int>(b.size());
    // The slap of each blade through the air the other left: a dull whop
    // and a thump under it, the two blades not quite alike.
    const int slaps = static_cast<int>(std::lround(rotor_loop_seconds * rotor_blade_pass_hz));
    Rng rng(0x9070u);
    for (int k = 0; k < slaps; ++k) {
        const std::uint32_t seed = 0x5a90u + static_cast<std::uint32_t>(k);
        Buffer slap = puff(seed, 0.09f, Biquad::bandpass(rng.range(420.0f, 520.0f), 1.4f), 0.004f, 0.018f);
        add_ringing_sine(slap.data(), static_cast<int>(slap.size()), 58.0f, 0.0f, 0.03f, 0.5f);
        const int at = static_cast<int>(std::lround(static_cast<float>(k) * static_cast<float>(n) / static_cast<float>(slaps)));
        mix_into(b, slap, at, (k % 2 == 0 ? 1.0f : 0.82f) * rng.range(0.95f, 1.05f), true);
    }
    // Whole cycles in the loop: the tail rotor's buzz and the turbine's whine.
    add_saw(b.data(), n, 110.0f, 0.0f, 0.05f);
    add_sine(b.data(), n, 4100.0f, 0.0f, 0.012f);
    add_sine(b.data(), n, 8200.0f, 0.25f, 0.005f);
    // The air churned by the rotor, a low roar round the loop.
    mix_into(b, looped_noise(0x5a91u, b.size(), Biquad::lowpass(240.0f, 0.8f)), 0, 0.6f);
    mix_into(b, looped_noise(0x5a92u, b.size(), Biquad::bandpass(1600.0f, 0.7f)), 0, 0.05f);
    Biquad tone = Biquad::lowpass(5000.0f);
    filter_loop(b, tone);
    start_at_zero_crossing(b);
    return to_clip("rotor_loop", std::move(b), 0.85f);
}

engine::AudioClip jeep_engine_loop_sound() {
    Buffer b = silence(jeep_engine_loop_seconds);
    const int n = static_cast<int>(b.size());
    // Each firing a puff out of the exhaust ringing the pipe; the four
    // cylinders each their own strength, in firing order.
    const int firings = static_cast<int>(std::lround(jeep_engine_loop_seconds * jeep_firing_hz));
    const float cylinder[4] = {1.0f, 0.86f, 0.95f, 0.8f};
    for (int k = 0; k < firings; ++k) {
        Buffer beat = puff(0xe191u + static_cast<std::uint32_t>(k), 0.05f, Biquad::lowpass(700.0f, 1.2f), 0.0015f, 0.006f);
        add_ringing_sine(beat.data(), static_cast<int>(beat.size()), 155.0f, 0.0f, 0.012f, 0.35f);
        add_ringing_sine(beat.data(), static_cast<int>(beat.size()), 62.0f, 0.25f, 0.02f, 0.3f);
        const int at = static_cast<int>(std::lround(static_cast<float>(k) * static_cast<float>(n) / static_cast<float>(firings)));
        mix_into(b, beat, at, cylinder[k % 4], true);
    }
    // The crankshaft's drone, the valves' hiss and a gearbox whine.
    add_saw(b.data(), n, 25.0f, 0.0f, 0.08f);
    mix_into(b, looped_noise(0xe192u, b.size(), Biquad::bandpass(3200.0f, 2.0f)), 0, 0.03f);
    add_sine(b.data(), n, 720.0f, 0.0f, 0.01f);
    Biquad body = Biquad::lowpass(2600.0f, 0.8f);
    filter_loop(b, body);
    start_at_zero_crossing(b);
    return to_clip("jeep_engine_loop", std::move(b), 0.8f);
}

}  // namespace content
