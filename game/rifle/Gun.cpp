/*
 * Drives the rifle as a small state machine held in gunState: Shoot acts only in the ready state
 * and leaves it, and RunFireCycle, called each frame by update, brings it back by watching the
 * clock and the progress of the clips. AmmoIn and Clip are the shared counts that decide whether
 * the next move is a shot, a bolt stroke or a reload. FireBullet predicts the kill into
 * finalBreath before it spawns the bullet. Rest pose and unscoped field of view are recorded once,
 * and sway, scope easing and SetActive all work back towards them.
 */
#include "game/rifle/Gun.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/clip_player.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "game/actors/DamageManager.h"
#include "game/actors/Hit_Body.h"
#include "game/actors/Hit_Head.h"
#include "game/bullet/AS_Bullet.h"
#include "game/bullet/AS_Environment.h"
#include "game/bullet/AS_SniperManager.h"
#include "game/bullet/bullet_path.h"
#include "game/mission/gunCustom.h"
#include "game/rifle/CharacterMotor.h"
#include "game/rifle/FPSController.h"

namespace {
using engine::Vec3;

constexpr Vec3 one_unit_up{0.0f, 1.0f, 0.0f};
constexpr float fade_to_action = 0.5f;
// Fractions of a clip's length: the bolt stroke ends past 0.9 and the reload past 0.8, so neither
// waits for the last frame of its clip.
constexpr float bolt_chambered = 0.9f;
constexpr float reload_done = 0.8f;
constexpr float shell_push = 2.0f;
constexpr float shell_spin = 10.0f;
constexpr float shell_life = 5.0f;
constexpr float muzzle_flash_life = 3.0f;
}  // namespace

// --- creation and start ----------------------------------------------------------

void Gun::CaptureRestPose() {
    // Has to run before anything moves the model. Both callers lower it by one unit afterwards,
    // and a later capture would take the lowered place for the rest pose.
    rotationTemp = transform().local_rotation();
    positionTemp = transform().local_position();
    restPoseCaptured = true;
}

void Gun::on_create() {
    if (!restPoseCaptured) CaptureRestPose();
    // The rifle starts below its rest pose; the sway raises it into place.
    transform().set_local_position(positionTemp - one_unit_up);
}

void Gun::on_start() {
    _gunCustom = world().find_first<gunCustom>();
    if (auto* clips = get_component<engine::ClipPlayer>()) clips->keep_animating_off_screen = true;
    // Searches down from the root, so the look controller may sit on another branch of the rig
    // than the rifle.
    FPSmotor = transform().root().object().get_component_in_children<FPSController>();
    Zooming = false;
    if (auto* source = get_component<engine::AudioSource>()) audiosource = source;
    // EaseFieldOfView and SetActive bring the camera back to this value, so it must be read while
    // the view is unscoped.
    if (NormalCamera) fovTemp = NormalCamera->field_of_view;
    if (AmmoIn > 1) AmmoIn = 1;
}

// --- every frame -----------------------------------------------------------------

void Gun::update() {
    if (HideGunWhileZooming && FPSmotor && NormalCamera && NormalCamera->enabled()) FPSmotor->HideGun(!Zooming);
    engine::ClipPlayer* clips = get_component<engine::ClipPlayer>();
    if (!clips || !Active) return;
    // Runs before the sensitivity is chosen, because starting a reload clears Zooming and the look
    // speed then follows in the same frame.
    RunFireCycle(*clips);
    if (FPSmotor) {
        // Uses the scoped sensitivity of the previous frame; EaseFieldOfView updates it.
        const float sensitivity = Zooming ? MouseSensitiveZoom : MouseSensitive;
        FPSmotor->sensitivityXMult = sensitivity;
        FPSmotor->sensitivityYMult = sensitivity;
        FPSmotor->Noise = Zooming;
    }
    EaseFieldOfView();
    // Slow motion lowers the rifle's sounds, down to half pitch.
    if (audiosource) audiosource->pitch = std::max(clock().time_scale(), 0.5f);
}

// Makes at most one state change per call. A bolt-action shot with 30 in the magazine goes:
// chamber 0 and cool-down, ready again after CooldownTime, bolt stroke with Clip down to 29, then
// chamber 1 and ready.
void Gun::RunFireCycle(engine::ClipPlayer& clips) {
    const float now = static_cast<float>(clock().time());
    switch (gunState) {
        case gun_state::ready:
            // A loaded chamber just waits for Shoot; an empty one is filled from the magazine by
            // the bolt, or starts a reload when the magazine is empty too.
            if (AmmoIn > 0) break;
            if (Clip <= 0) {
                gunState = gun_state::reload_requested;
                break;
            }
            clips.cross_fade(BoltPose, fade_to_action);
            gunState = gun_state::bolt_cycle;
            if (FPSmotor && Zooming) {
                FPSmotor->CameraForceRotation({0.0f, 0.0f, 20.0f});
                FPSmotor->Stun(0.2f);
            }
            PlayOnce(SoundBoltStart);
            // The round leaves the magazine as the stroke starts but reaches AmmoIn only past
            // bolt_chambered, so in between neither count includes it.
            Clip -= 1;
            break;
        case gun_state::cooldown:
            if (now >= cooldowntime + CooldownTime) gunState = gun_state::ready;
            break;
        case gun_state::bolt_cycle: {
            const std::string current = clips.current_clip();
            if (!current.empty() && !clips.is_playing(current)) {
                // Resumes where the clip stopped, so a finished bolt stays finished.
                const float at = clips.clip_state(current)->time;
                clips.play(current);
                clips.clip_state(current)->time = at;
            }
            // A rifle without a bolt clip works its bolt at once rather than jamming.
            const engine::ClipState* bolt = clips.clip_state(BoltPose);
            const float progress = bolt ? bolt->normalized_time() : 1.0f;
            // Progress stays above BoltTime for many frames, so boltout limits the stroke to one
            // case until Shoot clears it. Testing this before the chambering step means a long
            // frame that jumps from 0.3 to 0.95 still throws the case.
            if (progress > BoltTime && Shell && ShellSpawn && !boltout) {
                EjectShell();
                boltout = true;
                if (FPSmotor && Zooming) {
                    FPSmotor->CameraForceRotation({0.0f, 0.0f, -5.0f});
                    FPSmotor->Stun(0.1f);
                }
            }
            if (progress > bolt_chambered) {
                gunState = gun_state::ready;
                AmmoIn = 1;
                clips.cross_fade(IdlePose);
                PlayOnce(SoundBoltEnd);
            }
            break;
        }
        case gun_state::reload_requested:
            // With no spare rounds the state falls back to ready, and an empty rifle asks again on
            // the next frame, so rounds added to AmmoPack later start the reload without another
            // request.
            if (!clips.has_clip(ReloadPose) || (AmmoPack <= 0 && !InfinityAmmo)) {
                gunState = gun_state::ready;
                break;
            }
            clips.cross_fade(ReloadPose, fade_to_action);
            gunState = gun_state::reloading;
            Zooming = false;
            PlayOnce(SoundReloadStart);
            break;
        case gun_state::reloading: {
            if (!clips.has_clip(ReloadPose)) {
                gunState = gun_state::ready;
                break;
            }
            // The reload is timed by its own clip, so if another clip has taken over, the reload
            // clip is faded in again.
            if (clips.current_clip() != ReloadPose) clips.cross_fade(ReloadPose, fade_to_action);
            if (clips.clip_state(ReloadPose)->normalized_time() <= reload_done) break;
            gunState = gun_state::ready;
            // Clip is replaced, not topped up. With ClipSize 30, a pack of 90 gives 30 and keeps
            // 60, while a pack of 20 gives 20 and keeps 0.
            if (InfinityAmmo) {
                Clip = ClipSize;
            } else if (AmmoPack >= ClipSize) {
                Clip = ClipSize;
                AmmoPack -= ClipSize;
            } else {
                Clip = AmmoPack;
                AmmoPack = 0;
            }
            // After Reload or a bolt-action shot the chamber is still empty here, so the ready
            // state works the bolt next and a fresh 30 becomes 29 plus one chambered.
            if (Clip >= 1) {
                clips.cross_fade(IdlePose);
                PlayOnce(SoundReloadEnd);
            }
            break;
        }
        default:
            break;
    }
}

// The list must not be empty, since the clamp would then have an upper bound of -1;
// EaseFieldOfView checks this first. With four steps an index of 6 reads step 3, but IndexZoom
// itself keeps its 6. The warning is logged once per rifle.
float Gun::ZoomFieldOfView() {
    const int last = static_cast<int>(ZoomFOVLists.size()) - 1;
    const int index = std::clamp(IndexZoom, 0, last);
    if (index != IndexZoom && !zoomIndexReported) {
        zoomIndexReported = true;
        engine::log::warning("Gun on '" + object().name() + "': zoom index " + std::to_string(IndexZoom) +
                             " is outside its " + std::to_string(ZoomFOVLists.size()) + " zoom steps; using step " +
                             std::to_string(index));
    }
    return ZoomFOVLists[static_cast<std::size_t>(index)];
}

void Gun::EaseFieldOfView() {
    engine::Camera& camera = *NormalCamera;
    if (Zooming) {
        if (ZoomFOVLists.empty()) return;
        const float target = ZoomFieldOfView();
        // Look speed shrinks with the field of view: at MouseSensitive 1, a 20 degree step gives
        // 0.32 and a 60 degree step 0.96.
        MouseSensitiveZoom = target * MouseSensitive * 0.16f / 10.0f;
        // Each frame covers a tenth of the remaining gap: from 60 towards 20 the view goes to 56,
        // then 52.4, and so on.
        camera.field_of_view += (target - camera.field_of_view) / 10.0f;
    } else {
        camera.field_of_view += (fovTemp - camera.field_of_view) / 10.0f;
    }
}

// --- every physics step ----------------------------------------------------------

void Gun::fixed_update() {
    if (!FPSmotor || !Active) return;
    const float speed = engine::math::magnitude(FPSmotor->motor->controller->velocity());
    // Half the speed picks the gait: below 2 units per second counts as standing, above 4 as
    // running, and between them the walking values stay.
    const float s = engine::math::clamp(0.5f * speed, 0.0f, 10.0f);
    float amplitude = 0.1f;
    float frequency = 1.0f;
    if (s > 2.0f) {
        amplitude = 0.2f;
        frequency = 1.4f;
    } else if (s < 1.0f) {
        // At frequency 0 the sine is 0 and the cosine 1, so the bob becomes a constant lift of
        // 0.015 and the rifle holds still.
        amplitude = 0.05f;
        frequency = 0.0f;
    }
    const float t = static_cast<float>(clock().time());
    const float h = clock().delta_time();
    // The vertical part runs at twice the sideways rate, giving two rises for each full swing from
    // side to side.
    const Vec3 bob{std::sin(frequency * t * 5.0f) * 0.2f * amplitude, std::cos(frequency * t * 10.0f) * 0.3f * amplitude,
                   0.0f};
    engine::Transform& own = transform();
    // Moves a share of the gap per step, 8 percent at a 0.02 second step, which also raises the
    // rifle from the lowered place set by on_create and SetActive. The clamp keeps a long step
    // from overshooting.
    own.set_local_position(engine::math::lerp(own.local_position(), positionTemp + bob, engine::math::clamp01(4.0f * h)));
    const Vec3 e = engine::math::euler_angles(rotationTemp);
    // Built from the rest rotation each time, not from the current one, so turning and the roll of
    // 7 degrees per unit of sideways direction never add up over steps.
    const engine::Quat target = engine::math::euler(e.x + FPSmotor->rotationDif.x, e.y + FPSmotor->rotationDif.y,
                                                    e.z + 7.0f * FPSmotor->direction.x);
    own.set_local_rotation(engine::math::slerp(own.local_rotation(), target, 3.0f * h));
}

// --- firing ----------------------------------------------------------------------

void Gun::Shoot() {
    engine::Handle<engine::Camera> main_camera(engine::Camera::main(world()));
    const engine::Ray centre = main_camera->viewport_point_to_ray({0.5f, 0.5f});
    const float now = static_cast<float>(clock().time());
    // For a bolt-action rifle the state check is usually the longer wait. A semi-automatic one
    // stays ready while its magazine holds rounds, so FireRate is what spaces its shots.
    if (!Active || !(now > timefire + FireRate) || gunState != gun_state::ready) return;
    if (AmmoIn >= 1) {
        if (FPSmotor) FPSmotor->Stun(KickPower);
        PlayOnce(SoundGunFire);
        // All BulletNum bullets belong to one round: each gets its own scatter and prediction, but
        // the ammunition counts change once, and finalBreath keeps the result of the last bullet.
        for (int i = 0; i < BulletNum; ++i) FireBullet(centre);
        boltout = false;
        if (auto* clips = get_component<engine::ClipPlayer>()) {
            clips->stop();
            clips->play(ShootPose);
        }
        timefire = now;
        cooldowntime = now;
        if (SemiAuto) {
            if (Shell && ShellSpawn) EjectShell();
            if (Clip <= 0) {
                gunState = gun_state::reload_requested;
            } else {
                // The magazine's round takes the place of the one just fired, so the chamber stays
                // at 1 and no bolt stroke follows.
                AmmoIn = 1;
                Clip -= 1;
            }
        } else {
            gunState = gun_state::cooldown;
            AmmoIn -= 1;
        }
    }
    // Comes last so that it overrides the cool-down set above: after the final round the rifle
    // goes straight to the reload request.
    if (Clip <= 0) gunState = gun_state::reload_requested;
}

void Gun::FireBullet(const engine::Ray& centre) {
    if (!Bullets) {
        if (!missingBulletsReported) {
            missingBulletsReported = true;
            engine::log::error("Gun on '" + object().name() + "' has no bullet template; its shots spawn no bullet");
        }
        return;
    }
    // Comes after the template check, so a shot that spawns nothing is not reported; otherwise it
    // is called once per bullet, not once per shot.
    _gunCustom->ShowRemainingBullets();

    engine::Camera& camera = *NormalCamera;
    const engine::Vec2 screen = world().screen_size();
    const Vec3 spawn = camera.screen_to_world_point(
        {static_cast<float>(static_cast<int>(screen.x) / 2), static_cast<float>(static_cast<int>(screen.y) / 2), 0.0f});
    const int rx = random().range(-Spread, Spread);
    const int ry = random().range(-Spread, Spread);
    const int rz = random().range(-Spread, Spread);
    // Offset and scatter are added on the world axes to a forward vector of length 1. An Offset.x
    // of 2 with a scatter of 3 adds 0.005, about half a unit sideways at 100 units when the view
    // looks along world Z.
    const Vec3 heading = camera.transform().forward() +
                         Vec3(0.001f * (Offset.x + static_cast<float>(rx)),
                              0.001f * (Offset.y + static_cast<float>(ry)), 0.001f * static_cast<float>(rz));
    // The kill is predicted where this bullet will really strike, after its
    // drop and the wind, not where the straight centre line points; and a
    // shot that meets no body predicts no kill, whatever the last one did.
    finalBreath = PredictKill(spawn, heading, centre);
    engine::Object& bullet = world().instantiate(*Bullets, spawn, camera.transform().rotation());
    // The same heading went to PredictKill; a change to the aim must reach both, or the prediction
    // and the flight part ways.
    bullet.transform().set_forward(heading);
    world().destroy(bullet, LifeTimeBullet);

    if (MuzzleFX && MuzzlePoint) {
        engine::Transform& muzzle = MuzzlePoint->transform();
        engine::Object& flash = world().instantiate(*MuzzleFX, muzzle.position(), muzzle.rotation(), &muzzle);
        world().destroy(flash, muzzle_flash_life);
    }
}

// Shell and ShellSpawn must both be set; the bolt stroke and the semi-automatic shot check them
// before calling.
void Gun::EjectShell() {
    engine::Transform& spawn = ShellSpawn->transform();
    engine::Object& shell = world().instantiate(*Shell, spawn.position(), spawn.rotation());
    if (auto* body = shell.get_component<engine::Rigidbody>()) {
        body->add_force(shell_push * spawn.right());
        // The angles of a random rotation serve as the torque vector, so cases tumble differently
        // from one another.
        body->add_torque(shell_spin * engine::math::euler_angles(random().rotation()));
    }
    world().destroy(shell, shell_life);
}

// Expects a bullet template, which FireBullet has checked. It is more than a query: when it
// returns true, the struck body may already have been frozen.
bool Gun::PredictKill(Vec3 spawn, Vec3 heading, const engine::Ray& centre) {
    auto* physics = engine::PhysicsSystem::of(world());
    if (!physics) return false;
    const AS_Bullet* flight = Bullets->get_component<AS_Bullet>();
    const auto* body = Bullets->get_component<engine::Rigidbody>();
    std::optional<engine::RaycastHit> hit;
    // The path is followed as far as the muzzle speed would carry the bullet in its lifetime: a
    // speed of 400 for 5 seconds gives 2000 units, in stretches of 8 at a 0.02 second step.
    if (flight) {
        game::BulletLaunch launch;
        launch.origin = spawn;
        // Normalizing first keeps offset and scatter from changing the launch speed, since they
        // alter the length of the heading.
        launch.velocity = engine::math::normalized(heading) * flight->MuzzleVelocity;
        if (body && body->use_gravity) launch.gravity = physics->gravity() * body->gravity_scale;
        if (AS_SniperKit::Environment) launch.wind = AS_SniperKit::Environment->WindSpeed * flight->WindScale;
        // It flies through what the bullet itself ignores: the sniper's own body.
        const auto stops = [flight](const engine::RaycastHit& h) {
            return !h.object || std::find(flight->IgnoreTag.begin(), flight->IgnoreTag.end(), h.object->tag()) ==
                                    flight->IgnoreTag.end();
        };
        // In the stretches the bullet itself will fly, one physics step each.
        hit = game::first_hit_on_path(*physics, launch, flight->MuzzleVelocity * LifeTimeBullet,
                                      engine::default_raycast_layers, stops,
                                      flight->MuzzleVelocity * clock().fixed_delta_time());
    } else {
        hit = physics->raycast(centre.origin, centre.direction, engine::PhysicsSystem::infinity,
                               engine::default_raycast_layers);
    }
    if (!hit || !hit->object) return false;
    if (hit->object->get_component<Hit_Body>()) return checkFinalHealth(*hit->object);
    // A head shot kills as surely as a body shot, and is the one the hardest
    // levels ask for.
    const Hit_Head* head = hit->object->get_component<Hit_Head>();
    // The bullet component is required here because a head hit scales the bullet's own Damage,
    // which the straight ray cannot supply.
    if (!head || !head->damageManage || !flight) return false;
    const DamageManager& body_hit = *head->damageManage;
    // The fraction is dropped: a multiplier of 2.5 on damage 3 gives 7, which kills a body with 7
    // health and leaves one with 8 alive.
    const auto damage = static_cast<long long>(head->DamageMult * static_cast<float>(flight->Damage));
    if (body_hit.hp <= 0 || static_cast<long long>(body_hit.hp) - damage > 0) return false;
    if (auto* clips = body_hit.object().get_component<engine::ClipPlayer>()) clips->set_enabled(false);
    return true;
}

bool Gun::checkFinalHealth(engine::Object& enemybody) {
    const Hit_Body* zone = enemybody.get_component<Hit_Body>();
    // A zone without a body deals no damage, so it cannot kill.
    if (!zone || !zone->damageManage) return false;
    const DamageManager& body = *zone->damageManage;
    // A dead body takes no more damage: a shot at the corpse of an earlier
    // kill kills nothing, and must not be staged as the mission's last kill.
    if (body.hp <= 0) return false;
    // Here DamageMult is the whole damage, not a factor on the bullet's Damage as for the head. At
    // 100 it kills a body with 100 health, while 101 survives. The wider type keeps the
    // subtraction from overflowing.
    if (static_cast<long long>(body.hp) - zone->DamageMult > 0) return false;
    engine::Object& target = body.object();
    // The target stops where it is. A body without clips has nothing to
    // freeze, and one without an agent nothing to stop; the shot still kills.
    if (auto* clips = target.get_component<engine::ClipPlayer>()) clips->set_enabled(false);
    engine::NavMeshAgent* agent = target.get_component<engine::NavMeshAgent>();
    // The agent may sit on the parent that carries the body, so one level up is searched as well.
    if (!agent && target.parent()) agent = target.parent()->get_component<engine::NavMeshAgent>();
    if (agent) agent->set_enabled(false);
    return true;
}

// --- scope, reload, activation -----------------------------------------------------

void Gun::Reload() {
    // Accepted only when ready, so it cannot cut into a cool-down, a bolt stroke or a running
    // reload. Rounds left in the magazine and chamber are given up, not returned to AmmoPack.
    if (gunState != gun_state::ready) return;
    AmmoIn = 0;
    Clip = 0;
    gunState = gun_state::reload_requested;
}

void Gun::Zoom() { Zooming = !Zooming; }

void Gun::CustomZoom(bool _bZoom) { Zooming = _bZoom; }

void Gun::ZoomToggle() {
    Zooming = true;
    // With three steps, repeated calls from index 0 give step 1, step 2, then a lowered scope at
    // 0. The cast keeps an empty list at -1 instead of wrapping around, so such a rifle lowers its
    // scope at once.
    if (IndexZoom < static_cast<int>(ZoomFOVLists.size()) - 1) {
        IndexZoom += 1;
    } else {
        Zooming = false;
        IndexZoom = 0;
    }
}

void Gun::ZoomDelta(std::int32_t plus) {
    // The value replaces the index and is not added to it. No range is checked here;
    // ZoomFieldOfView limits it when it is read.
    if (Active) IndexZoom = plus;
}

void Gun::SliderZooming(std::int32_t biasPlusValue) {
    if (Active) IndexZoom = biasPlusValue;
}

void Gun::OffsetAdjust(engine::Vec2 adj) { Offset += adj; }

void Gun::SetActive(bool active) {
    // A rifle switched off before it was ever shown keeps the rest pose it was built with.
    if (!restPoseCaptured) CaptureRestPose();
    Active = active;
    object().set_active(active);
    Zooming = false;
    IndexZoom = 0;
    // Starts the rifle below its rest pose again, so fixed_update raises it into view after each
    // switch.
    transform().set_local_position(positionTemp - one_unit_up);
    // Set at once, not eased, because update skips the easing for a rifle that is no longer active
    // and the view would stay zoomed.
    if (NormalCamera) NormalCamera->field_of_view = fovTemp;
}

void Gun::PlayOnce(const std::shared_ptr<const engine::AudioClip>& sound) {
    if (sound && audiosource) audiosource->play_one_shot(sound);
}
