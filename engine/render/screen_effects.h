#pragma once
// The state of the camera screen effects the bullet camera uses. The renderer
// draws them where it can; the game switches them and sets their amounts.

#include "engine/core/component.h"

namespace engine {

// Blends each frame with the previous ones; amount 0...1.
class MotionBlur : public Component {
    ENGINE_COMPONENT(MotionBlur)
public:
    float blur_amount = 0.8f;
};

// Streaks the view outward from the centre.
class RadialBlur : public Component {
    ENGINE_COMPONENT(RadialBlur)
public:
    float strength = 0.5f;
};

// Keeps the focus object sharp and blurs what lies far from its distance.
class DepthOfField : public Component {
    ENGINE_COMPONENT(DepthOfField)
public:
    Handle<Object> focus;
    float aperture = 0.5f;
};

}  // namespace engine
