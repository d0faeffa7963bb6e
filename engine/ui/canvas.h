#pragma once
// The root of an interface: widgets below it are laid out in canvas units that
// scale with the screen, and its sort order decides which interface is on top.

#include "engine/core/component.h"

namespace engine {

class Canvas : public Component {
    ENGINE_COMPONENT(Canvas)
public:
    // The screen size the interface was designed for, in canvas units.
    Vec2 reference_size{1280.0f, 720.0f};
    // 0 scales with the width, 1 with the height; in between blends the two on
    // a log scale, so a screen twice as wide and as tall as designed gives 2 either way.
    float match_width_or_height = 0.5f;
    // Instead, scale so that the whole reference size fits on the screen (the
    // smaller of the two factors): a layout made for the reference never
    // crowds on a screen of another shape (20:9, 4:3); the room left over
    // shows at the sides or above and below.
    bool fit_reference = false;
    // Higher draws on top and receives touches first.
    int sort_order = 0;

    // Screen pixels per canvas unit on a screen of `screen_size` pixels.
    float scale_factor(Vec2 screen_size) const;

private:
    // Signs in with the world's UiSystem, and out.
    void on_enable() override;
    void on_disable() override;
};

}  // namespace engine
