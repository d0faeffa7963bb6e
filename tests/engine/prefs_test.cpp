/*
 * Runs the preference store through its ordinary life and through damage, rivals and kills. Most
 * file tests follow one path: write through a store, close it by leaving a scope or by reset, then
 * open the file again, so that the checks are about what reached the disk. Closing first matters,
 * because a second store on a file still held by the first one only reads it. LogCapture stands
 * beside many of the stores, since a quiet log is part of the promise when nothing is wrong, and a
 * telling one when something is. The last tests cover where the file lives and how a private store
 * is swapped in for a test.
 */
#include "engine/core/log.h"
#include "engine/prefs/data_folder.h"
#include "engine/prefs/move_aside.h"
#include "engine/prefs/pref_store.h"
#include "engine/prefs/prefs.h"
#include "engine/prefs/scoped_prefs.h"
#include "tests/engine/support/crash_writer.h"
#include "tests/support/prefs_files.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;
using namespace test_files;

// Wants both texts in one and the same line; two separate searches could each be met by a
// different line.
bool has_line_naming(const LogCapture& capture, LogLevel level, const std::string& a, const std::string& b) {
    return std::any_of(capture.lines().begin(), capture.lines().end(), [&](const LogLine& line) {
        return line.level == level && line.text.find(a) != std::string::npos && line.text.find(b) != std::string::npos;
    });
}

// Puts a 32-bit big-endian field into a closed store's database header.
void patch_header(const fs::path& file, std::size_t offset, std::uint32_t value) {
    // The whole file is read, changed and written back, so no store may have it open. The highest
    // byte goes first: the value 2 becomes 00 00 00 02, through shifts by 24, 16, 8 and 0.
    std::string bytes = read_bytes(file);
    // A failed ASSERT leaves only this helper; the calling test goes on and fails on its own
    // checks.
    ASSERT_GE(bytes.size(), offset + 4);
    for (int i = 0; i < 4; ++i) bytes[offset + static_cast<std::size_t>(i)] = static_cast<char>(value >> (24 - 8 * i));
    write_bytes(file, bytes);
}

TEST(PrefStore, ValuesOfEveryTypeSurviveCloseAndReopen) {
    TempFolder folder;
    // Neither folder exists yet, so the open has to create both.
    const fs::path file = folder / "nested/deeper/prefs.sqlite3";
    // The explicit length keeps the zero byte and the b after it; without it the string would end
    // at the a.
    const std::string with_nul("a\0b", 3);
    LogCapture capture;
    {
        auto store = PrefStore::open(file);
        ASSERT_EQ(store->path(), file);
        store->set_int("coins", 1250);
        store->set_int("min", std::numeric_limits<int>::min());
        store->set_int("max", std::numeric_limits<int>::max());
        // 0.3f has no exact binary form, yet the check after reopening is for equality. That holds
        // because SQLite keeps a REAL as a double, and a float turned into a double and back is
        // unchanged. The smallest float comes through for the same reason.
        store->set_float("volume", 0.3f);
        store->set_float("far", std::numeric_limits<float>::infinity());
        store->set_float("tiny", std::numeric_limits<float>::denorm_min());
        store->set_string("name", "Rex \"the\" T-Rex; ünïcödé");
        store->set_string("empty", std::string_view{});  // a null data pointer, not SQL NULL
        store->set_string("nul", with_nul);
    }
    auto store = PrefStore::open(file);
    EXPECT_EQ(store->get_int("coins"), 1250);
    EXPECT_EQ(store->get_int("min"), std::numeric_limits<int>::min());
    EXPECT_EQ(store->get_int("max"), std::numeric_limits<int>::max());
    EXPECT_EQ(store->get_float("volume"), 0.3f);
    EXPECT_EQ(store->get_float("far"), std::numeric_limits<float>::infinity());
    EXPECT_EQ(store->get_float("tiny"), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(store->get_string("name"), "Rex \"the\" T-Rex; ünïcödé");
    // A stored empty text and an absent key must stay apart: the key exists, and the getter gives
    // the empty text and not the fallback.
    EXPECT_TRUE(store->has_key("empty"));
    EXPECT_EQ(store->get_string("empty", "fallback"), "");
    EXPECT_EQ(store->get_string("nul"), with_nul);
    // The names come back sorted, not in the order they were set.
    EXPECT_EQ(store->keys(),
              (std::vector<std::string>{"coins", "empty", "far", "max", "min", "name", "nul", "tiny", "volume"}));
    EXPECT_TRUE(store->integrity_ok());
    // The capture spans the creation of the file, the close and the second open, none of which may
    // log a line.
    EXPECT_TRUE(capture.lines().empty());
}

TEST(PrefStore, GettersFallBackOnAbsentKeyAndOnAnotherType) {
    auto store = PrefStore::open_in_memory();
    EXPECT_TRUE(store->path().empty());
    store->set_int("int", 12);
    store->set_float("float", 2.0f);  // integral, so a column with numeric affinity would turn it into 2
    store->set_string("digits", "12");  // likewise into the integer 12
    struct Case {
        const char* key;
        std::optional<int> as_int;
        std::optional<float> as_float;
        std::optional<std::string> as_string;
    };
    // An empty optional means that the getter must return its fallback. The fallbacks -7, -7.5 and
    // "fallback" differ from the stored values, so a silent conversion would show.
    const Case cases[] = {
        {"absent", std::nullopt, std::nullopt, std::nullopt},
        {"int", 12, std::nullopt, std::nullopt},
        {"float", std::nullopt, 2.0f, std::nullopt},
        {"digits", std::nullopt, std::nullopt, "12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(store->get_int(c.key, -7), c.as_int.value_or(-7));
        EXPECT_EQ(store->get_float(c.key, -7.5f), c.as_float.value_or(-7.5f));
        EXPECT_EQ(store->get_string(c.key, "fallback"), c.as_string.value_or("fallback"));
    }

    // One value per key: another type replaces the old value.
    store->set_string("int", "now text");
    EXPECT_EQ(store->get_int("int", -7), -7);
    EXPECT_EQ(store->get_string("int"), "now text");
    store->set_float("int", 1.5f);
    EXPECT_EQ(store->get_string("int", "fallback"), "fallback");
    EXPECT_EQ(store->get_float("int"), 1.5f);
    // Still three keys: changing the type of "int" twice replaced its value and left no second
    // entry behind.
    EXPECT_EQ(store->keys(), (std::vector<std::string>{"digits", "float", "int"}));
}

TEST(PrefStore, NanIsRefusedAndTheOldValueKept) {
    auto store = PrefStore::open_in_memory();
    store->set_float("sensitivity", 1.5f);
    LogCapture capture;
    // SQLite turns a NaN into NULL, so writing it would destroy the 1.5 without keeping anything
    // in its place.
    store->set_float("sensitivity", std::nanf(""));
    EXPECT_EQ(store->get_float("sensitivity"), 1.5f);
    EXPECT_TRUE(capture.contains(LogLevel::warning, "sensitivity"));
    EXPECT_FALSE(capture.contains(LogLevel::error, ""));
}

TEST(PrefStore, DeleteKeyAndDeleteAllAreDurable) {
    TempFolder folder;
    const fs::path file = folder / "prefs.sqlite3";
    LogCapture capture;
    {
        auto store = PrefStore::open(file);
        for (const char* key : {"a", "b", "c"}) store->set_int(key, 1);
        store->delete_key("b");
        // Deleting a key that is not there is no error, and the empty log at the end covers it.
        store->delete_key("never-there");
        EXPECT_EQ(store->keys(), (std::vector<std::string>{"a", "c"}));
    }
    {
        auto store = PrefStore::open(file);
        EXPECT_EQ(store->keys(), (std::vector<std::string>{"a", "c"}));
        EXPECT_FALSE(store->has_key("b"));
        EXPECT_EQ(store->get_int("b", 9), 9);
        store->delete_all();
        EXPECT_TRUE(store->keys().empty());
    }
    // A third open, since an empty list from the store that did the deleting would not prove that
    // the deletion was saved.
    EXPECT_TRUE(PrefStore::open(file)->keys().empty());
    EXPECT_TRUE(capture.lines().empty());
}

TEST(PrefStore, KeysWithSqlSyntaxAreStoredVerbatim) {
    TempFolder folder;
    const fs::path file = folder / "prefs.sqlite3";
    // The last two keys differ only from the zero byte on. Passed on as C strings, both would be
    // "nul" and the second would overwrite the first, hence the length of 7.
    const std::vector<std::string> keys = {
        "it's", "say \"hi\"", "x'; DROP TABLE prefs; --", "a;b", "100%", "_", "?1", ":name", "",
        "two\nlines", "ключ", std::string("nul\0key", 7), "nul",
    };
    {
        auto store = PrefStore::open(file);
        // Each key gets a number of its own, counted from 1, so two keys that fell together would
        // show up as a wrong value and not only as a missing name.
        for (std::size_t i = 0; i < keys.size(); ++i) store->set_int(keys[i], static_cast<int>(i) + 1);
    }
    auto store = PrefStore::open(file);
    // std::string sorts by unsigned bytes, which puts the Cyrillic key after the ASCII ones;
    // keys() has to follow the same order.
    std::vector<std::string> sorted = keys;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(store->keys(), sorted);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(keys[i]);
        EXPECT_EQ(store->get_int(keys[i], -1), static_cast<int>(i) + 1);
    }
    // Wildcards of LIKE and GLOB must not match other keys.
    EXPECT_FALSE(store->has_key("%"));
    EXPECT_FALSE(store->has_key("*"));
    // 13 keys become 12: the underscore is taken as a plain character here too.
    store->delete_key("_");
    EXPECT_EQ(store->keys().size(), keys.size() - 1);
}

// Two copies of the game on one data folder: the first one writes, the second
// one reads what the first has saved and writes nothing, so neither can lose
// the other's payouts.
TEST(PrefStore, ASecondStoreOnTheFileReadsItAndWritesNothing) {
    TempFolder folder;
    const fs::path file = folder / "prefs.sqlite3";
    auto first = PrefStore::open(file);
    first->set_int("totalcoins", 700);
    // The second store can only see what is in the file, so the 700 has to be saved before it
    // opens.
    ASSERT_TRUE(first->flush());

    LogCapture capture;
    auto second = PrefStore::open(file);
    EXPECT_EQ(second->get_int("totalcoins"), 700);
    EXPECT_FALSE(second->saving_ok());
    // The path is empty although the values came from the file: it names the file a store saves
    // to, and this one saves to none.
    EXPECT_TRUE(second->path().empty());
    EXPECT_TRUE(capture.contains(LogLevel::error, file.string() + " is in use by another copy of the game"));
    // 700 + 500 counts for this copy's own session only. The first store reaches 800 further down,
    // not 1300, because this payout never went to the file.
    EXPECT_EQ(second->add_int("totalcoins", 500), 1200);
    // Closed while the first store is still open: its end must not take away the first one's hold
    // on the file, which the next two checks confirm.
    second.reset();

    EXPECT_TRUE(first->saving_ok());
    EXPECT_EQ(first->add_int("totalcoins", 100), 800);
    // Without this the store opened next would be a second copy again and could not save.
    first.reset();
    auto reopened = PrefStore::open(file);
    EXPECT_TRUE(reopened->saving_ok());
    EXPECT_EQ(reopened->get_int("totalcoins"), 800);
    EXPECT_TRUE(broken_files(folder.path()).empty());
}

TEST(PrefStore, ACopyInAnotherProcessHoldsTheStoreUntilItEnds) {
    TempFolder folder;
    const fs::path file = folder / "prefs.sqlite3";
    CrashWriter other(file, 1);
    // The writer reports numbers as it saves them, starting at 1 here, so its first output means
    // that k1 is in the file and the store is held.
    ASSERT_TRUE(other.wait_for_output(std::chrono::seconds(10)));
    LogCapture capture;
    auto second = PrefStore::open(file);
    EXPECT_FALSE(second->saving_ok());
    EXPECT_EQ(second->get_int("k1", -1), 1) << "what the other copy saved is read";
    EXPECT_TRUE(capture.contains(LogLevel::error, "in use by another copy of the game"));
    second.reset();

    // A kill gives the writer no chance to let go of the store, so the hold has to vanish with the
    // process itself.
    other.kill_now();
    auto after = PrefStore::open(file);
    EXPECT_TRUE(after->saving_ok());
    EXPECT_FALSE(after->path().empty());
}

TEST(PrefStoreRecovery, UnreadableStoreIsMovedAsideAndReplaced) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> damage;
        const char* reason;
    };
    // Each damage leaves a closed file that has to be refused for the reason given, which must
    // then appear in the log. The first and third cases lack SQLite's opening bytes; the second
    // has them and fails only when SQLite reads on. The patched headers belong to sound databases
    // that are not this store's to write.
    const Case cases[] = {
        {"garbage",
         [](const fs::path& file) {
             std::string bytes;
             while (bytes.size() < 8192) bytes += "not a database, just the player's bytes\n";
             write_bytes(file, bytes);
         },
         "not an SQLite database"},
        {"a database header over garbage",
         [](const fs::path& file) {
             // 15 characters and a zero byte make up the 16 with which an SQLite file begins; the
             // length is given so that the zero is kept.
             std::string bytes("SQLite format 3\0", 16);
             while (bytes.size() < 8192) bytes += "\xff\x01 scrambled ";
             write_bytes(file, bytes);
         },
         "file is not a database"},
        {"a single byte", [](const fs::path& file) { write_bytes(file, "x"); }, "not an SQLite database"},
        {"another program's database",
         [](const fs::path& file) {
             PrefStore::open(file)->set_int("theirs", 1);
             patch_header(file, 68, 0x12345678);  // application id
         },
         "application id"},
        {"store of a later format",
         [](const fs::path& file) {
             PrefStore::open(file)->set_int("later", 1);
             patch_header(file, 60, 2);  // user version
         },
         "store format 2"},
        {"lost pages",
         [](const fs::path& file) {
             {
                 // 400 texts of 100 bytes take at least 40000 bytes, well over the 12288 that are
                 // left after the cut. The header survives, so the loss shows only on a look past
                 // it. The scope closes the store first, so that the cut falls on the finished
                 // file.
                 auto store = PrefStore::open(file);
                 for (int i = 0; i < 400; ++i) store->set_string("key" + std::to_string(i), std::string(100, 'x'));
             }
             fs::resize_file(file, 3 * 4096);
         },
         "malformed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const fs::path file = folder / "prefs.sqlite3";
        c.damage(file);
        // Read after the damage, since it is the damaged bytes that must turn up unchanged under
        // the new name.
        const std::string original = read_bytes(file);

        LogCapture capture;
        auto store = PrefStore::open(file);
        // The real path, and not an empty one: the player gets a fresh store that saves in the old
        // place, not one in memory.
        EXPECT_EQ(store->path(), file);
        EXPECT_TRUE(store->keys().empty());
        EXPECT_EQ(store->get_int("unlockedlevelsno", 1), 1);

        const auto moved = broken_files(folder.path());
        // An ASSERT, because moved[0] is read next; the same goes for the log lines, whose front
        // is printed below.
        ASSERT_EQ(moved.size(), 1u);
        EXPECT_TRUE(moved[0].filename().string().starts_with("prefs.sqlite3.broken-"));
        EXPECT_EQ(read_bytes(moved[0]), original);
        ASSERT_FALSE(capture.lines().empty());
        EXPECT_TRUE(has_line_naming(capture, LogLevel::error, file.string(), moved[0].string()));
        EXPECT_TRUE(capture.contains(LogLevel::error, c.reason)) << capture.lines().front().text;

        // The replacement has to be a store like any other: it saves, closes and opens again
        // without a log line and without a second file moved aside.
        store->set_int("after", 3);
        store.reset();
        // Cleared after the close, so that only the second open is judged.
        capture.clear();
        auto reopened = PrefStore::open(file);
        EXPECT_EQ(reopened->keys(), std::vector<std::string>{"after"});
        EXPECT_TRUE(reopened->integrity_ok());
        EXPECT_TRUE(capture.lines().empty());
        EXPECT_EQ(broken_files(folder.path()).size(), 1u);
    }
}

TEST(PrefStoreRecovery, MovingAsideNeverOverwritesAndTakesTheJournalAlong) {
    TempFolder folder;
    const fs::path file = folder / "prefs.sqlite3";
    // 2024-01-02 03:04:05 UTC
    const auto when = std::chrono::system_clock::time_point(std::chrono::seconds(1704164645));
    EXPECT_EQ(broken_store_path(file, when), folder / "prefs.sqlite3.broken-20240102T030405Z");

    std::vector<fs::path> targets;
    // All three moves use the same moment, so their names would collide. The first gets the plain
    // name, the next ones -2 and -3.
    for (const char* bytes : {"first", "second", "third"}) {
        write_bytes(file, bytes);
        // SQLite's write-ahead log can hold saved changes that the main file lacks, and it is
        // looked for under the database's name plus "-wal". It therefore has to move along and
        // take the same new name, suffix included.
        write_bytes(fs::path(file.string() + "-wal"), std::string(bytes) + " wal");
        std::error_code error;
        targets.push_back(move_aside(file, when, error));
        ASSERT_FALSE(error) << error.message();
    }
    EXPECT_EQ(targets[0], folder / "prefs.sqlite3.broken-20240102T030405Z");
    EXPECT_EQ(targets[1], folder / "prefs.sqlite3.broken-20240102T030405Z-2");
    EXPECT_EQ(targets[2], folder / "prefs.sqlite3.broken-20240102T030405Z-3");
    EXPECT_EQ(read_bytes(targets[0]), "first");
    EXPECT_EQ(read_bytes(targets[2]), "third");
    EXPECT_EQ(read_bytes(fs::path(targets[1].string() + "-wal")), "second wal");
    EXPECT_FALSE(fs::exists(file));
    EXPECT_FALSE(fs::exists(fs::path(file.string() + "-wal")));

    // By now there is nothing left to move: the result is an empty path and the error is set.
    std::error_code error;
    EXPECT_TRUE(move_aside(file, when, error).empty());
    EXPECT_TRUE(error);
}

TEST(PrefStoreRecovery, PathThatCannotHoldAStoreFallsBackToMemory) {
    TempFolder folder;
    const fs::path blocker = folder / "not-a-folder";
    write_bytes(blocker, "a plain file where the data folder should be");
    // No folder can be made under a plain file, so neither the store nor a replacement for it can
    // live here.
    const fs::path file = blocker / "prefs.sqlite3";

    LogCapture capture;
    auto store = PrefStore::open(file);
    EXPECT_TRUE(store->path().empty());
    store->set_int("coins", 5);
    EXPECT_EQ(store->get_int("coins"), 5);
    EXPECT_TRUE(capture.contains(LogLevel::error, file.string()));
    // The file in the way is not the store, so it is neither moved nor changed.
    EXPECT_EQ(read_bytes(blocker), "a plain file where the data folder should be");
}

TEST(PrefStoreDurability, AcknowledgedWritesSurviveAKillAtAnyMoment) {
    TempFolder folder;
    const fs::path file = folder / "prefs.sqlite3";
    // A new seed each run varies the moments of the kills; the trace names it when a check fails.
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delay_ms(1, 30);

    constexpr int rounds = 40;
    int acknowledged = 0;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // The writer numbers on from the last acknowledged write. One that was saved but not yet
        // acknowledged at the kill is simply written again, under the same key and with the same
        // value.
        CrashWriter child(file, acknowledged + 1);
        // Most rounds kill amid the stream of writes; every fourth one counts
        // from the start, so that some kills land while the store is opened.
        if (round % 4 != 0) {
            ASSERT_TRUE(child.wait_for_output(std::chrono::seconds(10)));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms(random)));
        const int status = child.kill_now();
        // Had the writer ended by itself, the round would have tested no kill at all.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer ended on its own: " << status;

        // The numbers must go on without a gap: after 12 the next writer has to report 13, 14 and
        // so on. The counter moves along in the same step.
        for (int n : child.acknowledged()) ASSERT_EQ(n, ++acknowledged);

        LogCapture capture;
        // Closed at the end of the round, before the next writer needs the file for itself.
        auto store = PrefStore::open(file);
        ASSERT_EQ(store->path(), file);
        ASSERT_TRUE(store->integrity_ok());
        ASSERT_TRUE(capture.lines().empty()) << capture.lines().front().text;
        int lost = 0;
        // Goes back to the first round each time, so a later recovery that damaged older writes
        // would show too.
        for (int n = 1; n <= acknowledged; ++n)
            if (store->get_int("k" + std::to_string(n), -1) != n) ++lost;
        ASSERT_EQ(lost, 0) << "of " << acknowledged << " acknowledged writes";
    }
    RecordProperty("acknowledged_writes", acknowledged);
    // More than 40 writes in 40 rounds, so on average more than one was acknowledged before each
    // kill.
    EXPECT_GT(acknowledged, rounds) << "the kills came too early to test anything";
    EXPECT_TRUE(broken_files(folder.path()).empty());
}

// Sets or unsets an environment variable and restores it afterwards.
class EnvOverride {
public:
    EnvOverride(const char* name, std::optional<std::string> value) : name_(name) {
        // Copied into a string, because the pointer from getenv may no longer hold once the
        // variable is changed.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    // An empty old_ means that the variable was not set, which is not the same as set to nothing,
    // so it is removed again.
    ~EnvOverride() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }
    // A copy would put the old value back early, while the original still stands for the new one.
    EnvOverride(const EnvOverride&) = delete;
    EnvOverride& operator=(const EnvOverride&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object; the tests pass literals.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(PrefDataFolder, FollowsXdgDataHomeElseHome) {
    struct Case {
        std::optional<std::string> xdg_data_home;
        fs::path expected;
    };
    // Only an absolute XDG_DATA_HOME counts. Unset, empty and relative ones all lead to the folder
    // under HOME.
    const Case cases[] = {
        {"/srv/data", "/srv/data/dino-sniper"},
        {std::nullopt, "/home/hunter/.local/share/dino-sniper"},
        {"", "/home/hunter/.local/share/dino-sniper"},
        {"relative/data", "/home/hunter/.local/share/dino-sniper"},
    };
    const EnvOverride home("HOME", "/home/hunter");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdg_data_home.value_or("(unset)"));
        // Made anew in each turn and undone at its end, so one case does not leak into the next.
        const EnvOverride xdg("XDG_DATA_HOME", c.xdg_data_home);
        EXPECT_EQ(player_data_folder(), c.expected);
        EXPECT_EQ(default_pref_file(), c.expected / "prefs.sqlite3");
    }
}

TEST(ScopedPrefs, InstallsAPrivateStoreAndPutsThePreviousOneBack) {
    ScopedPrefs outer;
    EXPECT_EQ(&prefs::store(), &outer.store());
    EXPECT_TRUE(outer.store().path().empty());
    prefs::store().set_int("outer", 1);
    {
        // Nested on purpose: the inner one hides the outer store and, when its scope ends, has to
        // bring back that one and not some default.
        ScopedPrefs inner;
        EXPECT_EQ(&prefs::store(), &inner.store());
        EXPECT_FALSE(prefs::store().has_key("outer"));
        prefs::store().set_int("inner", 2);
    }
    EXPECT_EQ(&prefs::store(), &outer.store());
    // Only "outer" is left: what was set in the inner scope went to the inner store and is gone
    // with it.
    EXPECT_EQ(prefs::store().keys(), std::vector<std::string>{"outer"});
}

}  // namespace
}  // namespace engine
