#pragma once
// The bullet-follow preset of the mission's final kill shot. When the bullet's
// path first crosses a hit zone the time scale drops to 0.05 and the camera rig
// the bullet carries takes over from the scope; when the target comes within
// the look-ahead ray the bullet slows to 50 units per second at a time scale of
// 0.03 and the rig stays behind in the air to watch it; at the hit the time
// scale goes to 0.1 for a real second and the rig watches the struck body.
// A bullet still flying 10 real seconds after the detection or the hit is
// removed, unless it is still closing in on the target it announced. Once the
// bullet is gone the scope comes back, unless its shot made the mission's
// last kill: then the struck target stays in view behind the result screens.

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/time/routine.h"
#include "game/bullet/AS_ActionPreset.h"

class AP_BulletFollowPreset8 : public AS_ActionPreset {
    ENGINE_COMPONENT(AP_BulletFollowPreset8)
public:
    // The name a spawned copy of the rifles' bullet template carries.
    static constexpr const char* live_bullet_name = "AS_Bullet 2 small(Clone)";

    float ZoomMulti = 1.0f;

private:
    engine::Vec3 recentPos{0.0f};
    engine::Quat recentRot{0.0f, 0.0f, 0.0f, 0.0f};

public:
    void Shoot(engine::Object& bullet) override;
    void FirstDetected(AS_Bullet& bullet, AS_BulletHiter& target, engine::Vec3 point) override;
    void TargetDetected(AS_Bullet& bullet, AS_BulletHiter& target, engine::Vec3 point) override;
    void TargetHited(AS_Bullet& bullet, AS_BulletHiter& target, engine::Vec3 point) override;
    // Removes the bullet 10 real seconds on, when it is still flying and not
    // on its last stretch toward an announced target.
    engine::Routine WapasAjaoCameraKJunoonSe();

private:
    // Hands the view back to the scope once `bullet` is gone, unless the
    // mission has been won; a rig left in the air is put away.
    engine::Routine ScopeBackOnceBulletIsGone(engine::Handle<engine::Object> bullet,
                                              engine::Handle<engine::Object> rig);
    void SetScopeCamerasEnabled(bool enabled);
};
