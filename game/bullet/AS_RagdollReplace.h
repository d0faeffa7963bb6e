#pragma once
// Scene marker of a ragdoll stand-in: remembers the object it belongs to (the
// topmost ancestor unless the scene says otherwise).

#include "engine/core/component.h"

class AS_RagdollReplace : public engine::Component {
    ENGINE_COMPONENT(AS_RagdollReplace)
public:
    engine::Handle<engine::Object> LootAtObject;

private:
    void on_start() override;
};
