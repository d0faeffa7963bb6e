#include "game/scenes/bullet_template.h"

#include "engine/physics/rigidbody.h"
#include "game/bullet/AS_Bullet.h"
#include "game/scenes/bullet_camera_rig.h"
#include "game/scenes/level_table.h"

namespace game {

namespace {
// The bullet-follow preset finds the flying bullet by the name of its clone.
constexpr const char* bullet_name = "AS_Bullet 2 small";
}  // namespace

engine::Handle<engine::Object> build_bullet_template(engine::World& world) {
    engine::Scene& templates = world.templates();
    // Templates outlive scene loads: a level loaded again reuses the one it built before.
    if (engine::Object* built = templates.find(bullet_name)) return built;
    engine::Object& bullet = templates.create_object(bullet_name);

    // The bullet falls under gravity, so its launch predicts the curved path
    // (and locks onto what that path meets); it has no collider of its own, so
    // it never bounces off what it flies through.
    auto& body = bullet.add_component<engine::Rigidbody>();
    body.use_gravity = true;
    body.mass = 1.0f;
    body.drag = 0.0f;
    body.angular_drag = 0.0f;

    auto& flight = bullet.add_component<AS_Bullet>();
    flight.Damage = bullet_damage;
    // A puff where a shot strikes the ground or a rock; from level 3 on it
    // also has the mission controller measure the enemies around the miss.
    flight.ParticleHit = templates.create_object("BulletImpact");
    // The slow-motion camera the final kill shot rides along with.
    build_bullet_camera_rig(bullet);
    return bullet;
}

}  // namespace game
