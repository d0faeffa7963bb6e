#include "game/scenes/bullet_template.h"

#include "content/bullet_mesh.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_emitter.h"
#include "game/bullet/AS_rotation.h"
#include "game/bullet/AS_Bullet.h"
#include "game/scenes/bullet_camera_rig.h"
#include "game/scenes/level_table.h"

namespace game {

namespace {
// The bullet-follow preset finds the flying bullet by the name of its clone.
constexpr const char* bullet_name = "AS_Bullet 2 small";
// Degrees a frame the model rolls about its flight: a spin the bullet camera
// can follow (a real bullet's would blur at any time scale).
constexpr float spin_per_frame = 24.0f;
// A sniper rifle's bullet, metres a second, and how much faster ours flies.
constexpr float rifle_bullet_speed = 790.0f;
constexpr float flight_compression = 2.5f;
// Metres: one slow-motion step of the bullet's flight (its speed times the
// 0.01 s step at the camera's 0.05 time scale, about 1 m) and a margin.
constexpr float look_ahead = 1.15f;

// The model on a child of its own: the bullet turns its object to its
// velocity every physics step, which would undo a roll of the object itself.
void add_model(engine::Object& bullet) {
    engine::Object& model = bullet.scene().create_object("BulletModel", &bullet);
    model.add_component<engine::MeshRenderer>().mesh = content::bullet_mesh();
    model.add_component<AS_rotation>().Speed = {0.0f, 0.0f, spin_per_frame};
}

// A thin wake of disturbed air behind the bullet, laid along its path from
// a few metres out of the muzzle as one unbroken ribbon; it marks the shot's
// line through the scope and streams past the bullet camera.
void add_trail(engine::Object& bullet) {
    auto& trail = bullet.scene().create_object("BulletTrail", &bullet).add_component<engine::ParticleEmitter>();
    trail.burst = 0;
    trail.rate_per_metre = 4.0f;
    trail.ribbon = true;
    trail.stream_delay = 0.01f;
    trail.max_particles = 600;
    trail.speed = 0.0f;
    trail.radius = 0.01f;
    // At the muzzle speed a stream of 0.06 s is about 480 particles, under the cap.
    trail.lifetime = 0.06f;
    trail.lifetime_spread = 0.2f;
    trail.start_size = 0.03f;
    trail.end_size = 0.4f;
    trail.start_color = {0.9f, 0.9f, 0.92f, 0.5f};
    trail.end_color = {0.9f, 0.9f, 0.92f, 0.0f};
}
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
    // The bullet flies true: what the sniper aimed at, allowing for the drop,
    // the wind and a running animal's lead, is what it strikes. A homing
    // bullet would steer at whatever its launch path first crossed (often
    // the ground behind a moving animal) and spoil every lead.
    flight.Homing = false;
    // The shot's flight is compressed in time so that the bullet camera
    // shows it in a few seconds: the bullet flies `flight_compression` times
    // faster than a rifle bullet, and gravity and the wind act on it that
    // factor squared harder, so its path drops and drifts as a real one
    // would over the same ground. The look-ahead ray that slows it for the
    // last stretch is a little longer than one step of its slow-motion
    // flight, so it cannot step past a target.
    flight.MuzzleVelocity = rifle_bullet_speed * flight_compression;
    body.gravity_scale = flight_compression * flight_compression;
    flight.WindScale = flight_compression * flight_compression;
    flight.RunningRaylength = look_ahead;
    // A puff where a shot strikes the ground or a rock; from level 3 on it
    // also has the mission controller measure the enemies around the miss.
    flight.ParticleHit = templates.create_object("BulletImpact");
    add_model(bullet);
    add_trail(bullet);
    // The slow-motion camera the final kill shot rides along with.
    build_bullet_camera_rig(bullet);
    return bullet;
}

}  // namespace game
