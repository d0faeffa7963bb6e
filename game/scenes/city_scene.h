#pragma once
// Builds a city mission's scene, "Level_1" ... "Level_10": the parts every
// mission scene has (mission_scene.h) and the mission's one level object,
// which holds the mission's numbers (LevelDesign), the district dressed as
// its row says with hit zones on its walls, ground, trees and cars, the
// sniper's spot on its roof, the row's groups of people, its getaways and
// the last stand. What the row names that the district or the group table
// does not know is noted on the level object for the wiring check; the rest
// of the mission is built all the same.

#include "engine/core/scene.h"
#include "game/scenes/city_table.h"
#include "game/scenes/scene_content.h"

namespace game {

void build_city_scene(engine::Scene& scene, const CityRow& row, const SceneContent& content = {});
void build_city_scene(engine::Scene& scene, int number, const SceneContent& content = {});

// Asks for the district's assets on a worker thread, so that the first
// mission's scene finds them made.
void prefetch_city_district();

}  // namespace game
