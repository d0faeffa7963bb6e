#pragma once
// The preference store's writer: sets of changes are queued by the game and
// written to the store file on a thread of their own, in order, each set as
// one transaction, so that no frame ever waits for a disk sync or for a lock
// another program holds. A set that cannot be written (a lock held elsewhere,
// a full disk, an I/O error) stays queued and is tried again, less often the
// longer the trouble lasts; a file that has turned out to be broken is
// written no more.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/prefs/pref_database.h"

namespace engine {

class WriteBehind {
public:
    // `name` says which file the log lines are about.
    WriteBehind(std::unique_ptr<PrefDatabase> db, std::string name);
    // Flushes, then reports what is still unwritten as lost.
    ~WriteBehind();
    WriteBehind(const WriteBehind&) = delete;
    WriteBehind& operator=(const WriteBehind&) = delete;

    void push(PrefChanges changes);
    // Writes everything queued so far now and waits for it: true when all of
    // it is on disk. A failed write is not waited out: it stays queued and
    // is tried again later.
    bool flush();
    // True while the last write went through (or none has failed yet).
    bool saving_ok() const;
    bool integrity_ok() const;

private:
    void run();
    void attempt(std::unique_lock<std::mutex>& lock);
    void note_failure(const PrefFailure& failure);

    const std::string name_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable attempted_;
    std::deque<PrefChanges> queue_;
    std::uint64_t pushed_ = 0;
    std::uint64_t written_ = 0;
    std::uint64_t attempts_started_ = 0;
    std::uint64_t attempts_finished_ = 0;
    bool attempt_now_ = false;
    bool stopping_ = false;
    bool failing_ = false;
    bool given_up_ = false;  // the file is broken: nothing more is written to it
    std::chrono::steady_clock::time_point retry_at_{};
    std::chrono::milliseconds retry_after_;

    // Only the writer thread writes through it; integrity_ok() borrows it.
    mutable std::mutex db_mutex_;
    std::unique_ptr<PrefDatabase> db_;
    std::thread thread_;  // last, so that it starts after everything it uses
};

}  // namespace engine
