#pragma once
// Holds the number of the level being played, written by the chosen level's
// configuration before anything in the level scene starts.

#include "engine/core/component.h"

class LevelManager : public engine::Component {
    ENGINE_COMPONENT(LevelManager)
public:
    int _i_CurrentLevelNo = 0;

    void SelectReactionForThisEvent() {}
};
