/*
 * Chooses the opening panel from static state that outlives the scene, then moves on through timed
 * routines. A usual start waits out the splash time, shows the loading screen and ends on the main
 * menu or the gun shop; a start with the stored destination "MainMenu" goes straight to the
 * loading screen. The open operations switch the other panels off one by one, so a newly added
 * panel has to be handled in each of them.
 */
#include "game/frontend/PanelManager.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/ads/AnalyticsEvents.h"
#include "game/frontend/buttonManager.h"
#include "game/mission/gunCustom.h"

bool PanelManager::IsMainMenu = true;
bool PanelManager::isSplashShown = false;
bool PanelManager::isConstantShow = true;
int PanelManager::totalTimePopUps = 1;

namespace {
// Panels are the scene's: a missing one ends the operation with the engine's error line.
void set(const engine::Handle<engine::Object>& panel, bool on) { panel->set_active(on); }
}  // namespace

void PanelManager::on_start() {
    // Found before any panel is switched: opening the main menu plays the menu controller's buttons.
    if (!_buttonmanager) _buttonmanager = world().find_first<buttonManager>();
    if (gunCustom::_st_previousDestination == "MainMenu") {
        OpenLoadingScreen();
        // Cleared once used, so the next start takes the other branch unless the destination is
        // set again.
        gunCustom::_st_previousDestination.clear();
    } else {
        PanelsSetActivations();
        start_routine("LoadingScreen", LoadingScreen());
    }
    // Counting from 1, three raises bring the total to 4 and the rate panel opens; it opens again
    // at 8 and 12.
    if (totalTimePopUps % 4 == 0) set(_go_panel_RatePanel, true);
}

void PanelManager::PanelsSetActivations() {
    if (!isSplashShown) {
        set(_go_panel_Splash, true);
        isSplashShown = true;
        set(_go_panel_MainMenu, false);
    } else if (IsMainMenu) {
        OpenMainMenu();
    } else {
        engine::log::info("open Guns");
        OpenGunSelection();
    }
    set(_go_panel_levelScreen, false);
    set(_go_loadingScreen, false);
    set(_go_panel_GunSelection, false);
}

engine::Routine PanelManager::LoadingScreen() {
    // This wait does not advance while the time scale is 0, so the splash then stays until time
    // runs again.
    co_await engine::wait_seconds(_f_SplashStay);
    OpenLoadingScreen();
}

void PanelManager::OpenLoadingScreen() {
    set(_go_loadingScreen, true);
    set(_go_panel_Splash, false);
    set(_go_panel_MainMenu, true);
    set(_go_panel_levelScreen, false);
    set(_go_panel_GunSelection, false);
    if (IsMainMenu) {
        start_routine("mainmenuie", mainmenuie());
    } else {
        engine::log::info("open Guns");
        OpenGunSelection();
    }
}

engine::Routine PanelManager::mainmenuie() {
    co_await engine::wait_seconds(_f_loadingStay);
    OpenMainMenu();
}

void PanelManager::OpenMainMenu() {
    set(_go_loadingScreen, false);
    set(_go_panel_Splash, false);
    if (isConstantShow) {
        // Cleared at the first offer, so later calls take the main-menu branch. A call that came
        // through OpenLoadingScreen already has the main menu switched on beneath the consent
        // panel.
        isConstantShow = false;
        set(_go_panel_Concent, true);
    } else {
        set(_go_panel_MainMenu, true);
    }
    set(_go_panel_levelScreen, false);
    set(_go_panel_GunSelection, false);
    _buttonmanager->gettingallbuttonsforanimations();
    analytics_events::main_menu();
}

void PanelManager::OpenGunSelection() {
    set(_go_panel_GunSelection, true);
    set(_go_loadingScreen, false);
    set(_go_panel_Splash, false);
    set(_go_panel_MainMenu, false);
    set(_go_panel_levelScreen, false);
}

void PanelManager::OpenLevelScreen() {
    set(_go_panel_levelScreen, true);
    set(_go_loadingScreen, false);
    set(_go_panel_Splash, false);
    set(_go_panel_MainMenu, false);
    set(_go_panel_GunSelection, false);
}
