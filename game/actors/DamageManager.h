#pragma once
// The hit points of a shootable body. The hit zones on the body deal damage
// through ApplyDamage; when the hit points reach 0 the death sequence runs: the
// object's tag says what the death means (Enemy: a kill for the level and the
// lifetime total; pedestrian: the mission fails), and the optional score
// tally gets the body's Score. The level's floating health bar reads hp as its
// full-health reference.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "game/actors/SceneEvent.h"

namespace engine {
class Text;
class Transform;
struct AudioClip;
}  // namespace engine
class gunCustom;
class LevelManager;
class DrugPlayer;
class FriendKilledHook;
class healthCanvas;

class DamageManager : public engine::Component {
    ENGINE_COMPONENT(DamageManager)
public:
    // A parameterless event; its listeners are bound in the scene.
    class CustomEventClass : public SceneEvent {};

    // Raised when a body tagged Enemy dies.
    CustomEventClass _OnEnemyDeath;
    // Dead-body variants; only their count is used, to choose and validate a variant index.
    std::vector<engine::Handle<engine::Object>> deadbody;
    // Death cries; one, chosen at random, plays when an Enemy body dies.
    std::vector<std::shared_ptr<const engine::AudioClip>> hitsound;
    // Hit points; the body is dying once they are 0 or less.
    std::int32_t hp = 100;
    // Score value of the body, handed to the score tally on death.
    std::int32_t Score = 10;
    // Distance travelled by the bullet of the latest hit.
    float distancedamage = 0.0f;
    engine::Handle<gunCustom> _gunCustom;
    engine::Handle<LevelManager> _levelManager;
    engine::Handle<DrugPlayer> _Drugplayer;
    // The level-9 bomber (a SucideBomberManager), found on the first kill there.
    engine::Handle<engine::Component> _sucidebomberManager;
    // This body has sent the level-9 bomber its warning.
    bool _b_levelNiveOnceRun = false;
    // Floating health bar over the body, optional.
    engine::Handle<healthCanvas> _healthCanvas;
    // A wounded dinosaur on this body attacks (true) or runs (false).
    bool isAttack = true;
    bool _b_imAlive = false;
    bool _b_CivilianKilled = false;
    // The death sequence has run with a valid variant index; never cleared.
    bool isDead = false;
    // Failure-screen text that receives the wrong-target reason.
    engine::Handle<engine::Text> failReason;
    // The reason it receives: a hunt's wrong animal, unless the scene says
    // otherwise (in the city the wrong target is a civilian).
    std::string _st_WrongTargetReason = "You Killed The Wrong Dinosaur";
    // Raised when a body tagged pedestrian dies, after the mission has been
    // failed, so that the scene can show the wrong animal falling as a target does.
    CustomEventClass _OnPedestrianDeath;

    // Zone form, from the head and body hit zones, which pass their Suffix.
    void ApplyDamage(std::int32_t damage, engine::Vec3 velosity, float distance, std::int32_t suffix);
    // Plain form, for a caller without a zone number; a body brought to 0 dies on the next frame.
    void ApplyDamage(std::int32_t damage, engine::Vec3 velosity, float distance);
    // `suffix` is a dead-body variant index; outside the list the body is not marked dead.
    void Dead(std::int32_t suffix);
    void AfterDead(std::int32_t suffix);
    void SomeLateDie();
    // Copies a live pose onto a dead-body hierarchy with the same bone names.
    void CopyTransformsRecurse(const engine::Transform& src, engine::Object& dst);

private:
    void check_wiring(engine::Wiring& wiring) const override;
    void on_start() override;
    void update() override;

    // The steps both forms share after the damage: the health bar and a wounded dinosaur's reaction.
    void AfterWound();
    // The level-9 bomber a target's death warns.
    FriendKilledHook* FirstLivingBomber() const;
};
