#pragma once
// The rifles' bullet template "AS_Bullet 2 small": a physics body under
// gravity with the bullet component, its plain-hit impact effect, its
// spinning model and its trail, and the bullet-camera rig of the final kill
// shot. It lives in the world's template
// store, built once per world; the rifles clone it for every shot.

#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

namespace game {

engine::Handle<engine::Object> build_bullet_template(engine::World& world);

}  // namespace game
