#pragma once
// A sprite on a canvas, optionally drawn only in part (health and bullet bars,
// round timers) by its fill amount.

#include <string>

#include "engine/ui/widget.h"

namespace engine {

class Image : public Widget {
    ENGINE_COMPONENT(Image)
public:
    enum class FillMethod { none, horizontal, vertical, radial360 };
    // How the picture is laid into the rectangle: stretched over it (filled
    // by the fill method), kept square in its middle (a cross hair, a marker),
    // as a badge (the rectangle dimmed, the picture square on top: a lock),
    // as a soft frame round it (a glow), or as a scope (a round lens in the
    // middle, the rest the tube's black).
    enum class Style { stretch, square, badge, glow, scope };

    // The picture, by the name the renderer paints it under; empty for a
    // plain rectangle in `color`.
    std::string sprite;
    Style style = Style::stretch;
    FillMethod fill_method = FillMethod::none;

    float fill_amount() const { return fill_amount_; }
    // Clamped to 0...1; NaN reads 0.
    void set_fill_amount(float amount);

private:
    float fill_amount_ = 1.0f;
};

}  // namespace engine
