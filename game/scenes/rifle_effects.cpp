#include "game/scenes/rifle_effects.h"

#include "content/bullet_mesh.h"
#include "engine/core/scene.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_emitter.h"
#include "game/bullet/AS_rotation.h"
#include "game/rifle/ShellDropSound.h"

namespace game {

namespace {
using engine::ParticleBlend;
using engine::ParticleEmitter;

constexpr const char* flash_name = "MuzzleFlash";
constexpr const char* shell_name = "Shell";
// Rays pass through layer 2: a case on the deck never stops a bullet or a camera.
constexpr int ignore_raycast_layer = 2;
// A case weighs about 12 g: the rifle's push of 2 N over one physics step throws it at a few metres a second.
constexpr float case_mass = 0.012f;

ParticleEmitter& emitter(engine::Object& effect, const char* name) {
    return effect.scene().create_object(name, &effect).add_component<ParticleEmitter>();
}
}  // namespace

engine::Handle<engine::Object> muzzle_flash_template(engine::World& world) {
    engine::Scene& templates = world.templates();
    if (engine::Object* built = templates.find(flash_name)) return built;
    engine::Object& flash = templates.create_object(flash_name);

    // The burst of light at the muzzle: one bright sprite for a few frames.
    ParticleEmitter& light = emitter(flash, "Flash");
    light.burst = 1;
    light.speed = 0.0f;
    light.local_space = true;
    light.lifetime = 0.06f;
    light.start_size = 0.3f;
    light.end_size = 0.45f;
    light.start_color = {1.0f, 0.7f, 0.35f, 0.9f};
    light.end_color = {1.0f, 0.5f, 0.15f, 0.0f};
    light.blend = ParticleBlend::additive;

    // Tongues of flame out along the barrel.
    ParticleEmitter& flames = emitter(flash, "Flames");
    flames.burst = 14;
    flames.cone_angle = 10.0f;
    flames.speed = 9.0f;
    flames.speed_spread = 0.5f;
    flames.local_space = true;
    flames.lifetime = 0.07f;
    flames.lifetime_spread = 0.3f;
    flames.start_size = 0.1f;
    flames.end_size = 0.06f;
    flames.start_color = {1.0f, 0.72f, 0.32f, 1.0f};
    flames.end_color = {1.0f, 0.38f, 0.08f, 0.0f};
    flames.blend = ParticleBlend::additive;
    flames.stretch = 0.012f;

    // Smoke that stays where it was let go as the rifle moves on.
    ParticleEmitter& smoke = emitter(flash, "Smoke");
    smoke.burst = 8;
    smoke.cone_angle = 25.0f;
    smoke.speed = 1.8f;
    smoke.speed_spread = 0.6f;
    smoke.drag = 2.0f;
    smoke.gravity = -0.03f;
    smoke.lifetime = 1.2f;
    smoke.lifetime_spread = 0.3f;
    smoke.start_size = 0.08f;
    smoke.end_size = 0.5f;
    smoke.start_color = {0.75f, 0.75f, 0.74f, 0.35f};
    smoke.end_color = {0.8f, 0.8f, 0.8f, 0.0f};
    smoke.fade_in = 0.1f;
    return flash;
}

engine::Handle<engine::Object> shell_template(engine::World& world) {
    engine::Scene& templates = world.templates();
    if (engine::Object* built = templates.find(shell_name)) return built;
    engine::Object& shell = templates.create_object(shell_name);
    shell.set_layer(ignore_raycast_layer);

    auto& body = shell.add_component<engine::Rigidbody>();
    body.mass = case_mass;
    body.drag = 0.1f;
    // The rifle's random torque would spin a case this light beyond what a
    // physics step can follow; the case tumbles in its model instead.
    body.freeze_rotation = true;
    auto& box = shell.add_component<engine::BoxCollider>();
    box.size = {2.0f * content::shell_case_radius, 2.0f * content::shell_case_radius, content::shell_case_length};
    shell.add_component<ShellDropSound>();

    engine::Object& model = templates.create_object("Case", &shell);
    model.set_layer(ignore_raycast_layer);
    model.add_component<engine::MeshRenderer>().mesh = content::shell_case_mesh();
    model.add_component<AS_rotation>().Speed = {9.0f, 23.0f, 4.0f};
    return shell;
}

}  // namespace game
