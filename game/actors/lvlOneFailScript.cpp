/*
 * Decides from the current level number what an enemy entering the volume costs. The mission and
 * level objects are looked up once at start, but the level number is read afresh on each entry.
 */
#include "game/actors/lvlOneFailScript.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "game/actors/TriggerVolume.h"
#include "game/mission/LevelManager.h"
#include "game/mission/gunCustom.h"

namespace {
// Level 1 lets none get away; level 3 lets one.
constexpr int no_escape_level = 1;
constexpr int one_escape_level = 3;
constexpr std::int32_t escapes_that_fail = 2;
}  // namespace

void lvlOneFailScript::on_start() {
    _gunCustom = world().find_first<gunCustom>();
    _levelManager = world().find_first<LevelManager>();
    _i_enimiesKilledThisLevel = 0;
}

void lvlOneFailScript::on_trigger_enter(engine::Collider& other) {
    engine::log::chatter(engine::LogLevel::info, "in a collision");
    engine::Object& visitor = other.object();
    if (!visitor.compare_tag("Enemy")) return;
    // Without a LevelManager the level reads 0, which matches neither case below, so the entry
    // changes nothing.
    const int level = _levelManager ? _levelManager->_i_CurrentLevelNo : 0;
    if (level == one_escape_level) {
        world().destroy(visitor);
        _i_enimiesKilledThisLevel += 1;
        // The first escape makes the count 1 and play goes on; the second makes it 2 and fails the
        // mission. Equality keeps a third from reporting the failure again.
        if (_i_enimiesKilledThisLevel == escapes_that_fail) _gunCustom->LevelFailed();
    } else if (level == no_escape_level) {
        _gunCustom->LevelFailed();
    }
}

void lvlOneFailScript::check_wiring(engine::Wiring& wiring) const { CheckTriggerVolume(object(), wiring); }
