#include "game/frontend/PanelManager.h"

bool PanelManager::IsMainMenu = true;
bool PanelManager::isSplashShown = false;
bool PanelManager::isConstantShow = true;
int PanelManager::totalTimePopUps = 1;
