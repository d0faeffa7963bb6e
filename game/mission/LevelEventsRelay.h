#pragma once
// Calls the special behaviours of levels 11 to 15 from the mission's events:
// the first shot of a mission is heard across the valley, so level 11's
// helicopter stops, level 12's and 13's enemies turn on the sniper, level
// 14's herd freezes and level 15's jeep stops.

#include "engine/core/component.h"

class gunCustom;
class LevelManager;
class LevelWiseCustomization;

class LevelEventsRelay : public engine::Component {
    ENGINE_COMPONENT(LevelEventsRelay)
public:
    engine::Handle<gunCustom> _gunCustom;
    engine::Handle<LevelManager> _levelManager;
    engine::Handle<LevelWiseCustomization> _levelWiseCustomization;
    bool firstShotHeard = false;

    void FirstShotFired();

private:
    void update() override;
};
