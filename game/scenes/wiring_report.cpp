/*
 * Runs the engine's wiring check on each scene it is told of and logs a warning with the count,
 * then one line per gap; a scene without gaps logs nothing.
 */
#include "game/scenes/wiring_report.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/wiring.h"

namespace game {

void WiringReport::scene_loaded(engine::World& /*world*/, engine::Scene& scene) {
    const std::vector<engine::WiringGap> gaps = engine::check_wiring(scene);
    if (gaps.empty()) return;
    engine::log::warning("Scene '" + scene.name() + "' has " + std::to_string(gaps.size()) + " wiring gaps:");
    for (const engine::WiringGap& gap : gaps) engine::log::warning("  " + engine::describe(gap));
}

}  // namespace game
