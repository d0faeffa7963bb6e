#pragma once
// The gun holder: keeps the rig's rifles, keeps exactly one of them active,
// hands every rifle the view camera, and forwards fire, zoom, reload and
// aim-offset requests to the current rifle.

#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace engine {
class Camera;
}
class Gun;

class GunHanddle : public engine::Component {
    ENGINE_COMPONENT(GunHanddle)
public:
    engine::Handle<engine::Camera> FPScamera;  // the view camera handed to every rifle
    std::vector<engine::Handle<Gun>> Guns;     // when empty at start: every Gun in this hierarchy
    int GunIndex = 0;
    engine::Handle<Gun> CurrentGun;

    // Deactivates every rifle, then activates the one at `index` if there is
    // one; nothing at all happens while the view camera is disabled.
    void SwitchGun(int index);
    // The next rifle, wrapping to the first.
    void SwitchGun();
    void Shoot();
    void Zoom();
    void ZoomToggle();
    // Moves the scope `delta` zoom steps from where it is (the wheel gives -1
    // and 1), within the rifle's zoom list; step 0 lowers the scope.
    void ZoomAdjust(int delta);
    void Reload();
    void OffsetAdjust(engine::Vec2 delta);
    void HoldBreath(int noiseMult);

private:
    void on_start() override;
};
