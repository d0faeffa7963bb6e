// Audio sources, listeners and the audio system: playing state and position
// from the real clock, one-shots, and what the device is told.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/deferred_clip.h"
#include "engine/audio/openal_backend.h"
#include "engine/audio/recording_backend.h"
#include "engine/core/world.h"
#include "engine/runner/headless_runner.h"

using engine::AudioCallKind;
using engine::AudioClip;
using engine::AudioSource;
using engine::DeferredClip;
using engine::World;

namespace {

// A step that adds up exactly in binary, so positions compare without drift.
constexpr float step = 0.125f;
// Float slack for positions that have advanced or wrapped; a stopped source is compared with
// exactly 0 instead.
constexpr float tolerance = 1e-5f;

// Builds a silent clip whose length follows from its sample count: at 1000 samples per second,
// 0.25 s becomes 250 samples. The cast drops any fraction of a sample, and the channel count keeps
// its default.
std::shared_ptr<const AudioClip> make_clip(std::string name, float seconds) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->sample_rate = 1000;
    clip->samples.assign(static_cast<std::size_t>(seconds * 1000.0f), 0);
    return clip;
}

// One speaker in a world without an audio system, so these tests see only the state the source
// keeps for itself. The scene owns the source; the raw pointer is good for as long as the world
// keeps that object. `world` is declared before `runner`, which is built on it.
struct SourceFixture : ::testing::Test {
    World world;
    engine::HeadlessRunner runner{world, step};
    std::shared_ptr<const AudioClip> music = make_clip("music", 1.0f);
    AudioSource* source = nullptr;

    void SetUp() override {
        world.load_scene_now("test", [&](engine::Scene& s) {
            source = &s.create_object("speaker").add_component<AudioSource>();
            source->clip = music;
        });
        // One frame passes before each test body, with the source still stopped. Expected
        // positions therefore count frames from the test's own play(), not from the load.
        runner.frame();
    }
};

// Samples are interleaved, so 3000 samples in 2 channels are 1500 frames, and at 1000 frames per
// second that is 1.5 s. With 0 channels the length has to come out as 0 and not as the result of a
// division by zero.
TEST(AudioClipLength, IsFramesOverRateAndZeroWhenMalformed) {
    AudioClip stereo;
    stereo.sample_rate = 1000;
    stereo.channels = 2;
    stereo.samples.assign(3000, 0);
    EXPECT_FLOAT_EQ(stereo.length(), 1.5f);
    stereo.channels = 0;
    EXPECT_EQ(stereo.length(), 0.0f);
}

// Three frames of 0.125 s give 0.375 s. The four frames spent paused add nothing, and two more
// after unpause() give 0.625 s. Had the pause been counted, the last check would read 1.125 s and
// the 1 s clip would be over.
TEST_F(SourceFixture, PauseKeepsThePositionAndUnpauseGoesOnFromIt) {
    source->unpause();  // not paused: nothing happens
    EXPECT_FALSE(source->is_playing());

    source->play();
    runner.run_frames(3);
    source->pause();
    EXPECT_TRUE(source->is_paused());
    EXPECT_FALSE(source->is_playing());
    runner.run_frames(4);
    EXPECT_NEAR(source->time(), 0.375f, tolerance);

    source->pause();  // already paused: the position stays
    source->unpause();
    EXPECT_TRUE(source->is_playing());
    EXPECT_FALSE(source->is_paused());
    runner.run_frames(2);
    EXPECT_NEAR(source->time(), 0.625f, tolerance);
}

// play() has no resume behaviour: from playing or from paused it goes back to 0, and only
// unpause() continues from a kept position. The positions are read straight after the call, so the
// rewind may not wait for the next frame.
TEST_F(SourceFixture, PlayStartsFromTheBeginningWhenPlayingOrPausedAndStopRewinds) {
    source->play();
    runner.run_frames(4);
    source->play();
    EXPECT_NEAR(source->time(), 0.0f, tolerance);
    runner.run_frames(2);
    EXPECT_NEAR(source->time(), 0.25f, tolerance);

    source->pause();
    source->play();
    EXPECT_TRUE(source->is_playing());
    EXPECT_NEAR(source->time(), 0.0f, tolerance);

    runner.run_frames(2);
    source->stop();
    EXPECT_FALSE(source->is_playing());
    EXPECT_FALSE(source->is_paused());
    EXPECT_EQ(source->time(), 0.0f);
    // stop() also forgets a pause, so there is nothing left for unpause() to resume.
    source->unpause();
    EXPECT_FALSE(source->is_playing());
}

// Pitch 2 runs a 1 s clip in 0.5 s of real time, even with game time stopped.
TEST_F(SourceFixture, PositionRunsInRealTimeTimesPitchWrappingOrEndingAtTheClipEnd) {
    // One run from the beginning: whether the source loops, how many frames pass, and the state
    // and position expected afterwards.
    struct Case {
        bool loop;
        int frames;
        bool playing;
        float time;
    };
    // At pitch 2 each frame moves the position by 0.25 s. Three frames reach 0.75 s; four reach
    // 1.0 s, which ends a plain source and wraps a looping one to 0; six reach 1.5 s, which wraps
    // to 0.5 s.
    const Case cases[] = {
        {false, 3, true, 0.75f},
        {false, 4, false, 0.0f},  // exactly at the end: over
        {false, 6, false, 0.0f},
        {true, 4, true, 0.0f},
        {true, 6, true, 0.5f},
    };
    // Stopping game time shows that the position follows the real clock, which the runner goes on
    // advancing by one step per frame.
    world.clock().set_time_scale(0.0f);
    source->pitch = 2.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE("loop " + std::to_string(c.loop) + ", frames " + std::to_string(c.frames));
        source->loop = c.loop;
        // Starts over from 0 whatever the previous case left behind, so the cases share one source
        // without affecting each other.
        source->play();
        runner.run_frames(c.frames);
        EXPECT_EQ(source->is_playing(), c.playing);
        EXPECT_NEAR(source->time(), c.time, tolerance);
    }
}

// On a stopped source the call is ignored and is not remembered for a later play(). While playing,
// the position goes on from the new place: 0.5 s plus one frame is 0.625 s. While paused it moves
// to 0.25 s and stays there through the next frame.
TEST_F(SourceFixture, SetTimeMovesOnlyAPlayingOrPausedSource) {
    source->set_time(0.5f);
    EXPECT_FALSE(source->is_playing());
    EXPECT_EQ(source->time(), 0.0f);

    source->play();
    source->set_time(0.5f);
    runner.frame();
    EXPECT_NEAR(source->time(), 0.625f, tolerance);

    source->pause();
    source->set_time(0.25f);
    runner.frame();
    EXPECT_TRUE(source->is_paused());
    EXPECT_NEAR(source->time(), 0.25f, tolerance);
}

TEST_F(SourceFixture, OneShotsOverlapWithoutTouchingTheSourcesOwnPlayback) {
    // At 0.5 s the shot lasts exactly four frames, so the counts below also check that a one-shot
    // reaching its end is no longer counted.
    const auto bolt = make_clip("bolt", 0.5f);
    source->play_one_shot(bolt);  // sounds on a stopped source, which stays stopped
    EXPECT_EQ(source->one_shots_playing(), 1);
    EXPECT_FALSE(source->is_playing());
    runner.run_frames(4);
    EXPECT_EQ(source->one_shots_playing(), 0);

    source->loop = true;
    source->play();
    runner.run_frames(2);
    // Two shots of the same clip started in the same frame count as two; the second does not
    // replace the first.
    source->play_one_shot(bolt, 0.5f);
    source->play_one_shot(bolt);
    EXPECT_EQ(source->one_shots_playing(), 2);
    // The shot's clip never becomes the source's own clip, which would have stopped the music.
    EXPECT_EQ(source->clip, music);
    EXPECT_TRUE(source->is_playing());
    runner.run_frames(4);
    EXPECT_EQ(source->one_shots_playing(), 0);
    EXPECT_TRUE(source->is_playing());
    // Two frames before the shots and four during them make 0.75 s: the loop ran on as if no shot
    // had been played.
    EXPECT_NEAR(source->time(), 0.75f, tolerance);
}

// Plain assignment to `clip` stops and rewinds, and does so at once, since no frame runs before
// the checks. replace_clip() is the call that keeps playback going across a change of clip.
TEST_F(SourceFixture, AssigningAnotherClipStopsTheOneThatWasPlaying) {
    source->play();
    runner.frame();
    source->clip = make_clip("other", 1.0f);
    EXPECT_FALSE(source->is_playing());
    EXPECT_EQ(source->time(), 0.0f);
}

// Follows one source through waking, disabling, enabling, copying and deactivation of its object.
// There is no audio system here, so the source itself must react to each of these.
TEST(AudioSourceLifecycle, PlaysOnAwakeOnceAndStopsWhenDisabledOrDeactivated) {
    World world;
    engine::HeadlessRunner runner(world, step);
    AudioSource* source = nullptr;
    world.load_scene_now("test", [&](engine::Scene& s) {
        source = &s.create_object("speaker").add_component<AudioSource>();
        source->clip = make_clip("steps", 1.0f);
        source->loop = true;
        // This is set after add_component has returned, yet the source plays once the load is
        // done. The scene therefore wakes its components after this callback, and settings made
        // here still count.
        source->play_on_awake = true;
    });
    EXPECT_TRUE(source->is_playing());

    source->set_enabled(false);
    EXPECT_FALSE(source->is_playing());
    {
        // The capture lives only in this block. Playing a disabled source is refused with a
        // warning that names the object, and the source stays silent.
        engine::LogCapture log;
        source->play();
        EXPECT_FALSE(source->is_playing());
        EXPECT_TRUE(log.contains(engine::LogLevel::warning, "disabled audio source on 'speaker'"));
    }
    source->set_enabled(true);
    EXPECT_FALSE(source->is_playing());  // awake happens once

    // Turned off so that the copy cannot start by its own awake. If the copy were playing, that
    // could only mean the running state had been copied along with the settings.
    source->play_on_awake = false;
    source->play();
    const engine::Object& copy = world.instantiate(source->object());
    EXPECT_FALSE(copy.get_component<AudioSource>()->is_playing());

    // Deactivating the object stops the source just as disabling the component does.
    source->object().set_active(false);
    EXPECT_FALSE(source->is_playing());
}

// A world whose audio system talks to a recording device, so tests can check which calls are made,
// in what order and how often. Loading is left to each test, which chooses the number of listeners
// and can start capturing the log beforehand.
struct SystemFixture : ::testing::Test {
    World world;
    engine::HeadlessRunner runner{world, step};
    engine::RecordingBackend* device = nullptr;
    AudioSource* source = nullptr;

    void SetUp() override {
        auto backend = std::make_unique<engine::RecordingBackend>();
        // The pointer is taken before the backend is moved into the audio system, which owns it
        // from then on; `device` must not be used after the world is gone.
        device = backend.get();
        world.add_system(std::make_unique<engine::AudioSystem>(std::move(backend)));
    }
    // Puts the speaker away from the origin, so that a position reaching the device can be told
    // from a default one. Listeners are created in the order of their numbers, which makes "ears
    // 0" the first in the hierarchy.
    void load(int listeners) {
        world.load_scene_now("test", [&](engine::Scene& s) {
            engine::Object& o = s.create_object("speaker");
            o.transform().set_position({1.0f, 2.0f, 3.0f});
            source = &o.add_component<AudioSource>();
            source->clip = make_clip("music", 1.0f);
            for (int i = 0; i < listeners; ++i)
                s.create_object("ears " + std::to_string(i)).add_component<engine::AudioListener>();
        });
    }
};

// The two routes to the device differ in timing. play, pause, resume, one-shots and stop are sent
// inside the call, while settings such as position and volume are compared once per frame and sent
// only when they differ.
TEST_F(SystemFixture, ControlsReachTheDeviceAtOnceAndSettingsOncePerFrameWhenChanged) {
    load(0);
    source->play();
    // last() gives a null pointer when no such call was recorded, so the test stops here before
    // reading through it.
    ASSERT_NE(device->last(AudioCallKind::set_clip), nullptr);
    EXPECT_EQ(device->last(AudioCallKind::set_clip)->clip, "music");
    EXPECT_EQ(device->last(AudioCallKind::set_position)->position, engine::Vec3(1.0f, 2.0f, 3.0f));
    // play must come after the clip and the position; otherwise the voice would start before it
    // has been set up.
    EXPECT_EQ(device->calls().back().kind, AudioCallKind::play);

    runner.run_frames(3);
    // The single call is the one made by play(); three frames in which nothing moved add none.
    EXPECT_EQ(device->count(AudioCallKind::set_position), 1u);
    source->transform().set_position({0.0f, 0.0f, 5.0f});
    source->mute = true;
    runner.frame();
    EXPECT_EQ(device->count(AudioCallKind::set_position), 2u);
    // Muting a source reaches the device as volume 0, in the same frame update as the new
    // position.
    EXPECT_EQ(device->last(AudioCallKind::set_volume)->value, 0.0f);

    source->pause();
    EXPECT_EQ(device->calls().back().kind, AudioCallKind::pause);
    source->unpause();
    EXPECT_EQ(device->calls().back().kind, AudioCallKind::resume);
    source->play_one_shot(make_clip("shot", 0.25f), 0.5f);
    EXPECT_EQ(device->last(AudioCallKind::play_one_shot)->clip, "shot");
    EXPECT_EQ(device->last(AudioCallKind::play_one_shot)->value, 0.5f);

    // Remembered before disabling, to check that the stop goes to the voice that was playing.
    const engine::VoiceId voice = device->last(AudioCallKind::play)->voice;
    source->set_enabled(false);
    EXPECT_EQ(device->last(AudioCallKind::stop)->voice, voice);
    // Disabling gives the voice back as well: destroy_voice is the last call, after the stop.
    EXPECT_EQ(device->calls().back().kind, AudioCallKind::destroy_voice);
}

// Muting silences the device at once, between frames; the sources and the
// player's volumes stay as they were, so unmuting brings the same sound back.
TEST_F(SystemFixture, MutingSilencesTheDeviceAtOnceAndKeepsEverythingElse) {
    load(0);
    auto& audio = *world.system<engine::AudioSystem>();
    // A value other than full volume, so that keeping it can be told from a reset to full.
    audio.set_group_volume(engine::AudioGroup::effects, 0.4f);
    source->play();
    runner.frame();
    // Counted after a frame, when the settings have already been sent, so the next call in the
    // list can only come from set_muted().
    const std::size_t calls = device->calls().size();
    audio.set_muted(true);
    // Repeating the same state must not send anything; the count below allows for one call only.
    audio.set_muted(true);
    ASSERT_EQ(device->calls().size(), calls + 1) << "one call, at once";
    EXPECT_EQ(device->calls().back().kind, AudioCallKind::set_output_gain);
    EXPECT_EQ(device->calls().back().value, 0.0f);
    runner.frame();
    EXPECT_TRUE(source->is_playing());
    EXPECT_FLOAT_EQ(audio.group_volume(engine::AudioGroup::effects), 0.4f);
    audio.set_muted(false);
    EXPECT_EQ(device->last(AudioCallKind::set_output_gain)->value, 1.0f);
    // One call for muting and one for unmuting. The gain is not sent while the system starts up,
    // or the count would be higher.
    EXPECT_EQ(device->count(AudioCallKind::set_output_gain), 2u);
    EXPECT_FALSE(audio.muted());
}

// The rifle sets its source's pitch to the time scale every frame; the old
// pitch holds up to the frame whose audio update sees the new one.
TEST_F(SystemFixture, APitchChangeCountsFromTheFrameItIsSeen) {
    load(0);
    source->play();
    runner.run_frames(2);
    source->pitch = 2.0f;
    runner.run_frames(2);
    // Two frames at pitch 1 and the first frame after the change, still at the old pitch, make
    // three steps; the next frame at pitch 2 adds two. That is 0.625 s, where applying the change
    // backwards at once would give 0.75 s.
    EXPECT_NEAR(source->time(), 3 * step + 2 * step, tolerance);
    EXPECT_EQ(device->last(AudioCallKind::set_pitch)->value, 2.0f);
}

TEST_F(SystemFixture, SeveralListenersWarnOnceAndTheFirstIsHeard) {
    // Created before the scene is loaded, so the warning is caught whenever the system first
    // notices the listeners.
    engine::LogCapture log;
    load(2);
    runner.run_frames(3);
    EXPECT_EQ(log.count(engine::LogLevel::warning, "2 audio listeners enabled; only the one on 'ears 0'"), 1u);
    // The listener did not move in three frames, so its place was sent once.
    EXPECT_EQ(device->count(AudioCallKind::set_listener), 1u);

    // With the first listener inactive, the next frame must pick up the second one and send its
    // position.
    world.find("ears 0")->set_active(false);
    world.find("ears 1")->transform().set_position({0.0f, 1.0f, 0.0f});
    runner.frame();
    EXPECT_EQ(device->last(AudioCallKind::set_listener)->position, engine::Vec3(0.0f, 1.0f, 0.0f));
}

// A clip still being made: the source plays a silent stand-in of the same
// name, and takes the real clip over when it is ready, keeping what the game
// did meanwhile.
struct DeferredFixture : ::testing::Test {
    World world;
    engine::HeadlessRunner runner{world, step};
    engine::RecordingBackend* device = nullptr;
    AudioSource* source = nullptr;
    DeferredClip* deferred = nullptr;
    // A promise can be fulfilled once and hands out its future once, so arrive() can be called
    // only once in a test.
    std::promise<std::shared_ptr<const AudioClip>> making;
    // 0.3 s: not a whole number of frames, so a position kept "modulo the
    // length" differs from one that restarted or ran on unwrapped.
    std::shared_ptr<const AudioClip> music = make_clip("music", 0.3f);

    void SetUp() override {
        auto backend = std::make_unique<engine::RecordingBackend>();
        device = backend.get();
        world.add_system(std::make_unique<engine::AudioSystem>(std::move(backend)));
        world.load_scene_now("test", [&](engine::Scene& s) {
            source = &s.create_object("speaker").add_component<AudioSource>();
            source->loop = true;
            deferred = engine::defer_clip(*source, making.get_future().share(), "music");
        });
        runner.frame();
        // A null result would mean the clip was taken as ready already, and the tests below would
        // have no waiting to look at.
        ASSERT_NE(deferred, nullptr);
    }
    // The clip is made; the next frame's update hands it over.
    void arrive() {
        making.set_value(music);
        runner.frame();
    }
};

TEST_F(DeferredFixture, UntilTheClipComesASilentLoopOfTheSameNamePlaysPausesAndStops) {
    ASSERT_TRUE(source->clip);
    EXPECT_EQ(source->clip->name, "music");
    EXPECT_EQ(source->clip, deferred->placeholder);
    EXPECT_GE(source->clip->length(), 60.0f);
    // ASSERT leaves at the first sample that is not silent, instead of reporting thousands of
    // them.
    for (const auto s : source->clip->samples) ASSERT_EQ(s, 0);
    source->play();
    runner.run_frames(4);
    EXPECT_TRUE(source->is_playing());
    // 0.5 s is already more than the real clip's 0.3 s, so this also shows that nothing wraps at a
    // length not yet known.
    EXPECT_NEAR(source->time(), 0.5f, tolerance);
    source->pause();
    EXPECT_TRUE(source->is_paused());
    source->stop();
    EXPECT_FALSE(source->is_playing());
    EXPECT_TRUE(deferred->pending());
    EXPECT_EQ(device->last(AudioCallKind::set_clip)->clip, "music");
}

TEST_F(DeferredFixture, APlayingSourceGoesOnWithTheRealClipFromTheSamePositionModuloItsLength) {
    source->play();
    runner.run_frames(3);  // 0.375 s played
    // Counted before the clip arrives, because the handover must not go through a stop that would
    // cut the sound.
    const std::size_t stops = device->count(AudioCallKind::stop);
    arrive();              // 0.5 s, which is 0.2 s into the 0.3 s clip
    EXPECT_FALSE(deferred->pending());
    EXPECT_EQ(source->clip, music);
    EXPECT_TRUE(source->is_playing());
    EXPECT_NEAR(source->time(), std::fmod(4 * step, 0.3f), tolerance);
    // The device was told to play the real clip from there, and nothing stopped it.
    EXPECT_EQ(device->last(AudioCallKind::set_clip)->clip, "music");
    const engine::AudioCall* play = device->last(AudioCallKind::play);
    ASSERT_NE(play, nullptr);
    // The value recorded with play is the starting position in seconds, so the device begins 0.2 s
    // into the real clip and not at 0.
    EXPECT_NEAR(play->value, std::fmod(4 * step, 0.3f), tolerance);
    EXPECT_EQ(device->count(AudioCallKind::stop), stops);
    runner.run_frames(2);
    EXPECT_TRUE(source->is_playing());
    // Six frames are 0.75 s, which is two whole passes of 0.3 s and 0.15 s of the third.
    EXPECT_NEAR(source->time(), std::fmod(6 * step, 0.3f), tolerance);
}

// The clip arrives four frames after the pause, and none of them count. 0.25 s is inside the 0.3 s
// clip, so the position is carried over unchanged.
TEST_F(DeferredFixture, APausedSourceStaysPausedAtItsPositionAndGoesOnFromThereWhenUnpaused) {
    source->play();
    runner.run_frames(2);
    source->pause();  // 0.25 s in
    runner.run_frames(3);
    arrive();
    EXPECT_EQ(source->clip, music);
    EXPECT_TRUE(source->is_paused());
    EXPECT_FALSE(source->is_playing());
    EXPECT_NEAR(source->time(), 0.25f, tolerance);
    // The device holds the real clip at that place, paused.
    EXPECT_EQ(device->calls().back().kind, AudioCallKind::pause);
    // The device gets a play at 0.25 s followed by a pause, which places the new clip without
    // moving the source on.
    EXPECT_NEAR(device->last(AudioCallKind::play)->value, 0.25f, tolerance);
    runner.run_frames(2);
    EXPECT_TRUE(source->is_paused());
    EXPECT_NEAR(source->time(), 0.25f, tolerance);
    source->unpause();
    runner.frame();
    EXPECT_TRUE(source->is_playing());
    // One frame after unpausing the position would be 0.375 s, past the end, so the loop wraps it
    // to 0.075 s.
    EXPECT_NEAR(source->time(), 0.375f - 0.3f, tolerance);
}

TEST_F(DeferredFixture, AStoppedSourceJustTakesTheClipAndStaysStopped) {
    source->play();
    runner.run_frames(2);
    source->stop();
    // Taken after the stop, so it includes the one play made so far; the arriving clip must not
    // add another.
    const std::size_t plays = device->count(AudioCallKind::play);
    arrive();
    runner.run_frames(2);
    EXPECT_EQ(source->clip, music);
    EXPECT_FALSE(source->is_playing());
    EXPECT_FALSE(source->is_paused());
    EXPECT_EQ(source->time(), 0.0f);
    EXPECT_EQ(device->count(AudioCallKind::play), plays);
    // The next play starts the real clip from its beginning.
    source->play();
    EXPECT_EQ(device->last(AudioCallKind::play)->value, 0.0f);
    runner.frame();
    EXPECT_NEAR(source->time(), step, tolerance);
}

// The game's own choice wins over the late clip. The wait still ends: pending() turns false, so
// the deferred clip cannot replace the assigned one in a later frame.
TEST_F(DeferredFixture, AClipTheGameAssignedMeanwhileStays) {
    const auto other = make_clip("other", 1.0f);
    source->clip = other;
    source->play();
    arrive();
    EXPECT_FALSE(deferred->pending());
    EXPECT_EQ(source->clip, other);
    EXPECT_TRUE(source->is_playing());
}

// With the future already fulfilled, defer_clip() assigns the clip directly, adds no waiting
// component and returns null, so callers must be ready for a null result.
TEST(DeferredClipWhenReady, AClipAlreadyMadeGoesOnTheSourceAtOnceWithoutAStandIn) {
    World world;  // no audio system: the source keeps its state only
    engine::HeadlessRunner runner(world, step);
    std::promise<std::shared_ptr<const AudioClip>> made;
    const auto clip = make_clip("music", 1.0f);
    made.set_value(clip);
    AudioSource* source = nullptr;
    DeferredClip* deferred = nullptr;
    world.load_scene_now("test", [&](engine::Scene& s) {
        source = &s.create_object("speaker").add_component<AudioSource>();
        deferred = engine::defer_clip(*source, made.get_future().share(), "music");
    });
    EXPECT_EQ(deferred, nullptr);
    EXPECT_EQ(source->clip, clip);
    EXPECT_EQ(source->object().get_component<DeferredClip>(), nullptr);
}

// An audio system built without a backend still has to carry out the handover. Four frames before
// the clip and the one that brings it make 0.625 s, which is 0.025 s into the third pass of 0.3 s.
TEST(DeferredClipSilently, HandsOverWithTheSilentBackendToo) {
    World world;
    engine::HeadlessRunner runner(world, step);
    world.add_system(std::make_unique<engine::AudioSystem>());
    std::promise<std::shared_ptr<const AudioClip>> making;
    AudioSource* source = nullptr;
    world.load_scene_now("test", [&](engine::Scene& s) {
        source = &s.create_object("speaker").add_component<AudioSource>();
        source->loop = true;
        engine::defer_clip(*source, making.get_future().share(), "music");
    });
    source->play();
    runner.run_frames(4);
    const auto clip = make_clip("music", 0.3f);
    making.set_value(clip);
    runner.frame();
    EXPECT_EQ(source->clip, clip);
    EXPECT_TRUE(source->is_playing());
    EXPECT_NEAR(source->time(), std::fmod(5 * step, 0.3f), tolerance);
}

// Here the clip comes from a callback instead of a ready future, so the work of making it can wait
// until it is needed. The function returns a reference, since there is always a component to do
// the waiting.
TEST(DeferredClipUntilPlayed, TheClipIsAskedForOnlyOnceTheSourcePlays) {
    World world;
    engine::HeadlessRunner runner(world, step);
    world.add_system(std::make_unique<engine::AudioSystem>());
    std::promise<std::shared_ptr<const AudioClip>> making;
    int requests = 0;
    AudioSource* source = nullptr;
    DeferredClip* deferred = nullptr;
    world.load_scene_now("test", [&](engine::Scene& s) {
        source = &s.create_object("speaker").add_component<AudioSource>();
        source->loop = true;
        deferred = &engine::defer_clip_until_played(
            *source,
            [&] {
                ++requests;
                return making.get_future().share();
            },
            "music");
    });
    runner.run_frames(3);
    EXPECT_EQ(requests, 0) << "never played, never made";
    EXPECT_EQ(source->clip->name, "music");
    EXPECT_TRUE(deferred->pending());
    source->play();
    runner.run_frames(2);
    EXPECT_EQ(requests, 1);
    const auto clip = make_clip("music", 0.3f);
    making.set_value(clip);
    runner.frame();
    // The arrival itself must not ask for the clip again.
    EXPECT_EQ(requests, 1);
    EXPECT_FALSE(deferred->pending());
    EXPECT_EQ(source->clip, clip);
    EXPECT_TRUE(source->is_playing());
}

// replace_clip() keeps the position where the new clip has room for it. 0.5 s lies beyond a 0.25 s
// clip and the source does not loop, so playback ends, though the new clip is still taken. A 2 s
// clip swapped in at the start plays on and reaches 0.25 s after two frames.
TEST_F(SourceFixture, ReplacingTheClipOfASourceThatDoesNotLoopPastItsEndEndsIt) {
    source->play();
    runner.run_frames(4);  // 0.5 s into the 1 s clip
    source->replace_clip(make_clip("short", 0.25f));
    EXPECT_FALSE(source->is_playing());
    EXPECT_EQ(source->clip->name, "short");
    source->play();
    source->replace_clip(make_clip("long", 2.0f));
    runner.run_frames(2);
    EXPECT_TRUE(source->is_playing());
    EXPECT_NEAR(source->time(), 0.25f, tolerance);
}

// OpenAL Soft's wave writer as the device, set up by this test for its own
// process (OpenAL reads ALSOFT_CONF when first used), so nothing is heard.
std::filesystem::path wave_folder() { return std::filesystem::temp_directory_path() / ("dino_audio_test_" + std::to_string(::getpid())); }

// Returns null when the device does not open, which lets the test skip itself on such machines.
// The folder is left for the caller to remove.
std::unique_ptr<engine::OpenAlBackend> wave_device() {
    const auto dir = wave_folder();
    std::filesystem::create_directories(dir);
    const auto conf = dir / "alsoft.conf";
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before OpenAL reads it.
    std::ofstream(conf) << "[general]\ndrivers = wave\n[wave]\nfile = " << (dir / "out.wav").string() << "\n";
    ::setenv("ALSOFT_CONF", conf.c_str(), 1);
    // Must come after the variable is set, since building the backend is what opens the device.
    auto backend = std::make_unique<engine::OpenAlBackend>();
    if (!backend->has_device()) return nullptr;
    return backend;
}

// Takes a number of samples instead of seconds, because the buffer test counts bytes: each sample
// is 16 bits, so 4410 samples are 8820 bytes.
std::shared_ptr<const AudioClip> pcm(std::string name, int samples, int rate = 44100) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->sample_rate = rate;
    clip->samples.assign(static_cast<std::size_t>(samples), 1000);
    return clip;
}

// A clip's samples reach the device when it first plays, once however many
// voices play it, and not for a clip that is only assigned; the device's copy
// goes with the clip.
TEST(OpenAlBuffers, AClipIsCopiedToTheDeviceOnItsFirstPlayOnly) {
    engine::LogCapture log;
    auto device = wave_device();
    // Runs on every way out of the test, including the skip below. The device is closed before its
    // folder is removed, because the wave writer still has its file open there. The error code
    // overload keeps a failed removal from throwing out of a destructor.
    struct Cleanup {
        std::unique_ptr<engine::OpenAlBackend>& device;
        ~Cleanup() {
            device.reset();
            std::error_code ignored;
            std::filesystem::remove_all(wave_folder(), ignored);
        }
    } cleanup{device};
    if (!device) GTEST_SKIP() << "OpenAL's wave writer did not open";
    engine::OpenAlBackend& b = *device;
    auto shot = pcm("shot", 4410);
    const auto unplayed = pcm("cry", 8820);
    const engine::VoiceId rifle = b.create_voice();
    const engine::VoiceId other = b.create_voice();
    b.set_clip(rifle, unplayed);
    b.set_clip(rifle, shot);
    // Two clips have been assigned by now and neither was played, so nothing has been copied.
    EXPECT_EQ(b.device_bytes(), 0u);
    b.play(rifle, 0.0f);
    EXPECT_EQ(b.device_bytes(), 4410 * sizeof(std::int16_t));
    b.set_clip(other, shot);
    b.play(other, 0.0f);
    b.play_one_shot(other, shot, 1.0f);
    // A second voice and a one-shot share the first copy, so the total stays at 8820 bytes.
    EXPECT_EQ(b.device_bytes(), 4410 * sizeof(std::int16_t));
    // A one-shot is copied when it first sounds.
    b.play_one_shot(rifle, pcm("bolt", 441), 1.0f);
    // The bolt has a buffer of its own: 4851 samples, or 9702 bytes.
    EXPECT_EQ(b.device_bytes(), (4410 + 441) * sizeof(std::int16_t));
    // The music's silent stand-in, at its low rate, plays like any clip.
    const engine::VoiceId music = b.create_voice();
    b.set_loop(music, true);
    b.set_clip(music, DeferredClip::silent_placeholder("menu_music"));
    b.play(music, 0.0f);
    EXPECT_TRUE(b.voice_sounding(music));
    // Once nobody holds a clip, its buffer goes when the next one is made:
    // stopping drops the voices' one-shots (the bolt), and the voices drop the shot.
    b.stop(rifle);
    b.stop(other);
    b.set_clip(rifle, nullptr);
    b.set_clip(other, nullptr);
    // Drops the test's own reference, the last one once the voices have let go of the clip.
    shot.reset();
    b.play_one_shot(rifle, pcm("click", 100), 1.0f);
    EXPECT_EQ(b.device_bytes(), (100 + DeferredClip::placeholder_rate * DeferredClip::placeholder_seconds) * sizeof(std::int16_t));
    EXPECT_FALSE(log.contains(engine::LogLevel::warning, ""));
}

}  // namespace
