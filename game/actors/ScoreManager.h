#pragma once
// The level's optional score tally: each kill adds the body's points times a
// distance multiplier and a distance bonus; the score, the best distance and
// (for 3 s after a kill) the latest distance with its points are drawn as
// immediate-mode labels.

#include <cstdint>

#include "engine/core/component.h"

class ScoreManager final : public engine::Component {
    ENGINE_COMPONENT(ScoreManager)
public:
    std::int32_t Score = 0;
    float BestDistance = 0.0f;
    float lastestDistance = 0.0f;
    // Game time of the latest kill.
    float timeTemp = 0.0f;
    // The latest kill's distance and points are on screen.
    bool showdistance = false;
    // Points of the latest kill.
    std::int32_t scorePlus = 0;

    void AddScore(std::int32_t score, float distance);

private:
    void on_start() override;
    void update() override;
    void on_gui() override;
};
