#pragma once
// The first-person look controller: turns the rig's pivot from look input with
// smoothing, sensitivity and yaw/pitch limits, adds the aim's sway (small with
// the scope down, calmed while the breath is held, stronger once the breath
// ran out) and the upward kick of a shot, and bobs and rolls the view camera
// every physics step. The rifle's sway follows the camera's turn through
// rotationDif. Its easings run by time, not by frame, so the view feels the
// same at any frame rate.

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "game/rifle/BreathMeter.h"

namespace engine {
class Camera;
}
class CharacterMotor;

class FPSController final : public engine::Component {
    ENGINE_COMPONENT(FPSController)
public:
    engine::Handle<CharacterMotor> motor;  // found at start on the same object
    engine::Vec2 mouseDirection{0.0f, 0.0f};  // look input of this frame: x yaw, y pitch
    engine::Handle<engine::Camera> FPSCamera;  // the view camera; else the first camera below, at start
    engine::Handle<engine::Object> FPSmain;    // the pivot turned; when unset, this object
    engine::Handle<engine::Camera> GunView;    // the camera that draws the rifle model
    float sensitivityXMult = 1.0f;  // the current rifle overwrites it every frame
    float sensitivityYMult = 1.0f;  // the current rifle overwrites it every frame
    float sensitivityX = 15.0f;
    float sensitivityY = 15.0f;
    float minimumX = -360.0f;  // lowest yaw
    float maximumX = 360.0f;   // highest yaw
    float minimumY = -60.0f;   // lowest pitch
    float maximumY = 60.0f;    // highest pitch
    float delayMouse = 3.0f;   // smoothing divisor of the approach to the target angles
    float noiseX = 0.2f;       // sway amplitude on yaw with the scope up, degrees
    float noiseY = 0.12f;      // sway amplitude on pitch with the scope up, degrees
    bool Noise = false;        // the scope is up; the current rifle sets it to its Zooming
    // The sway traces a figure of eight, one loop in this many seconds of game time.
    float swayPeriod = 4.0f;
    // Share of the sway left with the scope down, and while the breath is held.
    float unscopedSway = 0.2f;
    float heldBreathSway = 0.1f;
    // Sway factor just after the breath ran out; it eases back to 1 as the meter refills.
    float windedSway = 2.5f;
    BreathMeter breath;
    // The breath is held this frame (asked for, and the meter allows it).
    bool breathHeld = false;
    float rotationX = 0.0f;      // smoothed yaw
    float rotationY = 0.0f;      // smoothed pitch
    float rotationXtemp = 0.0f;  // target yaw
    float rotationYtemp = 0.0f;  // target pitch
    engine::Quat originalRotation = engine::math::identity();  // own local rotation at start
    float noisedeltaX = 0.0f;  // current sway offset of the view's yaw, degrees
    float noisedeltaY = 0.0f;  // current sway offset of the view's pitch, degrees
    float stunY = 0.0f;  // view kick added to the pitch; decays every frame
    float breathHolderValtarget = 1.0f;  // asked for by the controls: 1 normally, below 1 holds the breath
    float breathHolderVal = 1.0f;        // current sway scale
    engine::Vec3 direction{0.0f};             // the last direction given through Move
    engine::Vec3 rotationDif{0.0f};           // change of the camera's world Euler angles last frame
    engine::Vec3 lastRotation{0.0f};          // the camera's world Euler angles at the end of last frame
    engine::Vec3 localCameraPositionTemp{0.0f};                         // rest local position of the camera
    engine::Quat localCameraRotationTemp = engine::math::identity();    // rest local rotation of the camera
    engine::Vec3 localCameraRotationOffset{0.0f};                       // roll kick; decays to zero
    engine::Quat _preBuildLocalRotation = engine::math::euler(60.0f, 88.5f, 0.0f);

    void Aim(engine::Vec2 direction);
    void Holdbreath(float val);
    // Replaces the kick; it does not add to it.
    void Stun(float val);
    void CameraForceRotation(engine::Vec3 axis);
    void HideGun(bool visible);
    void CustomXmaxCameraAngle(int Xmin, int Xmax);
    void Boost(float mult);
    void Jump(bool jump);
    void Move(engine::Vec3 directionVector);
    void DoItSomeLate();
    static float ClampAngle(float angle, float min, float max);

private:
    void on_start() override;
    void update() override;
    void fixed_update() override;
    engine::Transform& pivot() const;
    // The sway scale the controller eases towards, from the scope and the breath.
    float SwayScaleTarget() const;
};
