#include "game/actors/TravelPose.h"

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/terrain_collider.h"

void TravelPose::on_enable() { last_ = transform().position(); }

void TravelPose::late_update() {
    engine::Vec3 p = transform().position();
    if (auto* physics = follow_ground ? engine::PhysicsSystem::of(world()) : nullptr) {
        // From well above, so a rise in the ground ahead is found too.
        constexpr float above = 200.0f;
        for (const engine::RaycastHit& hit :
             physics->raycast_all({p.x, p.y + above, p.z}, {0.0f, -1.0f, 0.0f}, 2.0f * above,
                                  engine::default_raycast_layers, false)) {
            // The valley's height field, not a tree or a rock on it.
            if (!dynamic_cast<const engine::TerrainCollider*>(hit.collider.get())) continue;
            p.y = hit.point.y + clearance;
            break;
        }
    }
    const engine::Vec3 moved = p - last_;
    if (face_travel && moved.x * moved.x + moved.z * moved.z > 1e-6f)
        transform().set_position_and_rotation(p, engine::math::look_rotation({moved.x, 0.0f, moved.z}));
    else
        transform().set_position(p);
    last_ = p;
}
