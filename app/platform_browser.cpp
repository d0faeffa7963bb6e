/*
 * Opens web addresses through SDL or the Linux desktop opener, chosen at compile time. SdlBrowser
 * checks an address before handing it on, and logs the outcome.
 */
#include "app/platform_browser.h"

#include <SDL.h>

#include <string>

#include "engine/core/log.h"
#include "engine/services/desktop_browser.h"

namespace app {

bool SdlBrowser::open(std::string_view url) {
    if (const std::string problem = engine::web_address_problem(url); !problem.empty()) {
        engine::log::warning("browser: not opening \"" + engine::printable_address(url) + "\": " + problem);
        return false;
    }
    // SDL needs a null-terminated string, which a string_view doesn't promise.
    const std::string address(url);
    if (SDL_OpenURL(address.c_str()) != 0) {
        engine::log::error("browser: cannot open " + address + ": " + SDL_GetError());
        return false;
    }
    // Success means the system took the request, not that a page loaded.
    engine::log::info("browser: opening " + address);
    return true;
}

std::unique_ptr<engine::BrowserOpener> platform_browser() {
#if defined(__linux__) && !defined(__ANDROID__)
    return std::make_unique<engine::DesktopBrowser>();
#else
    return std::make_unique<SdlBrowser>();
#endif
}

}  // namespace app
