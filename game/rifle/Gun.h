#pragma once
// One sniper rifle of the player's rig. The current rifle owns the scope (it
// eases the view camera's field of view to the zoom step, lowers the look
// sensitivity and hides its own model while scoped), fires bullets from the
// centre of the view and reports each one to the mission controller, predicts
// whether a body-zone hit will kill, runs the bolt-action (or semi-automatic)
// fire cycle with its clips and sounds, and sways with the rig's turning and
// movement.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace engine {
class AudioSource;
class Camera;
class ClipPlayer;
struct AudioClip;
struct Ray;
}  // namespace engine
class FPSController;
class gunCustom;

// The fire cycle's states, the values of Gun::gunState.
namespace gun_state {
inline constexpr std::int32_t ready = 0;
// The cool-down after a bolt-action shot.
inline constexpr std::int32_t cooldown = 1;
inline constexpr std::int32_t bolt_cycle = 2;
inline constexpr std::int32_t reload_requested = 3;
inline constexpr std::int32_t reloading = 4;
}  // namespace gun_state

class Gun : public engine::Component {
    ENGINE_COMPONENT(Gun)
public:
    // This rifle is the current one; set through SetActive.
    bool Active = true;
    // Cloned for every bullet fired.
    engine::Handle<engine::Object> Bullets;
    // Seconds (scaled) a spawned bullet lives.
    float LifeTimeBullet = 5.0f;
    // Spent-case template, carrying a rigid body.
    engine::Handle<engine::Object> Shell;
    // Where spent cases appear; they fly out to its right.
    engine::Handle<engine::Object> ShellSpawn;
    // The muzzle flash appears here and stays attached to it.
    engine::Handle<engine::Object> MuzzlePoint;
    engine::Handle<engine::Object> MuzzleFX;
    // The player's view camera; the gun holder hands it over at its start.
    engine::Handle<engine::Camera> NormalCamera;
    // Least time between two shots.
    float FireRate = 0.2f;
    // Upward view kick of a shot, degrees.
    float KickPower = 10.0f;
    // Field of view, degrees, per zoom index.
    std::vector<float> ZoomFOVLists;
    // Current zoom index into ZoomFOVLists.
    std::int32_t IndexZoom = 0;
    // Aim correction of every bullet, thousandths of a unit on world X and Y.
    engine::Vec2 Offset{0.0f, 0.0f};
    // Wait after a bolt-action shot before the bolt is worked.
    float CooldownTime = 0.8f;
    // Fraction of the bolt clip at which the spent case flies out.
    float BoltTime = 0.35f;
    bool HideGunWhileZooming = true;
    std::shared_ptr<const engine::AudioClip> SoundGunFire;
    std::shared_ptr<const engine::AudioClip> SoundBoltEnd;
    std::shared_ptr<const engine::AudioClip> SoundBoltStart;
    std::shared_ptr<const engine::AudioClip> SoundReloadStart;
    std::shared_ptr<const engine::AudioClip> SoundReloadEnd;
    // Look-sensitivity factor when not scoped.
    float MouseSensitive = 1.0f;
    // The scope is up.
    bool Zooming = false;
    // true: the next round is chambered at once; false: bolt action.
    bool SemiAuto = false;
    // Reloads never draw on AmmoPack.
    bool InfinityAmmo = true;
    // Bullets spawned per shot.
    std::int32_t BulletNum = 10;
    // Random scatter per axis, thousandths of a unit.
    std::int32_t Spread = 0;
    // Rounds in the magazine, the chambered one not counted.
    std::int32_t Clip = 30;
    std::int32_t ClipSize = 30;
    // Rounds in the chamber, 0 or 1.
    std::int32_t AmmoIn = 1;
    // Spare rounds for reloads.
    std::int32_t AmmoPack = 90;
    // Look-sensitivity factor when scoped; follows the zoom step every frame.
    float MouseSensitiveZoom = 0.5f;
    // The spent case of the current bolt cycle is out.
    bool boltout = false;
    // Game time of the last shot.
    float timefire = 0.0f;
    // Fire cycle: 0 ready, 1 cool-down, 2 bolt cycle, 3 reload requested, 4 reloading.
    // A gun_state value; the field stays a plain integer, as the holder and the tests write it.
    std::int32_t gunState = gun_state::ready;
    engine::Handle<engine::AudioSource> audiosource;
    // The view camera's unscoped field of view.
    float fovTemp = 0.0f;
    // Game time at which the current cool-down began.
    float cooldowntime = 0.0f;
    // Rest pose of the rifle model, local to its parent.
    engine::Quat rotationTemp = engine::math::identity();
    engine::Vec3 positionTemp{0.0f};
    std::string IdlePose = "Idle";
    std::string ShootPose = "Shoot";
    std::string ReloadPose = "Reload";
    std::string BoltPose = "Bolt";
    // The rig's look controller.
    engine::Handle<FPSController> FPSmotor;
    engine::Handle<gunCustom> _gunCustom;
    // The last bullet's centre ray struck a body that this hit will kill.
    bool finalBreath = false;

    void Shoot();
    void Reload();
    void Zoom();
    void CustomZoom(bool _bZoom);
    void ZoomToggle();
    void ZoomDelta(std::int32_t plus);
    void SliderZooming(std::int32_t biasPlusValue);
    void OffsetAdjust(engine::Vec2 adj);
    void SetActive(bool active);
    // Whether a body-zone hit on `enemybody` kills a living body; a doomed
    // target is frozen first (its clips and its navigation agent stop).
    bool checkFinalHealth(engine::Object& enemybody);
    // Whether a bullet fired from `spawn` along `heading` will kill what it
    // strikes first on its real path (freezing that body as checkFinalHealth
    // does); without a bullet to fly, along the straight centre ray.
    bool PredictKill(engine::Vec3 spawn, engine::Vec3 heading, const engine::Ray& centre);

private:
    void on_create() override;
    void on_start() override;
    void update() override;
    void fixed_update() override;

    void CaptureRestPose();
    void RunFireCycle(engine::ClipPlayer& clips);
    void EaseFieldOfView();
    // The zoom step's field of view, with IndexZoom held inside the list.
    float ZoomFieldOfView();
    void FireBullet(const engine::Ray& centre);
    void EjectShell();
    void PlayOnce(const std::shared_ptr<const engine::AudioClip>& sound);

    // A rifle switched off before it was ever shown has not captured its rest pose yet.
    bool restPoseCaptured = false;
    bool zoomIndexReported = false;
    bool missingBulletsReported = false;
};
