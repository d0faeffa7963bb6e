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

void FPSController::update() {
    const float dt = clock().delta_time();
    const float s = clock().time_scale();
    const auto t = static_cast<float>(clock().time());

    motor->boostMults += (1.0f - motor->boostMults) * dt;
    // The kick settles by a twentieth per frame, even when time stands still.
    stunY += (0.0f - stunY) / 20.0f;

    if (Noise) {
        const float cos_t = std::cos(t);
        const auto r1 = static_cast<float>(random().range(-10, 10));
        noisedeltaX += s * (noiseX * cos_t * r1 / 5.0f - noisedeltaX) / 100.0f;
        const float sin_t = std::sin(t);
        const auto r2 = static_cast<float>(random().range(-10, 10));
        noisedeltaY += s * (noiseY * sin_t * r2 / 5.0f - noisedeltaY) / 100.0f;
    } else {
        noisedeltaX = 0.0f;
        noisedeltaY = 0.0f;
    }

    rotationXtemp += mouseDirection.x * sensitivityX * sensitivityXMult + noisedeltaX * breathHolderVal;
    rotationYtemp += mouseDirection.y * sensitivityY * sensitivityYMult + noisedeltaY * breathHolderVal;

    rotationX += (rotationXtemp - rotationX) / delayMouse * s;
    rotationY += (rotationYtemp - rotationY) / delayMouse * s;

    if (rotationX >= 360.0f || rotationX <= -360.0f) {
        rotationX = 0.0f;
        rotationXtemp = 0.0f;
    }

    // The yaw target is left unclamped: input past a yaw limit has to be taken
    // back before the view leaves the limit. Pitch input past a limit is lost.
    rotationX = ClampAngle(rotationX, minimumX, maximumX);
    rotationY = ClampAngle(rotationY, minimumY, maximumY);
    rotationYtemp = ClampAngle(rotationYtemp, minimumY, maximumY);

    const Quat yaw = math::angle_axis(rotationX, math::up);
    const Quat pitch = math::angle_axis(rotationY + stunY, math::left);
    pivot().set_local_rotation(originalRotation * yaw * pitch);

    breathHolderVal += (breathHolderValtarget - breathHolderVal) / 10.0f;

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
