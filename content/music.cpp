/*
 * Renders two looping music tracks as samples in memory. Each instrument function fills its own
 * Buffer with one note, chord or drum hit and shapes its loudness, and the two track functions add
 * these at frame offsets into one loop buffer. Seeds are a constant plus the note's place in the
 * tune, so repeated notes get different random draws. Once all parts are mixed,
 * start_at_zero_crossing treats the loop and to_clip turns it into the returned clip.
 */
#include "content/music.h"

#include <array>
#include <cmath>
#include <vector>

#include "content/synth.h"

namespace content {

using namespace synth;

namespace {

// Equal temperament: note 69 is 440 Hz and 12 steps double the pitch, so 57 gives 220 Hz and 81
// gives 880 Hz.
float note_hz(int midi) { return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f); }

// A soft chord of detuned saws through a warm low-pass, swelling in and out.
Buffer pad_chord(const std::vector<int>& notes, float seconds, float attack, float release, std::uint32_t seed) {
    // The release comes on top of the asked length: a 4 s chord with a 1.8 s release fills 5.8 s
    // and overlaps the next one.
    Buffer b = silence(seconds + release);
    const int n = static_cast<int>(b.size());
    Rng rng(seed);
    // Hundredths of a semitone, 1200 to the octave. At 220 Hz the lowest voice runs at about 219.1
    // Hz, so the three drift slowly against each other instead of fusing into one tone.
    const float cents[3] = {-7.0f, 0.0f, 6.0f};
    for (const int note : notes) {
        for (const float c : cents) {
            const float phase = rng.unit();
            add_saw(b.data(), n, note_hz(note) * std::pow(2.0f, c / 1200.0f), phase, 0.15f);
        }
    }
    OnePole warm1(900.0f);
    OnePole warm2(1400.0f);
    const float total = seconds + release;
    const float per_attack = 1.0f / attack;
    const float per_release = 1.0f / release;
    for (int i = 0; i < n; ++i) {
        const float t = seconds_at(i);
        // Linear rise over the attack, full level until `seconds`, then a linear fall over the
        // release. With 4 s, 1.2 s and 1.8 s it is 0.5 at t = 0.6 and again at t = 4.9. An attack
        // or release of zero would divide by zero above.
        const float env = std::min(1.0f, t * per_attack) * (t < seconds ? 1.0f : std::max(0.0f, 1.0f - (t - seconds) * per_release));
        // The filters carry state from sample to sample, so each must see every sample once and in
        // order. The last factor is a 10 ms ramp to silence.
        b[static_cast<std::size_t>(i)] = env * warm2.process(warm1.process(b[static_cast<std::size_t>(i)])) * std::min(1.0f, (total - t) * 100.0f);
    }
    return b;
}

Buffer bell(int midi, float seconds, std::uint32_t seed) {
    Buffer b = silence(seconds);
    const int n = static_cast<int>(b.size());
    Rng rng(seed);
    const float a = rng.unit();
    const float c = rng.unit();
    const float hz = note_hz(midi);
    add_ringing_sine(b.data(), n, hz, a, 0.6f, 1.0f);
    // The second partial sits just off three times the pitch, 1324.4 Hz over 440 Hz, which gives a
    // metallic rather than an organ-like tone.
    add_ringing_sine(b.data(), n, hz * 3.01f, c, 0.25f, 0.3f);
    // The strike's 4 ms rise and the last 10 ms' fall; the rest is as it rings.
    const int rise = std::min(n, frames(0.004f));
    for (int i = 0; i < rise; ++i) b[static_cast<std::size_t>(i)] *= seconds_at(i) / 0.004f;
    // Both ramps are clamped to the buffer, so a note shorter than 10 ms stays within its bounds.
    for (int i = std::max(0, n - frames(0.01f)); i < n; ++i) b[static_cast<std::size_t>(i)] *= std::min(1.0f, (seconds - seconds_at(i)) / 0.01f);
    return b;
}

Buffer kick() {
    Buffer b = silence(0.35f);
    Sine s;
    Decay body(0.09f);
    Decay fall(0.03f);
    for (std::size_t i = 0; i < b.size(); ++i) {
        const float t = seconds_at(static_cast<int>(i));
        // The pitch drops with `fall`: 125 Hz while it is at 1, 85 Hz at 0.5, settling at 45 Hz.
        // It dies sooner than `body`, so the hit ends on the low tone.
        b[i] = body.next() * s.next(45.0f + 80.0f * fall.next()) * std::min(1.0f, (0.35f - t) * 100.0f);
    }
    return b;
}

Buffer snare(std::uint32_t seed) {
    Buffer b = silence(0.25f);
    Noise n(seed);
    Biquad band = Biquad::bandpass(1800.0f, 0.8f);
    Sine body;
    Decay rattle(0.06f);
    Decay thud(0.03f);
    for (std::size_t i = 0; i < b.size(); ++i) {
        const float t = seconds_at(static_cast<int>(i));
        // Band-passed noise carries the rattle and a 190 Hz sine the thud; the thud has the
        // shorter decay, so the noise outlasts it.
        b[i] = (rattle.next() * band.process(n.white()) * 1.6f + 0.4f * thud.next() * body.next(190.0f)) * std::min(1.0f, (0.25f - t) * 100.0f);
    }
    return b;
}

Buffer hat(std::uint32_t seed, float decay) {
    // Six decays long, 0.12 s for a decay of 0.02, by which time the envelope is almost gone;
    // hence no closing ramp here.
    Buffer b = silence(decay * 6.0f);
    Noise n(seed);
    Biquad hp = Biquad::highpass(7000.0f);
    Decay env(decay);
    for (float& s : b) s = env.next() * hp.process(n.white());
    return b;
}

// A plucked bass note: a saw whose filter closes quickly.
Buffer pluck(int midi, float seconds, std::uint32_t seed) {
    Buffer b = silence(seconds);
    Rng rng(seed);
    Saw saw(rng.unit());
    Sine sub(rng.unit());
    const float hz = note_hz(midi);
    float low = 0.0f;
    Decay opening(0.05f);
    Decay env(0.18f);
    const float per_hz = two_pi / static_cast<float>(sample_rate);
    for (std::size_t i = 0; i < b.size(); ++i) {
        const float t = seconds_at(static_cast<int>(i));
        const float cutoff = 200.0f + 1800.0f * opening.next();
        // One-pole coefficient for the current cutoff, worked out anew for each sample because the
        // cutoff slides from about 2000 Hz towards 200 Hz.
        const float k = one_minus_exp_neg(per_hz * cutoff);
        low += k * (saw.next(hz) - low);
        // The sine joins after the filter, so the fundamental keeps its weight as the saw darkens.
        // The ramp covers the last 5 ms.
        b[i] = env.next() * (low + 0.5f * sub.next(hz)) * std::min(1.0f, (seconds - t) * 200.0f);
    }
    return b;
}

}  // namespace

engine::AudioClip menu_music() {
    // 60 beats a minute: eight chords of four seconds, A minor - F - C - G, twice,
    // the second time with the bells an octave up.
    constexpr float chord = 4.0f;
    const std::array<std::array<int, 4>, 4> progression = {{{57, 60, 64, 69}, {53, 57, 60, 65}, {48, 55, 60, 64}, {55, 59, 62, 67}}};
    const std::array<std::array<int, 5>, 4> melody = {{{69, 72, 76, 72, 74}, {69, 72, 77, 76, 72}, {67, 72, 76, 79, 76}, {67, 71, 74, 79, 74}}};
    Buffer loop = silence(8.0f * chord);
    for (int k = 0; k < 8; ++k) {
        const auto& notes = progression[static_cast<std::size_t>(k % 4)];
        const int at = frames(chord * static_cast<float>(k));
        mix_into(loop, pad_chord({notes.begin(), notes.end()}, chord, 1.2f, 1.8f, 0x3e1u + static_cast<unsigned>(k)), at, 1.0f, true);
        // Bass layer one and two octaves under the chord's first note: 57 gives 45 and 33.
        mix_into(loop, pad_chord({notes[0] - 12, notes[0] - 24}, chord, 0.6f, 1.0f, 0x3f1u + static_cast<unsigned>(k)), at, 0.9f, true);
        const auto& line = melody[static_cast<std::size_t>(k % 4)];
        for (std::size_t n = 0; n < line.size(); ++n) {
            const int note = line[n] + (k >= 4 ? 12 : 0);
            // Every second note comes 0.12 s late for a slight swing: within a chord they fall at
            // 0, 0.87, 1.5, 2.37 and 3 s.
            const float when = chord * static_cast<float>(k) + 0.75f * static_cast<float>(n) + (n % 2 == 1 ? 0.12f : 0.0f);
            mix_into(loop, bell(note, 2.0f, 0x4a1u + static_cast<unsigned>(k * 8 + static_cast<int>(n))), frames(when), 0.35f, true);
        }
    }
    // Must follow the last mix, since tails from the end still change the samples at the start.
    start_at_zero_crossing(loop);
    return to_clip("menu_music", std::move(loop), 0.8f);
}

engine::AudioClip gameplay_music() {
    // 120 beats a minute, twelve bars of two seconds: D minor - B flat - G minor - A,
    // each for three bars, over a running sixteenth-note bass and a steady beat.
    constexpr float beat = 0.5f;
    // Tied to the four entries of `roots` and `chords`: three bars each, so bar 11 uses entry 3
    // and a bar 12 would read past the end.
    constexpr int bars = 12;
    const std::array<int, 4> roots = {38, 34, 31, 33};
    const std::array<std::array<int, 4>, 4> chords = {{{50, 53, 57, 62}, {46, 50, 53, 58}, {43, 46, 50, 55}, {45, 49, 52, 57}}};
    Buffer loop = silence(static_cast<float>(bars) * 4.0f * beat);
    const Buffer kick_drum = kick();
    // The hats are the same in every bar: one render of each sixteenth's.
    std::array<Buffer, 16> hats;
    for (int s = 0; s < 16; ++s) hats[static_cast<std::size_t>(s)] = hat(0x7c1u + static_cast<unsigned>(s), s % 2 == 0 ? 0.02f : 0.008f);
    for (int bar = 0; bar < bars; ++bar) {
        const int part = bar / 3;
        const float bar_start = static_cast<float>(bar) * 4.0f * beat;
        // One pad spans the part's three bars, 6 s plus its release.
        if (bar % 3 == 0)
            mix_into(loop, pad_chord({chords[static_cast<std::size_t>(part)].begin(), chords[static_cast<std::size_t>(part)].end()}, 3.0f * 4.0f * beat, 0.8f, 1.2f, 0x5a1u + static_cast<unsigned>(part)),
                     frames(bar_start), 0.45f, true);
        for (int s = 0; s < 16; ++s) {
            const float when = bar_start + 0.25f * beat * static_cast<float>(s);
            // The pulse: the root, with an octave jump on every fourth note.
            const int note = roots[static_cast<std::size_t>(part)] + (s % 4 == 3 ? 12 : 0);
            // A pluck lasts 0.2 s but the steps are 0.125 s apart, so neighbours overlap. The
            // first of each beat is accented.
            mix_into(loop, pluck(note, 0.2f, 0x6b1u + static_cast<unsigned>(bar * 16 + s)), frames(when), s % 4 == 0 ? 0.55f : 0.4f, true);
            mix_into(loop, hats[static_cast<std::size_t>(s)], frames(when), s % 2 == 0 ? 0.18f : 0.1f, true);
        }
        for (int b = 0; b < 4; ++b) {
            const float when = bar_start + beat * static_cast<float>(b);
            // Kick on beats 0 and 2, snare on 1 and 3. The kick takes no seed, so one render
            // serves every hit.
            if (b % 2 == 0) mix_into(loop, kick_drum, frames(when), 0.9f, true);
            else mix_into(loop, snare(0x8d1u + static_cast<unsigned>(bar * 4 + b)), frames(when), 0.45f, true);
        }
        // A ticking high blip on the off-beats of every other bar: the clock runs.
        if (bar % 2 == 1)
            for (int b = 0; b < 4; ++b)
                mix_into(loop, bell(86, 0.3f, 0x9e1u + static_cast<unsigned>(bar * 4 + b)), frames(bar_start + beat * (static_cast<float>(b) + 0.5f)), 0.08f, true);
    }
    start_at_zero_crossing(loop);
    return to_clip("gameplay_music", std::move(loop), 0.8f);
}

}  // namespace content
