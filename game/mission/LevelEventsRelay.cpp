/*
 * Watches the mission controller's counters every frame, turns two thresholds into named events
 * and runs the behaviours bound to them through a table of member pointers. Each event has a flag
 * that is set before its reactions run, so update does not raise it again on the next frame.
 */
#include "game/mission/LevelEventsRelay.h"

#include "engine/core/log.h"
#include "engine/core/wiring.h"
#include "game/mission/LevelWiseCustomization.h"
#include "game/mission/gunCustom.h"

namespace {

struct Action {
    std::string_view name;
    void (LevelWiseCustomization::*call)();
};
constexpr Action actions[] = {
    {"Level_11_StopHelicopterMotion", &LevelWiseCustomization::Level_11_StopHelicopterMotion},
    {"Level_12_AlertEnemies", &LevelWiseCustomization::Level_12_AlertEnemies},
    {"Level_13_AlertEnemies", &LevelWiseCustomization::Level_13_AlertEnemies},
    {"Level_14_StopTheirMotion", &LevelWiseCustomization::Level_14_StopTheirMotion},
    {"Level_15_StopJeep", &LevelWiseCustomization::Level_15_StopJeep},
};
// These must match the strings passed to Fire: check_wiring reports a reaction whose event is not
// listed here.
constexpr std::string_view events[] = {"first_shot", "one_target_left"};

const Action* find_action(std::string_view name) {
    for (const Action& a : actions)
        if (a.name == name) return &a;
    return nullptr;
}

}  // namespace

bool LevelEventsRelay::KnowsEvent(std::string_view event) {
    for (const std::string_view e : events)
        if (e == event) return true;
    return false;
}

bool LevelEventsRelay::KnowsAction(std::string_view action) { return find_action(action) != nullptr; }

void LevelEventsRelay::update() {
    // The bullet counter runs one ahead of the bullets fired.
    if (!firstShotHeard && _gunCustom->_i_ShootedBullets > 1) FirstShotFired();
    // The target is held as a float, so it is cut to a whole number first. A target of 3 raises
    // the event at 2 kills; a target of 1 is left out, as one target is left from the start.
    const auto target = static_cast<int>(_gunCustom->_f_NoOfEnimiesToKillThisLevel);
    if (!lastTargetNear && target > 1 && _gunCustom->EnimiesKilledThisLevel == target - 1) {
        lastTargetNear = true;
        Fire("one_target_left");
    }
}

void LevelEventsRelay::FirstShotFired() {
    firstShotHeard = true;
    Fire("first_shot");
}

void LevelEventsRelay::Fire(std::string_view event) {
    for (const Reaction& r : reactions) {
        if (r.event != event) continue;
        if (const Action* a = find_action(r.action)) (*_levelWiseCustomization.*(a->call))();
        else engine::log::warning("Level event '" + r.event + "' names no behaviour '" + r.action + "'");
    }
}

void LevelEventsRelay::check_wiring(engine::Wiring& wiring) const {
    wiring.required("_gunCustom", _gunCustom);
    // Fire follows this handle only for a matching reaction, so a level without reactions may
    // leave it unset.
    if (!reactions.empty()) wiring.required("_levelWiseCustomization", _levelWiseCustomization);
    for (const Reaction& r : reactions) {
        if (!KnowsEvent(r.event)) wiring.gap("reactions", "names an unknown event '" + r.event + "'");
        if (!KnowsAction(r.action)) wiring.gap("reactions", "names an unknown behaviour '" + r.action + "'");
    }
}
