#pragma once
// What a shot shows at the rifle: the muzzle flash (a burst of light with
// flame tongues and a wisp of smoke, attached to the muzzle so it kicks with
// the rifle) and the spent case the bolt throws out to the right (brass with
// a physics body, tumbling, ringing the sound manager's shell sound where it
// lands). The flash is drawn by the view camera, not the rifle's own, so it
// shows through the scope as well. Templates in the world's store, built once
// per world.

#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

namespace game {

engine::Handle<engine::Object> muzzle_flash_template(engine::World& world);
engine::Handle<engine::Object> shell_template(engine::World& world);

}  // namespace game
