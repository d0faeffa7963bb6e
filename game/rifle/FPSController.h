#pragma once
// The first-person look controller: turns the rig's pivot from look input with
// smoothing, sensitivity and yaw/pitch limits, adds the scope sway that holding
// the breath calms and the upward kick of a shot, and bobs and rolls the view
// camera every physics step. The rifle's sway follows the camera's turn
// through rotationDif.

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace engine {
class Camera;
}
class CharacterMotor;

class FPSController : public engine::Component {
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
    float noiseX = 0.1f;       // sway strength on yaw
    float noiseY = 0.1f;       // sway strength on pitch
    bool Noise = false;        // sway on; the current rifle sets it to its Zooming
    float rotationX = 0.0f;      // smoothed yaw
    float rotationY = 0.0f;      // smoothed pitch
    float rotationXtemp = 0.0f;  // target yaw
    float rotationYtemp = 0.0f;  // target pitch
    engine::Quat originalRotation = engine::math::identity();  // own local rotation at start
    float noisedeltaX = 0.0f;
    float noisedeltaY = 0.0f;
    float stunY = 0.0f;  // view kick added to the pitch; decays every frame
    float breathHolderValtarget = 1.0f;  // 1 normally, 0 while the breath is held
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
};
