/*
 * Derives a clip's duration from its interleaved samples: 88200 samples in two channels at 44100
 * Hz last one second.
 */
#include "engine/audio/audio_clip.h"

namespace engine {

float AudioClip::length() const {
    if (sample_rate <= 0 || channels <= 0) return 0.0f;
    const auto frames = samples.size() / static_cast<std::size_t>(channels);
    return static_cast<float>(static_cast<double>(frames) / sample_rate);
}

}  // namespace engine
