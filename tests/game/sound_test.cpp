// The music and interface sounds: play from the beginning, pause and resume
// in place for the shot view, the desktop keys, scenes with sources missing,
// and the spent case that rings the shell sound where it lands.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/runner/headless_runner.h"
#include "game/frontend/SoundManager.h"
#include "game/frontend/SplashScreenManager.h"
#include "game/scenes/rifle_effects.h"

using engine::AudioSource;
using engine::Key;

namespace {

// Builds a silent clip: 10,000 samples at 1,000 per second last ten seconds. No test here plays a
// track for even half that long, so it neither ends nor loops, and time() can be compared directly
// with the seconds run.
std::shared_ptr<const engine::AudioClip> ten_second_track() {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = "track";
    clip->sample_rate = 1000;
    clip->samples.assign(10'000, 0);
    return clip;
}

// The manager and its four sources belong to the world's scene; the raw pointers here are only
// views of them, filled in by SetUp. The runner is built on the world, so it must stay declared
// after it.
struct SoundFixture : ::testing::Test {
    engine::LogCapture log;
    engine::World world;
    engine::HeadlessRunner runner{world, 1.0f / 60.0f};
    SoundManager* sound = nullptr;
    AudioSource* menu = nullptr;
    AudioSource* gameplay = nullptr;
    AudioSource* shell = nullptr;
    AudioSource* click = nullptr;

    void SetUp() override {
        // The builder callback runs inside the load call, so the whole scene is wired before its
        // first frame.
        world.load_scene_now("GamePlay", [&](engine::Scene& s) {
            engine::Object& root = s.create_object("SoundManager");
            sound = &root.add_component<SoundManager>();
            // Makes one child object per source. The two music tracks loop, while the shell and
            // click sounds play once. All share the same length of clip, so a timing check works
            // on whichever source a test picks.
            auto source = [&](const char* name, bool loop) {
                auto& a = s.create_object(name, &root).add_component<AudioSource>();
                a.clip = ten_second_track();
                a.loop = loop;
                return &a;
            };
            menu = source("MainMenuMusic", true);
            gameplay = source("GamePlayMusic", true);
            shell = source("ShellSound", false);
            click = source("ButtonClick", false);
            sound->_mainMenuBG = menu;
            sound->_GamePlayBG = gameplay;
            sound->_shellSound = shell;
            sound->_airClickSound = click;
        });
        // Lets the components start before a test calls the manager.
        runner.frame();
    }
};

TEST_F(SoundFixture, ShotViewResumesInPlaceWhilePauseMenuResumeStartsOver) {
    sound->S_PlayGamePlayBG();
    runner.run_seconds(2.0);
    const float before_shot = gameplay->time();
    // The tolerance covers the rounding of two seconds to whole frames of 1/60 s, which is why
    // later checks build on the measured position and not on 2.0.
    ASSERT_NEAR(before_shot, 2.0f, 0.05f);

    // The shot view leaves and returns: the track holds its place meanwhile.
    sound->S_PauedIngameMusic();
    EXPECT_TRUE(gameplay->is_paused());
    runner.run_seconds(1.0);
    // A paused track must not move at all, so this compares exactly although a second has passed.
    EXPECT_FLOAT_EQ(gameplay->time(), before_shot);
    sound->S_UnPauedIngameMusic();
    EXPECT_TRUE(gameplay->is_playing());
    runner.run_seconds(0.5);
    EXPECT_NEAR(gameplay->time(), before_shot + 0.5f, 0.05f);

    // Pause and resume from the pause menu stop the track and start it over.
    sound->S_StopGamePlayBG();
    EXPECT_FALSE(gameplay->is_playing());
    runner.run_seconds(1.0);
    sound->S_PlayGamePlayBG();
    EXPECT_TRUE(gameplay->is_playing());
    // No frame has run since the play call, so a track that had resumed would still read about 2.5
    // here.
    EXPECT_NEAR(gameplay->time(), 0.0f, 0.02f);
}

TEST_F(SoundFixture, StoppedDuringTheShotViewStaysStoppedAndTheNextPlayStartsFromZero) {
    sound->S_PlayGamePlayBG();
    runner.run_seconds(1.5);
    sound->S_PauedIngameMusic();
    sound->S_StopGamePlayBG();  // the mission is completed during the shot
    // Unpausing may only revive a paused track. The stop in between must win, or music would start
    // again behind a finished mission.
    sound->S_UnPauedIngameMusic();  // the shot view hands back
    runner.run_seconds(1.0);
    EXPECT_FALSE(gameplay->is_playing());
    EXPECT_FALSE(gameplay->is_paused());

    sound->S_PlayGamePlayBG();
    EXPECT_TRUE(gameplay->is_playing());
    EXPECT_NEAR(gameplay->time(), 0.0f, 0.02f);
}

TEST_F(SoundFixture, MenuTrackAndInterfaceSoundsPlayAndStop) {
    sound->S_PlayMainMenuBG();
    runner.run_seconds(1.0);
    EXPECT_TRUE(menu->is_playing());
    sound->S_PlayMainMenuBG();
    // Playing a track that is already running starts it over: it stood at about one second just
    // before the second call.
    EXPECT_NEAR(menu->time(), 0.0f, 0.02f);
    sound->S_StopMainMenuBG();
    EXPECT_FALSE(menu->is_playing());
    EXPECT_FALSE(gameplay->is_playing());

    sound->PlayShellSound();
    EXPECT_TRUE(shell->is_playing());
    EXPECT_FALSE(click->is_playing());
    sound->PlayAirSelectSound();
    EXPECT_TRUE(click->is_playing());
}

TEST_F(SoundFixture, DesktopKeysPlayAndStopTheTracksWhileHeld) {
    struct Case {
        Key key;
        // Pointers to members let each row name its sources, which are looked up in the running
        // fixture inside the loop.
        AudioSource* SoundFixture::*track;
        AudioSource* SoundFixture::*other;
        bool start_playing;
        bool playing_after;
    };
    const Case cases[] = {
        {Key::a, &SoundFixture::menu, &SoundFixture::gameplay, false, true},
        {Key::s, &SoundFixture::menu, &SoundFixture::gameplay, true, false},
        {Key::d, &SoundFixture::gameplay, &SoundFixture::menu, false, true},
        {Key::f, &SoundFixture::gameplay, &SoundFixture::menu, true, false},
    };
    for (const Case& c : cases) {
        AudioSource& track = *(this->*c.track);
        AudioSource& other = *(this->*c.other);
        SCOPED_TRACE(static_cast<int>(c.key));
        // Clears what the previous row left behind: the first row, for instance, ends with the
        // menu track still playing, and the second uses the same track. Calling play on the other
        // track puts it back to zero, so its time can be checked afresh for each row.
        track.stop();
        other.play();
        if (c.start_playing) track.play();
        runner.input().set_key(c.key, true);
        runner.run_seconds(0.5);
        EXPECT_EQ(track.is_playing(), c.playing_after);
        // Holding a play key restarts the track every frame.
        if (c.playing_after) {
            // Restarted in each frame, the track never gets more than a frame or so in; without
            // the restarts it would read about 0.5.
            EXPECT_LT(track.time(), 0.05f);
        }
        runner.input().set_key(c.key, false);
        runner.run_seconds(0.5);
        EXPECT_EQ(track.is_playing(), c.playing_after);
        if (c.playing_after) {
            // Once the key is up the restarts end, and the track runs on for the half second
            // since.
            EXPECT_NEAR(track.time(), 0.5f, 0.05f);
        }
        // The other track goes on undisturbed.
        EXPECT_TRUE(other.is_playing());
        // Two half-second stretches, held and released, add up to one second.
        EXPECT_NEAR(other.time(), 1.0f, 0.05f);
    }
}

TEST(SoundManagerWithoutSources, SkipsEveryStepThatNeedsAMissingSource) {
    engine::LogCapture log;
    engine::World world;
    engine::HeadlessRunner runner{world};
    SoundManager* sound = nullptr;
    world.load_scene_now("GamePlay", [&](engine::Scene& s) {
        sound = &s.create_object("SoundManager").add_component<SoundManager>();
        s.create_object("Splash").add_component<SplashScreenManager>();
    });
    // All four keys are held together, so the per-frame key handling meets the missing sources
    // too, not just the direct calls below.
    for (const Key k : {Key::a, Key::s, Key::d, Key::f}) runner.input().set_key(k, true);
    runner.run_frames(3);
    sound->S_PlayMainMenuBG();
    sound->S_StopMainMenuBG();
    sound->S_PlayGamePlayBG();
    sound->S_PauedIngameMusic();
    sound->S_UnPauedIngameMusic();
    sound->S_StopGamePlayBG();
    sound->PlayShellSound();
    sound->PlayAirSelectSound();
    EXPECT_FALSE(log.contains(engine::LogLevel::error, ""));
}

TEST(SplashScreen, StartsTheMenuMusicWhenTheFrontEndStarts) {
    engine::World world;
    engine::HeadlessRunner runner{world};
    AudioSource* menu = nullptr;
    SplashScreenManager* splash = nullptr;
    world.load_scene_now("splash", [&](engine::Scene& s) {
        // The splash component is added before any sound manager exists and nobody assigns its
        // field, so it has to find the manager itself when it starts.
        splash = &s.create_object("SplashScreen").add_component<SplashScreenManager>();
        engine::Object& root = s.create_object("SoundManager");
        auto& sound = root.add_component<SoundManager>();
        menu = &s.create_object("MainMenuMusic", &root).add_component<AudioSource>();
        menu->clip = ten_second_track();
        sound._mainMenuBG = menu;
    });
    // Loading alone starts nothing; the music waits for the first frame.
    EXPECT_FALSE(menu->is_playing());
    runner.frame();
    EXPECT_TRUE(menu->is_playing());
    EXPECT_EQ(splash->_soundManager.get(), world.find_first<SoundManager>());
}

TEST(SplashScreen, DoesNothingInASceneWithoutASoundManager) {
    engine::LogCapture log;
    engine::World world;
    engine::HeadlessRunner runner{world};
    SplashScreenManager* splash = nullptr;
    world.load_scene_now("splash", [&](engine::Scene& s) {
        splash = &s.create_object("SplashScreen").add_component<SplashScreenManager>();
    });
    runner.frame();
    EXPECT_FALSE(splash->_soundManager);
    EXPECT_FALSE(log.contains(engine::LogLevel::error, ""));
}

TEST_F(SoundFixture, ASpentCaseRingsTheShellSoundOnceWhereItLands) {
    // The fixture's world has no physics of its own, and the case needs it to fall and hit the
    // deck.
    world.add_system(std::make_unique<engine::PhysicsSystem>());
    engine::Object& floor = world.scene().create_object("Deck");
    floor.add_component<engine::BoxCollider>().size = {10.0f, 0.2f, 10.0f};
    const engine::Handle<engine::Object> shell_template = game::shell_template(world);
    engine::Object& thrown = world.instantiate(*shell_template, {0.0f, 1.5f, 0.0f}, engine::math::identity());
    // Thrown slightly upwards from 1.5 above the deck's centre, the case is still airborne at the
    // 0.3 s check. At 3 units a second sideways it needs over 1.6 s to cover the 5 units to the
    // edge, so it lands on the deck.
    thrown.get_component<engine::Rigidbody>()->set_velocity({3.0f, 1.0f, 0.0f});
    runner.run_seconds(0.3);
    EXPECT_FALSE(shell->is_playing()) << "still in the air";
    // The limit of 120 frames is two seconds at this runner's step.
    ASSERT_TRUE(runner.run_until([&] { return shell->is_playing(); }, 120));
    // Bounces and rolls do not start it over.
    runner.run_seconds(1.0);
    // A restart half a second after landing, for example, would leave the sound at only about 0.5
    // here.
    EXPECT_GT(shell->time(), 0.9f);
}

}  // namespace
