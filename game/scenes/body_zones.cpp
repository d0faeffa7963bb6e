/*
 * Builds hit capsules on a model's bones and wires the head and body zones to one shared
 * DamageManager, so hits on either count against the same body. The capsule objects are made
 * first, then passed in as head and body.
 */
#include "game/scenes/body_zones.h"

#include "engine/physics/capsule_collider.h"
#include "game/actors/DamageManager.h"
#include "game/actors/Hit_Body.h"
#include "game/actors/Hit_Head.h"
#include "game/scenes/impact_effects.h"

namespace game {

engine::Object& zone_on_bone(engine::Scene& scene, const char* name, const content::HitCapsule& shape) {
    // The zone is a child of the bone, so the capsule moves with the animated model.
    engine::Object& zone = scene.create_object(name, shape.bone);
    auto& capsule = zone.add_component<engine::CapsuleCollider>();
    capsule.center = shape.center;
    capsule.radius = shape.radius;
    capsule.height = shape.height;
    capsule.direction = shape.direction;
    return zone;
}

void add_body_zones(engine::Scene& scene, engine::Object& root, DamageManager& hit_points, engine::Object& head,
                    engine::Object& body, std::int32_t body_damage, const SceneContent& content) {
    auto& head_zone = head.add_component<Hit_Head>();
    head_zone.RootObject = root;
    head_zone.damageManage = hit_points;
    auto& body_zone = body.add_component<Hit_Body>();
    // Only the body zone takes its damage from the caller; the head zone keeps the value Hit_Head
    // gives itself.
    body_zone.DamageMult = body_damage;
    body_zone.RootObject = root;
    body_zone.damageManage = hit_points;
    const SurfaceImpact flesh = surface_impact(scene.world(), Surface::flesh, content);
    give_impact(head_zone, flesh);
    give_impact(body_zone, flesh);
}

}  // namespace game
