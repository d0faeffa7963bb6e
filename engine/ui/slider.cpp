/*
 * Every change of the value, from code or from a finger, goes through store(), which constrains
 * it, stops if nothing changed and only then notifies.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

namespace engine {

float Slider::constrained(float value) const {
    // The two ends may be set in reverse order, while std::clamp needs lo <= hi.
    const float lo = std::min(min_value, max_value);
    const float hi = std::max(min_value, max_value);
    value = std::clamp(value, lo, hi);
    // Rounding can leave a range with fractional ends: in 0 to 2.5, the value 2.5 rounds to 3 and
    // is clamped back to 2.5.
    return whole_numbers ? std::clamp(std::round(value), lo, hi) : value;
}

void Slider::store(float value, bool notify) {
    if (std::isnan(value)) return;
    const float next = constrained(value);
    if (next == value_) return;
    // Stored before the callback, so a listener that reads value() gets the new one.
    value_ = next;
    if (notify && on_value_changed) on_value_changed(value_);
}

void Slider::set_value(float value) { store(value, true); }
void Slider::set_value_without_notify(float value) { store(value, false); }

void Slider::set_range(float min, float max) {
    min_value = min;
    max_value = max;
    store(value_, true);
}

float Slider::normalized_value() const { return math::inverse_lerp(min_value, max_value, value_); }

void Slider::follow(const PointerEvent& pointer) {
    const Rect r = screen_rect(pointer.screen_size);
    const float t = r.width > 0.0f ? math::clamp01((pointer.position.x - r.x) / r.width) : 0.0f;
    set_value(math::lerp(min_value, max_value, t));
}

void Slider::pointer_down(const PointerEvent& pointer) { follow(pointer); }
void Slider::pointer_move(const PointerEvent& pointer) { follow(pointer); }

}  // namespace engine
