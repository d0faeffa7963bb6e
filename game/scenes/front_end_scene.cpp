#include "game/scenes/front_end_scene.h"

#include <string>

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/tween.h"
#include "game/ads/AdsMaster.h"
#include "game/ads/AdsWrapper.h"
#include "game/frontend/SoundManager.h"
#include "game/frontend/SplashScreenManager.h"
#include "game/frontend/buttonManager.h"
#include "game/scenes/ad_settings.h"
#include "game/scenes/level_scene.h"
#include "game/scenes/sound_manager_build.h"
#include "game/scenes/ui_build.h"

namespace game {

namespace {
using engine::Handle;
using engine::Object;
using namespace ui_build;

// The level buttons show the description of levels 1...10.
void describe_level(buttonManager& menu, int level) {
    switch (level) {
    case 1: menu.Btn_Level_1(); break;
    case 2: menu.Btn_Level_2(); break;
    case 3: menu.Btn_Level_3(); break;
    case 4: menu.Btn_Level_4(); break;
    case 5: menu.Btn_Level_5(); break;
    case 6: menu.Btn_Level_6(); break;
    case 7: menu.Btn_Level_7(); break;
    case 8: menu.Btn_Level_8(); break;
    case 9: menu.Btn_Level_9(); break;
    case 10: menu.Btn_Level_10(); break;
    default: break;
    }
}
}  // namespace

void build_front_end_scene(engine::Scene& scene, const SceneContent& content) {
    // The ad layer comes first so that it is in place before the menu asks for its banner.
    Object& ads = scene.create_object("AdsManager");
    ads.add_component<AdsWrapper>().units = ad_units();
    ads.add_component<AdsMaster>();
    build_sound_manager(scene, content).object().add_component<SplashScreenManager>();

    Object& canvas = scene.create_object("Canvas");
    canvas.set_layer(ui_layer);
    canvas.add_component<engine::Canvas>();
    auto& menu = scene.create_object("MenuController").add_component<buttonManager>();

    Object& main_menu = panel(canvas, "MainMenuPanel", {0.06f, 0.1f, 0.08f, 1.0f});
    label(main_menu, "GameTitle", top_centre, {0, -130}, {1000, 120}, "DINO SNIPER", 96);
    label(main_menu, "CoinsLabel", top_right, {-200, -50}, {300, 50}, "COINS", 28);
    menu._txt_totalcoins1 = label(main_menu, "CoinsText", top_right, {-200, -95}, {300, 50}, "", 36);

    Object& levels = panel(canvas, "LevelSelectionPanel", {0.05f, 0.08f, 0.12f, 1.0f});
    levels.set_active(false);
    label(levels, "LevelSelectionTitle", top_centre, {0, -80}, {800, 70}, "SELECT LEVEL", 48);
    menu._t_descriptions = label(levels, "LevelDescriptionText", bottom_centre, {0, 190}, {1000, 120}, "", 30);
    menu._txt_totalcoins2 = label(levels, "LevelCoinsText", top_right, {-200, -60}, {300, 50}, "", 32);
    Handle<buttonManager> bm(menu);
    for (int n = 1; n <= level_count; ++n) {
        const int column = (n - 1) % 5;
        const int row = (n - 1) / 5;
        const engine::Vec2 at{-360.0f + 180.0f * static_cast<float>(column), 170.0f - 130.0f * static_cast<float>(row)};
        auto& level_button = button(levels, "LevelButton" + std::to_string(n), centre, at, {140, 110},
                                    std::to_string(n), [bm, n] {
                                        bm->ButtonLevelSelect(n);
                                        describe_level(*bm, n);
                                    });
        auto& lock = engine_image(level_button.object(), "LevelLock" + std::to_string(n), stretch);
        lock.sprite = "lock";
        lock.color = {0, 0, 0, 0.6f};
        menu._go_levelsButton.emplace_back(level_button.object());
        menu._go_levelInnerImage.emplace_back(lock.object());
    }
    button(levels, "StartMissionButton", bottom_right, {-170, 80}, {280, 90}, "START", [bm] { bm->StartMission(); });
    Handle<Object> main_handle(main_menu);
    Handle<Object> levels_handle(levels);
    button(levels, "LevelSelectionBackButton", bottom_left, {150, 80}, {220, 90}, "BACK", [main_handle, levels_handle] {
        levels_handle->set_active(false);
        main_handle->set_active(true);
    });
    button(main_menu, "PlayButton", centre, {0, -40}, {320, 110}, "PLAY", [main_handle, levels_handle] {
        main_handle->set_active(false);
        levels_handle->set_active(true);
    });

    Object& fade = panel(canvas, "FadePanel", {0, 0, 0, 0.45f});
    fade.get_component<engine::Image>()->raycast_target = false;
    auto& fade_tween = fade.add_component<engine::OpenCloseTween>();
    fade_tween.closed_scale = engine::Vec3(1.0f);
    fade_tween.open_scale = engine::Vec3(1.0f);
    fade.set_active(false);
    menu._go_fadepanel = fade;

    Object& loading = panel(canvas, "LoadingPanel", {0, 0, 0, 0.95f});
    label(loading, "LoadingText", centre, {0, 0}, {600, 80}, "LOADING...", 48);
    loading.set_active(false);
    menu.loadingPanel = loading;
}

}  // namespace game
