#pragma once
// The pieces the front-end scene is built from, one function per part of the
// screen, sharing what they wire together: the canvas, the menu controller,
// the panel manager and the settings the links come from.

#include "engine/core/scene.h"
#include "game/scenes/scene_content.h"
#include "game/scenes/store_links.h"

namespace engine {
class Button;
}
class buttonManager;
class PanelManager;

namespace game {

struct FrontEndRig {
    engine::Object* canvas = nullptr;
    buttonManager* menu = nullptr;
    // The city's missions' controller, beside the main one.
    buttonManager* city_menu = nullptr;
    PanelManager* panels = nullptr;
    StoreLinks links;
    SceneContent content;
    // The main menu's settings button, for the settings screen to give its action.
    engine::Button* settings_button = nullptr;
};

// Full-screen panels, in the order they are drawn (each over the ones before).
void build_main_menu(FrontEndRig& rig);
void build_level_selection(FrontEndRig& rig);
// The city's missions: their cards, each mission's description, and the
// start of a mission, which loads its scene.
void build_city_selection(FrontEndRig& rig);
void build_gun_shop(FrontEndRig& rig);
void build_settings(FrontEndRig& rig);
void build_splash_and_loading(FrontEndRig& rig);
void build_consent(FrontEndRig& rig);
void build_rating(FrontEndRig& rig);
// The exit confirmation: a root object of its own with its own canvas, as it survives scene loads.
void build_exit_confirmation(engine::Scene& scene);
// The valley and animal behind the menus, with the camera that shows them.
void build_menu_backdrop(engine::Scene& scene, const SceneContent& content);

}  // namespace game
