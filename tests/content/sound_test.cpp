// The sound library: every name gives a mono 44.1 kHz clip of the right
// length that never clips; the same name gives the same samples; shots are
// loud at the crack and die away; loops start and end near silence and join
// without a step; variants differ.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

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
    {"menu_music", 20.0f, 40.0f},  {"gameplay_music", 20.0f, 40.0f},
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

TEST(Sounds, LoopsBeginAndEndNearSilenceAndJoinWithoutAStep) {
    std::vector<std::string> loops = {"menu_music", "gameplay_music"};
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
