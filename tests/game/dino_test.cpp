// The dinosaur: wandering between waypoints, the reaction to a wound (charge
// or flight), the bite, death, the clips that follow its ground speed, and
// bodies missing a waypoint, an agent or a player. The navigation system is
// not in these worlds, so agents only record what they are asked; a test
// moves the body itself, or writes the agent's move result as the navigation
// system would, where the animal has to get somewhere.

#include <gtest/gtest.h>

#include <thread>
#include <chrono>
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "engine/prefs/scoped_prefs.h"
#include "content/sound_library.h"
#include "game/scenes/level_valley.h"
#include "game/scenes/build_list.h"
#include "game/progress/playerUtilityStore.h"
#include "engine/animation/bone_search.h"
#include "engine/animation/clip_player.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/runner/headless_runner.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/sphere_collider.h"
#include "game/actors/DamageManager.h"
#include "game/actors/EnterExitScrpt.h"
#include "game/actors/Enemy_dino.h"
#include "game/actors/Hit_Body.h"
#include "game/actors/PlayerDamage.h"
#include "game/scenes/MenuBackdrop.h"
#include "game/scenes/bullet_template.h"
#include "game/scenes/game_world.h"
#include "game/scenes/level_table.h"
#include "game/scenes/rifle_table.h"
#include "game/scenes/scene_content.h"
#include "game/scenes/scene_names.h"
#include "game/scenes/dinosaur_table.h"
#include "game/scenes/target_body.h"
#include "support/level_fixture.h"

namespace {

using engine::Handle;
using engine::Object;
using engine::Vec3;
using Clip = Enemy_dino::_animationType;

// Each call makes a separate clip, so comparing the voice's clip with one of the animal's fields
// tells the steps, roar and death sounds apart.
std::shared_ptr<const engine::AudioClip> sound(const char* name) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = name;
    clip->samples.assign(22050, 0);
    return clip;
}

// Where the navigation agent sits: on the raptor, on the "Herd" object above it, or nowhere.
enum class AgentOn { body, parent, none };

// What one load() varies. Tests name just the fields that differ from the defaults, as in
// {.waypoints = 0}. The level tests below use game::Animal, a different type.
struct Animal {
    AgentOn agent = AgentOn::body;
    int waypoints = 3;
    bool player = true;
    bool walking = true;
    Clip start = Clip::Idle1;
};

constexpr Vec3 player_spot{0.0f, 2.5f, 0.0f};
// The agent's stopping distance while wandering. A flight keeps it, a charge replaces it with the
// animal's own 4.
constexpr float wander_reach = 1.0f;

// A raptor 60 m ahead of the player on the hide's deck, its waypoints 20 m
// apart further out.
struct Dino : ::testing::Test {
    engine::World world;
    engine::HeadlessRunner runner{world, 1.0f / 60.0f};
    // Captures from the fixture's construction on, so a test that counts lines over several loads
    // has to clear it between them.
    engine::LogCapture log;
    Handle<Object> body;
    Handle<Enemy_dino> dino;
    // Empty when the raptor has no agent on itself or above it.
    Handle<engine::NavMeshAgent> agent;
    Handle<engine::ClipPlayer> clips;
    Handle<engine::AudioSource> voice;
    Handle<Object> player;

    Dino() { game::prepare_world(world); }

    // Builds the scene with the optional player, the raptor and its waypoints, lets the test add
    // to the raptor, then runs one frame. By the time it returns the animal has started and, if it
    // walks, has asked its agent for a route.
    void load(const Animal& s = {}, const std::function<void(Object&)>& extra = {}) {
        world.load_scene_now("Valley", [&](engine::Scene& scene) {
            if (s.player) {
                Object& p = scene.create_object("Player");
                p.set_tag("Player");
                p.transform().set_position(player_spot);
                player = p;
            }
            Object& herd = scene.create_object("Herd");
            if (s.agent == AgentOn::parent) herd.add_component<engine::NavMeshAgent>().stopping_distance = wander_reach;
            Object& root = scene.create_object("Raptor", &herd);
            root.transform().set_position({0.0f, 0.0f, 60.0f});
            // Clips are found by name, so the tests compare current_clip() with these very
            // strings.
            auto& player_clips = root.add_component<engine::ClipPlayer>();
            for (const char* name : {"Idle1", "Idle2", "Walk", "Run", "Death", "Attack1", "Attack2", "Eat"})
                player_clips.add_clip(name, 1.0f);
            root.add_component<engine::AudioSource>();
            if (s.agent == AgentOn::body) root.add_component<engine::NavMeshAgent>().stopping_distance = wander_reach;
            auto& d = root.add_component<Enemy_dino>();
            d.isWalking = s.walking;
            d._animationTpyes = s.start;
            d.walkSpeed = 4.0f;
            d.runSpeed = 14.0f;
            // Measured in a straight line, height included, so with the player 2.5 m up the raptor
            // has to come closer along the ground than 4 m.
            d.stoppingDistance = 4;
            d.walkClipSpeed = 1.25f;
            d.runClipSpeed = 3.5f;
            d.walkingSound = sound("steps");
            d.attackSound = sound("roar");
            d.deathSound = sound("death");
            // The waypoints stand at x = 0, 20 and 40, so being near one never means being near
            // the next.
            for (int i = 0; i < s.waypoints; ++i) {
                Object& w = scene.create_object("WayPoint" + std::to_string(i));
                w.set_tag("WayPoints");
                w.transform().set_position({20.0f * static_cast<float>(i), 0.0f, 80.0f});
                d.wayPoints.emplace_back(w);
            }
            // Runs once the raptor is fully set up but before its first frame, so components added
            // here start together with it.
            if (extra) extra(root);
            body = root;
            dino = d;
            clips = player_clips;
        });
        // Searches the body first and then upwards, which finds the agent in both the body and the
        // parent setup.
        agent = body->get_component_in_parent<engine::NavMeshAgent>();
        voice = body->get_component<engine::AudioSource>();
        runner.frame();
    }

    // Where the agent was last sent; empty when nothing was asked since the last look.
    std::optional<Vec3> requested() {
        // Taking a request also clears it, so a second look without a new request gives nullopt. A
        // missing agent gives the same answer.
        Vec3 target;
        if (agent && agent->take_destination_request(target)) return target;
        return std::nullopt;
    }
    // Offsets along x at the target's own height, so the distance to the target is exactly the
    // metres given.
    void stand_by(const Object& target, float metres) {
        body->transform().set_position(target.transform().position() + Vec3(metres, 0.0f, 0.0f));
    }
    // False during a charge, when the destination is the player.
    bool heading_to_a_waypoint() const {
        for (const auto& w : dino->wayPoints)
            if (w == dino->destination) return true;
        return false;
    }
    std::size_t warnings(const char* fragment) { return log.count(engine::LogLevel::warning, fragment); }
};

TEST_F(Dino, StartsInItsClipAndAWalkerHeadsForARandomWaypointToItsFootsteps) {
    struct Case {
        const char* name;
        bool walking;
        Clip start;
    };
    for (const Case c : {Case{"walking", true, Clip::Idle1}, Case{"standing and grazing", false, Clip::Eat}}) {
        SCOPED_TRACE(c.name);
        load({.walking = c.walking, .start = c.start});
        // The agent has not moved yet, so even a walker is still in its idle clip after the first
        // frame.
        EXPECT_EQ(clips->current_clip(), c.walking ? "Idle1" : "Eat");
        EXPECT_FLOAT_EQ(agent->speed, 4.0f);
        // A standing animal gets a waypoint as well; what it lacks is the request to its agent,
        // checked below.
        EXPECT_TRUE(heading_to_a_waypoint());
        // The footsteps loop from the start for a walker and stay silent for a standing animal.
        EXPECT_EQ(voice->is_playing(), c.walking);
        if (c.walking) {
            EXPECT_EQ(voice->clip, dino->walkingSound);
            EXPECT_TRUE(voice->loop);
            EXPECT_FLOAT_EQ(voice->volume, 1.0f);
        }
        const auto asked = requested();
        ASSERT_EQ(asked.has_value(), c.walking);
        if (c.walking) {
            EXPECT_EQ(*asked, dino->destination->transform().position());
        }
        EXPECT_FLOAT_EQ(dino->distance,
                        engine::math::distance(body->transform().position(), dino->destination->transform().position()));
    }
}

TEST_F(Dino, ABodyWithoutItsOwnAgentWalksWithItsParents) {
    load({.agent = AgentOn::parent});
    // The animal must have picked up the very agent on its parent, and the charge below has to set
    // that one's speed and stopping distance.
    EXPECT_EQ(dino->navMesh.get(), world.find("Herd")->get_component<engine::NavMeshAgent>());
    EXPECT_TRUE(requested().has_value());
    dino->animalAlert(5);
    EXPECT_FLOAT_EQ(agent->speed, 14.0f);
    EXPECT_FLOAT_EQ(agent->stopping_distance, 4.0f);
}

TEST_F(Dino, WanderingNeverEndsEachArrivalPicksAnotherWaypoint) {
    load();
    std::set<const Object*> visited;
    for (int arrival = 0; arrival < 12; ++arrival) {
        // A copy, because arriving replaces the animal's destination.
        const Handle<Object> target = dino->destination;
        ASSERT_TRUE(target);
        // Short of the waypoint it keeps going there.
        stand_by(*target, 1.5f * wander_reach);
        // At 1.5 m the raptor is outside the 1 m reach, so the frame must not change the target.
        runner.frame();
        EXPECT_EQ(dino->destination, target);
        // Half a metre is inside the reach and counts as an arrival, upon which the next frame
        // picks a waypoint.
        stand_by(*target, 0.5f * wander_reach);
        runner.frame();
        EXPECT_TRUE(heading_to_a_waypoint());
        visited.insert(dino->destination.get());
        // Back to the start, far from the waypoints, so the following frame is ordinary travel and
        // not another arrival.
        body->transform().set_position({0.0f, 0.0f, 60.0f});
        runner.frame();
        EXPECT_EQ(requested(), dino->destination->transform().position());
    }
    // The pick is random, so the test asks for two different waypoints in twelve arrivals and not
    // for a fixed order.
    EXPECT_GE(visited.size(), 2u);
    EXPECT_FALSE(dino->isAttacking);
}

TEST_F(Dino, AWoundChargesForTheAttackModesAndRunsForAnyOther) {
    struct Case {
        // Modes 5 and 6 charge. Their neighbour 7, zero, a negative and a large number all mean
        // flight, so unknown modes fall on that side.
        std::int32_t mode;
        bool charges;
    };
    for (const Case c : {Case{5, true}, Case{6, true}, Case{3, false}, Case{0, false}, Case{7, false}, Case{42, false},
                         Case{-1, false}}) {
        SCOPED_TRACE("mode " + std::to_string(c.mode));
        // A standing animal too starts moving when it is wounded.
        load({.walking = false, .start = Clip::Eat});
        // Kept to show that a flight goes on to the waypoint chosen at the start instead of
        // picking a new one.
        const Handle<Object> wander_target = dino->destination;
        // Switched off beforehand, so the check below proves that the alert turns the clips on
        // again.
        clips->set_enabled(false);
        dino->animalAlert(c.mode);
        EXPECT_TRUE(dino->isWalking);
        EXPECT_EQ(dino->isAttacking, c.charges);
        // The run clip is expected straight from the alert, before any frame has passed.
        EXPECT_EQ(clips->current_clip(), "Run");
        EXPECT_TRUE(clips->enabled());
        EXPECT_FLOAT_EQ(agent->speed, 14.0f);
        // A charge widens the stopping distance to 4 so that the raptor halts within biting range;
        // a flight leaves it at 1.
        EXPECT_FLOAT_EQ(agent->stopping_distance, c.charges ? 4.0f : wander_reach);
        EXPECT_EQ(dino->destination, c.charges ? player : wander_target);
        runner.frame();
        EXPECT_EQ(requested(), dino->destination->transform().position());
    }
}

TEST_F(Dino, ADamageManagerOnTheBodyAlertsItWhileItLives) {
    for (const bool attack : {true, false}) {
        SCOPED_TRACE(attack ? "charges" : "runs");
        load({}, [&](Object& root) {
            // The real DamageManager, joined to the raptor before its first frame, so this covers
            // the link between the two that a direct animalAlert() call passes by.
            auto& hit_points = root.add_component<DamageManager>();
            hit_points.isAttack = attack;
            hit_points.deadbody.emplace_back(root.scene().create_object("Dead", &root));
        });
        auto& hit_points = *body->get_component<DamageManager>();
        // The 40 points must stay below the component's default hit points, because a fatal hit
        // alerts no one.
        hit_points.ApplyDamage(40, Vec3(0.0f), 100.0f, 0);
        EXPECT_EQ(dino->isAttacking, attack);
        EXPECT_EQ(clips->current_clip(), "Run");
        EXPECT_FLOAT_EQ(agent->speed, 14.0f);
    }
}

TEST_F(Dino, AChargeThatReachesThePlayerBitesFacingItWithTheRoarOnEveryFrame) {
    load();
    dino->animalAlert(5);
    // Still 60 m away: the charge is under way and the agent must stay on.
    runner.frame();
    EXPECT_TRUE(agent->enabled());
    // On the ground beside the hide, the player up on its deck: within reach.
    body->transform().set_position({3.0f, 0.0f, 0.0f});
    // Clears the heading, so the facing checked below is the animal's own turn. From (3, 0, 0) to
    // the player at (0, 2.5, 0) is sqrt(9 + 6.25), about 3.9 m, just inside the reach of 4.
    body->transform().set_rotation(engine::math::identity());
    runner.frame();
    EXPECT_EQ(clips->current_clip(), "Attack1");
    // The bite switches the agent off and sets its speed to zero, so navigation cannot push the
    // body while it attacks.
    EXPECT_FALSE(agent->enabled());
    EXPECT_FLOAT_EQ(agent->speed, 0.0f);
    const Vec3 facing = body->transform().forward();
    EXPECT_NEAR(facing.x, -1.0f, 1e-4f);
    // The player stands higher, yet the turn stays level: the body must not tilt up towards the
    // deck.
    EXPECT_NEAR(facing.y, 0.0f, 1e-4f);
    EXPECT_EQ(voice->one_shots_playing(), 1);
    runner.run_frames(2);
    // One roar for each biting frame: the first one plus two more.
    EXPECT_EQ(voice->one_shots_playing(), 3);
    EXPECT_EQ(clips->current_clip(), "Attack1");

    // Wounded again, it charges again, its agent back on.
    dino->animalAlert(5);
    // The bite had switched the agent off and zeroed its speed, so the new alert has to undo both.
    EXPECT_TRUE(agent->enabled());
    EXPECT_FLOAT_EQ(agent->speed, 14.0f);
}

TEST_F(Dino, DeathPlaysTheClipAndCryOnceStopsTheAgentAndEndsTheBiting) {
    load();
    dino->animalAlert(5);
    body->transform().set_position({3.0f, 0.0f, 0.0f});
    runner.run_frames(2);
    // The death must interrupt a bite for this test to mean anything, so the bite is required
    // first.
    ASSERT_EQ(clips->current_clip(), "Attack1");
    // The rifle froze the doomed animal's clips as the killing shot left.
    clips->set_enabled(false);
    dino->OnDeath();
    EXPECT_TRUE(dino->isDead);
    // The death has to switch the clips on itself, or the animal would stand frozen instead of
    // falling.
    EXPECT_TRUE(clips->enabled());
    EXPECT_EQ(clips->current_clip(), "Death");
    EXPECT_EQ(voice->clip, dino->deathSound);
    EXPECT_TRUE(voice->is_playing());
    // The source had been looping the footsteps; left so, the death cry would repeat.
    EXPECT_FALSE(voice->loop);
    EXPECT_FLOAT_EQ(voice->spatial_blend, 0.8f);
    EXPECT_FALSE(agent->enabled());
    EXPECT_FLOAT_EQ(agent->speed, 0.0f);
    // The line serves as a counter: it is written by the first OnDeath() and, as checked below,
    // not by the second.
    EXPECT_EQ(log.count("n Here"), 1u);

    // Still within reach of the player: no more bites, roars or alerts.
    const int roars = voice->one_shots_playing();
    // A second death and a late alert must both be ignored. Either one getting through would show
    // in the log, the clip or the agent.
    dino->OnDeath();
    dino->animalAlert(5);
    // Biting would add a roar per frame, so five frames would raise the count by five.
    runner.run_frames(5);
    EXPECT_EQ(voice->one_shots_playing(), roars);
    EXPECT_EQ(clips->current_clip(), "Death");
    EXPECT_FALSE(agent->enabled());
    EXPECT_EQ(log.count("n Here"), 1u);
}

TEST_F(Dino, TheWalkAndRunPlayAtTheGroundSpeedAndAStillAnimalIdles) {
    load();
    // The expected rate is ground speed divided by the speed the clip was made for, so the feet do
    // not slide: 2.5 / 1.25 = 2 for the walk, 7 / 3.5 = 2 for the run.
    struct Step {
        const char* name;
        float speed;
        bool has_path;
        const char* clip;
        float rate;  // of the moving clip; 0 when none moves
    };
    // Walk clip made for 1.25 m/s, run clip for 3.5 m/s.
    const Step wandering[] = {{"on its way", 2.5f, true, "Walk", 2.0f},
                              {"slowing down", 0.625f, true, "Walk", 0.5f},
                              {"arrived", 0.0f, false, "Idle1", 0.0f},
                              {"off again", 4.0f, true, "Walk", 3.2f}};
    // A fleeing animal that cannot move idles too, rather than running on the spot.
    const Step fleeing[] = {{"running", 7.0f, true, "Run", 2.0f}, {"stuck", 0.0f, false, "Idle1", 0.0f}};
    const auto play = [&](const Step& s) {
        SCOPED_TRACE(s.name);
        // Stands in for the navigation system by writing the velocity and the state of the path;
        // the animal reads them in the next frame.
        agent->set_move_result({s.speed, 0.0f, 0.0f}, s.has_path ? 10.0f : 0.0f, s.has_path, true);
        runner.frame();
        EXPECT_EQ(clips->current_clip(), s.clip);
        // An idle step has no moving clip, so there is no rate to compare.
        if (s.rate > 0.0f) {
            EXPECT_FLOAT_EQ(clips->clip_state(s.clip)->speed, s.rate);
        }
    };
    // The steps share one animal, so each starts from the clip the last one left, which also tests
    // the change from idle back to walk.
    for (const Step& s : wandering) play(s);
    dino->animalAlert(3);
    for (const Step& s : fleeing) play(s);

    // A standing animal keeps its own clip whatever its agent says.
    load({.walking = false, .start = Clip::Eat});
    // A velocity of 3 m/s with a path would make a walker walk; this animal is not walking and has
    // to go on eating.
    agent->set_move_result({0.0f, 0.0f, 3.0f}, 10.0f, true, true);
    runner.frame();
    EXPECT_EQ(clips->current_clip(), "Eat");
}

TEST_F(Dino, AMissingWaypointAgentOrPlayerLeavesTheAnimalStandingWithOneWarning) {
    struct Case {
        // The case's own name for the trace; the third field is the part of the warning to look
        // for.
        const char* name;
        Animal setup;
        const char* warning;
    };
    for (const Case c : {Case{"no waypoints", {.waypoints = 0}, "has no waypoints"},
                         Case{"no agent", {.agent = AgentOn::none}, "has no navigation agent"},
                         Case{"no player", {.player = false}, "finds no Player"}}) {
        SCOPED_TRACE(c.name);
        // Each case counts from an empty log, or a warning from the case before would be included.
        log.clear();
        load(c.setup);
        // Three wounds and thirty frames give a repeated warning plenty of chances to appear.
        for (int wound = 0; wound < 3; ++wound) {
            dino->animalAlert(5);
            runner.run_frames(10);
        }
        EXPECT_EQ(warnings(c.warning), 1u);
        // Each line naming it is written once, not every frame (the
        // navigation system may add its own: this test scene has no mesh).
        std::vector<std::string> seen;
        // Looks at lines that mention this animal by name and fails on an exact repeat, whatever
        // the wording.
        for (const engine::LogLine& line : log.lines())
            if (line.text.find("'Raptor'") != std::string::npos) {
                EXPECT_EQ(std::count(seen.begin(), seen.end(), line.text), 0) << line.text;
                seen.push_back(line.text);
            }
        EXPECT_EQ(log.count(engine::LogLevel::error, ""), 0u);
        // Without a player to charge it runs on its route instead.
        if (!c.setup.player) {
            // The attack mode was asked for, but with no one to charge the animal falls back to
            // flight.
            EXPECT_FALSE(dino->isAttacking);
            EXPECT_TRUE(heading_to_a_waypoint());
        }
        // Death has to work in each of these incomplete setups too, including the one without an
        // agent.
        dino->OnDeath();
        EXPECT_EQ(clips->current_clip(), "Death");
    }
    // With no waypoints it still charges a player it has.
    load({.waypoints = 0});
    // With nowhere to go no route is asked for, yet the alert below still sends the agent to the
    // player.
    EXPECT_FALSE(requested().has_value());
    dino->animalAlert(5);
    runner.frame();
    EXPECT_EQ(requested(), player_spot);
}

// --- in the level ---------------------------------------------------------------

struct LevelAnimals : test::LevelFixture {
    // Every animal of a level object, in the order of its row.
    std::vector<Object*> animals_of(int level) {
        // Finds the object named "Level" plus the number and keeps its direct children that have
        // an Enemy_dino, passing over waypoints and other children. Without such an object the
        // result is empty.
        std::vector<Object*> out;
        Object* holder = nullptr;
        world.scene().for_each_object(
            [&](Object& o) {
                if (o.name() == "Level" + std::to_string(level)) holder = &o;
            },
            true);
        for (int i = 0; holder && i < holder->child_count(); ++i)
            if (holder->child(i).get_component<Enemy_dino>()) out.push_back(&holder->child(i));
        return out;
    }
    // Places a body at the scene's root, with no level object as parent, so animals_of() does not
    // list it.
    Object& body_of(const game::Animal& animal, Vec3 at) {
        return game::build_target_body(world.scene(), nullptr, animal, at, content);
    }
    // A bullet of the rifles' template from `from` into the animal's body zone.
    void shoot(Vec3 from, Object& animal) {
        // Aims at the centre of the body zone's capsule, turned from local to world space, so that
        // the shot meets the body wherever the animal stands.
        auto* zone = animal.get_component_in_children<Hit_Body>();
        const Vec3 at = zone->transform().transform_point(zone->object().get_component<engine::CapsuleCollider>()->center);
        const Handle<Object> bullet = game::build_bullet_template(world);
        world.instantiate(*bullet, from, engine::math::look_rotation(at - from));
    }
};

// A scene load makes the played level's animals only: the others would be
// built, kept and never switched on.
TEST_F(LevelAnimals, OnlyThePlayedLevelsAnimalsAreBuilt) {
    for (const int played : {1, 9, 15}) {
        load_level(played);
        // Goes through the whole table for each played level: the played row must match in number
        // and the others must have no animals at all.
        for (const game::LevelRow& row : game::level_table())
            EXPECT_EQ(animals_of(row.number).size(), row.number == played ? row.animals.size() : 0u)
                << "level " << row.number << " while level " << played << " plays";
    }
}

TEST_F(LevelAnimals, EveryAnimalOfEveryLevelWandersItsWaypointsWithItsSpeciesNumbers) {
    // An ordinary load builds one level's animals, so checking the whole table takes this special
    // load.
    load_level_with_every_animal(1);
    for (const game::LevelRow& row : game::level_table()) {
        const std::vector<Object*> animals = animals_of(row.number);
        // Must hold before the loop, which uses the same index for the built animals and for the
        // row.
        ASSERT_EQ(animals.size(), row.animals.size()) << "level " << row.number;
        for (std::size_t i = 0; i < animals.size(); ++i) {
            SCOPED_TRACE("level " + std::to_string(row.number) + " animal " + std::to_string(i));
            const game::Animal& animal = row.animals[i];
            const game::SpeciesRow& species = game::species_row(animal.kind());
            Object& root = *animals[i];
            const auto& agent = *root.get_component<engine::NavMeshAgent>();
            EXPECT_FLOAT_EQ(agent.radius, species.agent_radius);
            EXPECT_FLOAT_EQ(agent.height, species.agent_height);
            const auto& d = *root.get_component<Enemy_dino>();
            EXPECT_EQ(d.isWalking, animal.walking);
            EXPECT_FLOAT_EQ(d.walkSpeed, species.walk_speed);
            EXPECT_FLOAT_EQ(d.runSpeed, species.run_speed);
            EXPECT_FLOAT_EQ(d.walkClipSpeed, species.walk_clip_speed);
            EXPECT_FLOAT_EQ(d.runClipSpeed, species.run_clip_speed);
            EXPECT_EQ(d.stoppingDistance, species.stopping_distance);
            EXPECT_TRUE(d.deathSound);
            // Charging or fleeing is a trait of the species, not of the single animal, and reaches
            // the wound reaction through this flag.
            EXPECT_EQ(root.get_component<DamageManager>()->isAttack, species.charges);
            // Its waypoints sit where the row says, around the sniper's spot, beside it in the level.
            ASSERT_EQ(d.wayPoints.size(), animal.waypoints.size());
            // The assertion above makes the two lists equally long, so one index serves both.
            for (std::size_t w = 0; w < d.wayPoints.size(); ++w) {
                const Object& point = *d.wayPoints[w];
                EXPECT_EQ(point.tag(), "WayPoints");
                // Siblings of the animal, not its children: as children they would move along with
                // it and never be reached.
                EXPECT_EQ(point.parent(), root.parent());
                // The row gives x and z relative to the sniper's spot but y as it is. With the
                // spot at x 10, z 20, a waypoint of (5, 1, -3) stands at (15, 1, 17).
                const Vec3 expected{row.sniper_spot.x + animal.waypoints[w].x, animal.waypoints[w].y,
                                    row.sniper_spot.z + animal.waypoints[w].z};
                EXPECT_LT(engine::math::distance(point.transform().position(), expected), 1e-3f);
            }
            // Only a charging species bites, with a trigger no ray meets.
            const Object* bite = engine::find_bone(root, "Bite");
            // Checks both directions: a charging species must have the bone's trigger and a plant
            // eater must not.
            ASSERT_EQ(bite != nullptr, species.charges);
            if (!bite) continue;
            // On this layer the bite trigger does not stop raycasts, which would otherwise hit it
            // before the body inside.
            EXPECT_EQ(bite->layer(), engine::ignore_raycast_layer);
            const auto& reach = *bite->get_component<engine::SphereCollider>();
            EXPECT_TRUE(reach.is_trigger);
            EXPECT_FLOAT_EQ(reach.radius, species.bite_reach);
            // The trigger must answer to the player alone, not to bullets, ground or other
            // animals.
            EXPECT_EQ(bite->get_component<EnterExitScrpt>()->activatorTags, std::vector<std::string>{"Player"});
            EXPECT_NE(bite->get_component<PlayerDamage>(), nullptr);
        }
    }
}

TEST_F(LevelAnimals, AShotAnimalFallsAndLiesInItsBloodTargetOrWrongAlike) {
    // The first animal of level 1 is a target and the second is not. Both have to fall in the same
    // way; just the panel at the end differs.
    for (const bool target : {true, false}) {
        SCOPED_TRACE(target ? "target" : "wrong animal");
        load_level(1);
        const game::Animal& animal = game::level_row(1).animals[target ? 0 : 1];
        ASSERT_EQ(animal.target, target);
        Object& root = body_of(animal, {0.0f, 0.0f, 80.0f});
        runner.frame();
        shoot({0.0f, 2.0f, 0.0f}, root);
        const auto& d = *root.get_component<Enemy_dino>();
        // Waits for the bullet to arrive; the checks after it need the death to have happened.
        ASSERT_GT(seconds_until([&] { return d.isDead; }, 2.0), 0.0);
        EXPECT_EQ(root.get_component<engine::ClipPlayer>()->current_clip(), "Death");
        EXPECT_FALSE(root.get_component<engine::NavMeshAgent>()->enabled());
        EXPECT_EQ(root.get_component<engine::AudioSource>()->clip, d.deathSound);
        const Object* pool = world.find("BloodPool");
        ASSERT_NE(pool, nullptr);
        // The pool hangs two levels below the animal, under one of its children, and so belongs to
        // this body.
        EXPECT_EQ(pool->parent()->parent(), &root);
        // Zero is accepted here, unlike above, because the panel may already be showing when the
        // wait begins.
        EXPECT_GE(seconds_until([&] { return active(target ? game::names::level_complete_panel : game::names::level_failed_panel); }, 4.0), 0.0);
    }
}

// The player stands on the hide's deck, 2.5 m above the ground; the hide is
// 4 m wide. A wounded carnivore that stands anywhere between the nearest
// ground beside the hide and its stopping distance bites; a plant eater flees.
TEST_F(LevelAnimals, AChargingCarnivoreThatReachesTheHideBitesThePlayersHealthAway) {
    // Each carnivore is tried at both ends of its range, closest to the hide and farthest away.
    // The ankylosaurus is the one that must do no harm.
    struct Case {
        game::Species species;
        bool by_the_hide;  // else as far off as its charge stops
        bool bites;
    };
    using game::Species;
    const Case cases[] = {
        {Species::velociraptor, true, true},  {Species::velociraptor, false, true}, {Species::carnotaurus, true, true},
        {Species::carnotaurus, false, true},  {Species::spinosaurus, true, true},   {Species::spinosaurus, false, true},
        {Species::ankylosaurus, false, false},
    };
    constexpr float deck = 2.5f;
    constexpr float hide_half_width = 2.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(content::dinosaur_id(c.species)) + (c.by_the_hide ? " by the hide" : " at its reach"));
        load_level(1);
        engine::LogCapture log;
        const game::SpeciesRow& species = game::species_row(c.species);
        // Slightly less than the stopping distance, so rounding cannot put the animal just
        // outside.
        const float reach = static_cast<float>(species.stopping_distance) - 0.2f;
        // The reach is a slanted line up to the deck, so the distance on the ground is the other
        // side of a right triangle. For a stopping distance of 4: sqrt(3.8 x 3.8 - 2.5 x 2.5),
        // about 2.9 m. A reach below 2.5 would give no valid root.
        const float off = c.by_the_hide ? hide_half_width + species.agent_radius : std::sqrt(reach * reach - deck * deck);
        const Vec3 player = world.find_with_tag("Player")->transform().position();
        // The offset starts from the player on the deck, so subtracting the deck height puts the
        // body on the ground.
        Object& root = body_of({std::string(content::dinosaur_id(c.species)), true, 250, 50, {0.0f, 0.0f, 0.0f}, 270.0f}, player + Vec3(off, -deck, 0.0f));
        runner.frame();
        // A wound, not a kill: the animal has to survive it to charge or flee.
        root.get_component<DamageManager>()->ApplyDamage(50, Vec3(0.0f), 5.0f, 0);
        runner.run_seconds(1.0);
        EXPECT_EQ(root.get_component<Enemy_dino>()->isAttacking, c.bites);
        EXPECT_EQ(root.get_component<engine::ClipPlayer>()->current_clip() == "Attack1", c.bites);
        // The trigger's log line shows that the player was really touched; the clip alone would
        // not prove it.
        EXPECT_EQ(log.count("Player collided with") > 0, c.bites);
        if (c.bites) {
            // Within the one second at least half of the 100 points must be gone, and against a
            // fleeing animal none.
            EXPECT_LE(mission->_f_currentHealth, 50.0f);
        } else {
            EXPECT_FLOAT_EQ(mission->_f_currentHealth, 100.0f);
        }
    }
}

// The animal behind the menus grazes once the valley is placed there, with
// no word in the log.
TEST(MenuBackdropAnimal, GrazesOnceTheValleyIsPlaced) {
    // Created before the world, so warnings from setting up the scene are caught as well.
    engine::LogCapture log;
    engine::World world;
    game::prepare_world(world);
    engine::HeadlessRunner runner(world, 1.0f / 60.0f);
    const game::ValleyPlan plan = game::valley_plan(1);
    world.load_scene_now("menu", [&](engine::Scene& scene) {
        Object& root = scene.create_object("Backdrop");
        Object& orbit = scene.create_object("Orbit", &root);
        Object& eye = scene.create_object("Eye", &orbit);
        auto& backdrop = root.add_component<MenuBackdrop>();
        // Seed and clear area both come from the same plan, so the backdrop builds that plan's
        // valley.
        backdrop.seed = plan.seed;
        backdrop.keep_clear = plan.keep_clear;
        backdrop.orbit = orbit;
        backdrop.camera = eye;
    });
    Object* animal = nullptr;
    // The valley is made in the background and takes real time, so the limit is on the clock and
    // not on the number of frames.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!animal && std::chrono::steady_clock::now() < give_up) {
        runner.frame();
        // The frames here cost almost nothing; the pause leaves the processor to the work being
        // waited for.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        // Null until the valley has been placed, which is what ends the loop.
        animal = world.find("Velociraptor");
    }
    ASSERT_NE(animal, nullptr) << "the valley was never placed";
    // One more frame lets the animal that has just appeared start its clip.
    runner.frame();
    EXPECT_EQ(animal->get_component<engine::ClipPlayer>()->current_clip(), "Eat");
    EXPECT_EQ(log.count(engine::LogLevel::warning, "has no clip"), 0u);
}

// The selected level's voices are made while the menus show, not during a
// city mission; every scene load lets go of what nobody holds.
TEST(SceneSounds, TheMenusMakeTheSelectedLevelsVoicesAheadAndALoadLetsGoOfThem) {
    // The selected level is written to the preferences, so they are scoped to this test.
    engine::ScopedPrefs prefs;
    engine::World world;
    // The world has just this system, without prepare_world(), so the sound bytes counted below
    // come from its work.
    world.add_system(std::make_unique<game::ValleyPrefetch>());
    engine::HeadlessRunner runner(world, 1.0f / 60.0f);
    const int level = 9;
    // Set before any scene loads, so the choice is there whenever the system looks for it.
    playerUtilityStore::SetCurrentSelectedLevelNo(level);
    world.load_scene_now("Level_3", [](engine::Scene&) {});
    // Gives background work about a tenth of a second to begin, or finding zero bytes would prove
    // little.
    for (int frame = 0; frame < 100; ++frame) {
        runner.frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(content::sound_bytes(), 0u) << "nothing made during a city mission";
    world.load_scene_now(game::front_end_scene, [](engine::Scene&) {});
    // Every voice of the level is made in the background (a few hundred KB each).
    const std::size_t voices = game::level_sound_names(level).size();
    std::size_t made = 0;
    // Bounded by time, not frames: an emulated machine makes them slowly.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // 20000 bytes per voice is a floor far below their real size: ten voices would need 200000
    // bytes. The check shows that sounds are made without depending on exact lengths.
    while (made < voices * 20000 && std::chrono::steady_clock::now() < give_up) {
        runner.frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        made = content::sound_bytes();
    }
    EXPECT_GE(made, voices * 20000);
    // An empty scene holds no sounds, so loading it must bring the count back to zero.
    world.load_scene_now(game::level_scene, [](engine::Scene&) {});
    EXPECT_EQ(content::sound_bytes(), 0u) << "the empty level holds none of them";
}

TEST(SceneSounds, EveryAnimalsCriesAndFootstepsAreMadeAheadAndALevelsOnlyItsOwn) {
    const std::vector<std::string> made = game::scene_sound_names();
    // A plain search by value; the lists are short enough for that.
    const auto has = [](const std::vector<std::string>& names, std::string_view name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    // Level 0 stands for the city missions, which have no animals. Its names must be in each
    // level's list, while animal sounds must not be in it.
    const std::vector<std::string> city = game::level_sound_names(0);
    for (const game::LevelRow& row : game::level_table()) {
        const std::vector<std::string> level = game::level_sound_names(row.number);
        for (const std::string& name : city) EXPECT_TRUE(has(level, name)) << name << " in level " << row.number;
        for (const game::Animal& animal : row.animals) {
            const game::SpeciesSounds sounds = game::species_sounds(animal.kind());
            // Checked against three lists: the full list and the level's own must have each sound
            // of the species, the city's must not.
            for (const std::string& name : {sounds.attack, sounds.hit, sounds.death, sounds.steps}) {
                EXPECT_TRUE(has(made, name)) << name;
                EXPECT_TRUE(has(level, name)) << name << " in level " << row.number;
                EXPECT_FALSE(has(city, name)) << name << " for the city";
            }
        }
        // Nothing a level asks for may be missing from the full list.
        for (const std::string& name : level) EXPECT_TRUE(has(made, name)) << name;
    }
    EXPECT_TRUE(has(city, game::rifle_table().front().sounds.shot));
    // If a level listed the sounds of the whole table, the checks above would still pass; the
    // smaller size shows that it is limited to its own.
    EXPECT_LT(game::level_sound_names(1).size(), made.size()) << "level 1 has not every species";
}

}  // namespace
