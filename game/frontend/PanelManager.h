#pragma once
// The front end's panel manager. Its process-wide hand-over fields survive
// scene loads (never persisted): a level writes them, the front end reads
// them to decide which panel to open.

#include "engine/core/component.h"

class PanelManager : public engine::Component {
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
};
