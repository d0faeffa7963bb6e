#pragma once
// A trigger volume that raises scene-bound events when an object with one of
// the chosen tags enters or leaves it, and plays its object's audio source
// after an activating entry. An empty tag list never fires.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "game/actors/SceneEvent.h"

class EnterExitScrpt : public engine::Component {
    ENGINE_COMPONENT(EnterExitScrpt)
public:
    // A parameterless event; its listeners are bound in the scene.
    class TriggerEvents : public SceneEvent {};

    TriggerEvents TriggerEnter_Events;
    TriggerEvents TriggerExit_Events;
    // Tags of the objects that set the events off.
    std::vector<std::string> activatorTags;

private:
    void on_trigger_enter(engine::Collider& other) override;
    void on_trigger_exit(engine::Collider& other) override;

    bool Activates(const engine::Collider& other) const;
};
