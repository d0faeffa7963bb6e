/*
 * Fills the menu's fifteen separately named description strings by walking an array of pointers in
 * level order, so a field's place in the array alone decides whose objective it gets.
 */
#include "game/scenes/level_descriptions.h"

#include <string>

#include "game/frontend/buttonManager.h"
#include "game/mission/AutoType.h"

namespace game {

void describe_dinosaur_levels(buttonManager& menu) {
    std::string* fields[] = {&menu.L_1_description,  &menu.L_2_description,  &menu.L_3_description,
                             &menu.L_4_description,  &menu.L_5_description,  &menu.L_6_description,
                             &menu.L_7_description,  &menu.L_8_description,  &menu.L_9_description,
                             &menu.L_10_description, &menu.L_11_description, &menu.L_12_description,
                             &menu.L_13_description, &menu.L_14_description, &menu.L_15_description};
    // Starts at 1 because the first pointer belongs to level 1.
    int level = 1;
    for (std::string* field : fields) *field = AutoType::ObjectiveOf(level++);
}

}  // namespace game
