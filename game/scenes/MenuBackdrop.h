#pragma once
// The live picture behind the front end's menus: the valley of the level the
// player will hunt next, with one of its animals grazing while the camera
// circles it. The valley is placed only once its assets are made (they are
// made ahead on a worker thread, and the level reuses them), so the menu
// never waits for it: until then the camera shows the sky.

#include <cstdint>
#include <vector>

#include "content/dinosaur_kind.h"
#include "content/props.h"
#include "engine/core/component.h"

class MenuBackdrop : public engine::Component {
    ENGINE_COMPONENT(MenuBackdrop)
public:
    std::uint32_t seed = 1;
    std::vector<content::ClearRegion> keep_clear;
    content::DinosaurKind species = content::DinosaurKind::velociraptor;
    // Where the animal stands (world x, z); its height comes from the ground.
    engine::Vec2 animal_position{0.0f};
    // Turns about the animal; the camera hangs on it at `orbit_radius`, looking at the animal.
    engine::Handle<engine::Object> orbit;
    engine::Handle<engine::Object> camera;
    float orbit_radius = 6.0f;

private:
    void update() override;
    void Place();

    bool placed_ = false;
};
