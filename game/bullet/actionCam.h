#pragma once
// The look-at behaviour of the bullet-camera rig: once the rig is left behind
// in the air it turns smoothly toward what it watches and rises slowly (one
// unit per scaled second along its own up axis) until it looks almost straight
// down.

#include "engine/core/component.h"

class actionCam : public engine::Component {
    ENGINE_COMPONENT(actionCam)
public:
    // What the rig watches; none until a preset notification sets it.
    engine::Handle<engine::Object> ObjectLookAt;

private:
    void update() override;
};
