#pragma once
// Turns its object every frame to face a target, using only the chosen axes
// of the target's position (the others count as 0), with the world up axis.

#include "engine/core/component.h"

class LookTargetSeperateAxis : public engine::Component {
    ENGINE_COMPONENT(LookTargetSeperateAxis)
public:
    engine::Handle<engine::Object> Target;
    bool Look_X = false;
    bool Look_Y = false;
    bool Look_Z = false;

private:
    void update() override;
};
