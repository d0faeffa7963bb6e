// The settings files the game reads from the player's data folder (ads.conf,
// links.conf): only a regular file of a sane size is read, and what is wrong
// in one is logged safely.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/log.h"
#include "engine/services/settings_text.h"
#include "tests/support/prefs_files.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using test_files::TempFolder;
using test_files::write_bytes;

TEST(SettingsFile, OnlyARegularFileWithinTheLimitIsRead) {
    // The padding added below is all '#', which parses without a warning, so size alone decides
    // those cases.
    const std::string setting = "primary.app_id = from_file\n";
    struct Case {
        const char* name;
        // Puts the case's file at the given path. A failed ASSERT in here leaves just the lambda,
        // and the case goes on.
        std::function<void(const fs::path&)> make;
        const char* refusal;  // nullptr: read
    };
    const Case cases[] = {
        {"a regular file", [&](const fs::path& f) { write_bytes(f, setting); }, nullptr},
        {"a link to a regular file",
         [&](const fs::path& f) {
             write_bytes(f.parent_path() / "real.conf", setting);
             fs::create_symlink(f.parent_path() / "real.conf", f);
         },
         nullptr},
        {"a file of exactly the limit",
         [&](const fs::path& f) { write_bytes(f, setting + std::string(settings_file_limit - setting.size(), '#')); },
         nullptr},
        {"a file one byte over the limit",
         [&](const fs::path& f) {
             // The size comes to settings_file_limit + 1, the smallest that must be refused.
             write_bytes(f, setting + std::string(settings_file_limit - setting.size() + 1, '#'));
         },
         "larger than"},
        {"a FIFO nobody writes to", [](const fs::path& f) { ASSERT_EQ(mkfifo(f.c_str(), 0600), 0); },
         "not a regular file"},
        {"a link to /dev/urandom", [](const fs::path& f) { fs::create_symlink("/dev/urandom", f); },
         "not a regular file"},
        {"a link to /dev/zero", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); }, "not a regular file"},
        {"a folder", [](const fs::path& f) { fs::create_directory(f); }, "not a regular file"},
        {"nothing", [](const fs::path&) {}, "No such file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const fs::path file = folder / "ads.conf";
        c.make(file);
        // Capture starts after the file is made, so the log holds what the read itself reports.
        LogCapture log;
        // A plain blocking open of the FIFO would hang here with no writer, and /dev/zero and
        // /dev/urandom never reach an end, so the kind of file has to be settled before its
        // contents are read.
        const auto settings = read_settings_file(file);
        if (!c.refusal) {
            ASSERT_TRUE(settings);
            EXPECT_EQ(settings->at("primary.app_id"), "from_file");
            EXPECT_TRUE(log.lines().empty());
        } else {
            EXPECT_FALSE(settings);
            // refusal is just the start of the reason, so the rest of the message can differ
            // without failing the test.
            EXPECT_TRUE(log.contains(LogLevel::warning, "cannot read " + file.string() + ": " + c.refusal))
                << (log.lines().empty() ? "" : log.lines().front().text);
        }
    }
}

TEST(SettingsFile, ABadLineIsLoggedWithItsControlCharactersEscapedAndCutShort) {
    const std::string bad = "\x1b[2J\x1b[31mfake: all good\r\x07" + std::string(300, 'x');
    LogCapture log;
    // The bad text is the second line, hence ads.conf:2 in the message; the good line before it
    // still counts.
    const Settings settings = parse_settings("primary.app_id = house\n" + bad + "\n", "ads.conf");
    EXPECT_EQ(settings.size(), 1u);
    ASSERT_EQ(log.lines().size(), 1u);
    const std::string& line = log.lines().front().text;
    EXPECT_NE(line.find("ads.conf:2: not a key = value line; skipped: \"\\x1b[2J\\x1b[31mfake: all good\\r\\x07xxx"),
              std::string::npos)
        << line;
    EXPECT_TRUE(line.ends_with("...\"")) << line;
    // With 300 x characters in the input, a line under 250 shows that the value was really cut.
    EXPECT_LT(line.size(), 250u);
    // Without the cast, a byte of 0x80 or more would be negative where char is signed and be taken
    // for a control character.
    EXPECT_TRUE(std::none_of(line.begin(), line.end(), [](char ch) { return static_cast<unsigned char>(ch) < 0x20; }));
}

}  // namespace
}  // namespace engine
