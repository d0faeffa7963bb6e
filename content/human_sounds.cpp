#include "content/human_sounds.h"

#include <algorithm>
#include <cmath>

#include "content/human_poses.h"
#include "content/synth.h"

namespace content {

using namespace synth;

engine::AudioClip human_death_sound() {
    // The voice: a buzzing glottis through the formants of an open "ah",
    // pitch leaping up at the blow, then sinking with the strength.
    Buffer voice = silence(1.15f);
    const int n = static_cast<int>(voice.size());
    Saw glottis;
    Sine tremor;
    Sine rough;
    Noise breath(0xdea7u);
    Rng jitter(0xdea8u);
    OnePole drift(12.0f);
    Buffer source(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const float t = seconds_at(i);
        const float shout = std::exp(-t / 0.12f);
        const float hz = (95.0f + 150.0f * shout) * (1.0f + 0.03f * drift.process(jitter.signed_unit()) + 0.012f * tremor.next(6.5f));
        // The cry: a sharp rise, the shout, a gasp's dip, then the groan dying away.
        const float loud = std::min(1.0f, t / 0.015f) * (0.45f + 0.55f * shout) * (1.0f - 0.55f * std::exp(-std::pow((t - 0.3f) / 0.05f, 2.0f))) *
                           (t > 0.8f ? std::max(0.0f, 1.0f - (t - 0.8f) / 0.35f) : 1.0f);
        const float buzz = glottis.next(hz) * (1.0f + 0.35f * rough.next(31.0f) * (1.0f - shout));
        source[static_cast<std::size_t>(i)] = loud * (buzz + 0.35f * breath.white());
    }
    const Resonators::Band ah[3] = {{760.0f, 7.0f, 1.0f}, {1220.0f, 8.0f, 0.55f}, {2550.0f, 9.0f, 0.25f}};
    Resonators throat(ah);
    throat.run(source.data(), voice.data(), n);
    // The last breath let out, after the voice.
    Noise exhale(0xdea9u);
    Biquad band = Biquad::bandpass(1400.0f, 0.9f);
    for (int i = 0; i < n; ++i) {
        const float t = seconds_at(i);
        const float env = std::max(0.0f, std::sin(engine::math::pi * std::clamp((t - 0.78f) / 0.35f, 0.0f, 1.0f)));
        voice[static_cast<std::size_t>(i)] += 0.18f * env * band.process(exhale.white());
    }
    fade(voice, 0.004f, 0.06f);
    return to_clip("human_death", std::move(voice), 0.9f);
}

engine::AudioClip human_steps_sound() {
    const float cycle = human_pose_info(HumanPose::simple_walk).length;
    Buffer b = silence(2.0f * cycle);
    Rng rng(0x57e0u);
    Noise noise(0x57e1u);
    for (int step = 0; step < 4; ++step) {
        const float at = 0.5f * cycle * static_cast<float>(step) + rng.range(0.0f, 0.015f);
        const float gain = rng.range(0.85f, 1.0f) * (step % 2 == 0 ? 1.0f : 0.9f);
        // The heel's dull thud on the turf, and the toe's lighter one.
        for (const auto& [offset, weight] : {std::pair{0.0f, 1.0f}, std::pair{0.11f, 0.45f}}) {
            Buffer thud = silence(0.12f);
            Biquad low = Biquad::lowpass(220.0f, 0.9f);
            Decay fall(0.022f);
            for (std::size_t i = 0; i < thud.size(); ++i) {
                const float t = seconds_at(static_cast<int>(i));
                thud[i] = std::min(1.0f, t / 0.003f) * fall.next() * low.process(noise.white()) * 3.0f;
            }
            mix_into(b, thud, frames(at + offset), gain * weight, true);
        }
        // The grass brushed and pressed: a bright rustle swelling and fading.
        Buffer rustle = silence(0.22f);
        Biquad hiss = Biquad::bandpass(rng.range(3000.0f, 4200.0f), 0.8f);
        Biquad crackle = Biquad::highpass(1800.0f);
        for (std::size_t i = 0; i < rustle.size(); ++i) {
            const float u = static_cast<float>(i) / static_cast<float>(rustle.size());
            const float env = std::sin(engine::math::pi * std::sqrt(u)) * (1.0f - u);
            rustle[i] = env * (hiss.process(noise.white()) + 0.3f * crackle.process(noise.white()) * (rng.unit() < 0.02f ? 1.2f : 0.25f));
        }
        mix_into(b, rustle, frames(at + 0.01f), 0.5f * gain, true);
    }
    start_at_zero_crossing(b);
    return to_clip("human_steps", std::move(b), 0.8f);
}

}  // namespace content
