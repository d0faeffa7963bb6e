#include "engine/prefs/scoped_prefs.h"
#include "game/progress/ConstantsCustom.h"
#include "game/progress/playerUtilityStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Store = playerUtilityStore;

struct ProgressKey {
    std::string_view key;  // spelled out here, not taken from ConstantsCustom, so a wrong field shows
    int (*get)();
    void (*set)(int);
    int default_value;
};

const ProgressKey progress_keys[] = {
    {"totalnoofenimieskilled", &Store::GetTotalNoOfEnimiesKilled, &Store::SetTotalNoOfEnimiesKilled, 0},
    {"unlockedlevelsno", &Store::GetUnlockedLevelNo, &Store::SetUnlockedLevelNo, 1},
    {"currentselectedlevel", &Store::GetCurrentSelectedLevelNo, &Store::SetCurrentSelectedLevelNo, 1},
    {"totalcoins", &Store::GetTotalCoinsYouHave, &Store::SetTotalCoinsYouHave, 0},
    {"gun_1", &Store::GetUnlockedGun_1, &Store::SetUnlockedGun_1, 0},
    {"gun_2", &Store::GetUnlockedGun_2, &Store::SetUnlockedGun_2, 0},
    {"gun_3", &Store::GetUnlockedGun_3, &Store::SetUnlockedGun_3, 0},
    {"gun_4", &Store::GetUnlockedGun_4, &Store::SetUnlockedGun_4, 0},
    {"gun_5", &Store::GetUnlockedGun_5, &Store::SetUnlockedGun_5, 0},
    {"gun_6", &Store::GetUnlockedGun_6, &Store::SetUnlockedGun_6, 0},
    {"gun_7", &Store::GetUnlockedGun_7, &Store::SetUnlockedGun_7, 0},
    {"gun_8", &Store::GetUnlockedGun_8, &Store::SetUnlockedGun_8, 0},
    {"currentequipedgunid", &Store::GetCurrentEquipedGunID, &Store::SetCurrentEquipedGunID, 0},
};

TEST(ProgressKeyStrings, HoldsTheKeyStringsExactly) {
    const std::pair<std::string_view, std::string_view> fields[] = {
        {ConstantsCustom::OpenMainMenu, "OpenMainMenu"},
        {ConstantsCustom::TotalNoOfEnimiesKilled, "totalnoofenimieskilled"},
        {ConstantsCustom::UNLOCKEDLEVELSNO, "unlockedlevelsno"},
        {ConstantsCustom::CURRENTSELECTEDLEVEL, "currentselectedlevel"},
        {ConstantsCustom::TOTALCOINS, "totalcoins"},
        {ConstantsCustom::GUN_1, "gun_1"},
        {ConstantsCustom::GUN_2, "gun_2"},
        {ConstantsCustom::GUN_3, "gun_3"},
        {ConstantsCustom::GUN_4, "gun_4"},
        {ConstantsCustom::GUN_5, "gun_5"},
        {ConstantsCustom::GUN_6, "gun_6"},
        {ConstantsCustom::GUN_7, "gun_7"},
        {ConstantsCustom::GUN_8, "gun_8"},
        {ConstantsCustom::CURRENT_EQUIPED_GUN_ID, "currentequipedgunid"},
    };
    for (const auto& [field, expected] : fields) EXPECT_EQ(field, expected);
}

TEST(ProgressStore, EmptyStoreReadsTheDefaultsAndKeepsThem) {
    engine::ScopedPrefs prefs;
    std::vector<std::string> read_keys;
    for (const ProgressKey& k : progress_keys) {
        SCOPED_TRACE(std::string(k.key));
        EXPECT_EQ(k.get(), k.default_value);
        EXPECT_TRUE(prefs.store().has_key(k.key));
        EXPECT_EQ(prefs.store().get_int(k.key, -99), k.default_value);
        EXPECT_EQ(k.get(), k.default_value);
        read_keys.emplace_back(k.key);
    }
    std::sort(read_keys.begin(), read_keys.end());
    EXPECT_EQ(prefs.store().keys(), read_keys);
}

TEST(ProgressStore, GettersReturnAStoredValueAsItIsEvenZero) {
    for (const int stored : {0, 7, -3}) {
        engine::ScopedPrefs prefs;
        for (const ProgressKey& k : progress_keys) {
            SCOPED_TRACE(std::string(k.key) + " = " + std::to_string(stored));
            prefs.store().set_int(k.key, stored);
            EXPECT_EQ(k.get(), stored);
            EXPECT_EQ(prefs.store().get_int(k.key, -99), stored);
        }
    }
}

TEST(ProgressStore, SettersWriteTheirOwnKeyUnchanged) {
    // No range checks: negative coins, a level past the last one, the int extremes.
    const int values[] = {-250, 0, 1, 16, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
    for (const ProgressKey& k : progress_keys) {
        for (const int value : values) {
            SCOPED_TRACE(std::string(k.key) + " = " + std::to_string(value));
            engine::ScopedPrefs prefs;
            k.set(value);
            EXPECT_EQ(prefs.store().keys(), std::vector<std::string>{std::string(k.key)});
            EXPECT_EQ(prefs.store().get_int(k.key, -99), value);
            EXPECT_EQ(k.get(), value);
        }
    }
}

TEST(ProgressStore, OpenMainMenuAndGun8NeverAppear) {
    engine::ScopedPrefs prefs;
    for (const ProgressKey& k : progress_keys) {
        if (k.key == "gun_8") continue;
        k.get();
        k.set(k.get() + 1);
    }
    const auto keys = prefs.store().keys();
    EXPECT_EQ(keys.size(), std::size(progress_keys) - 1);
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "OpenMainMenu"), 0);
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "gun_8"), 0);
}

// The city's missions keep their own unlocked mission and stars: writing
// one campaign's never shows in the other's.
TEST(ProgressStore, TheTwoCampaignsKeepTheirProgressApart) {
    engine::ScopedPrefs prefs;
    EXPECT_EQ(Store::GetUnlockedLevelNo(campaign::city), 1);
    EXPECT_EQ(Store::GetBestStarsOfLevel(campaign::city, 4), 0);
    Store::SetUnlockedLevelNo(campaign::city, 6);
    Store::SetBestStarsOfLevel(campaign::city, 4, 3);
    EXPECT_EQ(prefs.store().get_int("cityunlockedmissionsno", -99), 6);
    EXPECT_EQ(prefs.store().get_int("citybeststarsofmission4", -99), 3);
    EXPECT_EQ(Store::GetUnlockedLevelNo(), 1);
    EXPECT_EQ(Store::GetBestStarsOfLevel(4), 0);

    Store::SetUnlockedLevelNo(campaign::valley, 9);
    Store::SetBestStarsOfLevel(campaign::valley, 4, 2);
    EXPECT_EQ(prefs.store().get_int("unlockedlevelsno", -99), 9);
    EXPECT_EQ(prefs.store().get_int("beststarsoflevel4", -99), 2);
    EXPECT_EQ(Store::GetUnlockedLevelNo(campaign::city), 6);
    EXPECT_EQ(Store::GetBestStarsOfLevel(campaign::city, 4), 3);
    EXPECT_EQ(Store::GetUnlockedLevelNo(campaign::valley), Store::GetUnlockedLevelNo());
}

}  // namespace
