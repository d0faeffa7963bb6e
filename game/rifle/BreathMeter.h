#pragma once
// How long the player can hold the breath. Holding drains the meter; a meter
// that runs dry leaves the player winded, unable to hold again until it has
// refilled. The look controller keeps one and reads from it how still the
// aim is; the HUD shows it.

class BreathMeter {
public:
    // A full meter holds the breath this long, in seconds of game time.
    float holdSeconds = 4.0f;
    // Share of a full meter regained per second while the breath is not held.
    float refillPerSecond = 0.2f;
    // 0 empty ... 1 full.
    float level = 1.0f;
    // The breath ran out; it cannot be held again until the meter is full.
    bool winded = false;

    // Advances by `dt` seconds while the player does or does not ask to hold
    // the breath; returns whether the breath is held during this step.
    bool Step(float dt, bool wantsToHold);
};
