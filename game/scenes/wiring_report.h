#pragma once
// Logs the wiring check's gaps (engine/core/wiring.h) of every scene as it
// loads: a debug build of the game says at once what a builder left out.

#include "engine/core/system.h"

namespace game {

class WiringReport : public engine::System {
public:
    void scene_loaded(engine::World& world, engine::Scene& scene) override;
};

}  // namespace game
