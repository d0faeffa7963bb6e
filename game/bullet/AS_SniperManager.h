#pragma once
// Start-up of the sniper kit in a level scene: registers the scene's
// environment (its wind) in the AS_SniperKit registry that bullets read.

#include "engine/core/component.h"

class AS_Environment;

// The registry the bullets read; empty until a level registers its environment,
// and empty again once that environment is gone.
struct AS_SniperKit {
    static engine::Handle<AS_Environment> Environment;
};

class AS_SniperManager : public engine::Component {
    ENGINE_COMPONENT(AS_SniperManager)
private:
    void on_create() override;
};
