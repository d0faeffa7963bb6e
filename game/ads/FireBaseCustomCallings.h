#pragma once
// A scene-wired button action that reports level 1 as started to the analytics service.

#include "engine/core/component.h"

class FireBaseCustomCallings : public engine::Component {
    ENGINE_COMPONENT(FireBaseCustomCallings)
public:
    void LevelStartCall();
};
