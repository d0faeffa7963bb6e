#pragma once
// Applies the player's music and effects volumes to the scene's sound: at
// start, and whenever a setting changed since (the settings panel writes
// them while the scene runs).

#include "engine/core/component.h"

class VolumeSettings : public engine::Component {
    ENGINE_COMPONENT(VolumeSettings)

private:
    void on_start() override;
    void update() override;
    void Apply();

    int appliedRevision = -1;
};
