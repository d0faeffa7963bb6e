#pragma once
// The mission descriptions the level-selection screens show: this game's
// levels are dinosaur hunts, so a level's description is its briefing's
// objective, for all fifteen levels. A scene's menu controller gets them in
// place of the city campaign's texts it was made with.

class buttonManager;

namespace game {

void describe_dinosaur_levels(buttonManager& menu);

}  // namespace game
