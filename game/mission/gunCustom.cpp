/*
 * Carries a mission from its briefing to its result. on_start resets the running state and sets up
 * rifle, player and panels; after that, routines count down the clock and drain health, while
 * calls from outside report shots and kills. Failures the game names go through FailBecause into
 * LevelFailed, which gives way to a scheduled completion and waits for bullets still flying.
 * Reaching the kill target schedules OpenLevelCompletedScreen, which pays, stores and unlocks. The
 * flags completionScheduled and failureShown keep the two endings apart and let each happen once.
 */
#include "game/mission/gunCustom.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/animation/animation_controller.h"
#include "engine/core/wiring.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/actors/Enemy.h"
#include "game/ads/AdsMaster.h"
#include "game/ads/AnalyticsEvents.h"
#include "game/bullet/AS_ActionCamera.h"
#include "game/bullet/AS_Bullet.h"
#include "game/frontend/PanelManager.h"
#include "game/frontend/SoundManager.h"
#include "game/frontend/buttonManager.h"
#include "game/mission/LevelManager.h"
#include "game/mission/MissionStars.h"
#include "game/progress/playerUtilityStore.h"
#include "game/progress/rifle_ownership.h"
#include "game/rifle/FPSController.h"
#include "game/rifle/Gun.h"
#include "game/scenes/build_list.h"
#include "game/scenes/rifle_table.h"

std::string gunCustom::_st_previousDestination;

namespace {

// Null when there is no ads object, so callers test the pointer and the mission runs on without
// ads.
AdsMaster* ads() { return AdsMaster::Instance.get(); }

// The "00" number format: the nearest whole number (halves away from zero), at least two digits.
std::string two_digits(float value) {
    char out[24];
    std::snprintf(out, sizeof out, "%02ld", std::lround(value));
    return out;
}
}  // namespace

int gunCustom::CurrentLevel() const { return _levelManager->_i_CurrentLevelNo; }

// An unset handle counts as a closed panel.
bool gunCustom::PanelActive(const engine::Handle<engine::Object>& panel) const {
    return panel && panel->active_self();
}

// Panels are matched by object pointer and unset ones are skipped, so passing an empty handle
// turns every wired panel off.
void gunCustom::ShowOnlyPanel(const engine::Handle<engine::Object>& panel) {
    for (const engine::Handle<engine::Object>* p : {&_panelInGame, &_panelPaused, &_panelbrief, &_panellevelcomplete,
                                                     &_panellevelfailed, &_panellevelscreen, &_panelFade,
                                                     &_panelmainmenu}) {
        if (*p) (*p)->set_active(p->get() == panel.get());
    }
}

// --- level start ---------------------------------------------------------------

void gunCustom::on_start() {
    _f_currentHealth = 100.0f;
    _Enemy = world().find_first<Enemy>();
    _pedestrainObject = world().find_with_tag("pedestrian");
    _go_Scope->set_active(false);
    _go_Crosshiar->set_active(true);
    OpenBriefSection();
    // The bullet counter must be zero before ShowRemainingBullets below, which displays it and
    // then moves it one ahead. The clock is only loaded here; it doesn't tick until
    // ShowRemainingTime is started as a routine.
    _i_ShootedBullets = 0;
    _f_remainingTime = _f_ThisLevelgivenTime;
    EnimiesKilledThisLevel = 0;
    ShowRemainingBullets();
    FindAllTheClosestEnemies();
    PlayStartingSound();
    OpenGunMeshAccordingly();
    SetPlayerPositionAccToLevelNo();
    analytics_events::level_start(CurrentLevel());
}

void gunCustom::update() {
    // Desktop test key: every frame it is held starts one more health chain.
    if (input().key(engine::Key::a)) StartDecreasingHwealthNow();
    ShowZoomStepOnSlider();
}

void gunCustom::ShowZoomStepOnSlider() {
    // The wheel and a reload change the rifle's step without the slider; the
    // slider follows, and its change raises or lowers the scope as a drag would.
    if (!_gun || !_sli_zoominglsider) return;
    // A lowered scope counts as step 0 whatever IndexZoom still holds, so a rifle with IndexZoom 2
    // and Zooming false pulls the slider to 0.
    const auto step = static_cast<float>(_gun->Zooming ? _gun->IndexZoom : 0);
    // Setting the value only when it differs keeps the slider's change handling from running every
    // frame.
    if (_sli_zoominglsider->value() != step) _sli_zoominglsider->set_value(step);
}

// After every update, so a rifle switched or reloading this frame never shows
// the ring around an unzoomed view.
void gunCustom::late_update() { KeepScopeWithRifle(); }

void gunCustom::OpenBriefSection() {
    ShowOnlyPanel(_panelbrief);
    // The OK button stays hidden until OpenOkBtnsOfBrief is called, so the briefing can't be
    // dismissed with it before then.
    _btn_OkBriefButton->object().set_active(false);
}

void gunCustom::OpenOkBtnsOfBrief() { _btn_OkBriefButton->object().set_active(true); }

void gunCustom::OpenInGamePanel() {
    // When the panel is already open the call leaves the other panels as they are.
    if (PanelActive(_panelInGame)) return;
    ShowOnlyPanel(_panelInGame);
}

void gunCustom::PlayStartingSound() {
    _soundManager->S_StopMainMenuBG();
    _soundManager->S_PlayGamePlayBG();
}

void gunCustom::OpenGunMeshAccordingly() {
    // An equipped id a damaged store holds (outside the rifles, or not owned) gives rifle 0, with a warning.
    const int id = rifle_ownership::rifle_in_hand();
    // All models go off first, so exactly one can be left showing. An id beyond the model list
    // shows none, but the zoom range below is still set from it.
    for (const auto& mesh : _go_GunMeshes)
        if (mesh) mesh->set_active(false);
    if (static_cast<std::size_t>(id) < _go_GunMeshes.size() && _go_GunMeshes[static_cast<std::size_t>(id)])
        _go_GunMeshes[static_cast<std::size_t>(id)]->set_active(true);
    engine::log::chatter(engine::LogLevel::info, "Equipped gun id : " + std::to_string(id));
    SetYourGunPropertiesAndParameters(id);
}

void gunCustom::SetYourGunPropertiesAndParameters(int GunID) {
    // Step 0 is the scope down, and each higher rifle id adds one step: rifle 0 gets 0 to 1, rifle
    // 3 gets 0 to 4.
    _sli_zoominglsider->set_range(0.0f, static_cast<float>(GunID + 1));
}

// Needs _levelManager's level number to be settled already. The number indexes the spots directly,
// without subtracting one, and a level outside the list leaves the player in place with a warning.
void gunCustom::SetPlayerPositionAccToLevelNo() {
    const int level = CurrentLevel();
    if (level < 0 || static_cast<std::size_t>(level) >= _go_playerPosition.size()) {
        engine::log::warning("No sniper spot for level " + std::to_string(level) + "; the player stays where it is");
        return;
    }
    const engine::Transform& spot = _go_playerPosition[static_cast<std::size_t>(level)]->transform();
    _Player->transform().set_position(spot.position());
    // The rig turns by the spot's rotation quaternion's y component, read as degrees.
    _Player->transform().set_euler_angles({0.0f, spot.local_rotation().y, 0.0f});
}

// --- bullets, kills, enemies ---------------------------------------------------

void gunCustom::ShowRemainingBullets() {
    // On entry the counter equals the bullets fired; on leaving it is one ahead, which
    // BulletsFired() takes back off. With 5 bullets, the call at level start shows "0/5" and
    // leaves 1, the call after the first shot shows "1/5" and leaves 2. An extra call would
    // therefore count as a shot.
    _t_availableAndShootBullets->text = std::to_string(_i_ShootedBullets) + "/" + std::to_string(_i_availableBullets);
    // Each bullet left is an eighth of the bar: 8 left fill it, 5 left give 0.625.
    _img_RemainingBullets->set_fill_amount(static_cast<float>(_i_availableBullets - _i_ShootedBullets) * 0.125f);
    // The last bullet has been fired. Shooting is locked at once, but the failure waits in a
    // routine because that bullet may still win the mission.
    if (_i_ShootedBullets >= _i_availableBullets) {
        _btn_shootButton->interactable = false;
        start_routine("waitTillResultOfBullet", waitTillResultOfBullet());
        engine::log::chatter(engine::LogLevel::info, "Level failed run");
        _b_stopDecreaseHealthRoutine = true;
    }
    _i_ShootedBullets += 1;
}

engine::Routine gunCustom::waitTillResultOfBullet() {
    // The completion panel opens 2 seconds after the deciding kill, so a quick last hit has it
    // open by now. A slower one is still covered, since LevelFailed itself yields to a scheduled
    // completion and to a bullet in flight.
    co_await engine::wait_seconds(2.5);
    if (!PanelActive(_panellevelcomplete)) FailBecause(failure_cause::out_of_bullets);
}

// Takes the new total of kills, not an increment. The target test is "at least", so kills past the
// target come through here again and only completionScheduled keeps them from scheduling a second
// completion.
void gunCustom::SetNoOfEnimiesKilledThisLevel(int no) {
    EnimiesKilledThisLevel = no;
    if (_f_NoOfEnimiesToKillThisLevel <= static_cast<float>(no)) {
        engine::log::chatter(engine::LogLevel::info, "Level completed");
        // Both steps are needed: stop_routines ends the chains now waiting, and the flag holds a
        // chain started later to a single hit.
        _b_stopDecreaseHealthRoutine = true;
        stop_routines("DecreaseHealth");
        if (!completionScheduled) {
            completionScheduled = true;
            // The clock keeps ticking during the 2 seconds before the panel opens, so the time
            // star is judged on this copy.
            _f_timeLeftAtTarget = _f_remainingTime;
            invoke("OpenLevelCompletedScreen", 2.0f, [this] { OpenLevelCompletedScreen(); });
        }
    }
}

// Collects every object tagged "Enemy" without measuring or sorting by distance. The list is
// rebuilt on each call, so objects gone from the scene drop out.
void gunCustom::FindAllTheClosestEnemies() {
    Enemies.clear();
    for (engine::Object* o : world().find_all_with_tag("Enemy")) Enemies.emplace_back(*o);
}

// Only logs the distances; nothing is stored or returned.
void gunCustom::CalculateEnemiesDistances(engine::Vec3 bulletPosition) {
    FindAllTheClosestEnemies();
    for (const auto& e : Enemies)
        if (e)
            engine::log::chatter(engine::LogLevel::info, "Distance b/w bullet and enemy is : " +
                              std::to_string(engine::math::distance(e->transform().position(), bulletPosition)));
}

// --- timer and health ----------------------------------------------------------

engine::Routine gunCustom::ShowRemainingTime() {
    // Doesn't start a clock on a mission already failed. Otherwise a full second passes before the
    // first tick, and the text is first written with that tick.
    if (PanelActive(_panellevelfailed)) co_return;
    co_await engine::wait_seconds(1.0);
    for (;;) {
        // The clock stops at zero while a failure waits for a bullet still flying.
        _f_remainingTime = std::max(0.0f, _f_remainingTime - 1.0f);
        if (_f_remainingTime <= 0.0f) {
            engine::log::chatter(engine::LogLevel::info, "finished the game");
            FailBecause(failure_cause::time_ran_out);
        }
        // 125 seconds split into 2 minutes and 5 seconds, shown as "02 : 05".
        const float minutes = std::floor(_f_remainingTime / 60.0f);
        const float seconds = std::fmod(_f_remainingTime, 60.0f);
        _t_Timmer->text = two_digits(minutes) + " : " + two_digits(seconds);
        // The failure panel is what ends this loop. While a failure is held back, the loop goes
        // round again each second at zero and repeats FailBecause, which keeps the first cause and
        // starts no second waiter.
        if (PanelActive(_panellevelfailed)) co_return;
        co_await engine::wait_seconds(1.0);
    }
}

// Each call starts another chain beside those already running, and the chains all drain the same
// health.
void gunCustom::StartDecreasingHwealthNow() { start_routine("DecreaseHealth", DecreaseHealth()); }

engine::Routine gunCustom::DecreaseHealth() {
    const float h = _f_currentHealth;
    // A hit takes at least 50, so from 100 the player survives one hit at most: 60 leaves 40, and
    // the next one brings health to zero or below.
    const float d = static_cast<float>(random().range(50, 100));
    _f_currentHealth = h - d;
    // fillamountTime picks the point between the old and new share. At its default of 1 the bar
    // jumps to the new one, so 100 falling to 40 shows 0.4.
    _img_healthBar->set_fill_amount(
        engine::math::lerp(h / _f_totalhealth, (h - d) / _f_totalhealth, fillamountTime));
    // isDead lets lost health raise the failure once, even when several chains go on hitting.
    if (_f_currentHealth <= 0.0f && !isDead) {
        FailBecause(failure_cause::health_gone);
        isDead = true;
        stop_routines("DecreaseHealth");
    }
    if (healthImage) {
        healthImage->set_enabled(true);
        healthImage->play("playerHealthAnim");
    }
    co_await engine::wait_seconds(5.0);
    // The chain renews itself by starting a fresh routine after each 5-second wait, so setting the
    // flag during the wait ends it.
    if (!_b_stopDecreaseHealthRoutine) StartDecreasingHwealthNow();
}

// --- scope ---------------------------------------------------------------------

void gunCustom::SliderZooming() {
    // The slider's whole step decides everything: 0 lowers the scope and brings the crosshair
    // back, anything above raises it. Zooming and IndexZoom are written together here because
    // ShowZoomStepOnSlider reads both to place the slider.
    const int v = static_cast<int>(_sli_zoominglsider->value());
    if (v != 0) {
        _gun->Zooming = true;
        _sli_zoominglsider->set_enabled(true);
        _go_Scope->set_active(true);
        _go_Crosshiar->set_active(false);
    } else {
        _go_Scope->set_active(false);
        _go_Crosshiar->set_active(true);
        _gun->Zooming = false;
    }
    _gun->IndexZoom = v;
}

void gunCustom::KeepScopeWithRifle() {
    // With the ring already hidden there is nothing to lower, which makes this cheap to run every
    // frame.
    if (!_go_Scope || !_go_Scope->active_self()) return;
    if (_gun && _gun->Active && _gun->Zooming) return;
    // The rifle lowered its scope (switched with Q, or reloading): the slider
    // and the ring come down with it, and the crosshair is back.
    _sli_zoominglsider->set_value_without_notify(0.0f);
    // The slider was moved without notifying, so its handler is run by hand. It reads the 0 just
    // set, swaps ring for crosshair and clears Zooming and IndexZoom.
    SliderZooming();
}

// --- the in-game panel around a followed shot -----------------------------------

void gunCustom::OffIngameUIOnShooting() { _panelInGame->set_active(false); }
void gunCustom::OpeningIngamePanelAgain() { _panelInGame->set_active(true); }

// Unlike OffIngameUIOnShooting, this pair also pauses and resumes the music, so a hide from here
// should be undone by PanelIngameTRUEWhileShooting.
void gunCustom::PanelIngameFALSEWhileShooting() {
    _panelInGame->set_active(false);
    _soundManager->S_PauedIngameMusic();
}

void gunCustom::PanelIngameTRUEWhileShooting() {
    _panelInGame->set_active(true);
    _soundManager->S_UnPauedIngameMusic();
}

// --- pause and level selection -----------------------------------------------------

void gunCustom::Paused_Btn() {
    ShowOnlyPanel(_panelPaused);
    _soundManager->S_StopGamePlayBG();
    clock().set_time_scale(0.0f);
    // This flips the flag rather than setting it, and Resume_btn flips it back. The two must run
    // in turn: pausing twice without a resume would leave the action camera's setting inverted.
    _AS_ActionCamera->HaveAnotherTimeSytem = !_AS_ActionCamera->HaveAnotherTimeSytem;
    if (AdsMaster* a = ads()) {
        a->ShowInterstitia();
        a->ShowBigBanner();
    }
}

void gunCustom::Resume_btn() {
    ShowOnlyPanel(_panelInGame);
    _soundManager->S_PlayGamePlayBG();
    clock().set_time_scale(1.0f);
    _AS_ActionCamera->HaveAnotherTimeSytem = !_AS_ActionCamera->HaveAnotherTimeSytem;
    if (AdsMaster* a = ads()) a->HideAllBanner();
}

void gunCustom::OpenLevelSelection_btn() { ShowOnlyPanel(_panellevelscreen); }
void gunCustom::ClosedbuttonInLevelScreen() { ShowOnlyPanel(_panelPaused); }

void gunCustom::LevelSelection_btn() {
    ShowOnlyPanel(_panellevelscreen);
    _soundManager->S_StopGamePlayBG();
    _soundManager->S_PlayMainMenuBG();
    engine::log::chatter(engine::LogLevel::error, "Level selection opened from the mission");
}

// --- outcome ---------------------------------------------------------------------

void gunCustom::FailBecause(failure_cause cause) {
    // Only the first cause is kept: when the bullets run out and the clock reaches zero while the
    // last one flies, the panel still names the bullets. A wrong target bypasses this and
    // overwrites the cause.
    if (_failCause == failure_cause::unknown) _failCause = cause;
    LevelFailed();
}

// Walks every object in the scene, and the waiting routine repeats that each frame until the
// bullets have ended.
bool gunCustom::BulletInFlight() const {
    bool flying = false;
    world().scene().for_each_object([&](engine::Object& o) {
        if (const auto* bullet = o.get_component<AS_Bullet>()) flying = flying || bullet->InFlight();
    });
    return flying;
}

void gunCustom::DeferFailure() {
    // Several failures can arrive during one flight, the clock alone repeating its own each
    // second; they share a single waiter.
    if (!has_routine("FailWhenBulletsLand")) start_routine("FailWhenBulletsLand", FailWhenBulletsLand());
}

engine::Routine gunCustom::FailWhenBulletsLand() {
    while (BulletInFlight()) co_await engine::next_frame();
    // A body brought down by the last hit counts its kill a frame later at the latest.
    co_await engine::next_frame();
    // The overload is picked by the recorded cause, so a wrong target hit during the wait gets its
    // own message. Either one checks for a scheduled completion again, so a last bullet that
    // reached the target wins.
    if (_failCause == failure_cause::wrong_target) {
        LevelFailed(false);
    } else {
        LevelFailed();
    }
}

// The failure for every cause but the wrong target. Callers that record no cause, such as a
// level's scripted events, get the level's own words. The checks run in a fixed order: a result
// already shown, a completion on its way, then a bullet in flight, which postpones the call.
void gunCustom::LevelFailed() {
    if (PanelActive(_panellevelcomplete) || failureShown) return;
    // The kill target is reached and the completion is on its way: showing a
    // failure first would announce the wrong result.
    if (completionScheduled) return;
    // A bullet still flying may yet reach the last target; its result comes first.
    if (BulletInFlight()) {
        DeferFailure();
        return;
    }
    failureShown = true;
    _t_YouKilledCivilian->set_enabled(false);
    if (_t_FailCause) {
        _t_FailCause->text = std::string(FailureReasonText(_failCause));
        // An unknown cause takes the level's text instead, and if that is empty too the line is
        // hidden below.
        if (_failCause == failure_cause::unknown) _t_FailCause->text = _st_LevelFailReason;
        _t_FailCause->set_enabled(!_t_FailCause->text.empty());
    }
    ShowOnlyPanel(_panellevelfailed);
    _soundManager->S_StopGamePlayBG();
    if (AdsMaster* a = ads()) {
        a->ShowInterstitia();
        a->ShowBigBanner();
    }
    analytics_events::progression_fail(CurrentLevel());
    analytics_events::level_failed(CurrentLevel());
}

// Choosing this overload is what marks a wrong target; the argument's value is not read, so
// LevelFailed(false) does the same as LevelFailed(true).
void gunCustom::LevelFailed(bool /*_b_civilianKilled*/) {
    if (PanelActive(_panellevelcomplete) || failureShown) return;
    // Recorded before the bullet check, because FailWhenBulletsLand reads it to come back to this
    // overload.
    _failCause = failure_cause::wrong_target;
    if (completionScheduled) return;
    if (BulletInFlight()) {
        DeferFailure();
        return;
    }
    failureShown = true;
    _t_YouKilledCivilian->set_enabled(true);
    if (_t_FailCause) _t_FailCause->set_enabled(false);
    ShowOnlyPanel(_panellevelfailed);
    _soundManager->S_StopGamePlayBG();
    engine::log::chatter(engine::LogLevel::error, "Mission failed: a wrong target was killed");
    SomeLateFalseUI();
}

// The in-game panel is already closed by ShowOnlyPanel; closing it again a second later covers a
// followed shot whose end switches it back on.
void gunCustom::SomeLateFalseUI() {
    invoke("PanelIngameFALSEWhileShooting", 1.0f, [this] { PanelIngameFALSEWhileShooting(); });
}

void gunCustom::OpenLevelCompletedScreen() {
    // The clock routine isn't stopped by a completion; the added seconds keep it from running out
    // behind this panel. The stars use the time saved at the target, so they don't gain from it.
    _f_remainingTime += 1000.0f;
    ShowOnlyPanel(_panellevelcomplete);
    _soundManager->S_StopGamePlayBG();
    _txtWinAmountText->text = std::to_string(_i_WinAmount);
    const int level = CurrentLevel();
    // The city's missions unlock the city's next one; the valley's hunts are left as they are.
    const campaign played = _levelManager->_campaign;
    // Worked out before the unlock is stored, since the button refresh further down still needs
    // the old answer. With level 4 unlocked, finishing 4 is newest and replaying 2 is not; both
    // are paid.
    const bool newest = level >= playerUtilityStore::GetUnlockedLevelNo(played);
    {
        // The pay, the stars and the unlock reach the disk together: a game
        // killed on the way never keeps the coins and loses the next level.
        const playerUtilityStore::Transaction outcome;
        playerUtilityStore::AddTotalCoinsYouHave(_i_WinAmount);
        if (_missionStars)
            _missionStars->ShowAndKeep(level,
                                       {EnimiesKilledThisLevel, BulletsFired(), _i_HeadShotKills, _f_timeLeftAtTarget,
                                        _f_ThisLevelgivenTime},
                                       played);
        // The campaign's last level has no next one, so finishing it leaves the unlock number
        // alone.
        if (newest && level != campaign_levels(played)) playerUtilityStore::SetUnlockedLevelNo(played, level + 1);
    }
    analytics_events::level_completed(level);
    if (newest) _buttonManager->calculateLockedAndUnlockedScene();
    if (AdsMaster* a = ads()) {
        a->ShowInterstitia();
        a->ShowBigBanner();
    }
    analytics_events::progression_completed(level);
}

void gunCustom::MainMenu_Btn() {
    ShowOnlyPanel(_panelmainmenu);
    _soundManager->S_StopGamePlayBG();
    _soundManager->S_PlayMainMenuBG();
    _st_previousDestination = "MainMenu";
    // The menu can be reached from the pause panel, where time stands still; the scale is put back
    // before leaving.
    clock().set_time_scale(1.0f);
    PanelManager::totalTimePopUps += 1;
    PanelManager::IsMainMenu = true;
    if (AdsMaster* a = ads()) a->HideAllBanner();
    world().scenes().load(game::front_end_scene);
}

void gunCustom::NextBtn() {
    // PanelManager's members here are static, so they outlive the scene load and carry the choice
    // between next level and main menu across it.
    PanelManager::IsMainMenu = false;
    PanelManager::totalTimePopUps += 1;
    world().scenes().load(0);
    if (AdsMaster* a = ads()) a->HideAllBanner();
    analytics_events::progression_next(CurrentLevel());
}

void gunCustom::Restart_Btn() {
    // Read before the load is requested, so the event at the end doesn't need the level manager
    // after it.
    const int level = CurrentLevel();
    // A city mission is a scene of its own ("Level_N"): it plays again by loading that scene.
    if (_levelManager->_campaign == campaign::city)
        world().scenes().load(world().scenes().active_name());
    else
        world().scenes().load(1);
    if (AdsMaster* a = ads()) a->HideAllBanner();
    analytics_events::progression_restart(level);
}

void gunCustom::check_wiring(engine::Wiring& wiring) const {
    // Pairs each handle's name with whether it is set and reports the empty ones. _Enemy and
    // _pedestrainObject are left out because on_start looks them up itself.
    for (const auto& [name, ref] : {std::pair<const char*, bool>{"_gun", bool(_gun)},
                                    {"_AS_ActionCamera", bool(_AS_ActionCamera)},
                                    {"_levelManager", bool(_levelManager)},
                                    {"_buttonManager", bool(_buttonManager)},
                                    {"_soundManager", bool(_soundManager)},
                                    {"_sli_zoominglsider", bool(_sli_zoominglsider)},
                                    {"_go_Crosshiar", bool(_go_Crosshiar)},
                                    {"_go_Scope", bool(_go_Scope)},
                                    {"_panelInGame", bool(_panelInGame)},
                                    {"_panelPaused", bool(_panelPaused)},
                                    {"_panelbrief", bool(_panelbrief)},
                                    {"_panellevelcomplete", bool(_panellevelcomplete)},
                                    {"_panellevelfailed", bool(_panellevelfailed)},
                                    {"_panellevelscreen", bool(_panellevelscreen)},
                                    {"_panelFade", bool(_panelFade)},
                                    {"_panelmainmenu", bool(_panelmainmenu)},
                                    {"_btn_OkBriefButton", bool(_btn_OkBriefButton)},
                                    {"_btn_shootButton", bool(_btn_shootButton)},
                                    {"_t_Timmer", bool(_t_Timmer)},
                                    {"_t_availableAndShootBullets", bool(_t_availableAndShootBullets)},
                                    {"_img_RemainingBullets", bool(_img_RemainingBullets)},
                                    {"_img_healthBar", bool(_img_healthBar)},
                                    {"_t_YouKilledCivilian", bool(_t_YouKilledCivilian)},
                                    {"_Player", bool(_Player)},
                                    {"_fpsmain", bool(_fpsmain)},
                                    {"_fpsController", bool(_fpsController)},
                                    {"_txtWinAmountText", bool(_txtWinAmountText)},
                                    {"_t_FailCause", bool(_t_FailCause)},
                                    {"_missionStars", bool(_missionStars)},
                                    {"healthImage", bool(healthImage)}})
        if (!ref) wiring.gap(name, "is not set");
    wiring.not_empty("_go_GunMeshes", _go_GunMeshes);
    wiring.not_empty("_go_playerPosition", _go_playerPosition);
}
