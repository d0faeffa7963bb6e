#pragma once
// The scope's hit marker: an image at the centre of the view that shows for
// a quarter of a second of real time each time a bullet strikes an animal,
// so the player knows the shot landed even when the animal is a speck far
// off. It lives on the in-game panel, so it shows only while the scope view
// does. The image is its object's own.

#include "engine/core/component.h"

namespace engine {
class Image;
}

class HitMarker final : public engine::Component {
    ENGINE_COMPONENT(HitMarker)
public:
    // Real seconds the marker stays up after a hit.
    float ShowSeconds = 0.25f;

    // Shows the marker (again) from now.
    void Show();
    bool Showing() const { return showing; }

private:
    void on_enable() override;
    void update() override;
    void SetVisible(bool visible);

    bool showing = false;
    double shownAt = 0.0;
};
