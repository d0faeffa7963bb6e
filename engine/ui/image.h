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

    std::string sprite;
    FillMethod fill_method = FillMethod::none;

    float fill_amount() const { return fill_amount_; }
    // Clamped to 0...1; NaN reads 0.
    void set_fill_amount(float amount);

private:
    float fill_amount_ = 1.0f;
};

}  // namespace engine
