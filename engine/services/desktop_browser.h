#pragma once
// Opens web addresses in the desktop's browser through xdg-open, started
// directly with an argument vector so that no shell ever reads the address.
// Only http:// and https:// addresses are let through.

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/services/browser_opener.h"

namespace engine {

// Empty when `url` is an http:// or https:// address fit to hand to a browser;
// otherwise why it is not.
std::string web_address_problem(std::string_view url);

// `text` with its control characters as '?', fit for the log line that
// reports a refused address.
std::string printable_address(std::string_view text);

// The program and its arguments that open `url`: the address is one element.
std::vector<std::string> browser_command(std::string_view url);

class DesktopBrowser final : public BrowserOpener {
public:
    DesktopBrowser() = default;
    ~DesktopBrowser() override;
    DesktopBrowser(const DesktopBrowser&) = delete;
    DesktopBrowser& operator=(const DesktopBrowser&) = delete;

    bool open(std::string_view url) override;

private:
    // The opener is never waited for, so a slow browser start cannot stall a
    // frame; the children that have ended are collected at the next open.
    void reap_finished();
    std::vector<pid_t> children_;
};

}  // namespace engine
