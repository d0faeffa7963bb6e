#pragma once
// An exclusive lock on a file (flock), held while its owner lives, so that one
// copy of the game writes a store and a second copy started on the same data
// folder knows it is the second. The lock goes with the process, however it
// ends, so a crash never leaves a stale one behind.

#include <filesystem>
#include <optional>

namespace engine {

class FileLock {
public:
    // The lock on `file` (created if absent), or nothing with `error_number`
    // set: EWOULDBLOCK when another holder has it, the errno of the failure
    // when the file could not be opened or locked at all.
    static std::optional<FileLock> try_lock(const std::filesystem::path& file, int& error_number);

    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    explicit FileLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

}  // namespace engine
