// The small components scenes wire behaviour with: the tagged trigger volume
// and its events, contact damage to the player, the animation started on
// showing, and the living and dead bodies' skins.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animation_controller.h"
#include "engine/animation/clip_player.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/runner/headless_runner.h"
#include "game/actors/EnterExitScrpt.h"
#include "game/actors/PlayAnimationScript.h"
#include "game/actors/PlayerDamage.h"
#include "game/actors/SmartDeadbodySkin.h"
#include "game/actors/SmartEnemySkin.h"
#include "game/scenes/game_world.h"
#include "game/scenes/scene_names.h"
#include "support/level_fixture.h"

namespace {

using engine::Handle;
using engine::Object;
using engine::Vec3;

// Every test builds its own small scene through load and steps it by hand at a fixed 1/60 second,
// so results depend on the number of frames run and not on real time. The world is declared before
// the runner because the runner is constructed from it, and members are initialised in declaration
// order.
struct Triggers : ::testing::Test {
    engine::World world;
    engine::HeadlessRunner runner{world, 1.0f / 60.0f};
    engine::LogCapture log;

    Triggers() { game::prepare_world(world); }
    // Runs one frame after the build, so a test starts from a scene that has already been stepped
    // once with its objects in their starting places.
    void load(const std::function<void(engine::Scene&)>& build) {
        world.load_scene_now("Triggers", build);
        runner.frame();
    }
    Object& find(const char* name) { return *world.find(name); }
};

TEST_F(Triggers, AVolumeRaisesItsEventsForItsTagsOnlyAndSoundsAfterTheEnterEvents) {
    struct Case {
        const char* name;
        std::vector<std::string> tags;
        const char* visitor;
        bool sound;
        bool fires;
    };
    // An empty tag list has to match no visitor at all, not every visitor. The silent row shows
    // that the events do not depend on an audio source being there.
    const Case cases[] = {
        {"the player, with a sound", {"Player"}, "Player", true, true},
        {"the player, silent volume", {"Player"}, "Player", false, true},
        {"a tag not in the list", {"Player"}, "Enemy", true, false},
        {"an empty list", {}, "Player", true, false},
        {"the second tag of two", {"Enemy", "Player"}, "Enemy", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int entered = 0;
        int left = 0;
        bool sounding_at_event = false;
        // The listeners added in here hold references to the counters above, so the counters must
        // outlive every frame run for this case.
        load([&](engine::Scene& scene) {
            Object& volume = scene.create_object("Volume");
            auto& box = volume.add_component<engine::BoxCollider>();
            // With the volume left at the origin, this box reaches from -1 to 1 on each axis. The
            // visitor starts at x = 10, well outside, so nothing enters until the test moves it.
            box.size = {2.0f, 2.0f, 2.0f};
            box.is_trigger = true;
            if (c.sound) {
                auto clip = std::make_shared<engine::AudioClip>();
                // The clip must outlast the two frames run before is_playing is checked, about
                // 0.033 seconds. Its samples are all zero, as only the playing state matters.
                clip->samples.assign(22050, 0);
                volume.add_component<engine::AudioSource>().clip = clip;
            }
            auto& script = volume.add_component<EnterExitScrpt>();
            script.activatorTags = c.tags;
            // The listener runs long after this build function has returned, so it carries its own
            // copy of a handle instead of a reference to a local name.
            const Handle<Object> self(volume);
            script.TriggerEnter_Events.AddListener([&, self] {
                ++entered;
                // Reads the source in the middle of the event: a sound started before the enter
                // events would be seen playing here and fail the check below. Without a source the
                // flag simply stays false.
                if (auto* voice = self->get_component<engine::AudioSource>()) sounding_at_event = voice->is_playing();
            });
            script.TriggerExit_Events.AddListener([&] { ++left; });
            Object& visitor = scene.create_object("Visitor");
            visitor.set_tag(c.visitor);
            visitor.transform().set_position({10.0f, 0.0f, 0.0f});
            visitor.add_component<engine::CharacterController>();
        });
        find("Visitor").transform().set_position({0.0f, 0.0f, 0.0f});
        runner.run_frames(2);
        EXPECT_EQ(entered, c.fires ? 1 : 0);
        EXPECT_FALSE(sounding_at_event);
        // The silent volume has no source to check. For a visitor whose tag does not match, the
        // source must have stayed quiet.
        if (auto* voice = find("Volume").get_component<engine::AudioSource>()) {
            EXPECT_EQ(voice->is_playing(), c.fires);
        }
        find("Visitor").transform().set_position({10.0f, 0.0f, 0.0f});
        runner.run_frames(2);
        EXPECT_EQ(left, c.fires ? 1 : 0);
        // Checks the enter count again after the exit, so leaving must not raise the enter events
        // a second time.
        EXPECT_EQ(entered, c.fires ? 1 : 0);
    }
}

TEST_F(Triggers, ShownAgainTheObjectStartsItsAnimationOnTheControllerBeforeTheClips) {
    struct Case {
        const char* name;
        bool controller;
        bool clips;
    };
    for (const Case c : {Case{"both", true, true}, Case{"a clip player only", false, true},
                         Case{"a controller only", true, false}, Case{"neither", false, false}}) {
        SCOPED_TRACE(c.name);
        Handle<Object> shown_object;
        load([&](engine::Scene& scene) {
            Object& actor = scene.create_object("Actor");
            // Hidden before the script is added, so the first showing is the set_active(true) in
            // the loop below, when all the components are in place.
            actor.set_active(false);
            shown_object = actor;
            if (c.controller) {
                auto& controller = actor.add_component<engine::AnimationController>();
                controller.add_state("Idle");
                controller.add_state("Roar");
            }
            if (c.clips) {
                auto& clips = actor.add_component<engine::ClipPlayer>();
                clips.add_clip("Idle1", 1.0f);
                clips.add_clip("Roar", 1.0f);
                // Starts on a clip other than the script's, so a switch to Roar can be told from a
                // clip player that was left alone.
                clips.play("Idle1");
            }
            actor.add_component<PlayAnimationScript>().stateName = "Roar";
        });
        Object& actor = *shown_object;
        auto* controller = actor.get_component<engine::AnimationController>();
        auto* clips = actor.get_component<engine::ClipPlayer>();
        const auto& script = *actor.get_component<PlayAnimationScript>();
        // Two passes cover the first showing and a later one. With neither component nothing is
        // compared, and the showing only has to pass without trouble.
        for (int shown = 0; shown < 2; ++shown) {
            actor.set_active(true);
            if (controller) {
                // Checked before any frame is run, so the state has to change within set_active
                // itself.
                EXPECT_EQ(controller->current_state(), "Roar");
                EXPECT_EQ(script.animator.get(), controller);
            }
            if (clips) {
                // The controller wins when both are present: the clip player must still be on
                // Idle1, and the script's animation reference must stay null.
                EXPECT_EQ(clips->current_clip(), controller ? "Idle1" : "Roar");
                EXPECT_EQ(script.animation.get(), controller ? nullptr : clips);
            }
            runner.run_frames(10);
            actor.set_active(false);
            // Put back to idle while hidden. Otherwise Roar left over from the first pass would
            // satisfy the second without the script doing anything.
            if (controller) controller->play("Idle");
            if (clips) clips->play("Idle1");
        }
    }
}

TEST_F(Triggers, TheLivingSkinRecordsTheLastActiveSkinEachTimeItIsShown) {
    Handle<Object> living;
    struct Case {
        const char* name;
        std::vector<bool> active;
        int recorded;
    };
    // Starting from 7: unchanged while no skin shows.
    for (const Case& c : {Case{"the later of two", {true, false, true}, 2}, Case{"the only one", {false, true, false}, 1},
                          Case{"none", {false, false, false}, 7}}) {
        SCOPED_TRACE(c.name);
        load([&](engine::Scene& scene) {
            Object& body = scene.create_object("Body");
            body.set_active(false);
            living = body;
            auto& skin = body.add_component<SmartEnemySkin>();
            // No index into three skins can be 7, so a 7 found afterwards proves that nothing was
            // written.
            skin._i_CurrentSkin = 7;
            for (std::size_t i = 0; i < c.active.size(); ++i) {
                Object& s = scene.create_object("Skin" + std::to_string(i), &body);
                // The skins are children of a hidden body, so their own flags are set here while
                // none of them can be showing yet.
                s.set_active(c.active[i]);
                skin._Skins.emplace_back(s);
            }
        });
        living->set_active(true);
        EXPECT_EQ(living->get_component<SmartEnemySkin>()->_i_CurrentSkin, c.recorded);
    }
    // Read again on every showing.
    Object& body = *living;
    // The body is the one from the last case, where no skin was on and 7 was kept. Skin 0 is
    // switched on while the body is hidden, so the change from 7 to 0 has to come from the next
    // showing.
    body.set_active(false);
    body.get_component<SmartEnemySkin>()->_Skins[0]->set_active(true);
    body.set_active(true);
    EXPECT_EQ(body.get_component<SmartEnemySkin>()->_i_CurrentSkin, 0);
}

TEST_F(Triggers, TheDeadBodyShowsExactlyTheSkinItIsTold) {
    load([](engine::Scene& scene) {
        Object& dead = scene.create_object("DeadBody");
        auto& skins = dead.add_component<SmartDeadbodySkin>();
        for (int i = 0; i < 3; ++i) {
            Object& s = scene.create_object("Skin" + std::to_string(i), &dead);
            // Skin 1 is already on, so the first call below asks for the skin that is showing and
            // must leave it on. The second call then has to turn 1 off as well as 2 on.
            s.set_active(i == 1);
            skins._Skin.emplace_back(s);
        }
    });
    auto& skins = *find("DeadBody").get_component<SmartDeadbodySkin>();
    const auto shown = [&] {
        std::vector<bool> out;
        // Reads each skin's own flag, in list order, so a comparison covers the skins that must be
        // off as well as the one that is on.
        for (const auto& s : skins._Skin) out.push_back(s->active_self());
        return out;
    };
    skins.TurnThisSkinOn(1);
    EXPECT_EQ(shown(), (std::vector<bool>{false, true, false}));
    skins.TurnThisSkinOn(2);
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, true}));
    // No such skin: every skin off, and the scene's mistake said once.
    skins.TurnThisSkinOn(3);
    // Index 3 is one past the last of three skins, the nearest wrong value. Skin 2 was on before
    // the call, so the all-off result shows that the old skin is cleared even when there is no new
    // one.
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(log.count(engine::LogLevel::warning, "SmartDeadbodySkin on 'DeadBody' has no skin 3"), 1u);
}

// --- contact damage in the level ------------------------------------------------

struct Contact : test::LevelFixture {
    // A ball of the given tag that falls onto the damaging slab.
    void drop(const char* tag, float x) {
        Object& ball = world.scene().create_object(std::string(tag) + "Ball");
        ball.set_tag(tag);
        // The slab's top is at 100.25 and the ball's lowest point at 100.7, which leaves a fall of
        // 0.45. At a gravity of 9.81 that takes about 0.3 seconds, inside the one second each drop
        // is given.
        ball.transform().set_position({x, 101.0f, 0.0f});
        ball.add_component<engine::SphereCollider>().radius = 0.3f;
        ball.add_component<engine::Rigidbody>();
    }
};

TEST_F(Contact, EverySeparateCollisionOfThePlayerStartsAnotherDrain) {
    load_level(1);
    Object& slab = world.scene().create_object("Slab");
    slab.transform().set_position({0.0f, 100.0f, 0.0f});
    // The slab spans x from -5 to 5, so the balls dropped at -3, 0 and 3 all land on it, too far
    // apart to touch one another as they fall.
    slab.add_component<engine::BoxCollider>().size = {10.0f, 0.5f, 10.0f};
    slab.add_component<PlayerDamage>();
    engine::LogCapture log;

    drop("Enemy", -3.0f);
    runner.run_seconds(1.0);
    EXPECT_EQ(log.count("Enemy collided with"), 1u);
    // The enemy's collision is logged like any other, yet health stays at 100, so the damage
    // depends on the tag and not on the contact.
    EXPECT_FLOAT_EQ(mission->_f_currentHealth, 100.0f);

    drop("Player", 0.0f);
    runner.run_seconds(1.0);
    EXPECT_EQ(log.count("Player collided with"), 1u);
    // One drain has to take at least half of the health but leave the player alive. The range
    // leaves room for how far the drain has got when the second is over.
    EXPECT_GE(mission->_f_currentHealth, 1.0f);
    EXPECT_LE(mission->_f_currentHealth, 50.0f);

    // The player's second collider, in a collision of its own: a second drain.
    drop("Player", 3.0f);
    runner.run_seconds(1.0);
    EXPECT_EQ(log.count("Player collided with"), 2u);
    // The first player ball is still in the scene, so this drop adds a collision instead of
    // replacing one. The further drain must bring health to zero or below.
    EXPECT_LE(mission->_f_currentHealth, 0.0f);
    EXPECT_GT(seconds_until([&] { return active(game::names::level_failed_panel); }, 5.0), 0.0);
}

}  // namespace
