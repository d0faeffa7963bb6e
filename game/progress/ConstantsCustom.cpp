/*
 * Defines the preference key strings declared in the header. Each view points at a string literal,
 * which lives for the whole run, so a key can be passed around by value freely. The text is what
 * the store is searched for: a changed literal makes progress saved under the old spelling read as
 * absent, while renaming only the C++ field does no harm.
 */
#include "game/progress/ConstantsCustom.h"

// constinit: the keys are fixed before any code runs, so a getter called from
// another file's static initialiser still finds its key.
constinit const std::string_view ConstantsCustom::OpenMainMenu = "OpenMainMenu";
constinit const std::string_view ConstantsCustom::TotalNoOfEnimiesKilled = "totalnoofenimieskilled";
constinit const std::string_view ConstantsCustom::UNLOCKEDLEVELSNO = "unlockedlevelsno";
constinit const std::string_view ConstantsCustom::CURRENTSELECTEDLEVEL = "currentselectedlevel";
constinit const std::string_view ConstantsCustom::TOTALCOINS = "totalcoins";
constinit const std::string_view ConstantsCustom::GUN_1 = "gun_1";
constinit const std::string_view ConstantsCustom::GUN_2 = "gun_2";
constinit const std::string_view ConstantsCustom::GUN_3 = "gun_3";
constinit const std::string_view ConstantsCustom::GUN_4 = "gun_4";
constinit const std::string_view ConstantsCustom::GUN_5 = "gun_5";
constinit const std::string_view ConstantsCustom::GUN_6 = "gun_6";
constinit const std::string_view ConstantsCustom::GUN_7 = "gun_7";
constinit const std::string_view ConstantsCustom::GUN_8 = "gun_8";
constinit const std::string_view ConstantsCustom::CURRENT_EQUIPED_GUN_ID = "currentequipedgunid";
constinit const std::string_view ConstantsCustom::BEST_STARS_OF_LEVEL = "beststarsoflevel";
constinit const std::string_view ConstantsCustom::CITY_UNLOCKED_MISSIONS_NO = "cityunlockedmissionsno";
// Differs from the valley's prefix, so number 3 gives "citybeststarsofmission3" here and
// "beststarsoflevel3" there.
constinit const std::string_view ConstantsCustom::CITY_BEST_STARS_OF_MISSION = "citybeststarsofmission";
