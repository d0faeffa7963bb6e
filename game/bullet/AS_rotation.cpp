/*
 * Applies Speed unscaled, so a higher frame rate spins the object faster.
 */
#include "game/bullet/AS_rotation.h"

#include "engine/core/transform.h"

void AS_rotation::update() { transform().rotate(Speed, engine::Space::self); }
