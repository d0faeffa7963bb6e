#pragma once
// The mission controller: runs the mission being played. It shows the
// briefing, places the player at the level's sniper spot, shows the equipped
// rifle, and keeps the running state (bullets fired, kills, time left, the
// player's health); it switches the level scene's eight panels and ends the
// mission in failure or completion.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/time/routine.h"
#include "game/mission/FailureCause.h"

namespace engine {
class Slider;
class Button;
class Text;
class Image;
class AnimationController;
}  // namespace engine
class Gun;
class AS_ActionCamera;
class Enemy;
class LevelManager;
class buttonManager;
class SoundManager;
class FPSController;
class MissionStars;

class gunCustom final : public engine::Component {
    ENGINE_COMPONENT(gunCustom)
public:
    engine::Handle<Gun> _gun;
    engine::Handle<AS_ActionCamera> _AS_ActionCamera;
    engine::Handle<Enemy> _Enemy;
    engine::Handle<LevelManager> _levelManager;
    engine::Handle<buttonManager> _buttonManager;
    engine::Handle<engine::Object> _pedestrainObject;
    engine::Handle<SoundManager> _soundManager;
    engine::Handle<engine::Slider> _sli_zoominglsider;
    engine::Handle<engine::Object> _go_Crosshiar;
    engine::Handle<engine::Object> _go_Scope;
    engine::Handle<engine::Object> _panelInGame;
    engine::Handle<engine::Object> _panelPaused;
    engine::Handle<engine::Object> _panelbrief;
    engine::Handle<engine::Object> _panellevelcomplete;
    engine::Handle<engine::Object> _panellevelfailed;
    engine::Handle<engine::Object> _panellevelscreen;
    engine::Handle<engine::Object> _panelFade;
    engine::Handle<engine::Object> _panelmainmenu;
    bool _b_stopDecreaseHealthRoutine = false;
    engine::Handle<engine::Button> _btn_OkBriefButton;
    engine::Handle<engine::Button> _btn_shootButton;
    engine::Handle<engine::Text> _t_Timmer;
    float _f_remainingTime = 0.0f;
    int EnimiesKilledThisLevel = 0;
    float _f_ThisLevelgivenTime = 0.0f;
    float _f_NoOfEnimiesToKillThisLevel = 0.0f;
    int _i_availableBullets = 0;
    int _i_ShootedBullets = 0;
    engine::Handle<engine::Text> _t_availableAndShootBullets;
    engine::Handle<engine::Image> _img_RemainingBullets;
    float _f_currentHealth = 100.0f;
    float _f_totalhealth = 100.0f;
    engine::Handle<engine::Image> _img_healthBar;
    engine::Handle<engine::Text> _t_YouKilledCivilian;
    // Hand-over to the front end, across scene loads: "MainMenu" after leaving for the main menu.
    static std::string _st_previousDestination;
    // One rifle model per rifle id 0...7.
    std::vector<engine::Handle<engine::Object>> _go_GunMeshes;
    // One sniper spot per level, indexed by level number (element 0 unused).
    std::vector<engine::Handle<engine::Object>> _go_playerPosition;
    engine::Handle<engine::Object> _Player;
    engine::Handle<engine::Object> _fpsmain;
    engine::Handle<FPSController> _fpsController;
    int _i_WinAmount = 0;
    engine::Handle<engine::Text> _txtWinAmountText;
    engine::Handle<engine::AnimationController> healthImage;
    float fillamountTime = 1.0f;
    bool isDead = false;
    std::vector<engine::Handle<engine::Object>> Enemies;
    // The failure panel's reason line for every failure but the wrong target's.
    engine::Handle<engine::Text> _t_FailCause;
    // Why the mission failed; the first reason given stands, the wrong target over all.
    failure_cause _failCause = failure_cause::unknown;
    // The level's own words for a failure its scripted actors bring about
    // (the criminals got away, the bomb went off), shown when the game names
    // no other reason; empty shows none.
    std::string _st_LevelFailReason;
    // Target kills made by a hit on the head.
    int _i_HeadShotKills = 0;
    // Time left when the kill target was reached.
    float _f_timeLeftAtTarget = 0.0f;
    // The completion panel's stars.
    engine::Handle<MissionStars> _missionStars;

    // Mission running state.
    void OpenBriefSection();
    void OpenOkBtnsOfBrief();
    void OpenInGamePanel();
    engine::Routine ShowRemainingTime();
    void ShowRemainingBullets();
    void SetNoOfEnimiesKilledThisLevel(int no);
    // A target was killed by a hit on its head.
    void CountHeadShotKill() { _i_HeadShotKills += 1; }
    // Bullets fired so far (the counter runs one ahead of them).
    int BulletsFired() const { return _i_ShootedBullets > 0 ? _i_ShootedBullets - 1 : 0; }
    int GetNoOfEnimiesKilledThisLevel() const { return EnimiesKilledThisLevel; }
    void StartDecreasingHwealthNow();
    engine::Routine DecreaseHealth();
    engine::Routine waitTillResultOfBullet();
    void FindAllTheClosestEnemies();
    void CalculateEnemiesDistances(engine::Vec3 bulletPosition);
    void PlayStartingSound();
    void OpenGunMeshAccordingly();
    void SetYourGunPropertiesAndParameters(int GunID);
    void SetPlayerPositionAccToLevelNo();
    void SliderZooming();
    void btn_zoom() {}
    void OffIngameUIOnShooting();
    void OpeningIngamePanelAgain();
    void PanelIngameFALSEWhileShooting();
    void PanelIngameTRUEWhileShooting();
    void Paused_Btn();
    void Resume_btn();
    void OpenLevelSelection_btn();
    void ClosedbuttonInLevelScreen();
    void LevelSelection_btn();

    // How the mission ends and how the player leaves the level.
    void LevelFailed();
    void LevelFailed(bool _b_civilianKilled);
    void SomeLateFalseUI();
    void OpenLevelCompletedScreen();
    void MainMenu_Btn();
    void NextBtn();
    void Restart_Btn();

private:
    void check_wiring(engine::Wiring& wiring) const override;
    void on_start() override;
    void update() override;
    void late_update() override;

    // Records why the mission fails, then fails it.
    void FailBecause(failure_cause cause);
    // A bullet that has not ended its flight is in the scene.
    bool BulletInFlight() const;
    // Holds a failure back until every flying bullet has ended, then tries it again.
    void DeferFailure();
    engine::Routine FailWhenBulletsLand();
    // The scope ring shows only while the rifle's scope is up.
    void KeepScopeWithRifle();

    // Leaves `panel` on and the seven others off, in the scene's panel order.
    void ShowOnlyPanel(const engine::Handle<engine::Object>& panel);
    bool PanelActive(const engine::Handle<engine::Object>& panel) const;
    int CurrentLevel() const;
    // The zoom slider shows the rifle's current zoom step (0 with the scope down).
    void ShowZoomStepOnSlider();

    // Completion is paid once per mission, however many kills come after the target.
    bool completionScheduled = false;
    // The failure panel, its ad and its events come once per mission.
    bool failureShown = false;
};
