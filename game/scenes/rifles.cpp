#include "game/scenes/rifles.h"

#include <string>

#include "engine/animation/clip_player.h"
#include "engine/audio/audio_source.h"
#include "engine/core/scene.h"
#include "content/rifle_mesh.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "game/rifle/Gun.h"
#include "game/scenes/rifle_effects.h"
#include "game/scenes/rifle_table.h"

namespace game {

namespace {
// Spent cases leave at the ejection port, to the rifle's right; the flash sits
// at the end of the barrel.
constexpr engine::Vec3 shell_spawn_position{0.03f, 0.04f, 0.15f};
constexpr engine::Vec3 muzzle_position{0.0f, 0.02f, 0.9f};
const engine::Vec3 shell_throw = engine::math::normalized({1.0f, 0.9f, -0.3f});

// The view camera the rifle node hangs under. The gun holder hands it and its
// field of view only to the rifles it lists, the active ones; the others get
// them here.
engine::Handle<engine::Camera> view_camera_above(engine::Object& node) {
    for (engine::Object* o = &node; o; o = o->parent())
        if (o->compare_tag("MainCamera"))
            if (auto* camera = o->get_component<engine::Camera>()) return camera;
    return {};
}

engine::Object& rifle_node(engine::Object& parent, const char* name, engine::Vec3 position) {
    engine::Object& node = parent.scene().create_object(name, &parent);
    node.set_layer(rifle_layer);
    node.transform().set_local_position(position);
    return node;
}

// The rifle's model: body, bolt and magazine parts on the rifle layer.
// Returns where its muzzle is.
engine::Vec3 add_model(engine::Object& rifle, int id) {
    const content::RifleModel model = content::rifle_model(id);
    const auto part = [&](const char* name, const engine::MeshRef& mesh, engine::Vec3 at) {
        if (!mesh) return;
        engine::Object& o = rifle_node(rifle, name, at);
        o.add_component<engine::MeshRenderer>().mesh = mesh;
    };
    part("RifleBody", model.body, engine::Vec3(0.0f));
    part("RifleBolt", model.bolt, model.bolt_pivot);
    part("RifleMagazine", model.magazine, model.magazine_pivot);
    return model.muzzle;
}

Gun& build_rifle(engine::Object& rifle_parent, const RifleRow& row, const engine::Handle<engine::Object>& bullets,
                 const engine::Handle<engine::Camera>& view, const SceneContent& content) {
    engine::Object& rifle = rifle_parent.scene().create_object("Rifle" + std::to_string(row.id), &rifle_parent);
    rifle.set_layer(rifle_layer);
    rifle.transform().set_local_position(rifle_rest_position);

    Gun& gun = rifle.add_component<Gun>();
    gun.Bullets = bullets;
    gun.NormalCamera = view;
    // Switching to a rifle puts the view back to this field of view at once.
    if (view) gun.fovTemp = view->field_of_view;
    gun.ShellSpawn = rifle_node(rifle, "ShellSpawn", shell_spawn_position);
    // Its right-hand side is the way the case is thrown: out to the right, up and a little back.
    gun.ShellSpawn->transform().set_local_rotation(engine::math::from_to_rotation(engine::math::right, shell_throw));
    gun.MuzzlePoint = rifle_node(rifle, "MuzzlePoint", muzzle_position);
    if (content.models) {
        gun.MuzzleFX = muzzle_flash_template(rifle.scene().world());
        gun.Shell = shell_template(rifle.scene().world());
    }
    gun.FireRate = row.fire_rate;
    gun.KickPower = row.kick_power;
    gun.ZoomFOVLists = row.zoom_fovs;
    gun.CooldownTime = row.cooldown_time;
    gun.BoltTime = row.bolt_time;
    gun.SemiAuto = row.semi_auto;
    // A mission's own bullet count is what limits the player, never the spare rounds.
    gun.InfinityAmmo = true;
    gun.BulletNum = row.bullet_num;
    gun.Clip = row.clip_size;
    gun.ClipSize = row.clip_size;
    gun.AmmoPack = row.ammo_pack;

    auto& clips = rifle.add_component<engine::ClipPlayer>();
    clips.add_clip(gun.IdlePose, row.clips.idle, engine::WrapMode::loop);
    clips.add_clip(gun.ShootPose, row.clips.shoot, engine::WrapMode::once);
    clips.add_clip(gun.BoltPose, row.clips.bolt, engine::WrapMode::once);
    clips.add_clip(gun.ReloadPose, row.clips.reload, engine::WrapMode::once);

    gun.SoundGunFire = content.sound(row.sounds.shot);
    gun.SoundBoltStart = content.sound(row.sounds.bolt_start);
    gun.SoundBoltEnd = content.sound(row.sounds.bolt_end);
    gun.SoundReloadStart = content.sound(row.sounds.reload_start);
    gun.SoundReloadEnd = content.sound(row.sounds.reload_end);
    // With its model the flash sits at the end of that rifle's own barrel.
    if (content.models) gun.MuzzlePoint->transform().set_local_position(add_model(rifle, row.id));

    rifle.add_component<engine::AudioSource>();
    rifle.set_active(row.id == 0);
    return gun;
}
}  // namespace

std::vector<engine::Handle<Gun>> build_rifles(engine::Object& rifle_parent,
                                              engine::Handle<engine::Object> bullet_template,
                                              const SceneContent& content) {
    const engine::Handle<engine::Camera> view = view_camera_above(rifle_parent);
    std::vector<engine::Handle<Gun>> rifles;
    for (const RifleRow& row : rifle_table()) rifles.emplace_back(build_rifle(rifle_parent, row, bullet_template, view, content));
    return rifles;
}

}  // namespace game
