#pragma once
// The bullet-camera rig "CustomCamAnim" that the final kill shot's bullet
// carries: a switched-off child of the bullet with its own camera, the
// "CustomBulletCam" animation that circles the flying bullet, motion blur,
// radial blur, depth of field and the look-at behaviour actionCam. The
// bullet-follow preset switches it on when the bullet's path meets a target.

#include "engine/core/object.h"

namespace game {

// Builds the rig under `bullet`; the bullet's AS_Bullet, when it has one
// already, gets it as its CustomCamAnim.
void build_bullet_camera_rig(engine::Object& bullet);

}  // namespace game
