#include "game/rifle/FPSController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "game/rifle/CharacterMotor.h"

using engine::Quat;
using engine::Vec2;
using engine::Vec3;
namespace math = engine::math;

namespace {
// The look's easings were tuned as shares per frame at 50 frames a second.
constexpr float tuned_frame = 0.02f;

// The share of the way an ease of `share` per tuned frame covers in `seconds`.
float eased_share(float share, float seconds) {
    if (seconds <= 0.0f) return 0.0f;
    return 1.0f - std::pow(1.0f - std::clamp(share, 0.0f, 1.0f), seconds / tuned_frame);
}
}  // namespace

void FPSController::Aim(Vec2 direction) { mouseDirection = direction; }

void FPSController::Holdbreath(float val) { breathHolderValtarget = val; }

void FPSController::Stun(float val) { stunY = val; }

void FPSController::CameraForceRotation(Vec3 axis) { localCameraRotationOffset = axis; }

void FPSController::HideGun(bool visible) {
    if (GunView) GunView->set_enabled(visible);
}

void FPSController::CustomXmaxCameraAngle(int Xmin, int Xmax) {
    minimumX = static_cast<float>(Xmin);
    maximumX = static_cast<float>(Xmax);
}

void FPSController::Boost(float mult) { motor->boostMults = mult; }

void FPSController::Jump(bool jump) { motor->inputJump = jump; }

void FPSController::Move(Vec3 directionVector) {
    direction = directionVector;
    const float length = math::magnitude(directionVector);
    if (length > 0.0f) {
        const float scale = std::min(1.0f, length);
        directionVector = directionVector / length * (scale * scale);
    }
    const Quat yaw = math::euler(0.0f, pivot().euler_angles().y, 0.0f);
    motor->inputMoveDirection = yaw * directionVector;
}

void FPSController::DoItSomeLate() { pivot().set_local_rotation(_preBuildLocalRotation); }

float FPSController::ClampAngle(float angle, float min, float max) {
    if (angle < -360.0f) angle += 360.0f;
    if (angle > 360.0f) angle -= 360.0f;
    return std::clamp(angle, min, max);
}

engine::Transform& FPSController::pivot() const { return FPSmain ? FPSmain->transform() : transform(); }

void FPSController::on_start() {
    if (!FPSCamera) FPSCamera = get_component_in_children<engine::Camera>();
    motor = get_component<CharacterMotor>();
    if (auto* body = get_component<engine::Rigidbody>()) body->freeze_rotation = true;
    originalRotation = transform().local_rotation();
}

float FPSController::SwayScaleTarget() const {
    float scale = Noise ? 1.0f : unscopedSway;
    if (breathHeld) return scale * heldBreathSway;
    // Winded, the aim shakes hardest with an empty meter and calms as it refills.
    if (breath.winded) scale *= 1.0f + (windedSway - 1.0f) * (1.0f - breath.level);
    return scale;
}

void FPSController::update() {
    const float dt = clock().delta_time();
    const float real_dt = clock().real_delta_time();
    const auto t = static_cast<float>(clock().time());

    motor->boostMults += (1.0f - motor->boostMults) * dt;
    // The kick settles by a twentieth every fiftieth of a real second, so it
    // settles at any frame rate and even when time stands still.
    stunY -= stunY * eased_share(1.0f / 20.0f, real_dt);

    breathHeld = breath.Step(dt, breathHolderValtarget < 1.0f);
    breathHolderVal += (SwayScaleTarget() - breathHolderVal) * eased_share(0.1f, dt);
    // A figure of eight about the aim: an offset of the view, never added to the
    // target, so it stays within its amplitude however long the player waits.
    const float phase = swayPeriod > 0.0f ? 2.0f * math::pi * t / swayPeriod : 0.0f;
    noisedeltaX = noiseX * breathHolderVal * std::sin(phase);
    noisedeltaY = noiseY * breathHolderVal * std::sin(2.0f * phase);

    // A drag turns the target by its length, however many frames it is spread over.
    rotationXtemp += mouseDirection.x * sensitivityX * sensitivityXMult;
    rotationYtemp += mouseDirection.y * sensitivityY * sensitivityYMult;

    const float approach = eased_share(delayMouse > 1.0f ? 1.0f / delayMouse : 1.0f, dt);
    rotationX += (rotationXtemp - rotationX) * approach;
    rotationY += (rotationYtemp - rotationY) * approach;

    if (rotationX >= 360.0f || rotationX <= -360.0f) {
        rotationX = 0.0f;
        rotationXtemp = 0.0f;
    }

    // The yaw target is left unclamped: input past a yaw limit has to be taken
    // back before the view leaves the limit. Pitch input past a limit is lost.
    rotationX = ClampAngle(rotationX, minimumX, maximumX);
    rotationY = ClampAngle(rotationY, minimumY, maximumY);
    rotationYtemp = ClampAngle(rotationYtemp, minimumY, maximumY);

    const Quat yaw = math::angle_axis(rotationX + noisedeltaX, math::up);
    const Quat pitch = math::angle_axis(rotationY + stunY + noisedeltaY, math::left);
    pivot().set_local_rotation(originalRotation * yaw * pitch);

    const Vec3 camera_angles = FPSCamera->transform().euler_angles();
    rotationDif = camera_angles - lastRotation;
    lastRotation = camera_angles;
}

void FPSController::fixed_update() {
    const float h = clock().delta_time();
    const auto step_time = static_cast<float>(clock().time());

    const float v = 0.5f * math::magnitude(motor->controller->velocity());
    float frequency = 0.0f;
    float amplitude = 1.0f;
    if (v > 3.0f) {
        frequency = 1.8f;
        amplitude = 2.0f;
    } else if (v > 1.0f) {
        frequency = 1.0f;
        amplitude = 1.0f;
    }

    const float ease = math::clamp01(3.0f * h);
    localCameraRotationOffset = math::lerp(localCameraRotationOffset, Vec3(0.0f), ease);

    engine::Transform& camera = FPSCamera->transform();
    const Vec3 bob{std::sin(frequency * step_time * 5.0f) * 0.2f * amplitude,
                   std::cos(frequency * step_time * 10.0f) * 0.3f * amplitude, 0.0f};
    camera.set_local_position(math::lerp(camera.local_position(), localCameraPositionTemp + bob, ease));

    const Quat rest = math::euler(math::euler_angles(localCameraRotationTemp) + localCameraRotationOffset);
    camera.set_local_rotation(math::slerp(camera.local_rotation(), rest, std::min(3.0f * h, 1.0f)));
}
