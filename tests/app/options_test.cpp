// The command line: what a run is asked for, and the requests it refuses.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/options.h"

namespace {

// The two refused cases give the flags in opposite orders, so the refusal has to rest on the
// combination, not on which flag is read first.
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
        // front() and back() need at least one argument in every case.
        SCOPED_TRACE(c.args.front() + " ... " + c.args.back());
        std::string error;
        const auto options = app::parse_options(c.args, error);
        if (c.error) {
            EXPECT_FALSE(options);
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        } else {
            ASSERT_TRUE(options) << error;
            // Exactly one of the two holds: "--autoplay" alone must come out headless though no
            // flag says so, and adding "--screenshot shot.png" must turn that off.
            EXPECT_NE(options->headless, !options->screenshot.empty());
        }
    }
}

}  // namespace
