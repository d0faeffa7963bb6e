#include "game/scenes/MenuBackdrop.h"

#include <algorithm>
#include <cmath>

#include "content/city.h"
#include "content/dinosaur.h"
#include "content/terrain.h"
#include "content/valley.h"
#include "engine/animation/clip_player.h"
#include "engine/time/clock.h"
#include "engine/core/scene.h"
#include "game/actors/PlayAnimationScript.h"

void MenuBackdrop::update() {
    if (!placed_) Place();
}

void MenuBackdrop::Place() {
    auto assets = content::ready_valley_assets(seed, keep_clear);
    if (!assets) return;
    // A city district kept from a mission would only take memory behind the menus.
    content::forget_kept_city();
    placed_ = true;
    set_enabled(false);
    const content::ValleyBuild valley = content::place_valley(object().scene(), &object(), std::move(assets));
    const float ground = content::height_at(*valley.terrain, animal_position.x, animal_position.y);
    const content::DinosaurBuild animal =
        content::build_dinosaur(object().scene(), &object(), species, 0x9e37u);
    animal.root->transform().set_position({animal_position.x, ground, animal_position.y});
    animal.root->transform().set_rotation(engine::math::euler(0.0f, 150.0f, 0.0f));
    // It grazes whenever the menu shows it. The script plays its state when
    // enabled, which in a running scene is as it is added: it is added to
    // the animal while that is off, with its state set, and then turned on.
    animal.root->set_active(false);
    animal.root->add_component<PlayAnimationScript>().stateName = "Eat";
    animal.root->set_active(true);
    // As if it had grazed since the menu opened: however long the valley took
    // to come, the same moment of the menu shows the same pose.
    if (auto* clips = animal.root->get_component<engine::ClipPlayer>())
        if (engine::ClipState* eat = clips->clip_state("Eat"))
            eat->time = static_cast<float>(std::fmod(clock().time(), static_cast<double>(eat->length)));

    // The camera stands off by about twice the animal's length, a little above
    // its back, and looks past it on the left, so it stands clear of the menu
    // down the left of the screen.
    const float radius = std::max(orbit_radius, animal.length * 2.0f);
    const float eye = std::max(2.0f, animal.height * 0.9f);
    orbit->transform().set_position({animal_position.x, ground, animal_position.y});
    camera->transform().set_local_position({0.0f, eye, -radius});
    const engine::Quat at_animal =
        engine::math::look_rotation(engine::Vec3(0.0f, animal.height * 0.5f - eye, radius), {0.0f, 1.0f, 0.0f});
    camera->transform().set_local_rotation(engine::math::euler(0.0f, -14.0f, 0.0f) * at_animal);
}
