#pragma once
// Reads the small key=value files that hold the game's service settings (ad
// units, store and privacy addresses), so no identifier lives in the code.
//
// Format, one setting a line:
//     # a comment line
//     primary.app_id = house-app
// Blanks around the key and the value are dropped; blank lines and lines whose
// first non-blank character is '#' are skipped; the first '=' splits the line,
// so a value may itself contain '='; a later line for the same key wins.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

using Settings = std::map<std::string, std::string, std::less<>>;

// Far more than any settings file of the game needs.
inline constexpr std::size_t settings_file_limit = 64 * 1024;

// A line that is not a setting is logged with `source`, its line number and
// its text (escaped, cut short) and skipped.
Settings parse_settings(std::string_view text, std::string_view source);
// Nothing (and a logged warning) when the file cannot be read, is not a
// regular file (a FIFO, a device, a link to one) or is larger than
// settings_file_limit.
std::optional<Settings> read_settings_file(const std::filesystem::path& file);

}  // namespace engine
