#include "game/scenes/level_valley.h"

#include "content/sound_library.h"
#include "content/valley.h"
#include "engine/core/scene.h"
#include "game/progress/playerUtilityStore.h"
#include "game/scenes/build_list.h"
#include "game/scenes/level_scene.h"
#include "game/scenes/level_table.h"
#include "game/scenes/scene_content.h"

namespace game {

namespace {
// No trees stand within this many metres of an animal, so the sniper sees it.
constexpr float open_ground_radius = 12.0f;
}  // namespace

ValleyPlan valley_plan(int level) { return valley_plan(level_row(level)); }

ValleyPlan valley_plan(const LevelRow& row) {
    ValleyPlan plan;
    plan.seed = row.valley_seed;
    for (const Animal& animal : row.animals)
        plan.keep_clear.push_back(
            {{row.sniper_spot.x + animal.offset.x, row.sniper_spot.z + animal.offset.z}, open_ground_radius});
    return plan;
}

void prefetch_level_valley(int level) {
    if (level < 1 || level > level_count) return;
    const ValleyPlan plan = valley_plan(level);
    content::prefetch_valley(plan.seed, plan.keep_clear);
}

void ValleyPrefetch::input(engine::World& /*world*/) {
    // A city mission has no use for a valley: one made meanwhile would only take its memory.
    if (in_city_) return;
    // The store is read twice a second, not every frame.
    if (frames_++ % 30 != 0) return;
    const int selected = playerUtilityStore::GetCurrentSelectedLevelNo();
    if (selected == last_selected_) return;
    last_selected_ = selected;
    prefetch_level_valley(selected);
    content::start_sound_synthesis(level_sound_names(selected));
}

void ValleyPrefetch::scene_loaded(engine::World& /*world*/, engine::Scene& scene) {
    // The sounds of the scene that has gone, unless the new one uses them too.
    content::release_unused_sounds();
    in_city_ = scene.name() != front_end_scene && scene.name() != level_scene;
    // The menus lead to the selected level: its valley and sounds are made meanwhile.
    if (scene.name() == front_end_scene) last_selected_ = 0;
}


}  // namespace game
