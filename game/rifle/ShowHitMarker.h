#pragma once
// Placed on the effect a bullet leaves in an animal: when a copy of it is
// spawned, that is when a bullet has just struck flesh, it shows the scope's
// hit marker (when the scope view is up to show it).

#include "engine/core/component.h"

class ShowHitMarker : public engine::Component {
    ENGINE_COMPONENT(ShowHitMarker)

private:
    void on_create() override;
};
