#pragma once
// Moves its object under another object when it starts, keeping its world
// placement; without one it goes to the top of the scene hierarchy.

#include "engine/core/component.h"

class MakeChildOf : public engine::Component {
    ENGINE_COMPONENT(MakeChildOf)
public:
    engine::Handle<engine::Object> g;  // the new parent, optional

private:
    void on_start() override;
};
