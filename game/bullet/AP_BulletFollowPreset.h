#pragma once
// The preset of every shot that does not complete the mission. With useAnim
// set it has the action camera follow a bullet whose path is predicted to hit:
// at half speed from the detection, easing toward a near standstill as the
// target comes within the look-ahead ray; the bullet's end hands the view back.
// With useAnim cleared ordinary shots are seen through the scope only.

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "game/bullet/AS_ActionPreset.h"

class AP_BulletFollowPreset : public AS_ActionPreset {
    ENGINE_COMPONENT(AP_BulletFollowPreset)
public:
    // Side and back offset of the camera from the bullet, world units.
    float ZoomMulti = 1.0f;

private:
    // The follow view has started.
    bool detected = false;

public:
    // When cleared, Shoot, FirstDetected and TargetDetected do nothing.
    bool useAnim = false;

    void Shoot(engine::Object& bullet) override;
    void FirstDetected(AS_Bullet& bullet, AS_BulletHiter& target, engine::Vec3 point) override;
    void TargetDetected(AS_Bullet& bullet, AS_BulletHiter& target, engine::Vec3 point) override;
    // Only writes a log line: the bullet's end then clears the action.
    void TargetHited(AS_Bullet& bullet, AS_BulletHiter& target, engine::Vec3 point) override;

private:
    // Beside and behind the bullet.
    engine::Vec3 ChasePoint(const AS_Bullet& bullet) const;
};
