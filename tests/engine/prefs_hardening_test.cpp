// The store under the trouble a player's machine can have: a refused open, a
// full disk, too many open files, a lock another program holds, a game killed
// at any write, values of the wrong type in the file, sums past the int range.

#include "engine/core/log.h"
#include "engine/prefs/pref_store.h"
#include "tests/support/completion_crash.h"
#include "tests/support/faulty_vfs.h"
#include "tests/support/prefs_files.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>

namespace engine {
namespace {

namespace fs = std::filesystem;
using namespace test_files;

constexpr int int_max = std::numeric_limits<int>::max();
constexpr int int_min = std::numeric_limits<int>::min();

// A store file with some progress in it, closed.
void make_store(const fs::path& file) {
    // The store closes when this function returns, so a caller can read the file's bytes with no
    // connection open on it. The 7 and the 2500 are the numbers the tests below count from.
    auto store = PrefStore::open(file);
    store->set_int("unlockedlevelsno", 7);
    store->set_int("totalcoins", 2500);
}

// No more descriptors for this process while it lives, as under
// `prlimit --nofile`: the lowest free number becomes the limit.
class NoFreeDescriptors {
public:
    // POSIX gives an opened file the lowest free number, and the soft limit is one above the
    // highest number allowed. If 0 to 5 are taken, the probe gets 6, and a limit of 6 leaves
    // nothing to hand out. Files already open keep working.
    NoFreeDescriptors() {
        getrlimit(RLIMIT_NOFILE, &old_);
        const int lowest_free = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (lowest_free < 0) throw std::runtime_error("cannot open /dev/null");
        ::close(lowest_free);
        rlimit tight = old_;
        // The hard limit stays as it was, so the destructor may raise the soft one again without
        // privileges.
        tight.rlim_cur = static_cast<rlim_t>(lowest_free);
        setrlimit(RLIMIT_NOFILE, &tight);
    }
    ~NoFreeDescriptors() { setrlimit(RLIMIT_NOFILE, &old_); }
    // A copy's destructor would lift the limit while the original still counts on it.
    NoFreeDescriptors(const NoFreeDescriptors&) = delete;
    NoFreeDescriptors& operator=(const NoFreeDescriptors&) = delete;

private:
    rlimit old_{};
};

TEST(PrefStoreTrouble, TroubleAroundAnIntactStoreLeavesItWhereItIs) {
    struct Case {
        const char* name;
        // Opens the store while the trouble lasts.
        std::function<std::unique_ptr<PrefStore>(const fs::path&)> open_in_trouble;
    };
    // In each case the source of trouble is a local of the lambda, so it outlives the open but not
    // the lambda. The store that comes back is used after that, and it must still keep to memory.
    const Case cases[] = {
        {"too many open files",
         [](const fs::path& file) {
             const NoFreeDescriptors none;
             return PrefStore::open(file);
         }},
        {"a refused permission",
         [](const fs::path& file) {
             test::FaultyVfs vfs;
             vfs.refuse_opens();
             return PrefStore::open(file);
         }},
        {"failing reads",
         [](const fs::path& file) {
             test::FaultyVfs vfs;
             vfs.fail_reads();
             return PrefStore::open(file);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const fs::path file = folder / "prefs.sqlite3";
        make_store(file);
        // Taken once make_store has closed the file, so that the comparison below sees only what
        // the troubled store did to it.
        const std::string original = read_bytes(file);

        LogCapture capture;
        {
            // This scope closes the store before the bytes are compared, so a write made while
            // closing would show as well.
            auto store = c.open_in_trouble(file);
            // An empty path is how a store tells that it has no file behind it.
            EXPECT_TRUE(store->path().empty());
            EXPECT_FALSE(store->saving_ok());
            store->set_int("currentselectedlevel", 4);
            EXPECT_EQ(store->get_int("currentselectedlevel"), 4) << "the game plays on from memory";
        }
        EXPECT_TRUE(capture.contains(LogLevel::error, file.string()));
        EXPECT_TRUE(capture.contains(LogLevel::error, "left as it is"));
        // Moving aside is for files that are themselves broken. Here the file is sound and only
        // the way to it fails, so a move would cost the player the progress.
        EXPECT_TRUE(broken_files(folder.path()).empty());
        EXPECT_EQ(read_bytes(file), original);

        // Once the trouble has passed, the progress is all there.
        auto after = PrefStore::open(file);
        EXPECT_TRUE(after->saving_ok());
        EXPECT_EQ(after->get_int("unlockedlevelsno"), 7);
        EXPECT_EQ(after->get_int("totalcoins"), 2500);
    }
}

TEST(PrefStoreTrouble, ChangesWaitInMemoryUntilTheFileTakesThemAgain) {
    struct Case {
        const char* name;
        std::function<void()> begin;
        std::function<void()> end;
    };
    TempFolder folder;
    const fs::path file = folder / "prefs.sqlite3";
    make_store(file);
    // Declared before the store, so that it is destroyed after it.
    test::FaultyVfs vfs;
    // Optional, so that the lock case can open its connection in begin and drop it in end; the
    // lambdas capture it by reference and so need it declared first.
    std::optional<RawConnection> other;
    const Case cases[] = {
        {"a full disk", [&] { vfs.fail_writes_after(0, SQLITE_FULL); }, [&] { vfs.heal(); }},
        {"an I/O error", [&] { vfs.fail_writes_after(0, SQLITE_IOERR_WRITE); }, [&] { vfs.heal(); }},
        {"a lock another program holds",
         [&] {
             other.emplace(file);
             // IMMEDIATE takes SQLite's write lock at once, without a change of its own, so the
             // store can still read but cannot write.
             other->run("BEGIN IMMEDIATE");
         },
         [&] {
             other->run("ROLLBACK");
             other.reset();
         }},
    };
    // Opened while nothing is wrong yet, and kept for all the cases, so each one starts from a
    // store that has recovered from the one before.
    auto store = PrefStore::open(file);
    int level = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++level;
        LogCapture capture;
        c.begin();
        store->set_int("currentselectedlevel", level);
        // The level runs 2, 3, 4 and the coins grow by 500 a case from 2500: 2000 + 500 * 2 =
        // 3000, then 3500, then 4000. A change lost or applied twice in one case would put the
        // later sums out too.
        EXPECT_EQ(store->add_int("totalcoins", 500), 2000 + 500 * level);
        // What the game reads is the new value at once, whatever the disk does.
        EXPECT_EQ(store->get_int("currentselectedlevel"), level);
        EXPECT_FALSE(store->flush());
        EXPECT_FALSE(store->saving_ok());
        // A second failure in the same spell of trouble, there for the count below: the error is
        // logged once, not once for each attempt.
        EXPECT_FALSE(store->flush());
        c.end();
        // Nothing was set since the failed attempts, so this success has to come from the changes
        // kept in memory.
        EXPECT_TRUE(store->flush());
        EXPECT_TRUE(store->saving_ok());
        EXPECT_EQ(capture.count(LogLevel::error, "cannot save to " + file.string()), 1u);
        EXPECT_TRUE(capture.contains(LogLevel::info, "saving to " + file.string() + " again"));

        // A connection of its own shows what is in the file, where the store's getters could
        // answer from memory.
        RawConnection reader(file);
        EXPECT_EQ(reader.number("currentselectedlevel"), level);
        EXPECT_EQ(reader.number("totalcoins"), 2000 + 500 * level);
    }
    EXPECT_TRUE(broken_files(folder.path()).empty());
}

TEST(PrefStoreTrouble, AnAdditionLandsOnTheValueInTheFile) {
    TempFolder folder;
    const fs::path file = folder / "prefs.sqlite3";
    auto store = PrefStore::open(file);
    store->set_int("totalcoins", 100);
    // The row has to be in the file before the raw UPDATE, which would change nothing, and report
    // no error, if the key were missing.
    ASSERT_TRUE(store->flush());
    // A payout another writer made meanwhile is not written over.
    RawConnection(file).run("UPDATE prefs SET value = 1000 WHERE key = 'totalcoins'");
    // 1000 + 500 gives 1500. Adding to the 100 the store itself wrote would give 600 and lose the
    // other payout.
    store->add_int("totalcoins", 500);
    ASSERT_TRUE(store->flush());
    EXPECT_EQ(RawConnection(file).number("totalcoins"), 1500);
}

TEST(PrefStoreSums, AdditionsHoldAtTheIntRange) {
    struct Case {
        const char* name;
        // Empty means that the key is absent. Otherwise the type held picks the kind of SQL
        // literal inserted below.
        std::optional<PrefValue> stored;
        int amount;
        int fallback;
        int expected;
    };
    // A sum past either end stops there: int_max + 500 stays int_max, and int_min - 1 stays
    // int_min. The fallback is the starting value for an absent key, so 1 + 5 gives 6, and it also
    // stands in for a stored value that is no int: the text "1500" counts as 0, and 0 + 500 gives
    // 500.
    const Case cases[] = {
        {"a win on the largest balance", std::int64_t{int_max}, 500, 0, int_max},
        {"one short of the top", std::int64_t{int_max - 1}, 1, 0, int_max},
        {"a price below the smallest", std::int64_t{int_min}, -1, 0, int_min},
        {"a price from a balance", std::int64_t{1200}, -250, 0, 950},
        {"an absent key", std::nullopt, 5, 1, 6},
        {"an absent key at the top", std::nullopt, int_max, 1, int_max},
        {"a number wider than an int", std::int64_t{3'000'000'000}, 500, 0, 500},
        {"a text of digits", std::string("1500"), 500, 0, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const fs::path file = folder / "prefs.sqlite3";
        // Makes the file and its table for the raw INSERT. The temporary store is closed at the
        // end of the statement, before another connection opens the file.
        PrefStore::open(file)->set_int("other", 1);
        if (c.stored) {
            RawConnection raw(file);
            if (const auto* number = std::get_if<std::int64_t>(&*c.stored))
                raw.run("INSERT INTO prefs VALUES ('coins', " + std::to_string(*number) + ")");
            else
                raw.run("INSERT INTO prefs VALUES ('coins', '" + std::get<std::string>(*c.stored) + "')");
        }
        {
            auto store = PrefStore::open(file);
            EXPECT_EQ(store->add_int("coins", c.amount, c.fallback), c.expected);
            EXPECT_EQ(store->get_int("coins"), c.expected);
        }
        // Comparing as a PrefValue checks the type too: after an addition the key holds an
        // integer, also where it held a text before.
        EXPECT_EQ(RawConnection(file).value("coins"), PrefValue(std::int64_t{c.expected}));
    }
}

TEST(PrefStoreTypes, AValueOfAnotherTypeReadsAsTheDefaultAndIsKept) {
    struct Case {
        // Pasted into the INSERT as it stands, so the form of the literal decides the type SQLite
        // stores.
        const char* sql;  // the value as another program wrote it
        PrefValue kept;
        const char* described;
    };
    // The two wide numbers are integers to SQLite but lie outside a 32-bit int. Cut down to 32
    // bits, 3000000000 would read as -1294967296 instead of the default. The blob starts with a
    // zero byte, so its length of 3 is given outright. The last case wants the escape byte spelled
    // out in the log, not sent through raw.
    const Case cases[] = {
        {"'1500'", std::string("1500"), "the text \"1500\""},
        {"3.5", 3.5, "the number 3.5"},
        {"x'00ff10'", PrefBlob{std::string("\x00\xff\x10", 3)}, "a blob of 3 bytes"},
        {"3000000000", std::int64_t{3'000'000'000}, "the number 3000000000"},
        {"-3000000000", std::int64_t{-3'000'000'000}, "the number -3000000000"},
        {"'\x1b[2J'", std::string("\x1b[2J"), "the text \"\\x1b[2J\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        TempFolder folder;
        const fs::path file = folder / "prefs.sqlite3";
        PrefStore::open(file)->set_int("totalcoins", 10);
        RawConnection(file).run(std::string("INSERT INTO prefs VALUES ('unlockedlevelsno', ") + c.sql + ")");
        {
            LogCapture capture;
            auto store = PrefStore::open(file);
            EXPECT_EQ(store->get_int("unlockedlevelsno", 1), 1);
            // The second read is there for the count below: the warning comes once for the key,
            // not at each read.
            EXPECT_EQ(store->get_int("unlockedlevelsno", 1), 1);
            EXPECT_EQ(capture.count(LogLevel::warning, "\"unlockedlevelsno\" holds " + std::string(c.described)), 1u)
                << (capture.lines().empty() ? "" : capture.lines().front().text);
            // Saving another key must not disturb the value that could not be read as an int.
            store->set_int("totalcoins", 20);
        }
        EXPECT_EQ(RawConnection(file).value("unlockedlevelsno"), c.kept) << "kept until the game writes it";

        auto store = PrefStore::open(file);
        store->set_int("unlockedlevelsno", 3);
        ASSERT_TRUE(store->flush());
        EXPECT_EQ(RawConnection(file).number("unlockedlevelsno"), 3);
    }
}

// A kill at every single write of the transaction, one run each: the file
// afterwards holds all of its changes or none.
TEST(PrefStoreTransactions, ATransactionReachesTheFileWholeOrNotAtAll) {
    // The first callback plays the game's part in the run that gets killed, the second tells from
    // the stored stars whether the completion arrived. An absent key comes as an empty optional,
    // which is not equal to 2 and so counts as not arrived.
    test::expect_completion_whole_or_not_at_all(
        [](const fs::path& file, const std::function<void()>& start_dying) {
            auto store = PrefStore::open(file);
            // Called after the open, so that the deaths fall on the writes of the transaction and
            // not on those that set up the store.
            start_dying();
            {
                // The inner scope ends the transaction before the flush, so the three changes are
                // grouped by the time they are sent to the file.
                const PrefStore::Transaction outcome(*store);
                store->add_int("totalcoins", 500);
                store->set_int("beststarsoflevel3", 2);
                store->set_int("unlockedlevelsno", 4);
            }
            return store->flush();
        },
        [](std::optional<long long> stars) { return stars == 2; });
}

}  // namespace
}  // namespace engine
