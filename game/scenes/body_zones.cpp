#include "game/scenes/body_zones.h"

#include "engine/physics/capsule_collider.h"

namespace game {

engine::Object& zone_on_bone(engine::Scene& scene, const char* name, const content::HitCapsule& shape) {
    engine::Object& zone = scene.create_object(name, shape.bone);
    auto& capsule = zone.add_component<engine::CapsuleCollider>();
    capsule.center = shape.center;
    capsule.radius = shape.radius;
    capsule.height = shape.height;
    capsule.direction = shape.direction;
    return zone;
}

}  // namespace game
