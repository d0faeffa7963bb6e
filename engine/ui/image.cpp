/*
 * Tests for NaN before clamping, since NaN has no order against the bounds.
 */
#include "engine/ui/image.h"

#include <cmath>

namespace engine {

void Image::set_fill_amount(float amount) { fill_amount_ = std::isnan(amount) ? 0.0f : math::clamp01(amount); }

}  // namespace engine
