/*
 * Picks the player's data folder from the environment, falling back step by step: XDG_DATA_HOME,
 * HOME, the password database, the working folder. The paths are only composed here; no folder is
 * created.
 */
#include "engine/prefs/data_folder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <vector>

namespace engine {
namespace {

constexpr const char* game_folder = "dino-sniper";

// Unset, empty and relative values all come back as an empty path, so callers need a single
// empty() test.
std::filesystem::path absolute_from_env(const char* name) {
    const char* value = std::getenv(name);
    if (!value) return {};
    std::filesystem::path path(value);
    return path.is_absolute() ? path : std::filesystem::path();
}

std::filesystem::path home_folder() {
    if (auto home = absolute_from_env("HOME"); !home.empty()) return home;
    // sysconf gives -1 when there is no fixed limit, hence the fallback size.
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // getpwuid_r also returns 0 when the account has no entry; only a null `found` tells.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
    // No home at all (a stripped-down container): the working folder at least
    // keeps the data somewhere the player can find it.
    return std::filesystem::current_path();
}

}  // namespace

std::filesystem::path player_data_folder() {
    if (auto data_home = absolute_from_env("XDG_DATA_HOME"); !data_home.empty()) return data_home / game_folder;
    return home_folder() / ".local" / "share" / game_folder;
}

std::filesystem::path default_pref_file() { return player_data_folder() / "prefs.sqlite3"; }

}  // namespace engine
