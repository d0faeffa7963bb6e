/*
 * Checks the game's saved progress: the key behind each getter and setter, what an absent or
 * mistyped value reads as, and where running totals stop. The store's functions are static and
 * take no store argument, so a test that calls them first puts an engine::ScopedPrefs in place and
 * then inspects the same data through prefs.store(). Several tests loop over one table that pairs
 * key, getter, setter and default. Reading is not free of effects: a getter writes its default
 * when the key is absent, so the order of get, set and keys() matters in these tests.
 */
#include "engine/core/log.h"
#include "engine/prefs/scoped_prefs.h"
#include "game/progress/ConstantsCustom.h"
#include "game/progress/playerUtilityStore.h"
#include "tests/support/prefs_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Store = playerUtilityStore;

// One row of the table below. The plain function pointers let one loop exercise every row; where
// the store overloads a name by campaign, the pointer type picks the overload without a campaign
// argument.
struct ProgressKey {
    std::string_view key;  // spelled out here, not taken from ConstantsCustom, so a wrong field shows
    int (*get)();
    void (*set)(int);
    // Returned for an absent key, and also for one holding a value of another type.
    int default_value;
};

// A new int key needs a row here, or the loops below pass without testing it. Row order matters
// only to the last test, which matches saved values to rows by index. Both level numbers start at
// 1 and the other rows at 0, so a getter that ignored its own default would show up.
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

// Saved files are looked up by these strings, so changing one would make existing progress read as
// absent. Comparing string_views compares the characters, not the pointers.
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
    // EXPECT rather than ASSERT, so one run reports each field that differs.
    for (const auto& [field, expected] : fields) EXPECT_EQ(field, expected);
}

TEST(ProgressStore, EmptyStoreReadsTheDefaultsAndKeepsThem) {
    engine::ScopedPrefs prefs;
    std::vector<std::string> read_keys;
    for (const ProgressKey& k : progress_keys) {
        SCOPED_TRACE(std::string(k.key));
        EXPECT_EQ(k.get(), k.default_value);
        EXPECT_TRUE(prefs.store().has_key(k.key));
        // The fallback -99 is no row's default, so a key that was not written cannot pass for one
        // that was.
        EXPECT_EQ(prefs.store().get_int(k.key, -99), k.default_value);
        // The first call found no key and stored the default; this one reads the stored value and
        // must agree.
        EXPECT_EQ(k.get(), k.default_value);
        read_keys.emplace_back(k.key);
    }
    // keys() is expected in sorted order, while the table is not sorted. Comparing the whole list
    // also shows that reading created no key beyond the table's.
    std::sort(read_keys.begin(), read_keys.end());
    EXPECT_EQ(prefs.store().keys(), read_keys);
}

TEST(ProgressStore, GettersReturnAStoredValueAsItIsEvenZero) {
    // Zero is the telling case for the two level numbers: a stored 0 must come back as 0, not as
    // their default of 1.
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
            // A fresh store for each value, so that keys() can hold nothing but what this one
            // setter wrote.
            engine::ScopedPrefs prefs;
            k.set(value);
            // Has to come before the getter is called, because a getter reading a different key
            // would add that key to the list.
            EXPECT_EQ(prefs.store().keys(), std::vector<std::string>{std::string(k.key)});
            EXPECT_EQ(prefs.store().get_int(k.key, -99), value);
            EXPECT_EQ(k.get(), value);
        }
    }
}

TEST(ProgressStore, OpenMainMenuAndGun8NeverAppear) {
    engine::ScopedPrefs prefs;
    for (const ProgressKey& k : progress_keys) {
        // Its getter would write the default and so create the key; without the skip the counts
        // below could not hold.
        if (k.key == "gun_8") continue;
        k.get();
        // From an empty store this leaves 1 where the default is 0 and 2 where it is 1.
        k.set(k.get() + 1);
    }
    const auto keys = prefs.store().keys();
    // Thirteen rows less the skipped one leaves 12 keys, so an extra key under some other name
    // would fail here too.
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
    // The two values differ from the defaults just read, so a write that landed in the valley's
    // keys would show in the reads without a campaign.
    Store::SetUnlockedLevelNo(campaign::city, 6);
    Store::SetBestStarsOfLevel(campaign::city, 4, 3);
    EXPECT_EQ(prefs.store().get_int("cityunlockedmissionsno", -99), 6);
    // The mission number is appended to the key, so mission 4 has an entry of its own.
    EXPECT_EQ(prefs.store().get_int("citybeststarsofmission4", -99), 3);
    EXPECT_EQ(Store::GetUnlockedLevelNo(), 1);
    EXPECT_EQ(Store::GetBestStarsOfLevel(4), 0);

    // The valley uses the same keys as the calls without a campaign, which is why progress saved
    // under the older names still counts for it.
    Store::SetUnlockedLevelNo(campaign::valley, 9);
    Store::SetBestStarsOfLevel(campaign::valley, 4, 2);
    EXPECT_EQ(prefs.store().get_int("unlockedlevelsno", -99), 9);
    EXPECT_EQ(prefs.store().get_int("beststarsoflevel4", -99), 2);
    EXPECT_EQ(Store::GetUnlockedLevelNo(campaign::city), 6);
    EXPECT_EQ(Store::GetBestStarsOfLevel(campaign::city, 4), 3);
    EXPECT_EQ(Store::GetUnlockedLevelNo(campaign::valley), Store::GetUnlockedLevelNo());
}

// Adding stops at the largest int instead of overflowing, which for a signed int is undefined
// behaviour. A balance at the top stays there after a win of 500.
TEST(ProgressStore, CoinsAndKillsAddUpToTheTopOfTheIntRangeAndStayThere) {
    constexpr int top = std::numeric_limits<int>::max();
    struct Case {
        const char* name;
        int (*add)(int);
        int (*get)();
        void (*set)(int);
        int stored;
        // May be negative: a price is added as a negative amount, so 1200 and -1200 leave 0.
        int amount;
        int expected;
    };
    const Case cases[] = {
        {"a win on the largest balance", &Store::AddTotalCoinsYouHave, &Store::GetTotalCoinsYouHave,
         &Store::SetTotalCoinsYouHave, top, 500, top},
        {"a win", &Store::AddTotalCoinsYouHave, &Store::GetTotalCoinsYouHave, &Store::SetTotalCoinsYouHave, 1200, 500,
         1700},
        {"a price", &Store::AddTotalCoinsYouHave, &Store::GetTotalCoinsYouHave, &Store::SetTotalCoinsYouHave, 1200,
         -1200, 0},
        {"a kill past the largest count", &Store::AddTotalNoOfEnimiesKilled, &Store::GetTotalNoOfEnimiesKilled,
         &Store::SetTotalNoOfEnimiesKilled, top, 1, top},
        {"a kill", &Store::AddTotalNoOfEnimiesKilled, &Store::GetTotalNoOfEnimiesKilled,
         &Store::SetTotalNoOfEnimiesKilled, 7, 1, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::ScopedPrefs prefs;
        c.set(c.stored);
        // The returned total and the stored one are checked apart, since a function could return
        // the right sum and save another.
        EXPECT_EQ(c.add(c.amount), c.expected);
        EXPECT_EQ(c.get(), c.expected);
    }
}

// Another program (or a damaged file) left a value of another type under
// every key: each reads as its key's default, is named in the log with what it
// holds, and stays in the file until the game writes the key.
TEST(ProgressStore, AValueOfAnotherTypeReadsAsTheKeysDefaultAndIsKept) {
    using engine::test_files::RawConnection;
    // SQL literals for a text, a real, a blob and an integer above the int maximum of 2147483647.
    // They are dealt out in turn, so row 0 gets the text, row 3 the large integer and row 4 the
    // text again.
    const char* others[] = {"'1500'", "3.5", "x'0102'", "3000000000"};
    engine::test_files::TempFolder folder;
    const auto file = folder / "prefs.sqlite3";
    // Creates the file with its prefs table, which the raw INSERT statements below rely on.
    engine::PrefStore::open(file)->set_int("other", 1);
    {
        RawConnection raw(file);
        std::size_t i = 0;
        for (const ProgressKey& k : progress_keys)
            raw.run("INSERT INTO prefs VALUES ('" + std::string(k.key) + "', " + others[i++ % std::size(others)] + ")");
    }
    std::vector<std::optional<engine::PrefValue>> before;
    {
        // Read back through the same kind of connection as at the end, so both sides of the final
        // comparison have been through the same conversion.
        RawConnection raw(file);
        for (const ProgressKey& k : progress_keys) before.push_back(raw.value(std::string(k.key)));
    }
    {
        // Declared before the store, so it is already there when the file is opened and outlives
        // the store at the end of the block.
        engine::LogCapture log;
        engine::ScopedPrefs prefs(file);
        for (const ProgressKey& k : progress_keys) {
            SCOPED_TRACE(std::string(k.key));
            EXPECT_EQ(k.get(), k.default_value);
            EXPECT_TRUE(log.contains(engine::LogLevel::warning, "\"" + std::string(k.key) + "\" holds"));
        }
        // Must succeed before the file is read again: a default wrongly written over a mistyped
        // value has to reach the file for the comparison below to catch it.
        ASSERT_TRUE(prefs.store().flush());
    }
    RawConnection raw(file);
    for (std::size_t i = 0; i < std::size(progress_keys); ++i)
        EXPECT_EQ(raw.value(std::string(progress_keys[i].key)), before[i]) << progress_keys[i].key;
}

}  // namespace
