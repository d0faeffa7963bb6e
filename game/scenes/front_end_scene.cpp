/*
 * Assembles the front-end scene in one pass: scene-wide objects first, then a canvas and the
 * controllers, then the screens hung on that canvas. A local rig carries the canvas, both menu
 * controllers, the panel manager, the links and the content from builder to builder, and each
 * builder stores what it makes in those controllers. The rig therefore has to be filled before the
 * first screen is built, and the order of the screens decides which is drawn over which.
 */
#include "game/scenes/front_end_scene.h"

#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/tween.h"
#include "game/ads/AdsMaster.h"
#include "game/ads/AdsWrapper.h"
#include "game/frontend/PanelManager.h"
#include "game/frontend/SoundManager.h"
#include "game/frontend/SplashScreenManager.h"
#include "game/frontend/buttonManager.h"
#include "game/scenes/ad_settings.h"
#include "game/scenes/front_end_parts.h"
#include "game/scenes/level_descriptions.h"
#include "game/scenes/menu_widgets.h"
#include "game/scenes/saving_notice_build.h"
#include "game/scenes/scene_names.h"
#include "game/scenes/sound_manager_build.h"
#include "game/scenes/ui_build.h"

namespace game {

namespace {
using engine::Object;
using namespace ui_build;

// Shown when a mission is started: over everything, until the level scene replaces this one.
void build_mission_loading(FrontEndRig& rig) {
    Object& loading = panel(*rig.canvas, names::loading_panel, menu_widgets::night);
    menu_widgets::styled_label(loading, "LoadingPanelTitle", centre, {0, 30}, {900, 90}, "LOADING THE HUNT", 56,
                               menu_widgets::amber);
    menu_widgets::styled_label(loading, "LoadingPanelTip", centre, {0, -50}, {900, 60},
                               "Wind pushes every bullet: watch the grass and aim into it.", 26,
                               menu_widgets::cream);
    loading.set_active(false);
    // Both controllers share this one panel, so a hunt started from either campaign shows the same
    // loading screen.
    rig.menu->loadingPanel = loading;
    rig.city_menu->loadingPanel = loading;
}

// The fade overlay the menu controller clears at start: black that lifts.
void build_fade(FrontEndRig& rig) {
    Object& fade = panel(*rig.canvas, names::fade_panel, {0, 0, 0, 0.9f});
    // The overlay covers the whole canvas, so it must let clicks through to the menu beneath it.
    fade.get_component<engine::Image>()->raycast_target = false;
    auto& tween = fade.add_component<engine::OpenCloseTween>();
    // Equal scales keep the panel's size fixed, so only its alpha moves, from 0.9 to 0 over 0.8
    // seconds.
    tween.closed_scale = engine::Vec3(1.0f);
    tween.open_scale = engine::Vec3(1.0f);
    tween.duration = 0.8f;
    tween.fades = true;
    tween.closed_alpha = 0.9f;
    tween.open_alpha = 0.0f;
    tween.play_on_enable = true;
    fade.set_active(false);
    rig.menu->_go_fadepanel = fade;
}
}  // namespace

void build_front_end_scene(engine::Scene& scene, const SceneContent& content) {
    // The ad layer comes first so that it is in place before the menu asks for its banner.
    Object& ads = scene.create_object("AdsManager");
    ads.add_component<AdsWrapper>().units = ad_units();
    ads.add_component<AdsMaster>();
    SoundManager& sound = build_sound_manager(scene, content);
    sound.object().add_component<SplashScreenManager>();
    build_exit_confirmation(scene);
    build_menu_backdrop(scene, content);

    // The rig ends with this function, so button actions must capture handles to the objects, as
    // the gun shop does, and not the rig itself.
    FrontEndRig rig;
    rig.links = store_links();
    rig.content = content;
    Object& canvas = scene.create_object("Canvas");
    canvas.set_layer(ui_layer);
    ui_build::canvas(canvas);
    rig.canvas = &canvas;
    auto& menu = scene.create_object("MenuController").add_component<buttonManager>();
    describe_dinosaur_levels(menu);
    menu._st_RateLink = rig.links.rate;
    menu._st_MoreGamesLink = rig.links.more_games;
    rig.menu = &menu;
    auto& city_menu = scene.create_object("CityMenuController").add_component<buttonManager>();
    city_menu._campaign = campaign::city;
    describe_city_missions(city_menu);
    rig.city_menu = &city_menu;
    auto& panels = scene.create_object("PanelManager").add_component<PanelManager>();
    panels._buttonmanager = menu;
    rig.panels = &panels;

    // The main menu comes before the settings screen, which needs the settings button left in the
    // rig.
    build_main_menu(rig);
    build_level_selection(rig);
    build_city_selection(rig);
    build_gun_shop(rig);
    build_settings(rig);
    build_splash_and_loading(rig);
    build_consent(rig);
    build_rating(rig);
    build_fade(rig);
    // Built after the fade and the other panels so that it covers them.
    build_mission_loading(rig);
    build_saving_notice(canvas);
}

}  // namespace game
