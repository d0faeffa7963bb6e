#pragma once
// A button's attention flash: every three seconds, while its object is
// enabled, its open/close tween pops one way and back. Real time, so it goes
// on while the game is paused.

#include "engine/core/component.h"
#include "engine/time/routine.h"

namespace engine {
class OpenCloseTween;
}

class FlashSliderOpenClose : public engine::Component {
    ENGINE_COMPONENT(FlashSliderOpenClose)
public:
    engine::Handle<engine::OpenCloseTween> _et;

    // One more run of the flash routine.
    void ShowTotalLashkara();

private:
    void on_enable() override;
    engine::Routine Flash();
};
