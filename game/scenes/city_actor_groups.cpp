#include "game/scenes/city_actor_groups.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "content/carried_props.h"
#include "content/human.h"
#include "content/human_animator.h"
#include "content/human_poses.h"
#include "engine/animation/animation_controller.h"
#include "engine/animation/bone_search.h"
#include "engine/audio/audio_source.h"
#include "engine/core/wiring.h"
#include "engine/core/world.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_emitter.h"
#include "game/actors/DamageManager.h"
#include "game/actors/DrugDealerManager.h"
#include "game/actors/DrugPlayer.h"
#include "game/actors/Enemy.h"
#include "game/actors/EnemyGunfire.h"
#include "game/actors/EnemyPedestrain.h"
#include "game/actors/EnterExitScrpt.h"
#include "game/actors/Explosions.h"
#include "game/actors/HumanDeath.h"
#include "game/actors/PoseStride.h"
#include "game/actors/ShootingManager.h"
#include "game/actors/SucideBomberManager.h"
#include "game/actors/WalkingAI.h"
#include "game/actors/bombBlaster.h"
#include "game/actors/lvl9.h"
#include "game/actors/lvlOneFailScript.h"
#include "game/actors/lvlSixScript.h"
#include "game/actors/policeScript.h"
#include "game/mission/gunCustom.h"
#include "game/scenes/body_zones.h"

namespace game {

namespace {

using engine::Object;
using engine::Vec3;
using Route = std::vector<Vec3>;

// A waypoint volume reaches this far round its point; with the body's
// capsule a walker counts it a metre and a third before the point.
constexpr float waypoint_reach = 1.0f;
// Volumes sit round a standing person's middle, above the street.
constexpr float volume_height = 0.9f;
constexpr float capsule_radius = 0.35f;
// Triggers and the bodies' own capsules are not for bullets: rays pass
// through this layer and strike the hit zones on the bones.
constexpr int ignore_rays_layer = 2;
// A body hit takes all of a person's hit points, as in the valley.
constexpr std::int32_t person_hit_points = 100;
constexpr std::int32_t body_hit_damage = 100;
// The paces of the poses that carry a body (metres per second).
constexpr float run_pace = 4.0f;
// A hostage is held this far in front of the gunman.
constexpr float hostage_step = 0.55f;
// Scaled seconds a blast stays in the street, its smoke and echo gone by then.
constexpr float explosion_life = 8.0f;

// What one group's build works with.
struct Build {
    engine::Scene& scene;
    Object& group_root;
    const CityActorGroup& group;
    Object* player;
    const SceneContent& content;
    gunCustom* mission;
};

std::uint32_t seed_of(const CityActorGroup& group, int index) {
    std::uint32_t h = 0x811c9dc5u;
    for (const char c : group.name) h = (h ^ static_cast<std::uint8_t>(c)) * 16777619u;
    return h ^ (0x9e3779b9u * static_cast<std::uint32_t>(index + 1));
}

void note(Object& where, std::string problem) {
    auto* notes = where.get_component<engine::WiringNotes>();
    if (!notes) notes = &where.add_component<engine::WiringNotes>();
    notes->problems.push_back(std::move(problem));
}

// The look of that name ("civilian", "police"...); a businessman dresses as
// a civilian until the people have a look of their own for him.
std::optional<content::HumanLook> look_named(std::string_view name) {
    for (const content::HumanLook look : content::all_human_looks) {
        std::string lower(content::human_display_name(look));
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
        if (lower == name) return look;
    }
    if (name == "businessman") return content::HumanLook::civilian;
    return std::nullopt;
}

engine::Quat facing(float yaw) { return engine::math::euler(0.0f, yaw, 0.0f); }

// The yaw that looks from `from` to `to` over the street.
float yaw_toward(Vec3 from, Vec3 to) {
    const Vec3 d = to - from;
    if (std::abs(d.x) < engine::math::epsilon && std::abs(d.z) < engine::math::epsilon) return 0.0f;
    return engine::math::euler_angles(engine::math::look_rotation(Vec3(d.x, 0.0f, d.z))).y;
}

// A silent cry, for bodies built without the synthesized sounds.
std::shared_ptr<const engine::AudioClip> hush() {
    static const auto clip = [] {
        auto made = std::make_shared<engine::AudioClip>();
        made->name = "hush";
        made->samples.assign(2205, 0);
        return std::shared_ptr<const engine::AudioClip>(made);
    }();
    return clip;
}

std::shared_ptr<const engine::AudioClip> cry_of(const SceneContent& content) {
    auto cry = content.sound("human_death");
    return cry ? cry : hush();
}

void trigger_volume(Object& object, float radius) {
    object.set_layer(ignore_rays_layer);
    auto& volume = object.add_component<engine::SphereCollider>();
    volume.is_trigger = true;
    volume.radius = radius;
    volume.center = {0.0f, volume_height, 0.0f};
}

// The waypoint volumes of a route, tagged for the walkers that count them.
std::vector<engine::Handle<Object>> waypoints(Build& b, const Route& points, std::size_t first,
                                              const std::string& label) {
    std::vector<engine::Handle<Object>> out;
    for (std::size_t i = first; i < points.size(); ++i) {
        Object& point = b.scene.create_object(label + " WayPoint " + std::to_string(i), &b.group_root);
        point.set_tag("WayPoints");
        point.transform().set_position(points[i]);
        trigger_volume(point, waypoint_reach);
        out.emplace_back(point);
    }
    return out;
}

// One of the city's people, as the valley's are: a body of its look on a
// capsule that carries it over the street, hit zones on its head and trunk,
// hit points whose death means what its tag says, and a fall. A body
// tagged Enemy also gets the enemy soldier's component (its pose, its
// gravity, an alert the level may raise) and, armed, its gunfire.
struct Person {
    Object* root = nullptr;
    content::HumanBuild built;
    engine::AnimationController* animator = nullptr;
    DamageManager* hit_points = nullptr;
    HumanDeath* death = nullptr;
    Enemy* enemy = nullptr;
    engine::AudioSource* source = nullptr;
};

Person person(Build& b, const std::string& name, content::HumanLook look, const std::string& tag, Vec3 at, float yaw,
              std::string_view pose, int index) {
    Person p;
    p.built = content::build_human(b.scene, &b.group_root, look, seed_of(b.group, index));
    Object& root = *p.built.root;
    p.root = &root;
    root.set_name(name);
    root.set_tag(tag);
    root.transform().set_position(at);
    root.transform().set_local_rotation(facing(yaw));
    root.set_layer(ignore_rays_layer);
    p.animator = root.get_component<engine::AnimationController>();

    auto& capsule = root.add_component<engine::CharacterController>();
    capsule.height = p.built.height;
    capsule.radius = capsule_radius;
    capsule.center = {0.0f, 0.5f * p.built.height, 0.0f};

    p.source = &root.add_component<engine::AudioSource>();
    p.source->spatial_blend = 1.0f;
    auto& hit_points = root.add_component<DamageManager>();
    p.hit_points = &hit_points;
    hit_points.hp = person_hit_points;
    Object& dead = b.scene.create_object("DeadBody", &root);
    dead.set_active(false);
    hit_points.deadbody.emplace_back(dead);
    if (b.mission) hit_points.failReason = b.mission->_t_YouKilledCivilian;
    const bool target = tag == "Enemy";
    // A target's cry is its DamageManager's; anyone else cries as it falls.
    if (target) hit_points.hitsound.push_back(cry_of(b.content));
    add_body_zones(b.scene, root, hit_points, zone_on_bone(b.scene, "Head", p.built.head_zone),
                   zone_on_bone(b.scene, "Body", p.built.body_zone), body_hit_damage, b.content);

    const std::optional<content::HumanPose> shown = content::human_pose_by_name(pose);
    if (target) {
        auto& enemy = root.add_component<Enemy>();
        p.enemy = &enemy;
        // The soldier's own poses are its starting pose; any other is set as the body's bool.
        const int number = shown ? static_cast<int>(*shown) : 0;
        if (number < static_cast<int>(Enemy::_animationType::cardrive) + 1) {
            enemy._animationTpyes = static_cast<Enemy::_animationType>(number);
        } else if (p.animator) {
            p.animator->set_bool(pose, true);
        }
        enemy._f_AnimationSpeed = 1.0f;
        enemy.speed = 0.0f;
        enemy.characterController = capsule;
        enemy._animator = p.animator;
        enemy._playerMe = b.player;
        if (p.built.muzzle && p.animator) {
            auto& gunfire = root.add_component<EnemyGunfire>();
            gunfire.animator = p.animator;
            gunfire.body = hit_points;
            gunfire.source = p.source;
            gunfire.shot = b.content.sound("enemy_shot");
            gunfire.MuzzlePoint = p.built.muzzle;
        }
    } else if (p.animator && shown) {
        p.animator->set_bool(pose, true);
    }

    auto& death = root.add_component<HumanDeath>();
    p.death = &death;
    death.body = hit_points;
    death.animator = p.animator;
    death.walker = p.enemy;
    death.source = p.source;
    if (!target) death.cry = cry_of(b.content);
    return p;
}

// A body carried by its walking or running pose.
PoseStride& strides(Person& p, std::initializer_list<PoseStride::Stride> paces) {
    auto& stride = p.root->add_component<PoseStride>();
    stride.animator = p.animator;
    stride.strides = paces;
    p.death->movers.emplace_back(stride);
    return stride;
}

// --- the kinds -----------------------------------------------------------------

// Where along a closed loop a share of its length lies: the point, the way
// on, and the index of the segment's end.
struct LoopSpot {
    Vec3 at;
    Vec3 heading;
    std::size_t next;
};

LoopSpot spot_on_loop(const Route& loop, float share) {
    float total = 0.0f;
    for (std::size_t i = 0; i < loop.size(); ++i) total += engine::math::distance(loop[i], loop[(i + 1) % loop.size()]);
    float left = share * total;
    for (std::size_t i = 0; i < loop.size(); ++i) {
        const Vec3 a = loop[i];
        const Vec3 z = loop[(i + 1) % loop.size()];
        const float length = engine::math::distance(a, z);
        if (left <= length || i + 1 == loop.size()) {
            const float t = length > 0.0f ? std::clamp(left / length, 0.0f, 1.0f) : 0.0f;
            return {a + (z - a) * t, z - a, (i + 1) % loop.size()};
        }
        left -= length;
    }
    return {loop.front(), Vec3(0.0f, 0.0f, 1.0f), 0};
}

bool within_reach(Vec3 body, Vec3 point) {
    const Vec3 d = body - point;
    return std::sqrt(d.x * d.x + d.z * d.z) < waypoint_reach + capsule_radius + 0.1f;
}

void walkers(Build& b) {
    const CityActorGroup& g = b.group;
    const auto look = *look_named(g.look);
    int index = 0;
    for (std::size_t r = 0; r < g.routes.size(); ++r) {
        const Route& loop = g.routes[r];
        const auto volumes = waypoints(b, loop, 0, g.name + " " + std::to_string(r + 1));
        for (int k = 0; k < g.count; ++k, ++index) {
            // Spread along the loop, half a gap from its first point.
            const LoopSpot spot = spot_on_loop(loop, (static_cast<float>(k) + 0.5f) / static_cast<float>(g.count));
            // A walker that starts inside a volume counts it at once: its
            // loop then starts at that point, so the count moves it on.
            std::size_t first = spot.next;
            const std::size_t previous = (spot.next + loop.size() - 1) % loop.size();
            if (within_reach(spot.at, loop[previous])) first = previous;
            Person p = person(b, "Pedestrian " + std::to_string(index + 1), look, g.tag, spot.at,
                              yaw_toward(spot.at, spot.at + spot.heading), "simpleWalk", index);
            auto& walk = p.root->add_component<WalkingAI>();
            walk.speed = g.speed;
            walk.humanbody = *p.root;
            for (std::size_t i = 0; i < volumes.size(); ++i) walk.waypoint.push_back(volumes[(first + i) % volumes.size()]);
            p.death->movers.emplace_back(walk);
        }
    }
}

void hidden_enemy(Build& b) {
    const CityActorGroup& g = b.group;
    const Route& loop = g.routes[0];
    const auto volumes = waypoints(b, loop, 0, g.name);
    // It sets out from the first point, clear of its volume where the way allows.
    const Vec3 way = loop[1] - loop[0];
    const float clear = std::min(waypoint_reach + capsule_radius + 0.3f, 0.5f * engine::math::magnitude(way));
    const Vec3 start = loop[0] + engine::math::normalized(way) * clear;
    const std::size_t first = within_reach(start, loop[0]) ? 0 : 1;
    Person p = person(b, "Criminal", *look_named(g.look), "Enemy", start, yaw_toward(loop[0], loop[1]), "forwardRun",
                      0);
    // Among the walkers it strolls as they do, where its bool says "forwardRun".
    if (p.animator)
        content::show_pose_as(*p.animator, p.built.rig, content::HumanPose::forward_run,
                              content::HumanPose::simple_walk);
    // Its own walk carries its gravity; the soldier's component adds none.
    p.enemy->GravityMult = 0.0f;
    auto& walker = p.root->add_component<EnemyPedestrain>();
    walker.speed = g.speed;
    walker._playerMe = b.player;
    walker.characterController = p.root->get_component<engine::CharacterController>();
    walker._animator = p.animator;
    for (std::size_t i = 0; i < volumes.size(); ++i) walker.waypoint.push_back(volumes[(first + i) % volumes.size()]);
    walker.humanbody = *p.root;
    p.death->pedestrian = walker;
}

void police_line(Build& b) {
    const CityActorGroup& g = b.group;
    auto& line = b.group_root.add_component<policeScript>();
    line._f_DifferenceTimeBwAnimations = g.value;
    engine::Handle<Object>* officers[] = {&line._go_police_1, &line._go_police_2, &line._go_police_3,
                                          &line._go_police_4};
    const auto look = *look_named(g.look);
    for (int i = 0; i < 4; ++i) {
        Person p = person(b, "Police " + std::to_string(i + 1), look, g.tag, g.points[static_cast<std::size_t>(i)],
                          g.face, g.pose.empty() ? "humanoidIdle" : g.pose, i);
        *officers[i] = *p.root;
        // They fire at the criminals, not at the sniper: what shows is their rifles' flashes and reports.
        if (p.built.muzzle && p.animator) {
            auto& gunfire = p.root->get_component<EnemyGunfire>() ? *p.root->get_component<EnemyGunfire>()
                                                                   : p.root->add_component<EnemyGunfire>();
            gunfire.firingPose = "policeShoot";
            gunfire.animator = p.animator;
            gunfire.body = *p.hit_points;
            gunfire.source = p.source;
            gunfire.shot = b.content.sound("enemy_shot");
            gunfire.MuzzlePoint = p.built.muzzle;
        }
    }
}

void shooting_gang(Build& b) {
    const CityActorGroup& g = b.group;
    auto& gang = b.group_root.add_component<ShootingManager>();
    engine::Handle<Object>* gunmen[] = {&gang._go_shooter_1, &gang._go_shooter_2, &gang._go_shooter_3};
    const auto look = *look_named(g.look);
    for (int i = 0; i < 3; ++i) {
        Person p = person(b, "Gunman " + std::to_string(i + 1), look, g.tag, g.points[static_cast<std::size_t>(i)],
                          g.face, g.pose.empty() ? "idle" : g.pose, i);
        *gunmen[i] = *p.root;
    }
}

Object& briefcase(Build& b, Person& dealer, const char* name) {
    Object* hand = engine::find_bone(*dealer.root, "LeftHand");
    Object& held = b.scene.create_object(name, hand ? hand : dealer.root);
    held.set_layer(dealer.root->layer());
    if (b.content.models) held.add_component<engine::MeshRenderer>().mesh = content::briefcase_mesh();
    return held;
}

void drug_deal(Build& b) {
    const CityActorGroup& g = b.group;
    const Vec3 meeting = g.points[0];
    const auto look = *look_named(g.look);
    auto& deal = b.group_root.add_component<DrugDealerManager>();
    const char* names[] = {"DrugSupplier", "DrugReciver"};
    for (int i = 0; i < 2; ++i) {
        const Route& route = g.routes[static_cast<std::size_t>(i)];
        Person p = person(b, names[i], look, "Enemy", route[0], yaw_toward(route[0], meeting), "idle", i);
        // Walking to the meeting, standing for the swap, walking off: the pose sets the pace.
        strides(p, {{"dealerWalking", g.speed}, {"RunNow", run_pace}, {"Running", run_pace}});
        auto& escape = p.root->add_component<DrugPlayer>();
        escape.waypoint = waypoints(b, route, 1, names[i]);
        p.death->movers.emplace_back(escape);
        p.hit_points->_Drugplayer = escape;
        Object& held = briefcase(b, p, "Briefcase");
        if (i == 0) {
            deal._go_drugSupplier = *p.root;
            deal._drugPlayer = escape;
            deal._go_Supplier_briefcase = held;
        } else {
            deal._go_drugReciver = *p.root;
            deal._drugPlayer2 = escape;
            deal._go_Reciver_briefcase = held;
        }
    }
    Object& spot = b.scene.create_object("Meeting", &b.group_root);
    spot.transform().set_position(meeting);
    trigger_volume(spot, g.radius);
    spot.add_component<lvlSixScript>()._drugdealermanager = deal;
}

// --- the bomb's blast ------------------------------------------------------------

engine::ParticleEmitter& emitter(Object& effect, const char* name) {
    return effect.scene().create_object(name, &effect).add_component<engine::ParticleEmitter>();
}

// A blast `scale` times the bomb's: a flash of fire, debris thrown up and
// out, and a plume of black smoke that rises and spreads, seen and heard
// down the street.
void blast(Object& effect, float scale, const SceneContent& content) {
    auto& fire = emitter(effect, "Fireball");
    fire.burst = 30;
    fire.speed = 8.0f * scale;
    fire.speed_spread = 0.6f;
    fire.drag = 3.0f;
    fire.gravity = -0.1f;
    fire.radius = 0.8f * scale;
    fire.lifetime = 0.8f;
    fire.lifetime_spread = 0.4f;
    fire.start_size = 2.5f * scale;
    fire.end_size = 5.0f * scale;
    fire.size_spread = 0.4f;
    fire.start_color = {1.0f, 0.62f, 0.22f, 0.8f};
    fire.end_color = {0.5f, 0.1f, 0.02f, 0.0f};
    fire.blend = engine::ParticleBlend::additive;

    auto& debris = emitter(effect, "Debris");
    debris.burst = 60;
    debris.cone_angle = 70.0f;
    debris.speed = 16.0f * scale;
    debris.speed_spread = 0.7f;
    debris.gravity = 1.0f;
    debris.drag = 0.3f;
    debris.lifetime = 1.8f;
    debris.lifetime_spread = 0.5f;
    debris.start_size = debris.end_size = 0.2f * scale;
    debris.size_spread = 0.5f;
    debris.start_color = {0.2f, 0.18f, 0.16f, 1.0f};
    debris.end_color = {0.2f, 0.18f, 0.16f, 0.0f};
    debris.stretch = 0.03f;
    // The debris flies up out of the street.
    debris.object().transform().set_local_rotation(engine::math::euler(-90.0f, 0.0f, 0.0f));

    // The plume rises and spreads over the street.
    auto& smoke = emitter(effect, "Smoke");
    smoke.burst = 36;
    smoke.cone_angle = 55.0f;
    smoke.radius = 1.5f * scale;
    smoke.speed = 4.0f * scale;
    smoke.speed_spread = 0.7f;
    smoke.gravity = -0.12f;
    smoke.drag = 0.7f;
    smoke.lifetime = 7.0f;
    smoke.lifetime_spread = 0.35f;
    smoke.start_size = 3.0f * scale;
    smoke.end_size = 11.0f * scale;
    smoke.size_spread = 0.35f;
    smoke.start_color = {0.1f, 0.095f, 0.09f, 0.85f};
    smoke.end_color = {0.32f, 0.31f, 0.3f, 0.0f};
    smoke.fade_in = 0.15f;
    smoke.object().transform().set_local_rotation(engine::math::euler(-90.0f, 0.0f, 0.0f));

    if (auto clip = content.sound("explosion")) {
        auto& bang = effect.add_component<engine::AudioSource>();
        bang.clip = std::move(clip);
        bang.spatial_blend = 1.0f;
        bang.play_on_awake = true;
    }
}

// The explosions from the smallest up; the bomb's is the sixth.
constexpr float blast_scales[] = {0.3f, 0.45f, 0.6f, 0.75f, 0.9f, 1.0f};

std::vector<engine::Handle<Object>> explosion_templates(engine::World& world, const SceneContent& content) {
    std::vector<engine::Handle<Object>> out;
    engine::Scene& templates = world.templates();
    for (std::size_t i = 0; i < std::size(blast_scales); ++i) {
        const std::string name = "Explosion " + std::to_string(i + 1);
        Object* kept = templates.find(name);
        if (!kept) {
            kept = &templates.create_object(name);
            blast(*kept, blast_scales[i], content);
        }
        out.emplace_back(*kept);
    }
    return out;
}

std::string bomber_name(std::size_t i) { return "CH FILE " + std::to_string(i + 1) + " Bobmer"; }

void bombers(Build& b) {
    const CityActorGroup& g = b.group;
    const auto look = *look_named(g.look);
    std::vector<Object*> bodies;
    for (std::size_t i = 0; i < g.routes.size(); ++i) {
        const Route& route = g.routes[i];
        const std::string name = bomber_name(i);
        Person p = person(b, name, look, "Enemy", route[0], yaw_toward(route[0], route[1]), "simpleWalk",
                          static_cast<int>(i));
        strides(p, {{"simpleWalk", g.speed}, {"RunNow", run_pace}});
        auto& bomber = p.root->add_component<SucideBomberManager>();
        bomber.waypoint = waypoints(b, route, 1, name);
        bomber._b_meatingDone = true;
        bomber._f_AnimationSpeed = g.value > 0.0f ? g.value : 1.0f;
        p.death->movers.emplace_back(bomber);
        bodies.push_back(p.root);
    }

    Object& goal = b.scene.create_object("BombersGoal", &b.group_root);
    goal.transform().set_position(g.points[0]);
    trigger_volume(goal, g.radius);
    auto& reached = goal.add_component<lvl9>();
    // Every bomber that gets here is counted: two of them fail the mission.
    auto& arrivals = goal.add_component<EnterExitScrpt>();
    arrivals.activatorTags = {"Enemy"};
    const engine::Handle<lvl9> counter(reached);
    arrivals.TriggerEnter_Events.AddListener([counter] {
        if (counter) counter->CheckIfBothReached(1);
    });

    if (g.points.size() < 2) return;
    Object& bomb = b.scene.create_object("Bomb", &b.group_root);
    bomb.transform().set_position(g.points[1]);
    trigger_volume(bomb, g.radius);
    auto& blaster = bomb.add_component<bombBlaster>();
    Object& effects = b.scene.create_object("Explosions", &b.group_root);
    effects.transform().set_position(g.points[1]);
    auto& explosions = effects.add_component<Explosions>();
    explosions.v3_ExplosionPosition = g.points[1];
    explosions.effectLife = explosion_life;
    explosions.Explosion = explosion_templates(b.scene.world(), b.content);
    blaster._Explosions = explosions;
    blaster._bomber = bodies[1];
}

void escape_zone(Build& b) {
    const CityActorGroup& g = b.group;
    Object& zone = b.scene.create_object("EscapeZone", &b.group_root);
    zone.transform().set_position(g.points[0]);
    trigger_volume(zone, g.radius);
    zone.add_component<lvlOneFailScript>();
    const auto look = *look_named(g.look);
    for (std::size_t i = 0; i < g.routes.size(); ++i) {
        const Route& route = g.routes[i];
        const std::string name = "Runner " + std::to_string(i + 1);
        Person p = person(b, name, look, "Enemy", route[0], yaw_toward(route[0], route[1]), "Running",
                          static_cast<int>(i));
        Enemy& runner = *p.enemy;
        runner.speed = g.speed;
        runner._b_FollowWayPoint = true;
        runner.waypoint = waypoints(b, route, 1, name);
    }
}

void hostage_pair(Build& b) {
    const CityActorGroup& g = b.group;
    const Vec3 at = g.points[0];
    person(b, "HostageTaker", *look_named(g.look), "Enemy", at, g.face, "hostage", 0);
    const Vec3 ahead = facing(g.face) * Vec3(0.0f, 0.0f, hostage_step);
    person(b, "Hostage", content::HumanLook::civilian, "pedestrian", at + ahead, g.face, "hostageVictim", 1);
}

void figures(Build& b) {
    const CityActorGroup& g = b.group;
    const auto look = *look_named(g.look);
    const std::string pose = g.pose.empty() ? "idle" : g.pose;
    for (std::size_t i = 0; i < g.points.size(); ++i)
        person(b, g.name + " " + std::to_string(i + 1), look, g.tag, g.points[i], g.face, pose, static_cast<int>(i));
}

// --- the table -------------------------------------------------------------------

struct Kind {
    std::string_view name;
    void (*build)(Build&);
    // The least the group must give: points, routes, points on each route.
    std::size_t points;
    std::size_t routes;
    std::size_t route_points;
};

constexpr Kind kinds[] = {
    {"walkers", walkers, 0, 1, 2},
    {"hidden_enemy", hidden_enemy, 0, 1, 2},
    {"police_line", police_line, 4, 0, 0},
    {"shooting_gang", shooting_gang, 3, 0, 0},
    {"drug_deal", drug_deal, 1, 2, 2},
    {"bombers", bombers, 1, 1, 2},
    {"escape_zone", escape_zone, 1, 1, 2},
    {"hostage_pair", hostage_pair, 1, 0, 0},
    {"figures", figures, 1, 0, 0},
};

const Kind* kind_named(std::string_view name) {
    for (const Kind& k : kinds)
        if (k.name == name) return &k;
    return nullptr;
}

// Why the group cannot be built as its kind asks, or empty.
std::string missing(const Kind& kind, const CityActorGroup& g) {
    const std::string who = "group '" + g.name + "' (" + g.kind + ")";
    if (g.points.size() < kind.points)
        return who + " needs " + std::to_string(kind.points) + " points, has " + std::to_string(g.points.size());
    if (g.routes.size() < kind.routes)
        return who + " needs " + std::to_string(kind.routes) + " routes, has " + std::to_string(g.routes.size());
    for (std::size_t r = 0; r < g.routes.size(); ++r)
        if (g.routes[r].size() < kind.route_points)
            return who + " route " + std::to_string(r + 1) + " needs " + std::to_string(kind.route_points) +
                   " points, has " + std::to_string(g.routes[r].size());
    if (!look_named(g.look)) return who + " has an unknown look '" + g.look + "'";
    if (!g.pose.empty() && !content::human_pose_by_name(g.pose)) return who + " has an unknown pose '" + g.pose + "'";
    if (kind.name == "walkers" && g.count < 1) return who + " walks no one: count " + std::to_string(g.count);
    // The bomb is set off by the second bomber.
    if (kind.name == "bombers" && g.points.size() >= 2 && g.routes.size() < 2)
        return who + " has a bomb but no second bomber to carry it";
    return {};
}

}  // namespace

engine::Object* build_city_actor_group(engine::Scene& scene, engine::Object& level_root, const CityActorGroup& group,
                                       engine::Object* player, const SceneContent& content) {
    const Kind* kind = kind_named(group.kind);
    if (!kind) {
        note(level_root, "group '" + group.name + "' has an unknown kind '" + group.kind + "'");
        return nullptr;
    }
    if (const std::string problem = missing(*kind, group); !problem.empty()) {
        note(level_root, problem);
        return nullptr;
    }
    Object& root = scene.create_object(group.name, &level_root);
    Build b{scene, root, group, player, content, scene.find_first<gunCustom>()};
    kind->build(b);
    return &root;
}

std::vector<std::string> city_actor_kinds() {
    std::vector<std::string> out;
    for (const Kind& k : kinds) out.emplace_back(k.name);
    return out;
}

}  // namespace game
