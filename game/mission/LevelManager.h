#pragma once
// Holds the number of the level being played, written by the chosen level's
// configuration before anything in the level scene starts.

#include "engine/core/component.h"
#include "game/progress/Campaign.h"

class LevelManager final : public engine::Component {
    ENGINE_COMPONENT(LevelManager)
public:
    int _i_CurrentLevelNo = 0;
    // Which campaign the level belongs to: its progress is kept under that campaign's keys.
    campaign _campaign = campaign::valley;

    void SelectReactionForThisEvent() {}
};
