/*
 * Turns key = value text into a map, taking one line at a time off the front of a view. Reading a
 * file loads it whole and passes it to the same parser, with the path as the name used in
 * warnings. A bad line costs only itself, while an unreadable file gives no settings at all.
 */
#include "engine/services/settings_text.h"

#include <fstream>
#include <sstream>

#include "engine/core/log.h"

namespace engine {
namespace {

// Returns a view into the caller's text, so it is valid only as long as that text. '\r' counts as
// a blank, which lets files with Windows line ends parse the same.
std::string_view trim(std::string_view text) {
    constexpr std::string_view blanks = " \t\r";
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    // For "\tkey " the first kept index is 1 and the last 3, so the length is 3 - 1 + 1 = 3.
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

}  // namespace

Settings parse_settings(std::string_view text, std::string_view source) {
    Settings settings;
    int line_number = 0;
    while (!text.empty()) {
        // Counts skipped lines too, so the number in a warning matches the line in the file.
        ++line_number;
        const auto end = text.find('\n');
        const std::string_view line = trim(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (line.empty() || line.front() == '#') continue;
        const auto equals = line.find('=');
        const std::string_view key =
            equals == std::string_view::npos ? std::string_view{} : trim(line.substr(0, equals));
        // Catches both a line without '=' and one like "= value". An empty value is accepted and
        // stored.
        if (key.empty()) {
            log::warning("settings: " + std::string(source) + ":" + std::to_string(line_number) +
                         ": not a key = value line; skipped");
            continue;
        }
        settings.insert_or_assign(std::string(key), std::string(trim(line.substr(equals + 1))));
    }
    return settings;
}

std::optional<Settings> read_settings_file(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    if (in) text << in.rdbuf();
    // An empty file sets the fail bit on text, not on in, so it yields empty settings rather than
    // nothing.
    if (!in) {
        log::warning("settings: cannot read " + file.string());
        return std::nullopt;
    }
    return parse_settings(text.str(), file.string());
}

}  // namespace engine
