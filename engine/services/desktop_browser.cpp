/*
 * Checks a web address and hands it to xdg-open as a child process. Opening first collects the
 * children that have ended, then refuses an address with a reported problem, and otherwise spawns
 * the command and keeps the child's pid. The destructor polls those pids once more without
 * waiting. A true result means the child was started, not that a page appeared.
 */
#include "engine/services/desktop_browser.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "engine/core/log.h"

namespace engine {
namespace {

bool starts_with_ignoring_case(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

}  // namespace

std::string printable_address(std::string_view text) {
    std::string out(text);
    std::replace_if(
        out.begin(), out.end(), [](char c) { return std::iscntrl(static_cast<unsigned char>(c)) != 0; }, '?');
    return out;
}

std::string web_address_problem(std::string_view url) {
    std::string_view rest;
    if (starts_with_ignoring_case(url, "https://"))
        rest = url.substr(8);
    else if (starts_with_ignoring_case(url, "http://"))
        rest = url.substr(7);
    else
        return "not an http:// or https:// address";
    if (rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#') return "no host name";
    const bool garbled = std::any_of(url.begin(), url.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        // Through unsigned char, UTF-8 bytes from 0x80 up pass; as negative chars they would count
        // as below 0x20.
        return u <= 0x20 || u == 0x7f;
    });
    if (garbled) return "contains a space or a control character";
    return {};
}

std::vector<std::string> browser_command(std::string_view url) { return {"xdg-open", std::string(url)}; }

DesktopBrowser::~DesktopBrowser() { reap_finished(); }

bool DesktopBrowser::open(std::string_view url) {
    reap_finished();
    if (const std::string problem = web_address_problem(url); !problem.empty()) {
        log::warning("browser: not opening \"" + printable_address(url) + "\": " + problem);
        return false;
    }
    std::vector<std::string> command = browser_command(url);
    std::vector<char*> argv;
    // These pointers borrow the strings' own buffers, so command must stay alive and unchanged
    // until the spawn call returns.
    for (auto& argument : command) argv.push_back(argument.data());
    argv.push_back(nullptr);

    pid_t child = 0;
    const int error = posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ);
    if (error != 0) {
        log::error("browser: cannot start " + command[0] + ": " + std::strerror(error));
        return false;
    }
    children_.push_back(child);
    log::info("browser: opening " + command[1]);
    return true;
}

void DesktopBrowser::reap_finished() {
    // Zero means the child is still running and its pid stays; a pid (now collected) or -1
    // (nothing to wait for) drops it.
    std::erase_if(children_, [](pid_t child) { return waitpid(child, nullptr, WNOHANG) != 0; });
}

}  // namespace engine
