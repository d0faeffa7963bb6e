/*
 * Builds the vehicles and people a level row names, and connects them to the level's behaviours. A
 * kind is looked up in a table to get its builder, which creates the piece under the level object
 * with its movement, sound and, for people, hit points and enemy logic. The finished piece then
 * goes to fill_slot, which checks that it has the component the named slot needs before storing
 * it. The two steps meet only in those components, so a builder that stops adding one makes its
 * slot fail.
 */
#include "game/scenes/level_set_pieces.h"

#include <cstdint>
#include <string>

#include "content/human.h"
#include "content/vehicles.h"
#include "engine/animation/animation_controller.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/character_controller.h"
#include "engine/ui/position_tween.h"
#include "game/actors/DamageManager.h"
#include "game/actors/Enemy.h"
#include "game/actors/EnemyGunfire.h"
#include "game/actors/HumanDeath.h"
#include "game/actors/Spinner.h"
#include "game/actors/TravelPose.h"
#include "game/mission/LevelWiseCustomization.h"
#include "game/scenes/body_zones.h"

namespace game {

namespace {

using engine::Object;
using engine::Vec3;

// Only x and z are relative to the sniper spot; height is taken as given. From a spot at (0, 24,
// 0), a route point (-200, 80, 300) stays at height 80 and does not become 104.
Vec3 at(Vec3 origin, Vec3 offset) { return {origin.x + offset.x, offset.y, origin.z + offset.z}; }

// A piece's look: the same place gives the same piece.
std::uint32_t seed_of(const SetPiece& piece) {
    // The route must have at least one point. The sniper spot plays no part, so moving it does not
    // change how a piece looks.
    const Vec3 p = piece.route.front();
    // Goes through a signed integer because converting a negative float straight to unsigned is
    // undefined. Fractions are cut off, so 20.2 and 20.9 count as the same place.
    const auto x = static_cast<std::uint32_t>(static_cast<std::int32_t>(p.x));
    const auto z = static_cast<std::uint32_t>(static_cast<std::int32_t>(p.z));
    return 0x51edu ^ (x * 73856093u) ^ (z * 19349663u);
}

// Travels its route to and fro over its duration, until a level behaviour
// stops it, facing the way it goes.
void travel(Object& root, const SetPiece& piece, Vec3 origin, bool drives) {
    auto& motion = root.add_component<engine::PositionTween>();
    // Only the first and last points are used; points between them would be ignored, and a route
    // of one point gives no movement.
    motion.from = at(origin, piece.route.front());
    motion.to = at(origin, piece.route.back());
    motion.duration = piece.duration;
    // Placed at the start at once, so the piece is not at the level's origin before the tween
    // first runs.
    root.transform().set_position(motion.from);
    root.add_component<TravelPose>().follow_ground = drives;
}

void loop_sound(Object& root, const SceneContent& content, const char* name) {
    auto& source = root.add_component<engine::AudioSource>();
    source.clip = content.sound(name);
    source.loop = true;
    source.spatial_blend = 1.0f;
    source.play_on_awake = true;
}

// A part the model lacks is skipped. With a mover the spinner is tied to that body, as the jeep's
// wheels are; without one it is independent, as the rotors are.
void spin(const content::SpinningPart& part, Object* mover) {
    if (!part.object) return;
    auto& spinner = part.object->add_component<Spinner>();
    spinner.axis = part.axis;
    spinner.rpm = part.rpm;
    if (mover) spinner.mover = *mover;
}

Object& helicopter(engine::Scene& scene, Object& level, const SetPiece& piece, Vec3 origin,
                   const SceneContent& content) {
    // Without models an empty object still flies the route, so the level's slot and its stop
    // behaviour have something to work on. It has no rotors and no sound.
    if (!content.models) {
        Object& bare = scene.create_object("Helicopter", &level);
        travel(bare, piece, origin, false);
        return bare;
    }
    const content::HelicopterBuild built = content::build_helicopter(scene, &level, seed_of(piece));
    travel(*built.root, piece, origin, false);
    // The rotors keep turning when it stops to hover.
    spin(built.main_rotor, nullptr);
    spin(built.tail_rotor, nullptr);
    loop_sound(*built.root, content, "rotor_loop");
    return *built.root;
}

Object& jeep(engine::Scene& scene, Object& level, const SetPiece& piece, Vec3 origin, const SceneContent& content) {
    // The bare jeep also gets its tween from travel, which the "_Jeep" slot requires.
    if (!content.models) {
        Object& bare = scene.create_object("Jeep", &level);
        travel(bare, piece, origin, true);
        return bare;
    }
    const content::JeepBuild built = content::build_jeep(scene, &level, seed_of(piece));
    travel(*built.root, piece, origin, true);
    for (const content::SpinningPart& wheel : built.wheels) spin(wheel, built.root);
    loop_sound(*built.root, content, "jeep_engine_loop");
    // The driver is only a figure in the seat: he is not made through person(), so he gets no hit
    // zones, hit points or Enemy here. The seed is one higher than the jeep's to give him a look
    // of his own.
    if (built.driver_seat) {
        const content::HumanBuild driver =
            content::build_human(scene, built.driver_seat, content::HumanLook::guard, seed_of(piece) + 1);
        if (auto* animator = driver.root->get_component<engine::AnimationController>())
            animator->set_bool("cardrive", true);
    }
    return *built.root;
}

// A person of the valley the sniper can shoot: hit zones on the head and the
// trunk, hit points, and a fall when they are gone. Their deaths are neither
// kills nor wrong kills (their tag is their own), so every level's objective
// still counts dinosaurs only.
Object& person(engine::Scene& scene, Object& level, const SetPiece& piece, Vec3 origin, const SceneContent& content,
               content::HumanLook look, const char* tag, Enemy::_animationType pose, float walk_speed) {
    const content::HumanBuild built = content::build_human(scene, &level, look, seed_of(piece));
    Object& root = *built.root;
    root.set_tag(tag);
    root.transform().set_position_and_rotation(at(origin, piece.route.front()), engine::math::euler(0.0f, piece.yaw, 0.0f));

    // The body's capsule walks it over the ground; rays pass through it (layer
    // 2) and strike the zones on its bones instead.
    root.set_layer(2);
    auto& capsule = root.add_component<engine::CharacterController>();
    capsule.height = built.height;
    capsule.radius = 0.35f;
    // Centred at half the height so that the capsule's foot is at the root's origin: a body 1.8
    // high gets its centre at 0.9.
    capsule.center = {0.0f, 0.5f * built.height, 0.0f};

    auto& source = root.add_component<engine::AudioSource>();
    source.spatial_blend = 1.0f;
    auto& hit_points = root.add_component<DamageManager>();
    hit_points.hp = 100;
    // An empty, inactive object goes into the dead body list; the fall is left to HumanDeath,
    // which is given the animator below.
    Object& dead = scene.create_object("DeadBody", &root);
    dead.set_active(false);
    hit_points.deadbody.emplace_back(dead);

    add_body_zones(scene, root, hit_points, zone_on_bone(scene, "Head", built.head_zone),
                   zone_on_bone(scene, "Body", built.body_zone), 100, content);

    // May be null. The enemy and the death then keep their animator unset, and no gunfire is
    // added.
    auto* animator = root.get_component<engine::AnimationController>();
    auto& enemy = root.add_component<Enemy>();
    enemy._animationTpyes = pose;
    enemy._f_AnimationSpeed = 1.0f;
    enemy.speed = walk_speed;
    enemy.characterController = capsule;
    if (animator) enemy._animator = *animator;
    // Looked up once, while building, so the player must already be in the scene; otherwise the
    // enemy is left without one.
    if (Object* player = scene.find("Player")) enemy._playerMe = *player;

    auto& death = root.add_component<HumanDeath>();
    // Death watches the same hit points that the body zones were given, and shares its audio
    // source with the gunfire.
    death.body = hit_points;
    if (animator) death.animator = *animator;
    death.walker = enemy;
    death.source = source;
    death.cry = content.sound("human_death");

    // Only a figure built with a muzzle can shoot, so an unarmed one gets no gunfire.
    if (built.muzzle && animator) {
        auto& gunfire = root.add_component<EnemyGunfire>();
        gunfire.animator = *animator;
        gunfire.body = hit_points;
        gunfire.source = source;
        gunfire.shot = content.sound("enemy_shot");
        gunfire.MuzzlePoint = *built.muzzle;
    }
    return root;
}

Object& poacher(engine::Scene& scene, Object& level, const SetPiece& piece, Vec3 origin, const SceneContent& content) {
    return person(scene, level, piece, origin, content, content::HumanLook::poacher, "Poacher",
                  Enemy::_animationType::humanoidIdle, 0.0f);
}

// The herders of level 14 walk with their herd until the shot makes them freeze.
Object& herder(engine::Scene& scene, Object& level, const SetPiece& piece, Vec3 origin, const SceneContent& content) {
    return person(scene, level, piece, origin, content, content::HumanLook::civilian, "Herder",
                  Enemy::_animationType::simpleWalk, 1.1f);
}

struct Kind {
    std::string_view name;
    SetPieceBuilder build;
};
// A new kind needs a builder with the SetPieceBuilder signature and one entry here. Names are
// compared exactly, and the first match wins.
constexpr Kind kinds[] = {
    {"helicopter", helicopter},
    {"jeep", jeep},
    {"poacher", poacher},
    {"herder", herder},
};

// Appends instead of replacing, so several pieces can share a slot, as the two herders of level 14
// do.
bool add_enemy(std::vector<engine::Handle<Enemy>>& list, Object& piece, std::string& problem) {
    Enemy* enemy = piece.get_component<Enemy>();
    if (!enemy) {
        problem = "'" + piece.name() + "' has no Enemy";
        return false;
    }
    list.emplace_back(*enemy);
    return true;
}

}  // namespace

SetPieceBuilder set_piece_builder(std::string_view kind) {
    for (const Kind& k : kinds)
        if (k.name == kind) return k.build;
    return nullptr;
}

// The text in problem is written only on failure. The helicopter and jeep slots hold one piece
// each, so a second one replaces the first.
bool fill_slot(LevelWiseCustomization& behaviours, std::string_view slot, Object& piece, std::string& problem) {
    if (slot == "_go_Helicopter") {
        behaviours._go_Helicopter = piece;
        return true;
    }
    if (slot == "_Jeep") {
        // This slot stores the movement and not the object, because stopping the jeep means acting
        // on its tween.
        auto* motion = piece.get_component<engine::PositionTween>();
        if (!motion) {
            problem = "'" + piece.name() + "' does not move";
            return false;
        }
        behaviours._Jeep = *motion;
        return true;
    }
    if (slot == "_Enemies") return add_enemy(behaviours._Enemies, piece, problem);
    if (slot == "_Enemies13") return add_enemy(behaviours._Enemies13, piece, problem);
    if (slot == "_Enemies14") return add_enemy(behaviours._Enemies14, piece, problem);
    problem = "no slot '" + std::string(slot) + "'";
    return false;
}

}  // namespace game
