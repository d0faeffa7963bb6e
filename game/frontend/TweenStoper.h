#pragma once
// Pulses a position tween while its object is enabled: the tween runs for
// two seconds and rests for one, over and over. Real time, so it goes on
// while the game is paused.

#include "engine/core/component.h"
#include "engine/time/routine.h"

namespace engine {
class PositionTween;
class Widget;
}  // namespace engine

class TweenStoper : public engine::Component {
    ENGINE_COMPONENT(TweenStoper)
public:
    engine::Handle<engine::PositionTween> _TP;
    // Its own layout rectangle, taken when enabled.
    engine::Handle<engine::Widget> _RectTransform;

private:
    void on_enable() override;
    engine::Routine Pulse();
};
