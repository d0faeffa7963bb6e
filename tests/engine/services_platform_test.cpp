/*
 * Checks which addresses may go to the desktop's browser, how the command for it is built, and how
 * the global services are replaced and reset. web_address_problem() returns an empty text for an
 * accepted address and a reason for a refused one. The services are shared by the whole process,
 * so the tests that use them call reset_services() before and after.
 */
#include <gtest/gtest.h>

#include <string>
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
    // The scheme is matched without regard to case but must stand at the very start, so a leading
    // space or "xhttps" fails. The host must not be empty, and blanks or line breaks are refused
    // anywhere.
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
    // The command is a list of arguments, so the address needs no quoting and must come back
    // unchanged as one element.
    EXPECT_EQ(browser_command(url), (std::vector<std::string>{"xdg-open", url}));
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

    // The returned reference is the installed service itself, so calls made through the global
    // accessors can be checked on it.
    auto& sent = install_service<AnalyticsRecorder>();
    auto& opened = install_service<BrowserRecorder>();
    analytics().custom_event("Play");
    browser_opener().open("https://example.com/privacy");
    EXPECT_EQ(sent.count("Play"), 1u);
    EXPECT_EQ(opened.opened(), (std::vector<std::string>{"https://example.com/privacy"}));

    // Installing null brings the default recorder back, so analytics() still has a service to
    // return.
    install_analytics(nullptr);
    EXPECT_NE(dynamic_cast<AnalyticsRecorder*>(&analytics()), nullptr);
    reset_services();
}

TEST(Services, QuitRequestsAreCountedUntilReset) {
    reset_services();
    LogCapture log;
    EXPECT_FALSE(application().quit_requested());
    application().request_quit();
    // The second request must raise the count and log again, not vanish into a flag already set.
    application().request_quit();
    EXPECT_TRUE(application().quit_requested());
    EXPECT_EQ(application().quit_requests(), 2);
    EXPECT_EQ(log.count("quit requested"), 2u);
    reset_services();
    EXPECT_FALSE(application().quit_requested());
}

}  // namespace
}  // namespace engine
