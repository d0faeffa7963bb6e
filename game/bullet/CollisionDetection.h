#pragma once
// Debug trigger: logs when an object named "AS_Bullet" enters its volume.

#include "engine/core/component.h"

class CollisionDetection : public engine::Component {
    ENGINE_COMPONENT(CollisionDetection)
private:
    void on_trigger_enter(engine::Collider& other) override;
};
