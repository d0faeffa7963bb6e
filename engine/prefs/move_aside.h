#pragma once
// Setting an unreadable store aside: the player's data is never deleted, only
// renamed so that a fresh store can take its place and the old bytes stay
// available for recovery.

#include <chrono>
#include <filesystem>
#include <system_error>

namespace engine {

// "<file>.broken-YYYYMMDDTHHMMSSZ" for `now` in UTC; "-2", "-3", ... is appended
// when that name (or one of its SQLite side files) is already taken.
std::filesystem::path broken_store_path(const std::filesystem::path& file,
                                        std::chrono::system_clock::time_point now);

// Renames `file` and the SQLite side files beside it (-wal, -shm, -journal) to
// broken_store_path(file, now) plus the same suffixes, so that a stale journal
// is neither replayed into the fresh store nor separated from its database.
// Returns the new path of `file`, or an empty path with `error` set.
std::filesystem::path move_aside(const std::filesystem::path& file,
                                 std::chrono::system_clock::time_point now, std::error_code& error);

}  // namespace engine
