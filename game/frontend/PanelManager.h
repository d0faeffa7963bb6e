#pragma once
// The front end's panel manager: decides which panel the front-end scene
// opens on, runs the timed splash and loading screens and offers one
// operation per panel for the menu controller. Its process-wide hand-over
// fields survive scene loads (never persisted): a level writes them, the
// front end reads them.

#include "engine/core/component.h"
#include "engine/time/routine.h"

class buttonManager;

class PanelManager final : public engine::Component {
    ENGINE_COMPONENT(PanelManager)
public:
    // After a level: open the main menu (true) or the gun shop (false).
    static bool IsMainMenu;
    // The splash has been shown in this process.
    static bool isSplashShown;
    // The consent panel is still to be offered in this process.
    static bool isConstantShow;
    // Raised each time the player leaves a level through the main-menu or next button.
    static int totalTimePopUps;

    // The front end's menu controller; found when the manager starts if the scene left it empty.
    engine::Handle<buttonManager> _buttonmanager;
    engine::Handle<engine::Object> _go_panel_Splash;
    engine::Handle<engine::Object> _go_loadingScreen;
    engine::Handle<engine::Object> _go_panel_MainMenu;
    engine::Handle<engine::Object> _go_panel_levelScreen;
    engine::Handle<engine::Object> _go_panel_GunSelection;
    engine::Handle<engine::Object> _go_panel_Concent;
    engine::Handle<engine::Object> _go_panel_RatePanel;
    // Seconds of scaled time the splash and the loading screen stay.
    float _f_SplashStay = 2.0f;
    float _f_loadingStay = 1.5f;

    // Loading screen over the main menu; then the loading routine, or the gun shop after a "next".
    void OpenLoadingScreen();
    // The consent panel the first time in the process, else the main menu.
    void OpenMainMenu();
    void OpenGunSelection();
    void OpenLevelScreen();
    // The panels of a front end entered without a hand-over: the splash the first time.
    void PanelsSetActivations();
    // Waits _f_SplashStay, then OpenLoadingScreen.
    engine::Routine LoadingScreen();
    // Waits _f_loadingStay, then OpenMainMenu.
    engine::Routine mainmenuie();

private:
    void on_start() override;
};
