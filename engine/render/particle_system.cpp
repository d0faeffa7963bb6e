#include "engine/render/particle_system.h"

#include "engine/core/world.h"
#include "engine/render/particle_emitter.h"

namespace engine {

ParticleSystem::ParticleSystem() = default;
ParticleSystem::~ParticleSystem() = default;

ParticleSystem* ParticleSystem::of(World& world) { return world.system<ParticleSystem>(); }

void ParticleSystem::add(ParticleEmitter& emitter) { emitters_.emplace_back(emitter); }

// Only empties the entry, so that an emitter disabled while the list is
// walked leaves it intact; animate() compacts.
void ParticleSystem::remove(const ParticleEmitter& emitter) {
    for (auto& h : emitters_)
        if (h.get() == &emitter) h.reset();
}

void ParticleSystem::animate(World& /*world*/, float delta) {
    // Emitters enabled during the walk wait for the next frame.
    for (std::size_t i = 0, n = emitters_.size(); i < n; ++i)
        if (ParticleEmitter* e = emitters_[i].get(); e && e->is_active_and_enabled()) e->simulate(delta);
    std::erase_if(emitters_, [](const Handle<ParticleEmitter>& h) { return !h; });
}

int ParticleSystem::live_particles() const {
    int n = 0;
    for (const auto& h : emitters_)
        if (const ParticleEmitter* e = h.get()) n += static_cast<int>(e->particles().size());
    return n;
}

}  // namespace engine
