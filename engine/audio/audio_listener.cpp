/*
 * Keeps the audio system's listener list in step with enabling and disabling; in a world without
 * that system both do nothing.
 */
#include "engine/audio/audio_listener.h"

#include "engine/audio/audio_system.h"
#include "engine/core/world.h"

namespace engine {

void AudioListener::on_enable() {
    if (auto* system = world().system<AudioSystem>()) system->add_listener(*this);
}

void AudioListener::on_disable() {
    if (auto* system = world().system<AudioSystem>()) system->remove_listener(*this);
}

}  // namespace engine
