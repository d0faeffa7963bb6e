/*
 * Checks that web addresses are vetted, that an accepted one reaches the desktop's opener as a
 * single argument, and that the global services can be swapped. The browser tests go from the
 * plain check, through the built command, to a real child process found on the PATH. The service
 * tests change state that outlives a test, so they call reset_services before they start and again
 * at the end.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/services/ad_recorder.h"
#include "engine/services/analytics_recorder.h"
#include "engine/services/browser_recorder.h"
#include "engine/services/desktop_browser.h"
#include "engine/services/services.h"

namespace engine {
namespace {

TEST(WebAddress, OnlyHttpAndHttpsAddressesWithAHostPass) {
    struct Case {
        const char* url;
        bool accepted;
    };
    // Accepted rows show that the scheme matches in upper case too and that a path, query and
    // fragment may follow the host. Refused rows include an empty host, and a space or newline
    // after a good start.
    const std::vector<Case> cases = {
        {"https://example.com/dino-sniper", true},
        {"http://example.com/privacy?lang=en&v=2#top", true},
        {"HTTPS://EXAMPLE.COM", true},
        {"", false},
        {"example.com", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.com/", false},
        {"xhttps://example.com", false},
        {"https://", false},
        {"https:///path", false},
        {" https://example.com", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n--help", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(web_address_problem(c.url).empty(), c.accepted);
    }
    // A NUL would cut the address short on its way to the browser.
    EXPECT_FALSE(web_address_problem(std::string_view("https://example.com/\0x", 22)).empty());
}

TEST(DesktopBrowser, ShellCharactersStayInsideTheOneAddressArgument) {
    const std::string url = "https://example.com/?q=1;rm${IFS}-rf~&x=$(reboot)|`id`'\"<>";
    EXPECT_TRUE(web_address_problem(url).empty());
    EXPECT_EQ(browser_command(url), (std::vector<std::string>{"xdg-open", url}));
}

// A stand-in xdg-open first on the PATH writes down the arguments it got; an
// address full of shell syntax must arrive as it was, as one argument, with
// nothing of it run.
TEST(DesktopBrowser, TheAddressReachesTheOpenerAsOneArgumentThatNoShellReads) {
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "browser_test.XXXXXX").string();
    // mkdtemp overwrites the six X characters in place, so folder can be taken from pattern only
    // after this call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path folder = pattern;
    const fs::path opener = folder / "xdg-open";
    // The temporary stream closes the script at the end of the statement; a script still open for
    // writing could not be executed. It writes to .part and renames last, so .args appears only
    // once it is complete.
    std::ofstream(opener) << "#!/bin/sh\n"
                             "printf '%s\\n' \"$#\" > \"$0.part\"\n"
                             "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$0.part\"; done\n"
                             "mv \"$0.part\" \"$0.args\"\n";
    fs::permissions(opener, fs::perms::owner_all);
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (folder.string() + ":" + path).c_str(), 1);

    // ${IFS} gives a shell a word break without a literal space, which the address check would
    // refuse.
    const std::string url = "https://example.com/?q=1;touch${IFS}run1&x=$(touch${IFS}run2)|`touch${IFS}run3`'\"<>*";
    {
        DesktopBrowser browser;
        EXPECT_TRUE(browser.open(url));
        // The opener runs as its own process, so poll for it, up to 1000 times 10 ms or ten
        // seconds.
        for (int i = 0; i < 1000 && !fs::exists(folder / "xdg-open.args"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    setenv("PATH", path.c_str(), 1);
    std::ifstream args(folder / "xdg-open.args");
    std::string count, argument;
    std::getline(args, count);
    std::getline(args, argument);
    EXPECT_EQ(count, "1");
    EXPECT_EQ(argument, url);
    // The touch commands name relative files, so a shell started in the current folder would leave
    // them here.
    for (const char* run : {"run1", "run2", "run3"}) EXPECT_FALSE(fs::exists(fs::current_path() / run)) << run;
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

TEST(DesktopBrowser, RefusesAndLogsAnAddressThatIsNotWeb) {
    DesktopBrowser browser;
    LogCapture log;
    EXPECT_FALSE(browser.open("file:///etc/passwd"));
    EXPECT_TRUE(log.contains(LogLevel::warning, "not opening \"file:///etc/passwd\": not an http:// or https://"));
}

TEST(Services, DefaultToRecordersAndTakeWhatIsInstalled) {
    reset_services();
    EXPECT_NE(dynamic_cast<AnalyticsRecorder*>(&analytics()), nullptr);
    EXPECT_NE(dynamic_cast<AdRecorder*>(&ad_mediation()), nullptr);
    EXPECT_NE(dynamic_cast<BrowserRecorder*>(&browser_opener()), nullptr);

    // install_service hands back the concrete recorder, so the test can inspect what was sent
    // through the general interface.
    auto& sent = install_service<AnalyticsRecorder>();
    auto& opened = install_service<BrowserRecorder>();
    analytics().custom_event("Play");
    browser_opener().open("https://example.com/privacy");
    EXPECT_EQ(sent.count("Play"), 1u);
    EXPECT_EQ(opened.opened(), (std::vector<std::string>{"https://example.com/privacy"}));

    // Installing null brings a recorder back rather than leaving no service.
    install_analytics(nullptr);
    EXPECT_NE(dynamic_cast<AnalyticsRecorder*>(&analytics()), nullptr);
    reset_services();
}

TEST(Services, QuitRequestsAreCountedUntilReset) {
    reset_services();
    LogCapture log;
    EXPECT_FALSE(application().quit_requested());
    application().request_quit();
    application().request_quit();
    EXPECT_TRUE(application().quit_requested());
    EXPECT_EQ(application().quit_requests(), 2);
    EXPECT_EQ(log.count("quit requested"), 2u);
    reset_services();
    EXPECT_FALSE(application().quit_requested());
}

}  // namespace
}  // namespace engine
