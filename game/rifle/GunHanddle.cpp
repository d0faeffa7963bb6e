/*
 * Keeps one rifle as the current one and turns requests into calls on it or direct writes to its
 * fields. Start gathers the rifles and selects the first; later fire, zoom, reload and aim
 * requests do nothing while CurrentGun is unset.
 */
#include "game/rifle/GunHanddle.h"

#include <algorithm>

#include "engine/render/camera.h"
#include "game/rifle/FPSController.h"
#include "game/rifle/Gun.h"

void GunHanddle::on_start() {
    if (Guns.empty())
        for (Gun* gun : object().get_components_in_children<Gun>()) Guns.emplace_back(gun);
    if (FPScamera) {
        for (const auto& gun : Guns) {
            // The camera's present field of view becomes the rifle's unscoped value, so the camera
            // must not be zoomed yet.
            gun->NormalCamera = FPScamera;
            gun->fovTemp = FPScamera->field_of_view;
        }
    }
    SwitchGun(0);
}

// An index outside the list leaves every rifle inactive, while GunIndex and CurrentGun keep their
// last values.
void GunHanddle::SwitchGun(int index) {
    if (!FPScamera->enabled()) return;
    for (const auto& gun : Guns) gun->SetActive(false);
    if (index >= 0 && index < static_cast<int>(Guns.size())) {
        const auto& chosen = Guns[static_cast<std::size_t>(index)];
        GunIndex = index;
        CurrentGun = chosen->object().get_component<Gun>();
        chosen->SetActive(true);
    }
}

void GunHanddle::SwitchGun() {
    if (GunIndex + 1 >= static_cast<int>(Guns.size())) {
        SwitchGun(0);
    } else {
        SwitchGun(GunIndex + 1);
    }
}

void GunHanddle::Shoot() {
    if (CurrentGun) CurrentGun->Shoot();
}

void GunHanddle::Zoom() {
    if (CurrentGun) CurrentGun->Zooming = !CurrentGun->Zooming;
}

void GunHanddle::ZoomToggle() {
    if (CurrentGun) CurrentGun->ZoomToggle();
}

void GunHanddle::ZoomAdjust(int delta) {
    if (!CurrentGun || !CurrentGun->Active) return;
    // A step from where the scope is: up from the unscoped view raises it to
    // its first zoom step, then on to the last; down zooms out and finally
    // lowers it. Step 0 is the unscoped view.
    const int last = std::max(0, static_cast<int>(CurrentGun->ZoomFOVLists.size()) - 1);
    // An unscoped rifle counts as step 0 whatever IndexZoom still holds. With four zoom entries,
    // +1 from there gives step 1 and raises the scope; -1 from step 1 gives 0 and lowers it.
    const int current = CurrentGun->Zooming ? CurrentGun->IndexZoom : 0;
    const int next = std::clamp(current + delta, 0, last);
    CurrentGun->Zooming = next > 0;
    CurrentGun->IndexZoom = next;
}

void GunHanddle::Reload() {
    // Accepted only when ready, so a bolt cycle or running reload is not interrupted. Rounds still
    // loaded are discarded, not returned to AmmoPack here.
    if (!CurrentGun || CurrentGun->gunState != gun_state::ready) return;
    CurrentGun->AmmoIn = 0;
    CurrentGun->Clip = 0;
    CurrentGun->gunState = gun_state::reload_requested;
}

void GunHanddle::OffsetAdjust(engine::Vec2 delta) {
    if (CurrentGun) CurrentGun->Offset += delta;
}

void GunHanddle::HoldBreath(int noiseMult) {
    if (CurrentGun && CurrentGun->FPSmotor) CurrentGun->FPSmotor->breathHolderValtarget = static_cast<float>(noiseMult);
}
