#pragma once
// A value between a minimum and a maximum, set by code or by dragging a finger
// across the slider (left edge the minimum, right edge the maximum).

#include <functional>

#include "engine/ui/widget.h"

namespace engine {

class Slider : public Widget {
    ENGINE_COMPONENT(Slider)
public:
    // Writing these directly leaves the value as it is; set_range re-clamps it.
    float min_value = 0.0f;
    float max_value = 1.0f;
    bool whole_numbers = false;
    // Called with the new value whenever the stored value changes.
    std::function<void(float)> on_value_changed;

    float value() const { return value_; }
    // Clamped to the range, rounded when whole_numbers; NaN is ignored.
    void set_value(float value);
    void set_value_without_notify(float value);
    void set_range(float min, float max);
    // Where the value sits in the range, 0...1 (0 for an empty range).
    float normalized_value() const;

private:
    bool is_control() const override { return true; }
    void pointer_down(const PointerEvent& pointer) override;
    void pointer_move(const PointerEvent& pointer) override;
    float constrained(float value) const;
    void store(float value, bool notify);
    void follow(const PointerEvent& pointer);

    float value_ = 0.0f;
};

}  // namespace engine
