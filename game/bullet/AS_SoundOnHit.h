#pragma once
// The impact sound of a hit: plays one of its clips once, with a pitch that
// follows the global time scale (never below 0.5), so a hit heard in slow
// motion sounds deep and rises back as time returns to normal. Adding it to an
// object gives the object an audio source.

#include <memory>
#include <vector>

#include "engine/core/component.h"

namespace engine {
class AudioSource;
struct AudioClip;
}  // namespace engine

class AS_SoundOnHit : public engine::Component {
    ENGINE_COMPONENT(AS_SoundOnHit)
public:
    std::vector<std::shared_ptr<const engine::AudioClip>> Sounds;

private:
    void on_create() override;
    void on_start() override;
    void update() override;

    // The object's own source and something to play on it.
    engine::AudioSource* Playable() const;
    void FollowTimeScale(engine::AudioSource& source) const;

    engine::Handle<engine::AudioSource> audiosource;
};
