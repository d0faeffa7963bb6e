// The sound library: every name gives a mono 44.1 kHz clip of the right
// length that never clips; the same name gives the same samples, whichever
// thread builds it, and one shared clip to every caller, background threads
// and futures included; shots are loud at the crack and die away; loops start
// and end near silence and join without a step; variants differ.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <latch>
#include <string>
#include <thread>
#include <vector>

#include "content/dinosaur_sounds.h"
#include "content/sound_library.h"

namespace {

using Clip = std::shared_ptr<const engine::AudioClip>;

struct Expected {
    std::string prefix;
    float min_seconds;
    float max_seconds;
};

// By name prefix, the first match wins.
const Expected lengths[] = {
    {"rifle_shot_", 1.5f, 3.0f},   {"bolt_", 0.2f, 0.6f},        {"charge_", 0.2f, 0.6f},
    {"mag_", 0.2f, 0.6f},          {"shell_drop", 0.4f, 1.2f},   {"impact_", 0.3f, 1.2f},
    {"button_click", 0.02f, 0.1f}, {"cry_", 0.5f, 3.5f},          {"steps_", 1.0f, 5.0f},
    {"menu_music", 20.0f, 40.0f},  {"gameplay_music", 20.0f, 40.0f}, {"enemy_shot", 1.5f, 3.0f},
    {"human_death", 0.6f, 1.6f},   {"human_steps", 1.5f, 3.0f},      {"rotor_loop", 1.5f, 3.0f},
    {"jeep_engine_loop", 1.5f, 3.0f}, {"explosion", 2.5f, 5.0f},
};

const Expected& expected_for(const std::string& name) {
    for (const Expected& e : lengths)
        if (name.rfind(e.prefix, 0) == 0) return e;
    ADD_FAILURE() << "no expected length for " << name;
    return lengths[0];
}

float rms(const engine::AudioClip& c, float from, float to) {
    const auto lo = static_cast<std::size_t>(from * static_cast<float>(c.sample_rate));
    const auto hi = std::min(c.samples.size(), static_cast<std::size_t>(to * static_cast<float>(c.sample_rate)));
    double sum = 0.0;
    for (std::size_t i = lo; i < hi; ++i) sum += static_cast<double>(c.samples[i]) * c.samples[i];
    return hi > lo ? static_cast<float>(std::sqrt(sum / static_cast<double>(hi - lo))) : 0.0f;
}

int largest_step(const engine::AudioClip& c) {
    int step = 0;
    for (std::size_t i = 1; i < c.samples.size(); ++i) step = std::max(step, std::abs(c.samples[i] - c.samples[i - 1]));
    return step;
}

bool is_ready(const std::shared_future<Clip>& f) { return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }

// These come first: each test runs in a process of its own under ctest, and
// run together these still find these sounds not yet made.
TEST(SoundLibrary, ConcurrentCallersOfOneNameAllGetTheOneClipItsSynthesisMakes) {
    const std::vector<std::string> names = {"cry_velociraptor_0", "bolt_open", "impact_rock", "steps_velociraptor", "button_click"};
    constexpr int threads = 6;
    std::vector<std::vector<Clip>> got(threads);
    std::latch go(threads);
    std::vector<std::thread> callers;
    for (int t = 0; t < threads; ++t)
        callers.emplace_back([&, t] {
            go.arrive_and_wait();
            // Each caller in its own order, so they meet on different names.
            for (std::size_t k = 0; k < names.size(); ++k) got[t].push_back(content::sound(names[(k + t) % names.size()]));
        });
    for (auto& c : callers) c.join();
    for (std::size_t k = 0; k < names.size(); ++k) {
        SCOPED_TRACE(names[k]);
        const Clip first = got[0][k];
        ASSERT_TRUE(first);
        for (int t = 1; t < threads; ++t) EXPECT_EQ(got[t][(k + names.size() - t % names.size()) % names.size()], first);
        EXPECT_EQ(first, content::sound(names[k]));
        // Whichever thread made it, it is what a fresh synthesis gives.
        EXPECT_EQ(first->samples, content::synthesize_sound(names[k])->samples);
    }
}

TEST(SoundLibrary, BackgroundSynthesisAndFuturesGiveTheSameClipAsSound) {
    // Asked for before anything started: it is queued and made on a background thread.
    const auto click = content::sound_future("button_click");
    ASSERT_TRUE(click.valid());
    content::start_sound_synthesis();
    content::start_sound_synthesis();  // again: nothing more
    const Clip made = click.get();
    ASSERT_TRUE(made);
    EXPECT_EQ(made, content::sound("button_click"));
    EXPECT_EQ(made->name, "button_click");
    // Every name, effects and music alike, whether its build is done, under
    // way or still queued: the future and the blocking call meet on one clip.
    std::vector<std::shared_future<Clip>> futures;
    for (const auto& name : content::sound_names()) futures.push_back(content::sound_future(name));
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < futures.size(); ++i) {
        const std::string& name = content::sound_names()[i];
        SCOPED_TRACE(name);
        const Clip direct = content::sound(name);
        ASSERT_TRUE(direct);
        ASSERT_TRUE(is_ready(futures[i]));
        EXPECT_EQ(futures[i].get(), direct);
        EXPECT_EQ(content::sound_future(name).get(), direct);
        bytes += direct->samples.size() * sizeof(std::int16_t);
    }
    EXPECT_EQ(content::sound_bytes(), bytes);
    // The music, made on whichever thread, is what a fresh synthesis gives.
    EXPECT_EQ(content::sound("gameplay_music")->samples, content::synthesize_sound("gameplay_music")->samples);
    const auto unknown = content::sound_future("no_such_sound");
    ASSERT_TRUE(is_ready(unknown));
    EXPECT_EQ(unknown.get(), nullptr);
}

// A scene that has gone leaves its sounds to the library alone: those go,
// those another scene still holds stay, and one asked for again comes back
// the same, as a clip of its own.
TEST(SoundLibrary, ReleasingLetsGoOfTheClipsOnlyTheLibraryHolds) {
    const Clip held = content::sound("bolt_open");
    const std::size_t dropped_bytes = content::sound("mag_in")->samples.size() * sizeof(std::int16_t);
    // A future waiting on a clip holds no clip of its own: that one goes too,
    // and the future still gives it.
    const auto waiting = content::sound_future("charge_pull");
    waiting.wait();
    EXPECT_EQ(content::release_unused_sounds(),
              dropped_bytes + waiting.get()->samples.size() * sizeof(std::int16_t));
    EXPECT_EQ(content::release_unused_sounds(), 0u) << "nothing more to let go";
    EXPECT_EQ(content::sound("bolt_open"), held);
    const Clip again = content::sound("mag_in");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->samples, content::synthesize_sound("mag_in")->samples);
    EXPECT_EQ(content::sound_future("mag_in").get(), again);
    EXPECT_EQ(content::sound_bytes(), (held->samples.size() + again->samples.size()) * sizeof(std::int16_t));
}

TEST(Sounds, EveryNameIsAMonoClipOfItsLengthThatNeverClips) {
    ASSERT_FALSE(content::sound_names().empty());
    for (const auto& name : content::sound_names()) {
        SCOPED_TRACE(name);
        const Clip clip = content::sound(name);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->name, name);
        EXPECT_EQ(clip->sample_rate, 44100);
        EXPECT_EQ(clip->channels, 1);
        const Expected& e = expected_for(name);
        EXPECT_GE(clip->length(), e.min_seconds);
        EXPECT_LE(clip->length(), e.max_seconds);
        int loudest = 0;
        for (const auto s : clip->samples) loudest = std::max(loudest, std::abs(static_cast<int>(s)));
        EXPECT_LT(loudest, 32767);
        // Not silent either: every sound reaches a fair share of full scale.
        EXPECT_GT(loudest, 8000);
    }
    EXPECT_EQ(content::sound("no_such_sound"), nullptr);
}

TEST(Sounds, ANameAlwaysGivesTheSameSamplesAndTheCacheSharesThem) {
    for (const char* name : {"rifle_shot_3", "bolt_close", "impact_rock", "cry_velociraptor_0", "steps_ankylosaurus"}) {
        const Clip fresh = content::synthesize_sound(name);
        ASSERT_TRUE(fresh) << name;
        EXPECT_EQ(fresh->samples, content::sound(name)->samples) << name;
        EXPECT_EQ(content::sound(name), content::sound(name)) << name;
    }
}

TEST(Sounds, EveryRifleShotCracksLoudAndFadesIntoItsEcho) {
    for (int id = 0; id < 8; ++id) {
        SCOPED_TRACE(id);
        const Clip shot = content::sound("rifle_shot_" + std::to_string(id));
        ASSERT_TRUE(shot);
        const float start = rms(*shot, 0.0f, 0.1f);
        const float tail = rms(*shot, shot->length() - 0.5f, shot->length());
        EXPECT_GT(start, 6.0f * tail);
        // The valley answers: there is still sound well after the boom.
        EXPECT_GT(rms(*shot, 0.4f, 0.8f), 0.01f * start);
        EXPECT_EQ(shot->samples.back(), 0);
        for (int other = 0; other < id; ++other)
            EXPECT_NE(shot->samples, content::sound("rifle_shot_" + std::to_string(other))->samples) << other;
    }
}

TEST(Sounds, TheBombBlastsLoudAndRumblesOnIntoItsEcho) {
    const Clip blast = content::sound("explosion");
    ASSERT_TRUE(blast);
    const float start = rms(*blast, 0.0f, 0.3f);
    EXPECT_GT(start, 8.0f * rms(*blast, blast->length() - 0.5f, blast->length()));
    // The street still rumbles a second after the blast.
    EXPECT_GT(rms(*blast, 1.0f, 1.5f), 0.02f * start);
    EXPECT_EQ(blast->samples.back(), 0);
}

TEST(Sounds, LoopsBeginAndEndNearSilenceAndJoinWithoutAStep) {
    std::vector<std::string> loops = {"menu_music", "gameplay_music", "human_steps", "rotor_loop", "jeep_engine_loop"};
    for (const auto kind : content::all_dinosaur_kinds) loops.push_back(content::dinosaur_steps_name(kind));
    for (const auto& name : loops) {
        SCOPED_TRACE(name);
        const Clip loop = content::sound(name);
        ASSERT_TRUE(loop);
        EXPECT_LT(std::abs(loop->samples.front()), 600);
        EXPECT_LT(std::abs(loop->samples.back()), 600);
        // Across the seam the wave moves no more than it does anywhere inside.
        EXPECT_LE(std::abs(loop->samples.front() - loop->samples.back()), largest_step(*loop));
    }
}

TEST(Sounds, CriesDifferBySpeciesAndVariantAndTheDeathCryOutlastsTheAlarm) {
    for (const auto kind : content::all_dinosaur_kinds) {
        SCOPED_TRACE(std::string(content::dinosaur_id(kind)));
        std::vector<Clip> cries;
        for (int v = 0; v < content::dinosaur_cry_variants; ++v) cries.push_back(content::sound(content::dinosaur_cry_name(kind, v)));
        for (const Clip& c : cries) ASSERT_TRUE(c);
        EXPECT_NE(cries[0]->samples, cries[1]->samples);
        EXPECT_GT(cries[content::dinosaur_death_cry]->length(), cries[0]->length());
    }
    EXPECT_NE(content::sound("cry_carnotaurus_0")->samples, content::sound("cry_spinosaurus_0")->samples);
}

}  // namespace
