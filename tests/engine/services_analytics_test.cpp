/*
 * Checks the outbox that keeps analytics events in an SQLite file until they are marked as sent,
 * and the recorder that keeps them in memory for tests. The outbox tests send events, then read
 * them back with pending(), often through a second outbox on the same file, so that the answer
 * comes from the disk. The rest make trouble first, with garbage, a lock, used-up numbers or a
 * foreign database, and check that sending goes on or drops the event with a log line. The
 * fixture's folder, file path and clock are shared by the outboxes of one test.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"
#include "engine/prefs/pref_store.h"
#include "engine/services/analytics_outbox.h"
#include "engine/services/analytics_recorder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Each test gets its own folder with the outbox path inside it.
class OutboxTest : public ::testing::Test {
protected:
    // The process id and the test name keep tests that run at the same time apart. The folder is
    // removed first because an earlier run with the same id may have left one behind.
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder_ = fs::temp_directory_path() / ("dino_outbox_" + std::to_string(::getpid()) + "_" + info->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        file_ = folder_ / "analytics.db";
    }
    void TearDown() override { fs::remove_all(folder_); }

    // A clock that ticks one second per event, so stored times are predictable.
    AnalyticsOutbox::Clock ticking_clock() {
        // The clock moves before it is read, so the first event is stamped 1'700'000'001'000. It
        // counts in the fixture, so a second outbox in the same test goes on from there.
        return [this] { return now_ms_ += 1000; };
    }

    static std::string read_file(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The old contents are replaced, and the temporary stream closes at the end of the statement,
    // so the file is complete when an outbox opens it next.
    static void write_file(const fs::path& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }

    // The contents of the outbox files moved aside, side files left out.
    std::vector<std::string> kept_aside() const {
        std::vector<std::string> contents;
        // Gives "analytics.db.broken", the start of the name of any copy moved aside, whatever
        // follows it.
        const std::string prefix = file_.filename().string() + ".broken";
        for (const auto& entry : fs::directory_iterator(folder_)) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with(prefix) && !name.ends_with("-wal") && !name.ends_with("-shm"))
                contents.push_back(read_file(entry.path()));
        }
        // In the order the folder lists them, which is not fixed, so a caller expecting more than
        // one has to sort.
        return contents;
    }

    fs::path folder_;
    fs::path file_;
    // The start of the ticking clock, in milliseconds.
    std::int64_t now_ms_ = 1'700'000'000'000;
};

TEST_F(OutboxTest, KeepsEventsInOrderAcrossReopenWithTheirTypes) {
    // The name is SQL on purpose: only bound parameters store it as it is.
    const std::string hostile = "x'); DROP TABLE events; --";
    {
        AnalyticsOutbox outbox(file_, ticking_clock());
        ASSERT_TRUE(outbox.is_open());
        outbox.custom_event("Level Start : 10");
        outbox.parameter_event("LevelProgression", {{"Started", "Level3"}});
        outbox.parameter_event(hostile, {{"coins", 250}, {"accuracy", 0.75}, {"digits", "007"}});
    }
    AnalyticsOutbox reopened(file_, ticking_clock());
    const auto events = reopened.pending();
    ASSERT_EQ(events.size(), 3u);

    EXPECT_EQ(events[0].kind, AnalyticsKind::custom);
    EXPECT_EQ(events[0].name, "Level Start : 10");
    EXPECT_TRUE(events[0].params.empty());
    EXPECT_EQ(events[1].kind, AnalyticsKind::parameter);
    EXPECT_EQ(events[1].params, (AnalyticsParams{{"Started", "Level3"}}));
    EXPECT_EQ(events[2].name, hostile);
    // Numbers stay numbers and a text of digits stays text, in the order given.
    EXPECT_EQ(events[2].params, (AnalyticsParams{{"coins", 250}, {"accuracy", 0.75}, {"digits", "007"}}));

    // Only the order of the numbers is checked; their exact values are no part of the promise.
    EXPECT_LT(events[0].sequence, events[1].sequence);
    EXPECT_LT(events[1].sequence, events[2].sequence);
    EXPECT_EQ(events[0].timestamp_ms, 1'700'000'001'000);
    // The third event, so three ticks of 1000 after the start.
    EXPECT_EQ(events[2].timestamp_ms, 1'700'000'003'000);
}

TEST_F(OutboxTest, MarkSentDropsOnlyForwardedEventsAndSequencesNeverRepeat) {
    AnalyticsOutbox outbox(file_, ticking_clock());
    for (const char* name : {"Play", "Main Menu", "Level Failed : 2"}) outbox.custom_event(name);
    const auto all = outbox.pending();
    ASSERT_EQ(all.size(), 3u);

    // The limit takes from the oldest end, so a forwarder that works in portions sends the events
    // in order.
    const auto oldest = outbox.pending(1);
    ASSERT_EQ(oldest.size(), 1u);
    EXPECT_EQ(oldest[0], all[0]);

    // Everything up to and including the given number goes: naming the second event drops the
    // first one with it.
    outbox.mark_sent(all[1].sequence);
    ASSERT_EQ(outbox.pending().size(), 1u);
    EXPECT_EQ(outbox.pending()[0], all[2]);

    // A forwarder that remembers the last sequence it sent must never see a
    // new event under an old number, even once the outbox has been emptied.
    outbox.mark_sent(all[2].sequence);
    EXPECT_TRUE(outbox.pending().empty());
    outbox.custom_event("Play");
    // Read through a new outbox, so the number compared is the one stored in the file.
    AnalyticsOutbox reopened(file_, ticking_clock());
    const auto after = reopened.pending();
    ASSERT_EQ(after.size(), 1u);
    EXPECT_GT(after[0].sequence, all[2].sequence);
}

TEST_F(OutboxTest, BrokenFileIsMovedAsideKeptAndReplaced) {
    // A page's worth of one repeated letter, without the bytes an SQLite file starts with.
    const std::string garbage(4096, '\x5a');
    write_file(file_, garbage);
    LogCapture log;
    {
        // The scope closes the new outbox before the test writes over its file again.
        AnalyticsOutbox outbox(file_, ticking_clock());
        ASSERT_TRUE(outbox.is_open());
        EXPECT_TRUE(outbox.pending().empty());
        outbox.custom_event("Play");
        EXPECT_EQ(outbox.pending().size(), 1u);
    }
    EXPECT_TRUE(log.contains(LogLevel::warning, "moved it to"));
    EXPECT_EQ(kept_aside(), (std::vector<std::string>{garbage}));

    // A second breakage must not overwrite the copy kept from the first.
    write_file(file_, "not a database either");
    AnalyticsOutbox again(file_, ticking_clock());
    EXPECT_TRUE(again.is_open());
    auto kept = kept_aside();
    // The folder gives the copies in no fixed order. \x5a is a capital Z, which sorts before the
    // small n, so the garbage comes first.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{garbage, "not a database either"}));
}

TEST_F(OutboxTest, SendingWithoutAnOutboxOrPastALockLogsAndGoesOn) {
    // No file can live under a path whose folder is a plain file.
    write_file(folder_ / "plain", "x");
    LogCapture log;
    // The folder's place is taken by a file, so the outbox cannot open. The calls below must still
    // be harmless, since a game should not stop over its analytics.
    AnalyticsOutbox nowhere(folder_ / "plain" / "analytics.db", ticking_clock());
    EXPECT_FALSE(nowhere.is_open());
    EXPECT_NO_THROW(nowhere.custom_event("Play"));
    EXPECT_NO_THROW(nowhere.mark_sent(10));
    EXPECT_TRUE(nowhere.pending().empty());
    EXPECT_TRUE(log.contains(LogLevel::warning, "dropped event \"Play\""));
    EXPECT_TRUE(fs::exists(folder_ / "plain"));

    // Another writer holding the file: the event is dropped, not waited for.
    AnalyticsOutbox outbox(file_, ticking_clock());
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &other), SQLITE_OK);
    // Takes the write lock at once without changing anything, and holds it until the ROLLBACK.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    log.clear();
    EXPECT_NO_THROW(outbox.parameter_event("LevelProgression", {{"Fail", "Level4"}}));
    EXPECT_TRUE(log.contains(LogLevel::warning, "dropped event \"LevelProgression\""));
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    outbox.custom_event("Main Menu");
    const auto events = outbox.pending();
    // One event only: the one sent during the lock was not put by for later, and the outbox works
    // again as soon as the lock is gone.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "Main Menu");
}

// Runs SQL on the outbox file as another program would.
void run_sql(const fs::path& file, const std::string& sql) {
    // A connection of its own, which must be closed before the file's bytes are compared. The
    // string may hold several statements, as sqlite3_exec runs them one after the other.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // An EXPECT, so that the connection is closed even when the SQL fails; an ASSERT would leave
    // before that.
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

TEST_F(OutboxTest, AnEmptyNameIsANameLikeAnyOther) {
    LogCapture log;
    AnalyticsOutbox outbox(file_, ticking_clock());
    // An empty view may carry no pointer at all; SQLite would take it for NULL.
    outbox.custom_event(std::string_view{});
    outbox.parameter_event(std::string_view{}, {{"", ""}, {"Started", std::string()}});
    const auto events = outbox.pending();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].name, "");
    EXPECT_EQ(events[1].kind, AnalyticsKind::parameter);
    // A parameter with an empty key and one with an empty value both come back, as texts and in
    // the order given.
    EXPECT_EQ(events[1].params, (AnalyticsParams{{"", ""}, {"Started", ""}}));
    EXPECT_FALSE(log.contains("dropped"));
}

TEST_F(OutboxTest, EventsGoOnWhenTheNumbersRunOutAtTheTop) {
    struct Case {
        const char* name;
        // 9223372036854775807 is the largest number a 64-bit column can hold. SQLite keeps the
        // last number given out for an AUTOINCREMENT table in sqlite_sequence, and once that is at
        // the top the next insert fails.
        const char* damage;  // SQL another program ran on the file
        // True when the damage also adds an event, "Top", which then has to be kept among the
        // others.
        bool event_at_top;
    };
    const Case cases[] = {
        {"the counter at the top", "UPDATE sqlite_sequence SET seq = 9223372036854775807 WHERE name = 'events'", false},
        {"an event numbered at the top",
         "INSERT INTO events (sequence, timestamp_ms, kind, name) VALUES (9223372036854775807, 0, 'custom', 'Top');"
         "INSERT INTO event_params VALUES (9223372036854775807, 0, 'p', 'v')",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share the fixture's folder, so it is emptied before each one.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        {
            AnalyticsOutbox outbox(file_, ticking_clock());
            outbox.custom_event("Play");
        }
        run_sql(file_, c.damage);
        LogCapture log;
        AnalyticsOutbox outbox(file_, ticking_clock());
        outbox.custom_event("Main Menu");
        outbox.parameter_event("LevelProgression", {{"Started", "Level2"}});
        auto events = outbox.pending();
        std::vector<std::string> names;
        for (const auto& e : events) names.push_back(e.name);
        std::vector<std::string> expected{"Play"};
        // "Top" was added after "Play" and before the two new events, and has to keep that place.
        if (c.event_at_top) expected.push_back("Top");
        expected.insert(expected.end(), {"Main Menu", "LevelProgression"});
        ASSERT_EQ(names, expected);
        // Nothing fits above the top number, so for the new events to come later, "Top" itself
        // must have been given a smaller one.
        for (std::size_t i = 1; i < events.size(); ++i) EXPECT_LT(events[i - 1].sequence, events[i].sequence);
        EXPECT_EQ(events.back().params, (AnalyticsParams{{"Started", "Level2"}}));
        if (c.event_at_top) {
            // The parameters are stored by event number, so they have to follow "Top" to its new
            // one.
            EXPECT_EQ(events[1].params, (AnalyticsParams{{"p", "v"}}));
        }
        EXPECT_FALSE(log.contains("dropped"));
        // Two events were sent after the damage, but the renumbering is done and reported once.
        EXPECT_EQ(log.count(LogLevel::warning, "numbered afresh"), 1u);
    }
}

TEST_F(OutboxTest, AnotherProgramsDatabaseIsLeftAsItIs) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
    };
    // Three ways to be someone else's: the game's own other store, a plain database with a strange
    // table, and one whose table is called events but whose application id is different. The last
    // shows that a matching table name is not enough.
    const Case cases[] = {
        {"the preference store", [](const fs::path& f) { PrefStore::open(f)->set_int("totalcoins", 500); }},
        {"a database with a table of its own",
         [](const fs::path& f) { run_sql(f, "CREATE TABLE scores (name TEXT, points INTEGER)"); }},
        {"a database with our tables and another id",
         [](const fs::path& f) {
             run_sql(f, "PRAGMA application_id = 7; CREATE TABLE events (sequence INTEGER PRIMARY KEY)");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        c.make(file_);
        // Read once the maker has closed its database, so any later difference comes from the
        // outbox.
        const std::string before = read_file(file_);
        LogCapture log;
        {
            AnalyticsOutbox outbox(file_, ticking_clock());
            EXPECT_FALSE(outbox.is_open());
            outbox.custom_event("Play");
        }
        // An error, where a broken file gives only a warning: here the path leads to data that
        // belongs to something else.
        EXPECT_TRUE(log.contains(LogLevel::error, "not an analytics outbox"));
        EXPECT_TRUE(log.contains(LogLevel::warning, "dropped event \"Play\""));
        EXPECT_EQ(read_file(file_), before);
        // A sound foreign database is not moved aside either, as its owner would no longer find
        // it.
        EXPECT_TRUE(kept_aside().empty());
    }
}

TEST(AnalyticsRecorder, KeepsEventsInOrderAndFindsThemByName) {
    AnalyticsRecorder recorder;
    recorder.custom_event("Play");
    recorder.parameter_event("LevelProgression", {{"Started", "Level1"}});
    // Same name as the event before but another parameter, so the searches below can tell the
    // first from the last.
    recorder.parameter_event("LevelProgression", {{"Restart", "Level1"}});
    recorder.custom_event("Play");

    ASSERT_EQ(recorder.events().size(), 4u);
    EXPECT_EQ(recorder.events()[0], (RecordedEvent{AnalyticsKind::custom, "Play", {}}));
    EXPECT_EQ(recorder.events()[2].params, (AnalyticsParams{{"Restart", "Level1"}}));
    EXPECT_EQ(recorder.count("Play"), 2u);
    EXPECT_EQ(recorder.count("LevelProgression"), 2u);

    // An ASSERT, because the pointer is followed on the next line.
    ASSERT_NE(recorder.find("LevelProgression"), nullptr);
    EXPECT_EQ(*recorder.find("LevelProgression")->param("Started"), AnalyticsValue{"Level1"});
    // Null, because find gives the first of the two events and only the second has "Restart".
    EXPECT_EQ(recorder.find("LevelProgression")->param("Restart"), nullptr);
    ASSERT_NE(recorder.find_last("LevelProgression"), nullptr);
    EXPECT_EQ(*recorder.find_last("LevelProgression")->param("Restart"), AnalyticsValue{"Level1"});
    // A name that was not recorded gives a null pointer, not an empty event.
    EXPECT_EQ(recorder.find("Level Start : 1"), nullptr);
}

}  // namespace
}  // namespace engine
