#pragma once
// A browser opener for tests and headless runs: it keeps the addresses the game
// asked for, in order, and opens nothing.

#include <string>
#include <string_view>
#include <vector>

#include "engine/services/browser_opener.h"

namespace engine {

class BrowserRecorder final : public BrowserOpener {
public:
    bool open(std::string_view url) override {
        opened_.emplace_back(url);
        return true;
    }
    const std::vector<std::string>& opened() const { return opened_; }

private:
    std::vector<std::string> opened_;
};

}  // namespace engine
