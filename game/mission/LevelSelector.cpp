/*
 * Chooses a level number, builds that level's animals and activates its object when enabled;
 * closeTutorial later swaps the briefing objects for the play objects.
 */
#include "game/mission/LevelSelector.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/wiring.h"
#include "game/progress/playerUtilityStore.h"

// Debugging takes customLevel instead of the stored selection, but both pass the same range check.
// The result is a valid 1-based number only while Levels is not empty, which on_enable checks
// first.
int LevelSelector::LevelToPlay() const {
    const int requested = ifDebugging ? customLevel : playerUtilityStore::GetCurrentSelectedLevelNo();
    const int count = static_cast<int>(Levels.size());
    if (requested >= 1 && requested <= count) return requested;
    // A selection the game never stores (a damaged or edited store) must not
    // index past the level list: play the first level and say why.
    engine::log::warning("Selected level " + std::to_string(requested) + " is outside 1..." +
                         std::to_string(count) + "; playing level 1");
    return 1;
}

void LevelSelector::on_enable() {
    if (Levels.empty()) {
        engine::log::error("LevelSelector has no level objects");
        return;
    }
    const auto chosen = static_cast<std::size_t>(LevelToPlay() - 1);
    if (chosen < LevelAnimals.size() && LevelAnimals[chosen]) {
        const std::function<void()> build = std::move(LevelAnimals[chosen]);
        // A moved-from function has no guaranteed state, so it is cleared explicitly; enabling
        // again then cannot build the animals twice.
        LevelAnimals[chosen] = nullptr;
        build();
    }
    // Comes after the build so that the animals exist when the level's components are enabled.
    Levels[chosen]->set_active(true);
}

void LevelSelector::closeTutorial() {
    for (const auto& o : briefCamera)
        if (o) o->set_active(false);
    for (const auto& o : EnableObjectAfterBrief)
        if (o) o->set_active(true);
}

void LevelSelector::check_wiring(engine::Wiring& wiring) const {
    wiring.not_empty("Levels", Levels);
    wiring.all_set("Levels", Levels);
}
