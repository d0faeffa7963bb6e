#pragma once
// A rectangle on the screen in pixels: origin at the top left, y growing down.

#include "engine/math/math.h"

namespace engine {

struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    // Half open: the top and left edges are inside, the bottom and right ones
    // belong to the neighbour, and a rectangle without area contains nothing.
    bool contains(Vec2 point) const {
        return point.x >= x && point.x < x + width && point.y >= y && point.y < y + height;
    }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }

    friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace engine
