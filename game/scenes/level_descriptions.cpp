/*
 * Fills a menu controller's fifteen separate description fields by level number, from the hunts'
 * objectives or from the city's rows, and maps a number to its button operation. Both describe
 * functions write through description_fields, so where they cover the same level the later call
 * wins.
 */
#include "game/scenes/level_descriptions.h"

#include <string>

#include "game/frontend/buttonManager.h"
#include "game/mission/AutoType.h"
#include "game/scenes/city_table.h"

namespace game {

namespace {
// The pointer leads into `menu` itself, so writing through it changes the controller. Level 1 is
// fields[0], and a number outside 1 to 15 gives null.
std::string* description_fields(buttonManager& menu, int level) {
    std::string* fields[] = {&menu.L_1_description,  &menu.L_2_description,  &menu.L_3_description,
                             &menu.L_4_description,  &menu.L_5_description,  &menu.L_6_description,
                             &menu.L_7_description,  &menu.L_8_description,  &menu.L_9_description,
                             &menu.L_10_description, &menu.L_11_description, &menu.L_12_description,
                             &menu.L_13_description, &menu.L_14_description, &menu.L_15_description};
    return level >= 1 && level <= 15 ? fields[level - 1] : nullptr;
}
}  // namespace

void describe_dinosaur_levels(buttonManager& menu) {
    // The result is used unchecked, which holds only while the loop stays within the range
    // description_fields answers.
    for (int level = 1; level <= 15; ++level) *description_fields(menu, level) = AutoType::ObjectiveOf(level);
}

void describe_city_missions(buttonManager& menu) {
    // A row numbered outside 1 to 15 is skipped, and a field with no row keeps its earlier text.
    for (const CityRow& row : city_table())
        if (std::string* field = description_fields(menu, row.number)) *field = row.objective;
}

void press_level_description(buttonManager& menu, int level) {
    switch (level) {
        case 1: menu.Btn_Level_1(); break;
        case 2: menu.Btn_Level_2(); break;
        case 3: menu.Btn_Level_3(); break;
        case 4: menu.Btn_Level_4(); break;
        case 5: menu.Btn_Level_5(); break;
        case 6: menu.Btn_Level_6(); break;
        case 7: menu.Btn_Level_7(); break;
        case 8: menu.Btn_Level_8(); break;
        case 9: menu.Btn_Level_9(); break;
        case 10: menu.Btn_Level_10(); break;
        case 11: menu.Btn_Level_11(); break;
        case 12: menu.Btn_Level_12(); break;
        case 13: menu.Btn_Level_13(); break;
        case 14: menu.Btn_Level_14(); break;
        case 15: menu.Btn_Level_15(); break;
        default: break;
    }
}

}  // namespace game
