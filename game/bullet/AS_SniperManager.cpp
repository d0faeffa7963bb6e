/*
 * Stores the first environment found at creation; this manager does not look again later.
 */
#include "game/bullet/AS_SniperManager.h"

#include "engine/core/world.h"
#include "game/bullet/AS_Environment.h"

engine::Handle<AS_Environment> AS_SniperKit::Environment;

void AS_SniperManager::on_create() { AS_SniperKit::Environment = world().find_first<AS_Environment>(); }
