// The browser the game's store and privacy links open in: xdg-open without a
// shell on a Linux desktop, SDL's URL opener (an intent on a phone) elsewhere,
// and neither takes anything but a web address.

#include <gtest/gtest.h>

#include "app/platform_browser.h"
#include "engine/core/log.h"
#include "engine/services/desktop_browser.h"

namespace {

TEST(PlatformBrowser, OnALinuxDesktopItIsXdgOpenStartedWithoutAShell) {
    EXPECT_NE(dynamic_cast<engine::DesktopBrowser*>(app::platform_browser().get()), nullptr);
}

TEST(SdlBrowser, HandsOverNothingButAWebAddress) {
    // On a phone an intent: address could start any activity; a file: one any file.
    const char* refused[] = {"intent://scan/#Intent;scheme=zxing;package=com.example;end", "file:///etc/passwd",
                             "javascript:alert(1)", "market://details?id=com.dinosniper.game",
                             "https://example.com/a b"};
    app::SdlBrowser browser;
    for (const char* url : refused) {
        SCOPED_TRACE(url);
        engine::LogCapture log;
        EXPECT_FALSE(browser.open(url));
        EXPECT_TRUE(log.contains(engine::LogLevel::warning, "browser: not opening"));
    }
}

}  // namespace
