// The OpenAL Soft backend on a real device: OpenAL's wave-file writer, chosen
// by the configuration file that ALSOFT_CONF names in the test's environment,
// so what the device heard can be read back and measured.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <thread>
#include <vector>

#include "engine/audio/openal_backend.h"
#include "engine/core/log.h"
#include "engine/math/math.h"

namespace {

using engine::OpenAlBackend;

std::shared_ptr<const engine::AudioClip> tone(float seconds, float hz = 440.0f) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = "tone";
    const int n = static_cast<int>(seconds * static_cast<float>(clip->sample_rate));
    for (int i = 0; i < n; ++i)
        clip->samples.push_back(static_cast<std::int16_t>(
            12000.0 * std::sin(2.0 * engine::math::pi * hz * i / static_cast<double>(clip->sample_rate))));
    return clip;
}

void wait(double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

// Root mean square of the left and right channels of a 16-bit stereo WAV file.
struct Loudness {
    double left = 0;
    double right = 0;
};
Loudness loudness(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Chunks after the 12-byte RIFF header; the samples are in "data".
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        std::uint32_t size = 0;
        std::memcpy(&size, bytes.data() + at + 4, 4);
        const bool data = std::memcmp(bytes.data() + at, "data", 4) == 0;
        const std::size_t body = at + 8;
        if (data) {
            const std::size_t end = std::min<std::size_t>(bytes.size(), body + size);
            double l = 0, r = 0;
            std::size_t frames = 0;
            for (std::size_t p = body; p + 4 <= end; p += 4, ++frames) {
                std::int16_t s[2];
                std::memcpy(s, bytes.data() + p, 4);
                l += double(s[0]) * s[0];
                r += double(s[1]) * s[1];
            }
            if (frames == 0) return {};
            return {std::sqrt(l / frames), std::sqrt(r / frames)};
        }
        at = body + size + (size & 1);
    }
    return {};
}

// The file the test configuration tells OpenAL's writer to fill; without that
// configuration the default device could be real speakers, so the device tests skip.
const char* wave_file() {
    return std::getenv("ALSOFT_CONF") ? DINO_TEST_WAVE_FILE : nullptr;
}

TEST(OpenAlBackend, WithoutADeviceItSaysSoOnceAndPlaysNothing) {
    engine::LogCapture log;
    OpenAlBackend backend("no such sound device");
    EXPECT_FALSE(backend.has_device());
    EXPECT_EQ(log.count("could not be opened"), 1u);
    const auto clip = tone(0.1f);
    const engine::VoiceId a = backend.create_voice();
    const engine::VoiceId b = backend.create_voice();
    EXPECT_NE(a, 0u);
    EXPECT_NE(a, b);
    backend.set_clip(a, clip);
    backend.play(a, 0.0f);
    backend.play_one_shot(a, clip, 1.0f);
    backend.set_listener({1, 2, 3}, engine::math::identity());
    backend.pause(a);
    backend.resume(a);
    EXPECT_FALSE(backend.voice_sounding(a));
    EXPECT_EQ(backend.one_shots_sounding(a), 0);
    backend.destroy_voice(a);
    EXPECT_EQ(log.lines().size(), 1u);
}

class OpenAlDevice : public ::testing::Test {
protected:
    void SetUp() override {
        if (!wave_file()) GTEST_SKIP() << "ALSOFT_CONF does not set up OpenAL's wave writer";
        backend_ = std::make_unique<OpenAlBackend>();
        if (!backend_->has_device()) GTEST_SKIP() << "OpenAL's wave writer did not open";
    }
    std::unique_ptr<OpenAlBackend> backend_;
};

TEST_F(OpenAlDevice, VoicesPlayPauseResumeLoopAndStop) {
    OpenAlBackend& b = *backend_;
    const engine::VoiceId music = b.create_voice();
    b.set_clip(music, tone(0.15f));
    b.set_loop(music, true);
    b.play(music, 0.0f);
    const engine::VoiceId click = b.create_voice();
    b.set_clip(click, tone(0.05f));
    b.play(click, 0.0f);
    EXPECT_TRUE(b.voice_sounding(music));
    EXPECT_TRUE(b.voice_sounding(click));
    wait(0.4);
    EXPECT_TRUE(b.voice_sounding(music)) << "a looping clip goes round";
    EXPECT_FALSE(b.voice_sounding(click)) << "a clip that does not loop ends by itself";
    b.pause(music);
    EXPECT_FALSE(b.voice_sounding(music));
    b.resume(music);
    EXPECT_TRUE(b.voice_sounding(music));
    b.stop(music);
    EXPECT_FALSE(b.voice_sounding(music));
    b.resume(music);
    EXPECT_FALSE(b.voice_sounding(music)) << "resume goes on only from a pause";
}

TEST_F(OpenAlDevice, OneShotsOverlapTheVoiceAndStopWithIt) {
    OpenAlBackend& b = *backend_;
    const engine::VoiceId rifle = b.create_voice();
    const auto shot = tone(1.0f, 220.0f);
    b.set_clip(rifle, tone(1.0f));
    b.play(rifle, 0.0f);
    b.play_one_shot(rifle, shot, 0.5f);
    b.play_one_shot(rifle, shot, 0.5f);
    EXPECT_TRUE(b.voice_sounding(rifle));
    EXPECT_EQ(b.one_shots_sounding(rifle), 2);
    b.pause(rifle);
    EXPECT_EQ(b.one_shots_sounding(rifle), 0);
    b.resume(rifle);
    EXPECT_EQ(b.one_shots_sounding(rifle), 2);
    b.stop(rifle);
    EXPECT_EQ(b.one_shots_sounding(rifle), 0);
    EXPECT_FALSE(b.voice_sounding(rifle));
}

// The listener faces +x (turned 90 degrees right), so a sound at +z in the
// world is on its left: placed fully it comes from the left speaker; heard flat
// (blend 0) it comes from both alike.
TEST_F(OpenAlDevice, SpatialBlendPlacesTheSoundAroundTheListener) {
    struct Case {
        float blend;
        bool left_louder;
    };
    // One device at a time: every device writes the same file.
    backend_.reset();
    for (const Case c : {Case{1.0f, true}, Case{0.0f, false}}) {
        SCOPED_TRACE(c.blend);
        {
            OpenAlBackend b;
            ASSERT_TRUE(b.has_device());
            b.set_listener({0, 0, 0}, engine::math::euler(0.0f, 90.0f, 0.0f));
            const engine::VoiceId v = b.create_voice();
            b.set_clip(v, tone(0.5f));
            b.set_spatial_blend(v, c.blend);
            b.set_position(v, {0, 0, 5});
            b.play(v, 0.0f);
            wait(0.4);
        }
        const Loudness heard = loudness(wave_file());
        ASSERT_GT(heard.left + heard.right, 100.0) << "the writer recorded the tone";
        if (c.left_louder) {
            EXPECT_GT(heard.left, heard.right * 2.0);
        } else {
            EXPECT_NEAR(heard.left / heard.right, 1.0, 0.05);
        }
    }
}

// The output gain silences what plays and brings it back, as the game does
// when it leaves the screen and comes back.
TEST_F(OpenAlDevice, AnOutputGainOfZeroSilencesEveryVoiceAndOneBringsThemBack) {
    backend_.reset();
    for (const float gain : {0.0f, 1.0f}) {
        SCOPED_TRACE(gain);
        {
            OpenAlBackend b;
            ASSERT_TRUE(b.has_device());
            const engine::VoiceId music = b.create_voice();
            b.set_clip(music, tone(0.5f));
            b.play(music, 0.0f);
            b.play_one_shot(music, tone(0.5f, 220.0f), 1.0f);
            b.set_output_gain(0.0f);
            b.set_output_gain(gain);
            EXPECT_TRUE(b.voice_sounding(music)) << "the voice plays on, silent or not";
            wait(0.4);
        }
        const Loudness heard = loudness(wave_file());
        if (gain == 0.0f) {
            EXPECT_LT(heard.left + heard.right, 1.0);
        } else {
            EXPECT_GT(heard.left + heard.right, 100.0);
        }
    }
}

}  // namespace
