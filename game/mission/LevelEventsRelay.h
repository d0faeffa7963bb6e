#pragma once
// Sets off a level's behaviours from the mission's events, as the level's row
// says: on level 11 the first shot, heard across the valley, stops the
// helicopter; on 13 it turns the poacher on the sniper; on 12 the poacher
// notices when only one raptor is left; and so on.
// One relay sits on each level object, so only the level being played
// listens; the behaviours themselves are LevelWiseCustomization's.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"

class gunCustom;
class LevelWiseCustomization;

class LevelEventsRelay : public engine::Component {
    ENGINE_COMPONENT(LevelEventsRelay)
public:
    // A scene event and the level behaviour it calls, both by name.
    struct Reaction {
        std::string event;
        std::string action;
    };

    engine::Handle<gunCustom> _gunCustom;
    engine::Handle<LevelWiseCustomization> _levelWiseCustomization;
    std::vector<Reaction> reactions;
    bool firstShotHeard = false;
    // "one_target_left": all but one of the level's kills are made.
    bool lastTargetNear = false;

    // The event "first_shot".
    void FirstShotFired();
    // Calls every behaviour bound to `event`, in the row's order.
    void Fire(std::string_view event);

    // The names a level row may use.
    static bool KnowsEvent(std::string_view event);
    static bool KnowsAction(std::string_view action);

private:
    void update() override;
    void check_wiring(engine::Wiring& wiring) const override;
};
