#pragma once
// The system browser where the game runs, for the store and privacy-policy
// links: on a Linux desktop xdg-open, started without a shell
// (engine/services/desktop_browser.h); elsewhere SDL's URL opener, which on a
// phone hands the address to the system as an intent. Either way only an
// http:// or https:// address is let through, as one argument.

#include <memory>
#include <string_view>

#include "engine/services/browser_opener.h"

namespace app {

class SdlBrowser final : public engine::BrowserOpener {
public:
    bool open(std::string_view url) override;
};

std::unique_ptr<engine::BrowserOpener> platform_browser();

}  // namespace app
