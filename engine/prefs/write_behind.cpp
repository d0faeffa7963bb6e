#include "engine/prefs/write_behind.h"

#include <algorithm>
#include <iterator>
#include <string_view>
#include <utility>

#include "engine/core/log.h"

namespace engine {
namespace {

using namespace std::chrono_literals;

// A write waits this long for a lock held elsewhere before it counts as failed;
// it is only ever the writer thread (or a flush) that waits.
constexpr int write_busy_timeout_ms = 1000;
constexpr std::chrono::milliseconds first_retry = 250ms;
constexpr std::chrono::milliseconds longest_retry = 8000ms;
// Each set is its own transaction, one disk sync each, unless more than this
// many wait: then up to commit_at_most of them go in one, so that a writer
// behind a stream of changes catches up instead of falling further behind.
constexpr std::size_t backlog = 16;
constexpr std::size_t commit_at_most = 512;

bool single_set(const PrefChanges& changes, std::string_view key) {
    return changes.size() == 1 && changes.front().kind == PrefChange::Kind::set && changes.front().key == key;
}

}  // namespace

WriteBehind::WriteBehind(std::unique_ptr<PrefDatabase> db, std::string name)
    : name_(std::move(name)), retry_after_(first_retry), db_(std::move(db)) {
    db_->set_busy_timeout(write_busy_timeout_ms);
    thread_ = std::thread([this] { run(); });
}

WriteBehind::~WriteBehind() {
    flush();
    std::size_t unwritten = 0;
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
        unwritten = queue_.size();
    }
    wake_.notify_all();
    thread_.join();
    if (unwritten > 0)
        log::error("prefs: " + std::to_string(unwritten) + " change(s) could not be saved to " + name_ +
                   " before it was closed; they are lost");
}

void WriteBehind::push(PrefChanges changes) {
    {
        const std::lock_guard lock(mutex_);
        // A key set again before its last value was written: only the newest
        // value needs writing. The queue's last set is never one being written.
        const bool lone_set = changes.size() == 1 && changes.front().kind == PrefChange::Kind::set;
        if (lone_set && !queue_.empty() && single_set(queue_.back(), changes.front().key)) {
            queue_.back().front().value = std::move(changes.front().value);
            return;
        }
        queue_.push_back(std::move(changes));
        ++pushed_;
    }
    wake_.notify_all();
}

bool WriteBehind::flush() {
    std::unique_lock lock(mutex_);
    const std::uint64_t target = pushed_;
    if (written_ >= target) return true;
    // Only an attempt that starts after this call has seen everything queued so far.
    const std::uint64_t started_before = attempts_started_;
    attempt_now_ = true;
    wake_.notify_all();
    attempted_.wait(lock, [&] { return written_ >= target || attempts_finished_ > started_before; });
    return written_ >= target;
}

bool WriteBehind::saving_ok() const {
    const std::lock_guard lock(mutex_);
    return !failing_ && !given_up_;
}

bool WriteBehind::integrity_ok() const {
    const std::lock_guard lock(db_mutex_);
    return db_->integrity_ok();
}

void WriteBehind::run() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        const bool work = !queue_.empty() && !given_up_;
        const bool due = attempt_now_ || (work && (!failing_ || std::chrono::steady_clock::now() >= retry_at_));
        if (due) {
            attempt(lock);
        } else if (work) {
            wake_.wait_until(lock, retry_at_);
        } else {
            wake_.wait(lock);
        }
    }
}

void WriteBehind::attempt(std::unique_lock<std::mutex>& lock) {
    attempt_now_ = false;
    ++attempts_started_;
    bool ok = true;
    while (ok && !given_up_ && !queue_.empty()) {
        const std::size_t sets = queue_.size() > backlog ? std::min(queue_.size(), commit_at_most) : 1;
        std::deque<PrefChanges> taken(std::make_move_iterator(queue_.begin()),
                                      std::make_move_iterator(queue_.begin() + static_cast<std::ptrdiff_t>(sets)));
        queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(sets));
        lock.unlock();
        PrefChanges changes;
        for (const PrefChanges& set : taken) changes.insert(changes.end(), set.begin(), set.end());
        PrefFailure failure;
        {
            const std::lock_guard db_lock(db_mutex_);
            ok = db_->apply(changes, failure);
        }
        lock.lock();
        if (ok) {
            written_ += sets;
        } else {
            queue_.insert(queue_.begin(), std::make_move_iterator(taken.begin()), std::make_move_iterator(taken.end()));
            note_failure(failure);
        }
    }
    if (ok && failing_ && !given_up_) {
        failing_ = false;
        retry_after_ = first_retry;
        log::info("prefs: saving to " + name_ + " again");
    }
    ++attempts_finished_;
    attempted_.notify_all();
}

void WriteBehind::note_failure(const PrefFailure& failure) {
    if (failure.broken()) {
        given_up_ = true;
        log::error("prefs: " + name_ + " has become unreadable (" + failure.reason +
                   "); progress is kept in memory only until the game quits");
        return;
    }
    // One line when the trouble starts, not one per retry.
    if (!failing_)
        log::error("prefs: cannot save to " + name_ + " (" + failure.reason + "); trying again until it works");
    failing_ = true;
    retry_at_ = std::chrono::steady_clock::now() + retry_after_;
    retry_after_ = std::min(retry_after_ * 2, longest_retry);
}

}  // namespace engine
