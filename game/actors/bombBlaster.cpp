/*
 * Turns one particular enemy's entry into the trigger volume into a blast and a delayed mission
 * failure, reported through the gunCustom looked up in on_start.
 */
#include "game/actors/bombBlaster.h"

#include "engine/core/log.h"
#include "engine/core/wiring.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "game/actors/Explosions.h"
#include "game/actors/TriggerVolume.h"
#include "game/mission/gunCustom.h"

namespace {
constexpr const char* bomb_carrier = "CH FILE 2 Bobmer";
constexpr float failure_delay = 1.5f;
}  // namespace

void bombBlaster::on_start() { _guncustom = world().find_first<gunCustom>(); }

void bombBlaster::on_trigger_enter(engine::Collider& other) {
    const engine::Object& visitor = other.object();
    // Tag and exact name must both match, so other enemies pass without effect; renaming the scene
    // object means changing bomb_carrier too.
    if (!visitor.compare_tag("Enemy") || visitor.name() != bomb_carrier) return;
    engine::log::chatter(engine::LogLevel::info, "phar do bomb");
    if (_Explosions) _Explosions->CreateExplosion();
    // What is destroyed is the wired _bomber handle; the visitor itself only serves for the match.
    if (_bomber) world().destroy(*_bomber);
    invoke("failLevelSomeLate", failure_delay, [this] { failLevelSomeLate(); });
}

void bombBlaster::failLevelSomeLate() { _guncustom->LevelFailed(); }

void bombBlaster::check_wiring(engine::Wiring& wiring) const {
    CheckTriggerVolume(object(), wiring);
    wiring.required("_Explosions", _Explosions);
    wiring.required("_bomber", _bomber);
}
