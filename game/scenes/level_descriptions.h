#pragma once
// The mission descriptions the level-selection screens show. The hunts'
// descriptions are their briefings' objectives, for all fifteen levels; a
// scene's menu controller for the hunts gets them in place of the city
// campaign's texts it was made with. A menu controller of the city's
// missions shows the city's rows' objectives.

class buttonManager;

namespace game {

void describe_dinosaur_levels(buttonManager& menu);
void describe_city_missions(buttonManager& menu);

// Calls the menu controller's description operation of `level`
// (Btn_Level_1 ... Btn_Level_15), as that level's button does.
void press_level_description(buttonManager& menu, int level);

}  // namespace game
