#pragma once
// The base of the action presets that stage a shot. A bullet that got a
// preset from the action camera tells it about its flight through the five
// notifications below (Shoot, FirstDetected, TargetDetected, TargetHited,
// OnBulletDestroy); a preset drives the action camera from them. This base
// keeps the camera's detection and hit state and, when the bullet ends without
// a zone hit, clears the action and lets the time scale return to normal.

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/physics/raycast_hit.h"

class AS_ActionCamera;
class AS_Bullet;
class AS_BulletHiter;

class AS_ActionPreset : public engine::Component {
    ENGINE_COMPONENT(AS_ActionPreset)
public:
    // The scene's action camera, found when the preset starts (and by the camera's own start).
    engine::Handle<AS_ActionCamera> ActionCam;

    void Initialize();

    // The bullet object has just been created.
    virtual void Shoot(engine::Object& bullet);
    // A predicted path (or the straight detection ray) crosses `target` at `point`.
    virtual void FirstDetected(AS_Bullet& bullet, AS_BulletHiter& target, engine::Vec3 point);
    // `target` has come within the bullet's look-ahead ray.
    virtual void TargetDetected(AS_Bullet& bullet, AS_BulletHiter& target, engine::Vec3 point);
    // The bullet struck `target` at `point` in flight.
    virtual void TargetHited(AS_Bullet& bullet, AS_BulletHiter& target, engine::Vec3 point);
    // The bullet has ended.
    virtual void OnBulletDestroy();

    // The ground straight below `position` when the scene has a terrain there;
    // otherwise a record whose point is `position` itself.
    engine::RaycastHit PositionOnTerrain(engine::Vec3 position);
    // `position`, lifted to 1 unit above the ground when the ground there is higher.
    engine::Vec3 TerrainFloor(engine::Vec3 position);
    // `position` moved at random by up to `size` along x and z.
    engine::Vec3 GetRandomArea(engine::Vec3 position, float size);

private:
    void on_start() override;
};
