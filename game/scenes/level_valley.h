#pragma once
// Which valley each level is played in: its seed and the ground kept open
// around its animals. A valley takes a moment to build, so the game asks for
// the one it will need next ahead of time (on a worker thread): at start-up
// for the selected level and whenever another level is selected. Placing a
// prepared valley in the scene is then only object creation.

#include <cstdint>
#include <vector>

#include "content/props.h"
#include "engine/core/system.h"

namespace game {

struct ValleyPlan {
    std::uint32_t seed = 1;
    std::vector<content::ClearRegion> keep_clear;
};

struct LevelRow;
ValleyPlan valley_plan(const LevelRow& row);
// For levels 1...15.
ValleyPlan valley_plan(int level);

// Starts preparing the level's valley in the background; a level outside
// 1...15 is ignored. Returns at once.
void prefetch_level_valley(int level);

// Keeps the selected level's valley and sounds prepared while the game runs
// (the store is checked twice a second), so that choosing a level in a menu
// and starting it finds them made; not during a city mission. After each
// scene load it lets go of the sounds that no scene holds any more.
class ValleyPrefetch : public engine::System {
public:
    void input(engine::World& world) override;
    void scene_loaded(engine::World& world, engine::Scene& scene) override;

private:
    int frames_ = 0;
    int last_selected_ = 0;
    bool in_city_ = false;
};

}  // namespace game
