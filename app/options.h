#pragma once
// The command line of the game.

#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool help = false;
    bool headless = true;
    int frames = 600;
    std::string scene = "GamePlay";
    int level = 0;  // 0: keep the stored selection
};

// Parses argv; on a bad argument returns nothing and fills `error`.
std::optional<Options> parse_options(const std::vector<std::string>& args, std::string& error);
std::string usage();

}  // namespace app
