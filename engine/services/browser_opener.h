#pragma once
// Opens a web address (a store page, the privacy policy) in the player's browser.

#include <string_view>

namespace engine {

class BrowserOpener {
public:
    virtual ~BrowserOpener() = default;
    // False when the address was refused or could not be handed over; the
    // reason is logged, and the game goes on either way.
    virtual bool open(std::string_view url) = 0;
};

}  // namespace engine
