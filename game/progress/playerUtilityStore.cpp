/*
 * Maps each progress value to its key in the process-wide preference store. The public getters and
 * setters go through three small helpers, read, write and add, and no value is cached here, so
 * each call sees what the store holds at that moment. Star keys are built from a prefix and a
 * level number. The overloads taking a campaign choose between the city's keys and the plain
 * valley functions, so the valley's keys are spelled in one place.
 */
#include "game/progress/playerUtilityStore.h"

#include "engine/prefs/prefs.h"
#include "game/progress/ConstantsCustom.h"

#include <string>
#include <string_view>

namespace {

// Only an absent key gets the default written: a key that holds 0 keeps it,
// and so does a key holding a value of another type (which reads as the default).
int read(std::string_view key, int default_value) {
    engine::PrefStore& store = engine::prefs::store();
    // This makes a getter a possible writer: the first GetUnlockedLevelNo on a fresh store leaves
    // 1 stored under its key.
    if (!store.has_key(key)) store.set_int(key, default_value);
    // The default is needed again here for a key that exists but holds another type, since the
    // line above skips it.
    return store.get_int(key, default_value);
}

void write(std::string_view key, int value) { engine::prefs::store().set_int(key, value); }

int add(std::string_view key, int amount, int default_value) {
    // The store does the sum and holds it at the int range; adding in plain int here could
    // overflow near the top, which is undefined behaviour.
    return engine::prefs::store().add_int(key, amount, default_value);
}

// Joins prefix and number with no padding or separator: 3 gives "beststarsoflevel3", 15 gives
// "beststarsoflevel15". The number is not checked here, so callers keep it within the campaign's
// levels.
std::string best_stars_key(int levelno) {
    return std::string(ConstantsCustom::BEST_STARS_OF_LEVEL) + std::to_string(levelno);
}

std::string city_best_stars_key(int levelno) {
    return std::string(ConstantsCustom::CITY_BEST_STARS_OF_MISSION) + std::to_string(levelno);
}

}  // namespace

// The writes are grouped for as long as this object lives, so it has to be a named local; an
// unnamed temporary would end at its own statement.
playerUtilityStore::Transaction::Transaction() : transaction_(engine::prefs::store()) {}

bool playerUtilityStore::IsProgressBeingSaved() { return engine::prefs::store().saving_ok(); }

int playerUtilityStore::GetTotalNoOfEnimiesKilled() { return read(ConstantsCustom::TotalNoOfEnimiesKilled, 0); }
void playerUtilityStore::SetTotalNoOfEnimiesKilled(int noofenimies) {
    write(ConstantsCustom::TotalNoOfEnimiesKilled, noofenimies);
}
int playerUtilityStore::AddTotalNoOfEnimiesKilled(int noofenimies) {
    return add(ConstantsCustom::TotalNoOfEnimiesKilled, noofenimies, 0);
}

int playerUtilityStore::GetUnlockedLevelNo() { return read(ConstantsCustom::UNLOCKEDLEVELSNO, 1); }
void playerUtilityStore::SetUnlockedLevelNo(int levelunlocked) {
    write(ConstantsCustom::UNLOCKEDLEVELSNO, levelunlocked);
}

int playerUtilityStore::GetCurrentSelectedLevelNo() { return read(ConstantsCustom::CURRENTSELECTEDLEVEL, 1); }
void playerUtilityStore::SetCurrentSelectedLevelNo(int levelno) {
    write(ConstantsCustom::CURRENTSELECTEDLEVEL, levelno);
}

int playerUtilityStore::GetTotalCoinsYouHave() { return read(ConstantsCustom::TOTALCOINS, 0); }
void playerUtilityStore::SetTotalCoinsYouHave(int coins) { write(ConstantsCustom::TOTALCOINS, coins); }
int playerUtilityStore::AddTotalCoinsYouHave(int coins) { return add(ConstantsCustom::TOTALCOINS, coins, 0); }

// The stored number is returned as it is, not as a yes or no; rifle_ownership counts only 1 as
// owned.
int playerUtilityStore::GetUnlockedGun_1() { return read(ConstantsCustom::GUN_1, 0); }
void playerUtilityStore::SetUnlockedGun_1(int numm) { write(ConstantsCustom::GUN_1, numm); }
int playerUtilityStore::GetUnlockedGun_2() { return read(ConstantsCustom::GUN_2, 0); }
void playerUtilityStore::SetUnlockedGun_2(int numm) { write(ConstantsCustom::GUN_2, numm); }
int playerUtilityStore::GetUnlockedGun_3() { return read(ConstantsCustom::GUN_3, 0); }
void playerUtilityStore::SetUnlockedGun_3(int numm) { write(ConstantsCustom::GUN_3, numm); }
int playerUtilityStore::GetUnlockedGun_4() { return read(ConstantsCustom::GUN_4, 0); }
void playerUtilityStore::SetUnlockedGun_4(int numm) { write(ConstantsCustom::GUN_4, numm); }
int playerUtilityStore::GetUnlockedGun_5() { return read(ConstantsCustom::GUN_5, 0); }
void playerUtilityStore::SetUnlockedGun_5(int numm) { write(ConstantsCustom::GUN_5, numm); }
int playerUtilityStore::GetUnlockedGun_6() { return read(ConstantsCustom::GUN_6, 0); }
void playerUtilityStore::SetUnlockedGun_6(int numm) { write(ConstantsCustom::GUN_6, numm); }
int playerUtilityStore::GetUnlockedGun_7() { return read(ConstantsCustom::GUN_7, 0); }
void playerUtilityStore::SetUnlockedGun_7(int numm) { write(ConstantsCustom::GUN_7, numm); }
int playerUtilityStore::GetUnlockedGun_8() { return read(ConstantsCustom::GUN_8, 0); }
void playerUtilityStore::SetUnlockedGun_8(int numm) { write(ConstantsCustom::GUN_8, numm); }

// The default of 0 is the rifle every player owns, so a fresh store names a usable one.
int playerUtilityStore::GetCurrentEquipedGunID() { return read(ConstantsCustom::CURRENT_EQUIPED_GUN_ID, 0); }
void playerUtilityStore::SetCurrentEquipedGunID(int GunID) { write(ConstantsCustom::CURRENT_EQUIPED_GUN_ID, GunID); }

int playerUtilityStore::GetBestStarsOfLevel(int levelno) { return read(best_stars_key(levelno), 0); }
// Overwrites without comparing: storing 1 over 3 leaves 1, so keeping the best result is up to the
// caller.
void playerUtilityStore::SetBestStarsOfLevel(int levelno, int stars) { write(best_stars_key(levelno), stars); }

int playerUtilityStore::GetUnlockedLevelNo(campaign of) {
    return of == campaign::city ? read(ConstantsCustom::CITY_UNLOCKED_MISSIONS_NO, 1) : GetUnlockedLevelNo();
}
// Anything other than city takes the valley branch, here and in the other campaign overloads, so a
// third campaign would share the valley's keys until it gets a case of its own.
void playerUtilityStore::SetUnlockedLevelNo(campaign of, int levelunlocked) {
    if (of == campaign::city)
        write(ConstantsCustom::CITY_UNLOCKED_MISSIONS_NO, levelunlocked);
    else
        SetUnlockedLevelNo(levelunlocked);
}
int playerUtilityStore::GetBestStarsOfLevel(campaign of, int levelno) {
    return of == campaign::city ? read(city_best_stars_key(levelno), 0) : GetBestStarsOfLevel(levelno);
}
void playerUtilityStore::SetBestStarsOfLevel(campaign of, int levelno, int stars) {
    if (of == campaign::city)
        write(city_best_stars_key(levelno), stars);
    else
        SetBestStarsOfLevel(levelno, stars);
}
