#pragma once
// The ears of the scene, usually on the player's camera. One listener is
// heard; with several enabled the audio system uses the first and warns once.

#include "engine/core/component.h"

namespace engine {

class AudioListener : public Component {
    ENGINE_COMPONENT(AudioListener)

    void on_enable() override;
    void on_disable() override;
};

}  // namespace engine
