/*
 * Filters trigger contacts by tag, then raises the matching event; only an entry also plays a
 * sound.
 */
#include "game/actors/EnterExitScrpt.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/physics/collider.h"

bool EnterExitScrpt::Activates(const engine::Collider& other) const {
    // The tag must equal a listed one exactly; searching an empty list finds nothing.
    return std::find(activatorTags.begin(), activatorTags.end(), other.object().tag()) != activatorTags.end();
}

void EnterExitScrpt::on_trigger_enter(engine::Collider& other) {
    if (!Activates(other)) return;
    TriggerEnter_Events.Invoke();
    if (auto* sound = get_component<engine::AudioSource>()) sound->play();
}

void EnterExitScrpt::on_trigger_exit(engine::Collider& other) {
    if (Activates(other)) TriggerExit_Events.Invoke();
}
