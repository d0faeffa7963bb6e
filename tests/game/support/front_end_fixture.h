#pragma once
// The real front-end scene (and the level scene it leads to) in a headless
// world, as a fresh process would start it: the panel manager's hand-over
// fields at their launch values, a private store, recorders for analytics,
// ads and the browser.

#include <gtest/gtest.h>

#include <string>

#include "engine/prefs/prefs.h"
#include "engine/services/browser_recorder.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/frontend/PanelManager.h"
#include "game/frontend/buttonManager.h"
#include "game/scenes/store_links.h"
#include "game/scenes/scene_names.h"
#include "level_fixture.h"

namespace test {

namespace names = game::names;

struct FrontEndFixture : LevelFixture {
    engine::BrowserRecorder& browser = engine::install_service<engine::BrowserRecorder>();

    FrontEndFixture() { launch_values(); }
    ~FrontEndFixture() override { launch_values(); }

    // The hand-over fields as the process starts them.
    static void launch_values() {
        PanelManager::IsMainMenu = true;
        PanelManager::isSplashShown = false;
        PanelManager::isConstantShow = true;
        PanelManager::totalTimePopUps = 1;
        gunCustom::_st_previousDestination.clear();
    }

    void open_front_end() {
        ASSERT_TRUE(world.load_scene_now(0));
        runner.frame();
    }
    // Through splash and loading (and the consent question, answered yes, when
    // it is asked) to the main menu.
    void open_main_menu() {
        open_front_end();
        ASSERT_GT(seconds_until([&] { return !active(names::loading_screen) && active(names::main_menu_panel); }, 10.0),
                  0.0);
        runner.frame();  // the question starts with the next frame
        if (active(names::consent_dialog)) {
            ASSERT_TRUE(ui.tap(names::consent_yes_button));
        }
        runner.run_frames(30);  // the buttons pop in
    }
    std::string text_of(const std::string& name) {
        engine::Object* o = world.find(name);
        return o ? o->get_component<engine::Text>()->text : "<" + name + " not shown>";
    }
    bool interactable(const std::string& name) {
        return world.find(name)->get_component<engine::Button>()->interactable;
    }
    bool active(const std::string& name) { return world.find(name) != nullptr; }
    engine::Input& input() { return world.input(); }
    using LevelFixture::active;
};

}  // namespace test
