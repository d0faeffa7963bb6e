#pragma once
// The key of every progress value the game keeps between runs, one field per
// key. playerUtilityStore reads and writes them; nothing else should spell a
// progress key out.

#include <string_view>

class ConstantsCustom {
public:
    ConstantsCustom() = delete;

    // Declared with the others, but no preference is ever kept under it.
    static const std::string_view OpenMainMenu;
    static const std::string_view TotalNoOfEnimiesKilled;
    static const std::string_view UNLOCKEDLEVELSNO;
    static const std::string_view CURRENTSELECTEDLEVEL;
    static const std::string_view TOTALCOINS;
    static const std::string_view GUN_1;
    static const std::string_view GUN_2;
    static const std::string_view GUN_3;
    static const std::string_view GUN_4;
    static const std::string_view GUN_5;
    static const std::string_view GUN_6;
    static const std::string_view GUN_7;
    // The shop's rifle ids run 0 ... 7 and rifle 0 has no key, so nothing uses this one.
    static const std::string_view GUN_8;
    static const std::string_view CURRENT_EQUIPED_GUN_ID;
    // The best stars earned on a level, one key per level: this prefix and the
    // level number ("beststarsoflevel1" ... "beststarsoflevel15").
    static const std::string_view BEST_STARS_OF_LEVEL;
    // The city campaign's own: its highest unlocked mission, and its
    // missions' best stars (this prefix and the mission number).
    static const std::string_view CITY_UNLOCKED_MISSIONS_NO;
    static const std::string_view CITY_BEST_STARS_OF_MISSION;
};
