#pragma once
// Steps every particle emitter of the running scenes once a frame, after the
// frame updates, by the frame's scaled time, and keeps the list of them for
// the renderer. Emitters sign in when enabled and out when disabled, so
// nothing is searched per frame; add the system before scenes are loaded.

#include <vector>

#include "engine/core/handle.h"
#include "engine/core/system.h"

namespace engine {

class ParticleEmitter;

class ParticleSystem : public System {
public:
    ParticleSystem();
    ~ParticleSystem() override;

    static ParticleSystem* of(World& world);

    void animate(World& world, float delta) override;

    // The enabled emitters in the order they were enabled; an entry reads
    // empty for one disabled since the last step.
    const std::vector<Handle<ParticleEmitter>>& emitters() const { return emitters_; }
    // Particles alive over all emitters.
    int live_particles() const;

private:
    friend class ParticleEmitter;

    void add(ParticleEmitter& emitter);
    void remove(const ParticleEmitter& emitter);

    std::vector<Handle<ParticleEmitter>> emitters_;
};

}  // namespace engine
