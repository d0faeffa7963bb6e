/*
 * Synthesizes short one-shot clips sample by sample from noise, sine tones, filters and decaying
 * envelopes. Each function fills a silent buffer with its main hit, and some then scatter tiny
 * filtered noise grains over it; the result is faded and handed to to_clip under the clip's name.
 * Noise and random sources are local and seeded with constants, so no state passes between the
 * functions. Filters, oscillators and envelopes step forward with every call, so the order and
 * number of calls inside a loop shape the sound.
 */
#include "content/effect_sounds.h"

#include <algorithm>
#include <cmath>

#include "content/synth.h"

namespace content {

using namespace synth;

engine::AudioClip impact_flesh_sound() {
    Buffer b = silence(0.45f);
    // One noise value per sample feeds both filters, so the thud and the splash come from the same
    // burst.
    Noise noise(0xf1e5u);
    Biquad low = Biquad::lowpass(260.0f, 1.1f);
    Biquad wet = Biquad::bandpass(850.0f, 2.0f);
    Sine body;
    Decay thud(0.05f);
    Decay ring(0.07f);
    Decay fall(0.02f);
    Decay splash(0.025f);
    for (std::size_t i = 0; i < b.size(); ++i) {
        const float t = seconds_at(static_cast<int>(i));
        const float n = noise.white();
        // The ramp climbs from 0 to 1 in 2 ms (0.002 * 500 = 1), so the clip starts from silence
        // without a click. The body tone sinks toward 55 Hz as its pitch envelope dies out.
        b[i] = std::min(1.0f, t * 500.0f) * (2.5f * thud.next() * low.process(n) + 0.9f * ring.next() * body.next(55.0f + 40.0f * fall.next()) +
                                            0.6f * splash.next() * wet.process(n));
    }
    fade(b, 0.0f, 0.1f);
    return to_clip("impact_flesh", std::move(b), 0.85f);
}

engine::AudioClip impact_rock_sound() {
    Buffer b = silence(1.0f);
    mix_into(b, metal_tick(0x70cu, 2300.0f, 0.02f, 0.1f), 0, 0.8f);
    // The whine: a falling tone with a wobble, swelling and dying away as the bullet leaves.
    Noise noise(0x70du);
    Biquad hiss = Biquad::bandpass(3000.0f, 1.0f);
    Sine whine;
    Sine wobble;
    Decay fall(0.35f);
    Decay away(0.28f);
    for (std::size_t i = 0; i < b.size(); ++i) {
        const float t = seconds_at(static_cast<int>(i));
        // The pitch sinks toward 1300 Hz as the envelope dies, while the wobble swings it 60 Hz
        // either way 23 times a second.
        const float hz = 1300.0f + 2100.0f * fall.next() + 60.0f * wobble.next(23.0f);
        // The whine swells over 30 ms, leaving the tick to be heard first: at 15 ms the ramp is at
        // one half.
        const float env = std::min(1.0f, t / 0.03f) * away.next();
        // Added rather than assigned, since the buffer already holds the tick.
        b[i] += env * (0.7f * whine.next(hz) + 0.25f * hiss.process(noise.white()));
    }
    fade(b, 0.0f, 0.15f);
    return to_clip("impact_rock", std::move(b), 0.8f);
}

engine::AudioClip impact_dirt_sound() {
    Buffer b = silence(0.6f);
    Noise noise(0xd127u);
    Biquad low = Biquad::lowpass(400.0f);
    Decay fall(0.04f);
    for (std::size_t i = 0; i < b.size(); ++i) {
        const float t = seconds_at(static_cast<int>(i));
        b[i] = 2.0f * std::min(1.0f, t * 500.0f) * fall.next() * low.process(noise.white());
    }
    // Clods and grit falling back, fewer and fewer.
    Rng rng(0xd128u);
    for (int k = 0; k < 40; ++k) {
        // Multiplying two random draws crowds the grains toward the start: two draws of 0.5 give
        // 0.02 + 0.45 * 0.25, about 0.13 s.
        const float t = 0.02f + 0.45f * rng.unit() * rng.unit();
        Buffer grain = silence(0.01f);
        // A new filter for each grain gives it its own pitch and no ringing left over from the one
        // before.
        Biquad band = Biquad::bandpass(rng.range(1500.0f, 4500.0f), 2.0f);
        Decay grit(0.002f);
        for (float& s : grain) s = band.process(noise.white()) * grit.next();
        // Later grains are quieter: one at 0.4 s keeps 0.6 of its drawn gain.
        mix_into(b, grain, frames(t), rng.range(0.2f, 0.6f) * (1.0f - t));
    }
    fade(b, 0.0f, 0.1f);
    return to_clip("impact_dirt", std::move(b), 0.8f);
}

engine::AudioClip impact_wood_sound() {
    Buffer b = silence(0.5f);
    Noise noise(0x3004u);
    // The trunk's hollow knock: a few low resonances rung by the blow.
    Biquad knock_low = Biquad::bandpass(210.0f, 6.0f);
    Biquad knock_high = Biquad::bandpass(540.0f, 5.0f);
    Biquad crack = Biquad::highpass(2500.0f);
    Decay ring(0.07f);
    Decay snap(0.006f);
    for (std::size_t i = 0; i < b.size(); ++i) {
        const float t = seconds_at(static_cast<int>(i));
        const float n = noise.white();
        const float blow = std::min(1.0f, t * 800.0f);
        // Read once per sample and kept, because both knocks share this envelope and another call
        // would advance it.
        const float r = ring.next();
        b[i] = blow * (3.0f * r * knock_low.process(n) + 2.0f * r * knock_high.process(n) +
                       0.9f * snap.next() * crack.process(n));
    }
    // Splinters snapping and bark pattering down.
    Rng rng(0x3005u);
    for (int k = 0; k < 18; ++k) {
        const float t = 0.01f + 0.3f * rng.unit() * rng.unit();
        Buffer grain = silence(0.008f);
        Biquad band = Biquad::bandpass(rng.range(1800.0f, 5200.0f), 3.0f);
        Decay tick(0.0015f);
        for (float& s : grain) s = band.process(noise.white()) * tick.next();
        mix_into(b, grain, frames(t), rng.range(0.3f, 0.8f) * (1.0f - t));
    }
    fade(b, 0.0f, 0.1f);
    return to_clip("impact_wood", std::move(b), 0.8f);
}

engine::AudioClip explosion_sound() {
    Buffer b = silence(3.5f);
    Noise noise(0xb0a8u);
    Biquad crack = Biquad::highpass(900.0f);
    Biquad body = Biquad::lowpass(700.0f, 0.9f);
    Biquad rumble = Biquad::lowpass(120.0f, 1.2f);
    Sine thump;
    Decay snap(0.03f);
    Decay blast(0.35f);
    Decay roll(1.1f);
    Decay drop(0.12f);
    for (std::size_t i = 0; i < b.size(); ++i) {
        const float t = seconds_at(static_cast<int>(i));
        const float n = noise.white();
        const float onset = std::min(1.0f, t * 2000.0f);
        b[i] = onset * (1.2f * snap.next() * crack.process(n) + 2.2f * blast.next() * body.process(n) +
                        3.0f * roll.next() * rumble.process(n) + 1.5f * blast.next() * thump.next(38.0f + 60.0f * drop.next()));
    }
    // Glass and grit coming down after the blast.
    Rng rng(0xb0a9u);
    for (int k = 0; k < 70; ++k) {
        const float t = 0.25f + 2.2f * rng.unit() * rng.unit();
        Buffer grain = silence(0.02f);
        Biquad band = Biquad::bandpass(rng.range(1200.0f, 6000.0f), 3.0f);
        Decay tick(0.003f);
        for (float& s : grain) s = band.process(noise.white()) * tick.next();
        // The divisor keeps the gain positive for late debris: at 2.4 s a fifth of it is left.
        mix_into(b, grain, frames(t), rng.range(0.05f, 0.25f) * (1.0f - t / 3.0f));
    }
    // The street's walls throw it back.
    const Buffer echo = reverb(b, 3.5f, 0.75f, 2500.0f, 0.5f);
    // The echo was computed from the dry blast and debris into its own buffer, so it is laid over
    // them at 0.6 without feeding back.
    mix_into(b, echo, 0, 0.6f);
    // Fading comes after the echo is mixed in, so the reverb's tail is brought down along with the
    // rest.
    fade(b, 0.0f, 0.6f);
    return to_clip("explosion", std::move(b), 0.95f);
}

engine::AudioClip button_click_sound() {
    Buffer b = silence(0.05f);
    Sine tone;
    Noise noise(0xc11cu);
    Biquad hp = Biquad::highpass(3000.0f);
    Decay ring(0.008f);
    Decay tick(0.002f);
    // The ring envelope scales tone and noise alike, and the noise also has its own shorter one,
    // so the click's hiss is gone before its tone.
    for (float& s : b) s = ring.next() * (0.8f * tone.next(1750.0f) + 0.5f * hp.process(noise.white()) * tick.next());
    // There is no onset ramp in the loop above, so the half-millisecond fade-in does that work
    // here.
    fade(b, 0.0005f, 0.01f);
    return to_clip("button_click", std::move(b), 0.6f);
}

}  // namespace content
