// The command line: what a run is asked for, and the requests it refuses.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "app/options.h"

namespace {

TEST(Options, AScreenshotNeedsAWindow) {
    struct Case {
        std::vector<std::string> args;
        const char* error;  // nullptr: accepted
    };
    const Case cases[] = {
        {{"--headless", "--screenshot", "shot.png"}, "--screenshot needs a window"},
        {{"--screenshot", "shot.png", "--headless", "--frames", "5"}, "--screenshot needs a window"},
        {{"--screenshot", "shot.png"}, nullptr},
        {{"--autoplay", "--screenshot", "shot.png"}, nullptr},
        {{"--autoplay"}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front() + " ... " + c.args.back());
        std::string error;
        const auto options = app::parse_options(c.args, error);
        if (c.error) {
            EXPECT_FALSE(options);
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        } else {
            ASSERT_TRUE(options) << error;
            EXPECT_NE(options->headless, !options->screenshot.empty());
        }
    }
}

TEST(Options, SafeAreaTakesFourPixelCountsAndRefusesAnythingElse) {
    struct Case {
        const char* text;
        bool accepted;
        std::array<float, 4> insets;
    };
    const Case cases[] = {
        {"120,0,40,30", true, {120, 0, 40, 30}},
        {"0,0,0,0", true, {0, 0, 0, 0}},
        {"120,0,40", false, {}},
        {"120,0,40,30,5", false, {}},
        {"120,-1,40,30", false, {}},
        {"120,,40,30", false, {}},
        {"1e3,0,0,0", false, {}},
        {"120,0,40,30x", false, {}},
        {"99999,0,0,0", false, {}},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto options = app::parse_options({"--safe-area", c.text}, error);
        EXPECT_EQ(options.has_value(), c.accepted) << c.text;
        if (!options) {
            EXPECT_NE(error.find("--safe-area"), std::string::npos) << c.text;
            continue;
        }
        ASSERT_TRUE(options->safe_area) << c.text;
        EXPECT_EQ(*options->safe_area, c.insets) << c.text;
    }
    std::string error;
    EXPECT_FALSE(app::parse_options({}, error)->safe_area);
}

}  // namespace
