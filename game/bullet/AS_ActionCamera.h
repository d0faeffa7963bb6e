#pragma once
// The action camera that stages followed shots and owns the global time
// scale. The pause screen hands time-scale ownership over through
// HaveAnotherTimeSytem.

#include "engine/core/component.h"

class AS_ActionCamera : public engine::Component {
    ENGINE_COMPONENT(AS_ActionCamera)
public:
    // Another system owns the time scale; the camera then leaves it alone.
    bool HaveAnotherTimeSytem = false;
};
