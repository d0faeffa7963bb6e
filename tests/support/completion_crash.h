#pragma once
// A level's completion killed at every single write in turn, one run each:
// a store holding 1200 coins with level 3 the highest unlocked, then the
// completion (500 coins, the stars of level 3, level 4 unlocked) written with
// the process dying after that many writes. The file afterwards must hold all
// of it or none of it, and at least one run must have died before the commit.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/log.h"
#include "engine/prefs/pref_store.h"
#include "tests/support/faulty_vfs.h"
#include "tests/support/prefs_files.h"

namespace test {

// `complete` opens the store file it is given, calls `start_dying` once it is
// open, writes the completion and says whether it reached the file;
// `stars_written` tells the stored stars of a whole completion.
using Completion =
    std::function<bool(const std::filesystem::path& file, const std::function<void()>& start_dying)>;
inline void expect_completion_whole_or_not_at_all(const Completion& complete,
                                                  const std::function<bool(std::optional<long long>)>& stars_written) {
    namespace fs = std::filesystem;
    engine::test_files::TempFolder folder;
    const fs::path file = folder / "prefs.sqlite3";
    int none = 0;
    for (int writes = 0;; ++writes) {
        SCOPED_TRACE("killed after " + std::to_string(writes) + " writes");
        ASSERT_LT(writes, 100) << "the completion never got through";
        fs::remove_all(folder.path());
        fs::create_directories(folder.path());
        {
            auto store = engine::PrefStore::open(file);
            store->set_int("totalcoins", 1200);
            store->set_int("unlockedlevelsno", 3);
        }
        bool completed = false;
        {
            FaultyVfs vfs;
            engine::LogCapture quiet;
            completed = complete(file, [&] { vfs.fail_writes_after(writes, SQLITE_IOERR_WRITE); });
        }
        engine::test_files::RawConnection reader(file);
        const auto coins = reader.number("totalcoins");
        const auto level = reader.number("unlockedlevelsno");
        const auto stars = reader.number("beststarsoflevel3");
        const bool all = coins == 1700 && level == 4 && stars_written(stars);
        const bool nothing = coins == 1200 && level == 3 && !stars;
        ASSERT_TRUE(all || nothing) << "coins " << coins.value_or(-1) << ", level " << level.value_or(-1)
                                    << ", stars " << stars.value_or(-1);
        if (nothing) ++none;
        if (completed) {
            EXPECT_TRUE(all);
            break;
        }
    }
    EXPECT_GT(none, 0) << "no kill landed before the commit";
}

}  // namespace test
