/*
 * Compares the entering object's name exactly, so a bullet with any suffix on its name is not
 * logged.
 */
#include "game/bullet/CollisionDetection.h"

#include "engine/core/log.h"
#include "engine/physics/collider.h"

void CollisionDetection::on_trigger_enter(engine::Collider& other) {
    const std::string& name = other.object().name();
    if (name == "AS_Bullet") engine::log::chatter(engine::LogLevel::info, name + " ye bullets pakarli");
}
