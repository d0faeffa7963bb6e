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

// The contour's pitch sample by sample: exactly at every point of the
// contour, and between two points stepping by the same ratio each sample,
// which is the even glide in log frequency that pitch_at describes.
class Contour {
public:
    Contour(const Call& c, int n) : call_(c), n_(n) { enter(0); }
    float next() {
        if (i_ == segment_end_) enter(i_);
        const auto hz = static_cast<float>(hz_);
        hz_ *= ratio_;
        ++i_;
        return hz;
    }

private:
    // Starts the stretch that holds sample `i`, up to the next point's sample.
    void enter(int i) {
        const float u = static_cast<float>(i) / static_cast<float>(n_);
        hz_ = pitch_at(call_, u);
        ratio_ = 1.0;
        segment_end_ = n_;
        for (std::size_t k = 0; k < call_.pitch.size(); ++k) {
            // The first sample past this point starts a new stretch.
            const int end = std::min(n_, static_cast<int>(std::floor(call_.pitch[k].first * static_cast<float>(n_))) + 1);
            if (end <= i) continue;
            segment_end_ = end;
            if (k > 0 && u > call_.pitch[k - 1].first) {
                const auto [u0, f0] = call_.pitch[k - 1];
                const auto [u1, f1] = call_.pitch[k];
                const double per_sample = 1.0 / (static_cast<double>(std::max(1e-4f, u1 - u0)) * n_);
                ratio_ = std::pow(static_cast<double>(f1) / f0, per_sample);
            }
            break;
        }
        i_ = i;
    }

    const Call& call_;
    int n_;
    int i_ = 0;
    int segment_end_ = 0;
    double hz_ = 0.0;
    double ratio_ = 1.0;
};

Buffer sing(const Call& c, std::uint32_t seed) {
    Buffer b = silence(c.seconds);
    Noise noise(seed);
    Rng rng(seed ^ 0xa5a5u);
    Phase saw_phase = phase_of(rng.unit());
    Phase sub_phase = phase_of(rng.unit());
    const float vibrato_phase = rng.unit();
    Phase growl_phase = phase_of(rng.unit());
    Resonators throat({{c.formants[0].hz, c.formants[0].q, c.formants[0].gain},
                       {c.formants[1].hz, c.formants[1].q, c.formants[1].gain},
                       {c.formants[2].hz, c.formants[2].q, c.formants[2].gain}});
    OnePole wander(3.0f);
    const int n = static_cast<int>(b.size());
    Contour contour(c, n);
    // The vibrato keeps its rate: all of it at once.
    Buffer vibrato(b.size(), 0.0f);
    add_sine(vibrato.data(), n, c.vibrato_hz, vibrato_phase, 1.0f);
    const float per_attack = 1.0f / c.attack;
    const float per_release = 1.0f / c.release;
    // A block at a time, in three passes: the pitch and the phases, which
    // follow from sample to sample; the waves from their phases, which do not
    // (and so vectorize); and the throat's filters.
    constexpr int block = 256;
    Phase saw_at[block];
    float saw_step[block];
    Phase sub_at[block];
    Phase growl_at[block];
    float breath[block];
    float under[block];
    float source[block];
    float rasp[block];
    for (int start = 0; start < n; start += block) {
        const int m = std::min(block, n - start);
        for (int j = 0; j < m; ++j) {
            // A little unsteadiness in the pitch keeps the voice alive.
            const float drift = 1.0f + 0.04f * wander.process(noise.white());
            const float hz = contour.next() * drift * (1.0f + c.vibrato * vibrato[static_cast<std::size_t>(start + j)]);
            breath[j] = noise.white();
            saw_at[j] = saw_phase;
            saw_step[j] = hz * inverse_rate;
            saw_phase += phase_step(hz);
            sub_at[j] = sub_phase;
            sub_phase += phase_step(0.5f * hz);
            growl_at[j] = growl_phase;
            growl_phase += phase_step(c.rough_hz * drift);
        }
        for (int j = 0; j < m; ++j) {
            // Saw's polyBLEP, without branches.
            const float p = cycles_of(saw_at[j]);
            const float dt = saw_step[j];
            const float per_dt = 1.0f / dt;
            const float t1 = p * per_dt;
            const float t2 = (p - 1.0f) * per_dt;
            const float rising = below(p, dt);
            const float before = (t1 + t1 - t1 * t1 - 1.0f) * rising;
            const float after = (t2 * t2 + t2 + t2 + 1.0f) * (1.0f - rising) * below(1.0f - dt, p);
            const float voice = 2.0f * p - 1.0f - before - after;
            under[j] = sin_cycle(cycles_of(sub_at[j]));
            source[j] = (1.0f - c.breath) * voice + c.breath * breath[j] + c.sub * under[j];
            rasp[j] = 1.0f - c.rough * (0.5f + 0.5f * sin_cycle(cycles_of(growl_at[j])));
        }
        throat.run(source, source, m);
        for (int j = 0; j < m; ++j) {
            const float t = static_cast<float>(start + j) * inverse_rate;
            const float voiced = source[j];
            const float env = std::min(1.0f, t * per_attack) * std::min(1.0f, (c.seconds - t) * per_release);
            b[static_cast<std::size_t>(start + j)] = env * rasp[j] * (voiced + 0.15f * c.sub * under[j]);
        }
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
        Biquad low = Biquad::lowpass(300.0f - 200.0f * heft);
        Biquad rustle = Biquad::bandpass(2500.0f, 1.0f);
        const float from = 190.0f - 130.0f * heft;
        const float to = 85.0f - 55.0f * heft;
        // The heaviest animals stir no leaves: their rustle is not worked out at all.
        const float rustle_gain = (1.0f - heft) * 0.4f;
        Decay glide(0.3f * decay);
        Decay fall(decay);
        Decay brush(0.05f);
        Phase body_phase = 0;
        // A block at a time: the falling pitch's phase and the noise, sample
        // after sample; the body's sine from its phase (which vectorizes); the filters.
        constexpr int block = 256;
        Phase body_at[block];
        float body_wave[block];
        float ground[block];
        float leaves[block];
        const int n = static_cast<int>(step.size());
        for (int start = 0; start < n; start += block) {
            const int m = std::min(block, n - start);
            for (int j = 0; j < m; ++j) {
                const float hz = to + (from - to) * glide.next();
                body_at[j] = body_phase;
                body_phase += phase_step(hz);
                // The ground's noise is drawn first, then the leaves'.
                ground[j] = noise.white();
                leaves[j] = noise.white();
            }
            for (int j = 0; j < m; ++j) body_wave[j] = sin_cycle(cycles_of(body_at[j]));
            for (int j = 0; j < m; ++j) {
                const int i = start + j;
                // The 3 ms rise; past it (a little later, to be safe) the factor is 1.
                const float rise = i < 200 ? std::min(1.0f, seconds_at(i) / 0.003f) : 1.0f;
                const float thud = fall.next() * (body_wave[j] + 0.8f * low.process(ground[j]));
                step[static_cast<std::size_t>(i)] =
                    rise * (rustle_gain == 0.0f ? thud : thud + rustle_gain * brush.next() * rustle.process(leaves[j]));
            }
        }
        mix_into(b, step, frames(at), rng.range(0.8f, 1.0f) * ((s % per_cycle) % 2 == 0 ? 1.0f : 0.85f), true);
    }
    start_at_zero_crossing(b);
    return to_clip(dinosaur_steps_name(kind), std::move(b), 0.8f);
}

}  // namespace content
