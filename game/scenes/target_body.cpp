#include "game/scenes/target_body.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "content/blood_pool.h"
#include "content/dinosaur.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/mesh_renderer.h"
#include "game/actors/DamageManager.h"
#include "game/actors/EnterExitScrpt.h"
#include "game/actors/Enemy_dino.h"
#include "game/actors/PlayerDamage.h"
#include "game/actors/SmartDeadbodySkin.h"
#include "game/actors/SmartEnemySkin.h"
#include "game/mission/gunCustom.h"
#include "game/scenes/body_zones.h"
#include "game/scenes/dinosaur_table.h"

namespace game {

namespace {

// Capsules of one species, in the body's own space (+Z is where it faces,
// heights above its feet).
struct Shape {
    float body_radius;
    float body_length;
    float body_height;
    float head_radius;
    float head_forward;
    float head_height;
};

Shape shape_of(Species species) {
    switch (species) {
    case Species::velociraptor: return {0.45f, 2.2f, 1.0f, 0.25f, 1.4f, 1.5f};
    case Species::ankylosaurus: return {1.0f, 5.0f, 1.2f, 0.45f, 3.0f, 1.1f};
    case Species::stegosaurus: return {1.3f, 7.0f, 2.0f, 0.35f, 4.2f, 1.2f};
    case Species::parasaurolophus: return {1.1f, 6.5f, 2.4f, 0.45f, 3.8f, 3.8f};
    case Species::brontosaurus: return {2.2f, 14.0f, 4.0f, 0.6f, 11.0f, 9.0f};
    case Species::carnotaurus: return {1.0f, 6.0f, 2.2f, 0.55f, 3.6f, 3.0f};
    case Species::spinosaurus: return {1.5f, 10.0f, 3.0f, 0.7f, 6.0f, 3.8f};
    }
    return {1.0f, 4.0f, 1.5f, 0.5f, 2.5f, 2.0f};
}

// A wandering animal counts a waypoint as reached this close to it, and
// picks the next: near enough to have walked there, far enough that an agent
// standing on the mesh a little above or beside the ground point gets there.
constexpr float waypoint_reach = 2.0f;
// A dead animal's pool of blood spreads this far beyond its body's radius.
constexpr float pool_spread = 1.6f;

// A falling, fading roar: the death cry every body carries.
std::shared_ptr<const engine::AudioClip> death_cry() {
    static const std::shared_ptr<const engine::AudioClip> cry = [] {
        auto clip = std::make_shared<engine::AudioClip>();
        clip->name = "DinoDeathCry";
        constexpr int rate = 22050;
        constexpr float seconds = 0.9f;
        const int count = static_cast<int>(rate * seconds);
        clip->sample_rate = rate;
        clip->samples.reserve(static_cast<std::size_t>(count));
        float phase = 0.0f;
        for (int i = 0; i < count; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(count);
            const float pitch = 220.0f - 140.0f * t;
            phase += 2.0f * 3.14159265f * pitch / static_cast<float>(rate);
            const float growl = std::sin(phase) + 0.35f * std::sin(2.7f * phase);
            clip->samples.push_back(static_cast<std::int16_t>(9000.0f * (1.0f - t) * growl));
        }
        return clip;
    }();
    return cry;
}

// Without the synthesized sounds a body still has a cry to die with.
std::shared_ptr<const engine::AudioClip> or_fallback(std::shared_ptr<const engine::AudioClip> cry) {
    return cry ? cry : death_cry();
}

engine::CapsuleCollider& zone_capsule(engine::Object& zone, float radius, float height) {
    auto& capsule = *zone.get_component<engine::CapsuleCollider>();
    capsule.radius = radius;
    capsule.height = height;
    capsule.direction = 2;
    return capsule;
}

// The dead body's skins: a pool of blood, shown under the body when it dies,
// chosen by the living body's skin; both skin lists have one entry each.
void add_skins(engine::Scene& scene, engine::Object& root, engine::Object& skin, engine::Object& dead,
               DamageManager& hit_points, float body_radius) {
    auto& living = root.add_component<SmartEnemySkin>();
    living._Skins.emplace_back(skin);
    engine::Object& pool = scene.create_object("BloodPool", &dead);
    pool.transform().set_local_scale({pool_spread * body_radius, 1.0f, pool_spread * body_radius});
    pool.add_component<engine::MeshRenderer>().mesh = content::blood_pool_mesh();
    auto& dead_skins = dead.add_component<SmartDeadbodySkin>();
    dead_skins._Skin.emplace_back(pool);
    const engine::Handle<engine::Object> dead_body(dead);
    const engine::Handle<SmartEnemySkin> living_skin(living);
    const engine::Handle<SmartDeadbodySkin> dead_skin(dead_skins);
    const auto show = [dead_body, living_skin, dead_skin] {
        if (!dead_body || !living_skin || !dead_skin) return;
        dead_body->set_active(true);
        dead_skin->TurnThisSkinOn(living_skin->_i_CurrentSkin);
    };
    hit_points._OnEnemyDeath.AddListener(show);
    hit_points._OnPedestrianDeath.AddListener(show);
}

// The bite of a charging species: a trigger round the head, on the layer rays
// ignore, so neither the rifle nor the bullet ever meets it. The agent moves
// the body by hand, which the physics never makes collide with the player's
// capsule, so the trigger's entry hands the player to PlayerDamage.
void add_bite(engine::Scene& scene, engine::Object& head, engine::Vec3 head_centre, float reach) {
    engine::Object& bite = scene.create_object("Bite", &head);
    bite.set_layer(engine::ignore_raycast_layer);
    bite.transform().set_local_position(head_centre);
    auto& sphere = bite.add_component<engine::SphereCollider>();
    sphere.radius = reach;
    sphere.is_trigger = true;
    auto& jaws = bite.add_component<EnterExitScrpt>();
    jaws.activatorTags = {"Player"};
    const engine::Handle<PlayerDamage> damage(bite.add_component<PlayerDamage>());
    jaws.TriggerEnter_Events.AddListener([damage] {
        if (!damage) return;
        if (engine::Object* player = damage->world().find_with_tag("Player")) damage->Contact(*player);
    });
}

}  // namespace

engine::Object& build_target_body(engine::Scene& scene, engine::Object* parent, const Animal& animal,
                                  engine::Vec3 world_position, const SceneContent& content, int individual) {
    const Species kind = animal.kind();
    const Shape shape = shape_of(kind);
    const SpeciesRow& species = species_row(kind);
    const SpeciesSounds sounds = species_sounds(kind);
    const auto seed = 0x9e37u + 7919u * static_cast<std::uint32_t>(individual);
    engine::Object* root_ptr = nullptr;
    engine::Object* head = nullptr;
    engine::Object* body = nullptr;
    engine::Object* skin = nullptr;
    engine::Vec3 head_centre{0.0f};
    if (content.models) {
        const content::DinosaurBuild model = content::build_dinosaur(scene, parent, kind, seed);
        root_ptr = model.root;
        // The bones carry the part meshes; the first, the hips, holds all the others.
        skin = &model.root->child(0);
        head = &zone_on_bone(scene, "Head", model.head_zone);
        body = &zone_on_bone(scene, "Body", model.body_zone);
        head_centre = model.head_zone.center;
    } else {
        root_ptr = &scene.create_object(std::string(content::dinosaur_display_name(kind)), parent);
        head = &scene.create_object("Head", root_ptr);
        head->transform().set_local_position({0.0f, shape.head_height, shape.head_forward});
        zone_capsule(head->add_component<engine::CapsuleCollider>().object(), shape.head_radius,
                     2.4f * shape.head_radius);
        body = &scene.create_object("Body", root_ptr);
        body->transform().set_local_position({0.0f, shape.body_height, 0.0f});
        zone_capsule(body->add_component<engine::CapsuleCollider>().object(), shape.body_radius, shape.body_length);
    }
    engine::Object& root = *root_ptr;
    root.set_tag(animal.target ? "Enemy" : "pedestrian");
    root.transform().set_position_and_rotation(world_position, engine::math::euler(0.0f, animal.yaw, 0.0f));

    root.add_component<engine::AudioSource>().spatial_blend = 1.0f;
    auto& hit_points = root.add_component<DamageManager>();
    hit_points.hp = animal.hit_points;
    hit_points.isAttack = species.charges;
    hit_points.hitsound.push_back(or_fallback(content.sound(sounds.hit)));
    engine::Object& dead = scene.create_object("DeadBody", &root);
    dead.set_active(false);
    hit_points.deadbody.emplace_back(dead);
    if (gunCustom* mission = scene.find_first<gunCustom>()) hit_points.failReason = mission->_t_YouKilledCivilian;

    auto& agent = root.add_component<engine::NavMeshAgent>();
    agent.radius = species.agent_radius;
    agent.height = species.agent_height;
    agent.stopping_distance = waypoint_reach;

    auto& dino = root.add_component<Enemy_dino>();
    dino.isWalking = animal.walking;
    dino.walkSpeed = species.walk_speed;
    dino.runSpeed = species.run_speed;
    dino.walkClipSpeed = species.walk_clip_speed;
    dino.runClipSpeed = species.run_clip_speed;
    dino.stoppingDistance = species.stopping_distance;
    dino.attackSound = content.sound(sounds.attack);
    dino.walkingSound = content.sound(sounds.steps);
    dino.deathSound = or_fallback(content.sound(sounds.death));
    // The waypoints lie where the row puts them, as the animal's own spot does.
    for (std::size_t i = 0; i < animal.waypoints.size(); ++i) {
        engine::Object& waypoint = scene.create_object(
            root.name() + " WayPoint " + std::to_string(i + 1), parent);
        waypoint.set_tag("WayPoints");
        waypoint.transform().set_position(world_position + animal.waypoints[i] - animal.offset);
        dino.wayPoints.emplace_back(waypoint);
    }
    const engine::Handle<Enemy_dino> animal_body(dino);
    const auto fall = [animal_body] {
        if (animal_body) animal_body->OnDeath();
    };
    hit_points._OnEnemyDeath.AddListener(fall);
    hit_points._OnPedestrianDeath.AddListener(fall);
    if (skin) add_skins(scene, root, *skin, dead, hit_points, shape.body_radius);
    if (species.charges) add_bite(scene, *head, head_centre, species.bite_reach);

    add_body_zones(scene, root, hit_points, *head, *body, animal.body_damage, content);
    return root;
}

}  // namespace game
