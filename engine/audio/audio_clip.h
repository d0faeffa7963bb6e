#pragma once
// A sound in memory: 16-bit PCM samples, interleaved by channel. Sources share
// clips as std::shared_ptr<const AudioClip>, so one synthesized shot serves
// every rifle that fires it.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct AudioClip {
    std::string name;
    int sample_rate = 44100;
    int channels = 1;
    std::vector<std::int16_t> samples;

    // Seconds of sound; 0 for an empty clip or one without a valid rate or channel count.
    float length() const;
};

}  // namespace engine
