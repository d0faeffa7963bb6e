#include "game/actors/DamageManager.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/wiring.h"
#include "engine/core/world.h"
#include "engine/ui/text.h"
#include "game/actors/DamageHooks.h"
#include "game/actors/ScoreManager.h"
#include "game/mission/LevelManager.h"
#include "game/mission/gunCustom.h"
#include "game/mission/healthCanvas.h"
#include "game/progress/playerUtilityStore.h"

namespace {
// The zone number of a head hit, which is worth five times the body's score.
constexpr std::int32_t head_zone = 2;
constexpr std::int32_t head_score_factor = 5;
// Modes of the dinosaur's reaction to a wound.
constexpr std::int32_t alert_attack = 5;
constexpr std::int32_t alert_run = 3;
// The level of the suicide bombers, who run when one of them is killed.
constexpr int bomber_level = 9;

// hp goes below zero without limit, but never past what it can hold.
std::int32_t lowered(std::int32_t hp, std::int32_t damage) {
    const long long left = static_cast<long long>(hp) - damage;
    return static_cast<std::int32_t>(std::clamp<long long>(left, std::numeric_limits<std::int32_t>::min(),
                                                           std::numeric_limits<std::int32_t>::max()));
}
}  // namespace

void DamageManager::on_start() {
    _gunCustom = world().find_first<gunCustom>();
    _levelManager = world().find_first<LevelManager>();
    _b_imAlive = true;
}

void DamageManager::update() {
    if (hp <= 0 && !isDead) Dead(random().range(0, static_cast<int>(deadbody.size())));
}

void DamageManager::ApplyDamage(std::int32_t damage, engine::Vec3 /*velosity*/, float distance, std::int32_t suffix) {
    if (hp <= 0) return;
    distancedamage = distance;
    hp = lowered(hp, damage);
    // The completion panel's head-shot star counts the targets a head hit brought down.
    if (hp <= 0 && suffix == head_zone && _gunCustom && object().compare_tag("Enemy")) _gunCustom->CountHeadShotKill();
    if (hp <= 0 && !isDead) Dead(suffix);
    AfterWound();
}

void DamageManager::ApplyDamage(std::int32_t damage, engine::Vec3 /*velosity*/, float distance) {
    if (hp <= 0) return;
    distancedamage = distance;
    hp = lowered(hp, damage);
    AfterWound();
}

void DamageManager::AfterWound() {
    if (_healthCanvas) _healthCanvas->HealthIndicator(hp);
    if (hp > 0)
        if (auto* animal = get_component<AnimalAlertHook>()) animal->animalAlert(isAttack ? alert_attack : alert_run);
}

void DamageManager::Dead(std::int32_t suffix) {
    if (suffix >= 0 && static_cast<std::size_t>(suffix) < deadbody.size()) {
        isDead = true;
        if (object().compare_tag("Enemy")) {
            _b_imAlive = false;
            engine::log::chatter(engine::LogLevel::info, "Character died from this function");
            _OnEnemyDeath.Invoke();
            // A body without a cry or a source to play it on dies silently.
            auto* voice = get_component<engine::AudioSource>();
            if (voice && !hitsound.empty()) {
                const int pick = random().range(0, static_cast<int>(hitsound.size()));
                voice->play_one_shot(hitsound[static_cast<std::size_t>(pick)]);
            }
            const int total = playerUtilityStore::AddTotalNoOfEnimiesKilled(1);
            engine::log::chatter(engine::LogLevel::info, "This much killed : " + std::to_string(total));
            _gunCustom->SetNoOfEnimiesKilledThisLevel(_gunCustom->EnimiesKilledThisLevel + 1);
            if (_levelManager && _levelManager->_i_CurrentLevelNo == bomber_level && !_b_levelNiveOnceRun) {
                FriendKilledHook* bomber = FirstLivingBomber();
                _sucidebomberManager = dynamic_cast<engine::Component*>(bomber);
                if (bomber) bomber->FriendKilledRunNow();
                _b_levelNiveOnceRun = true;
            }
        }
        if (object().compare_tag("pedestrian")) {
            SomeLateDie();
            if (failReason) failReason->text = _st_WrongTargetReason;
            _OnPedestrianDeath.Invoke();
        }
    }
    AfterDead(suffix);
}

FriendKilledHook* DamageManager::FirstLivingBomber() const {
    // A bomber who has just been shot cannot run: the warning goes to the
    // first one whose body still lives (or that has no hit points at all),
    // so that killing one bomber sends another running.
    FriendKilledHook* found = nullptr;
    world().scene().for_each_object([&](engine::Object& candidate) {
        if (found) return;
        const auto* body = candidate.get_component<DamageManager>();
        if (body && body->hp <= 0) return;
        if (auto* bomber = candidate.get_component<FriendKilledHook>()) found = bomber;
    });
    return found;
}

void DamageManager::SomeLateDie() {
    _b_CivilianKilled = false;
    _gunCustom->LevelFailed(false);
}

void DamageManager::AfterDead(std::int32_t suffix) {
    const std::int32_t points = suffix == head_zone ? Score * head_score_factor : Score;
    if (ScoreManager* tally = world().find_first<ScoreManager>()) tally->AddScore(points, distancedamage);
}

void DamageManager::CopyTransformsRecurse(const engine::Transform& src, engine::Object& dst) {
    dst.transform().set_position_and_rotation(src.position(), src.rotation());
    for (int i = 0; i < dst.child_count(); ++i) {
        engine::Object& child = dst.child(i);
        for (int j = 0; j < src.child_count(); ++j) {
            const engine::Transform& namesake = src.child(j);
            if (namesake.object().name() == child.name()) {
                CopyTransformsRecurse(namesake, child);
                break;
            }
        }
    }
}

void DamageManager::check_wiring(engine::Wiring& wiring) const {
    // A body that can never be marked dead, a target that dies in silence, a
    // wrong animal whose failure gives no reason.
    wiring.not_empty("deadbody", deadbody);
    if (object().tag() == "Enemy") wiring.not_empty("hitsound", hitsound);
    if (object().tag() == "pedestrian") wiring.required("failReason", failReason);
}
