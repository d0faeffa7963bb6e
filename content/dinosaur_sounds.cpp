#include "content/dinosaur_sounds.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "content/dinosaur_clips.h"
#include "content/dinosaur_plan.h"
#include "content/dinosaur_rig.h"
#include "content/synth.h"

namespace content {

using namespace synth;

namespace {

struct Formant {
    float hz;
    float q;
    float gain;
};

// One call of a voice: a pitch contour through a throat.
struct Call {
    float seconds;
    // (fraction of the call, Hz), in order.
    std::vector<std::pair<float, float>> pitch;
    std::array<Formant, 3> formants;
    float breath = 0.3f;
    float rough_hz = 30.0f;
    float rough = 0.0f;
    float vibrato_hz = 6.0f;
    float vibrato = 0.01f;
    float sub = 0.0f;
    float attack = 0.05f;
    float release = 0.2f;
};

float pitch_at(const Call& c, float u) {
    if (u <= c.pitch.front().first) return c.pitch.front().second;
    for (std::size_t i = 1; i < c.pitch.size(); ++i) {
        if (u > c.pitch[i].first) continue;
        const auto [u0, f0] = c.pitch[i - 1];
        const auto [u1, f1] = c.pitch[i];
        // Glides in the ear's terms: evenly in log frequency.
        return f0 * std::pow(f1 / f0, (u - u0) / std::max(1e-4f, u1 - u0));
    }
    return c.pitch.back().second;
}

Buffer sing(const Call& c, std::uint32_t seed) {
    Buffer b = silence(c.seconds);
    Noise noise(seed);
    Rng rng(seed ^ 0xa5a5u);
    Saw saw(rng.unit());
    Sine sub(rng.unit());
    Sine vibrato(rng.unit());
    Sine growl(rng.unit());
    std::array<Biquad, 3> throat = {Biquad::bandpass(c.formants[0].hz, c.formants[0].q), Biquad::bandpass(c.formants[1].hz, c.formants[1].q),
                                    Biquad::bandpass(c.formants[2].hz, c.formants[2].q)};
    OnePole wander(3.0f);
    const int n = static_cast<int>(b.size());
    for (int i = 0; i < n; ++i) {
        const float t = seconds_at(i);
        const float u = static_cast<float>(i) / static_cast<float>(n);
        // A little unsteadiness in the pitch keeps the voice alive.
        const float drift = 1.0f + 0.04f * wander.process(noise.white());
        const float hz = pitch_at(c, u) * drift * (1.0f + c.vibrato * vibrato.next(c.vibrato_hz));
        const float under = sub.next(0.5f * hz);
        const float source = (1.0f - c.breath) * saw.next(hz) + c.breath * noise.white() + c.sub * under;
        const float rasp = 1.0f - c.rough * (0.5f + 0.5f * growl.next(c.rough_hz * drift));
        float voiced = 0.0f;
        for (std::size_t k = 0; k < throat.size(); ++k) voiced += c.formants[k].gain * throat[k].process(source);
        const float env = std::min(1.0f, t / c.attack) * std::min(1.0f, (c.seconds - t) / c.release);
        b[static_cast<std::size_t>(i)] = env * rasp * (voiced + 0.15f * c.sub * under);
    }
    return b;
}

struct Timed {
    float at;
    Call call;
};

// A voice's pitches and throat scale with the animal: `p` multiplies every
// pitch, `f` every formant.
Call shifted(Call c, float p, float f) {
    for (auto& [u, hz] : c.pitch) hz *= p;
    for (auto& formant : c.formants) formant.hz *= f;
    return c;
}

std::vector<Timed> calls(DinosaurKind kind, int variant) {
    using K = DinosaurKind;
    switch (kind) {
        case K::velociraptor: {
            const std::array<Formant, 3> throat = {{{1600, 4, 1.0f}, {3000, 5, 0.7f}, {4600, 6, 0.4f}}};
            if (variant == 0) {
                // A hissing growl, then three quick rising chirps.
                std::vector<Timed> v = {{0.0f, {0.4f, {{0, 170}, {1, 150}}, {{{500, 3, 1.0f}, {1400, 4, 0.6f}, {2900, 5, 0.3f}}}, 0.55f, 38, 0.7f, 6, 0.02f, 0, 0.03f, 0.1f}}};
                for (int k = 0; k < 3; ++k)
                    v.push_back({0.45f + 0.13f * static_cast<float>(k), {0.1f, {{0, 900}, {0.7f, 1550}, {1, 1300}}, throat, 0.2f, 30, 0.1f, 9, 0.02f, 0, 0.01f, 0.03f}});
                return v;
            }
            if (variant == 1) return {{0.0f, {0.9f, {{0, 700}, {0.4f, 1500}, {1, 1100}}, throat, 0.3f, 40, 0.25f, 9, 0.03f, 0, 0.02f, 0.2f}}};
            return {{0.0f, {1.3f, {{0, 1300}, {0.3f, 1100}, {1, 350}}, throat, 0.4f, 30, 0.5f, 7, 0.03f, 0, 0.02f, 0.5f}}};
        }
        case K::ankylosaurus:
        case K::stegosaurus: {
            const bool stego = kind == K::stegosaurus;
            const float p = stego ? 1.35f : 1.0f;
            const float f = stego ? 1.25f : 1.0f;
            const std::array<Formant, 3> throat = {{{450, 3, 1.0f}, {1100, 4, 0.6f}, {2400, 5, 0.25f}}};
            if (variant == 0) {
                // Two grunts (anky) or two honks (stego).
                const Call grunt{0.35f, {{0, 112}, {1, 92}}, throat, 0.35f, 25, 0.6f, 5, 0.01f, 0.2f, 0.02f, 0.12f};
                return {{0.0f, shifted(grunt, p, f)}, {0.42f, shifted(grunt, p * 0.94f, f)}};
            }
            if (variant == 1) return {{0.0f, shifted({1.4f, {{0, 100}, {0.4f, 130}, {1, 95}}, throat, 0.3f, 22, 0.4f, 5, 0.015f, 0.3f, 0.1f, 0.4f}, p, f)}};
            return {{0.0f, shifted({1.8f, {{0, 125}, {0.2f, 135}, {1, 60}}, throat, 0.35f, 20, 0.6f, 4, 0.02f, 0.3f, 0.05f, 0.7f}, p, f)}};
        }
        case K::parasaurolophus: {
            // The crest's long horn: a reedy tone through narrow resonances.
            const std::array<Formant, 3> horn = {{{480, 7, 1.0f}, {1150, 7, 0.8f}, {1800, 6, 0.5f}}};
            if (variant == 0) return {{0.0f, {2.2f, {{0, 200}, {0.3f, 232}, {1, 212}}, horn, 0.1f, 20, 0.05f, 5, 0.015f, 0.1f, 0.25f, 0.6f}}};
            if (variant == 1) {
                const Call hoot{0.5f, {{0, 215}, {1, 240}}, horn, 0.12f, 20, 0.05f, 5, 0.01f, 0.1f, 0.06f, 0.15f};
                return {{0.0f, hoot}, {0.6f, shifted(hoot, 0.9f, 1.0f)}};
            }
            return {{0.0f, {2.4f, {{0, 225}, {0.25f, 235}, {1, 110}}, horn, 0.15f, 18, 0.2f, 4, 0.02f, 0.15f, 0.1f, 0.9f}}};
        }
        case K::brontosaurus: {
            const std::array<Formant, 3> chest = {{{220, 2.5f, 1.0f}, {520, 3, 0.6f}, {1100, 4, 0.3f}}};
            if (variant == 0) return {{0.0f, {2.6f, {{0, 48}, {0.4f, 62}, {1, 45}}, chest, 0.3f, 18, 0.4f, 3, 0.02f, 0.5f, 0.3f, 0.8f}}};
            if (variant == 1) return {{0.0f, {3.0f, {{0, 38}, {0.5f, 44}, {1, 36}}, chest, 0.35f, 14, 0.5f, 2, 0.02f, 0.6f, 0.5f, 1.0f}}};
            return {{0.0f, {3.0f, {{0, 58}, {0.2f, 62}, {1, 28}}, chest, 0.35f, 15, 0.5f, 3, 0.03f, 0.6f, 0.1f, 1.2f}}};
        }
        case K::carnotaurus:
        case K::spinosaurus: {
            const bool spino = kind == K::spinosaurus;
            const float p = spino ? 0.75f : 1.0f;
            const float f = spino ? 0.78f : 1.0f;
            const std::array<Formant, 3> throat = {{{420, 2.5f, 1.0f}, {950, 3.5f, 0.7f}, {2100, 4.5f, 0.35f}}};
            if (variant == 0) return {{0.0f, shifted({2.0f, {{0, 90}, {0.35f, 122}, {1, 80}}, throat, 0.45f, 32, 0.7f, 4, 0.02f, 0.4f, 0.12f, 0.6f}, p, f)}};
            if (variant == 1) return {{0.0f, shifted({1.0f, {{0, 140}, {1, 118}}, throat, 0.6f, 36, 0.8f, 6, 0.02f, 0.2f, 0.04f, 0.3f}, p, f)}};
            return {{0.0f, shifted({2.2f, {{0, 112}, {0.2f, 118}, {1, 45}}, throat, 0.45f, 28, 0.7f, 4, 0.03f, 0.4f, 0.05f, 0.9f}, p, f)}};
        }
    }
    return {};
}

}  // namespace

std::string dinosaur_cry_name(DinosaurKind kind, int variant) {
    return "cry_" + std::string(dinosaur_id(kind)) + "_" + std::to_string(variant);
}

std::string dinosaur_steps_name(DinosaurKind kind) { return "steps_" + std::string(dinosaur_id(kind)); }

engine::AudioClip dinosaur_cry_sound(DinosaurKind kind, int variant) {
    const int v = std::clamp(variant, 0, dinosaur_cry_variants - 1);
    const auto seed = derive_seed(0xc7u + static_cast<std::uint32_t>(kind), static_cast<std::uint32_t>(v));
    const std::vector<Timed> parts = calls(kind, v);
    float length = 0.0f;
    for (const Timed& p : parts) length = std::max(length, p.at + p.call.seconds);
    Buffer b = silence(length + 0.05f);
    std::uint32_t k = 0;
    for (const Timed& p : parts) mix_into(b, sing(p.call, derive_seed(seed, ++k)), frames(p.at));
    fade(b, 0.005f, 0.05f);
    return to_clip(dinosaur_cry_name(kind, v), std::move(b), 0.9f);
}

engine::AudioClip dinosaur_steps_sound(DinosaurKind kind) {
    // Two cycles of the species' walk, so the footfalls match its legs.
    const BodyPlan plan = body_plan(kind, 0);
    const Rig rig = make_rig(plan);
    const float cycle = clip_spec(rig, DinosaurClip::walk).length;
    const int per_cycle = plan.quadruped ? 4 : 2;
    Buffer b = silence(2.0f * cycle);
    // Heavier animals fall lower and longer.
    const float heft = std::clamp(plan.hip_height / 4.0f, 0.0f, 1.0f);
    Rng rng(derive_seed(0x57e9u, static_cast<std::uint32_t>(kind)));
    Noise noise(derive_seed(0x57eau, static_cast<std::uint32_t>(kind)));
    for (int s = 0; s < 2 * per_cycle; ++s) {
        const float at = cycle * static_cast<float>(s) / static_cast<float>(per_cycle) + rng.range(0.0f, 0.02f);
        const float decay = 0.03f + 0.2f * heft;
        Buffer step = silence(decay * 5.0f);
        Sine body;
        Biquad low = Biquad::lowpass(300.0f - 200.0f * heft);
        Biquad rustle = Biquad::bandpass(2500.0f, 1.0f);
        const float from = 190.0f - 130.0f * heft;
        const float to = 85.0f - 55.0f * heft;
        for (std::size_t i = 0; i < step.size(); ++i) {
            const float t = seconds_at(static_cast<int>(i));
            const float hz = to + (from - to) * std::exp(-t / (0.3f * decay));
            step[i] = std::min(1.0f, t / 0.003f) * (std::exp(-t / decay) * (body.next(hz) + 0.8f * low.process(noise.white())) +
                                                    (1.0f - heft) * 0.4f * std::exp(-t / 0.05f) * rustle.process(noise.white()));
        }
        mix_into(b, step, frames(at), rng.range(0.8f, 1.0f) * ((s % per_cycle) % 2 == 0 ? 1.0f : 0.85f), true);
    }
    start_at_zero_crossing(b);
    return to_clip(dinosaur_steps_name(kind), std::move(b), 0.8f);
}

}  // namespace content
