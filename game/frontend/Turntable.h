#pragma once
// Turns its object steadily about the vertical axis: the gun shop's rifle
// stand, and the backdrop camera's slow circle round the menu's dinosaur.
// Real time, so it turns while the consent question holds the game still.

#include "engine/core/component.h"

class Turntable : public engine::Component {
    ENGINE_COMPONENT(Turntable)
public:
    float degreesPerSecond = 30.0f;

private:
    void update() override;
};
