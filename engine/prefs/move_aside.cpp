/*
 * Renames a store and its side files to a timestamped name that nothing occupies. The name is
 * settled first, then the main file moves, then its side files; only a failure up to the main
 * rename reaches the caller.
 */
#include "engine/prefs/move_aside.h"

#include <array>
#include <ctime>
#include <string>
#include <string_view>

namespace engine {
namespace {

constexpr std::array<const char*, 3> side_file_suffixes{"-wal", "-shm", "-journal"};

std::filesystem::path with_suffix(const std::filesystem::path& file, std::string_view suffix) {
    std::filesystem::path result = file;
    result += suffix;
    return result;
}

// symlink_status does not follow links, so a dangling link counts as taken. So does a path whose
// status cannot be read, since only a definite not_found frees a name. This matters because a
// POSIX rename replaces an existing target without asking.
bool taken(const std::filesystem::path& candidate) {
    std::error_code ignored;
    if (std::filesystem::symlink_status(candidate, ignored).type() != std::filesystem::file_type::not_found)
        return true;
    for (const char* suffix : side_file_suffixes)
        if (std::filesystem::symlink_status(with_suffix(candidate, suffix), ignored).type() !=
            std::filesystem::file_type::not_found)
            return true;
    return false;
}

std::string utc_stamp(std::chrono::system_clock::time_point now) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

}  // namespace

std::filesystem::path broken_store_path(const std::filesystem::path& file,
                                        std::chrono::system_clock::time_point now) {
    const std::filesystem::path base = with_suffix(with_suffix(file, ".broken-"), utc_stamp(now));
    std::filesystem::path candidate = base;
    // The number is always added to `base`, not to the last candidate, giving "-2" then "-3"
    // rather than "-2-3".
    for (int n = 2; taken(candidate); ++n) candidate = with_suffix(with_suffix(base, "-"), std::to_string(n));
    return candidate;
}

std::filesystem::path move_aside(const std::filesystem::path& file,
                                 std::chrono::system_clock::time_point now, std::error_code& error) {
    error.clear();
    if (std::filesystem::symlink_status(file, error).type() == std::filesystem::file_type::not_found) {
        // A missing file may be reported through the status alone, so an error is filled in to
        // keep an empty result paired with a set `error`.
        if (!error) error = std::make_error_code(std::errc::no_such_file_or_directory);
        return {};
    }
    if (error) return {};

    const std::filesystem::path target = broken_store_path(file, now);
    // Moving the main file first means that a failure here leaves the side files still beside it
    // under their old names.
    std::filesystem::rename(file, target, error);
    if (error) return {};
    // Side files follow on a best-effort basis: the database itself is already
    // safe, and a side file that will not move is still never deleted.
    for (const char* suffix : side_file_suffixes) {
        const std::filesystem::path side = with_suffix(file, suffix);
        // Kept apart from `error`, so a side file that stays behind does not turn a successful
        // move into a reported failure.
        std::error_code side_error;
        if (std::filesystem::exists(side, side_error))
            std::filesystem::rename(side, with_suffix(target, suffix), side_error);
    }
    return target;
}

}  // namespace engine
