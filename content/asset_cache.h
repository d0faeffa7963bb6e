#pragma once
// A cache of procedural assets made from a key (a seed and its settings):
// the assets asked for last are kept, made once whichever thread asks, and
// can be prefetched on a worker thread. The valley and the city district
// each keep theirs in one of these.
//
// get() returns the kept assets, waits for another thread already making
// them, or makes them on the calling thread. if_ready() never waits.
// prefetch() queues the key for the worker (only the latest wishes are
// kept). forget() drops what is kept. The worker finishes what it makes (and drops the rest of its queue)
// before the cache is destroyed.

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <list>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

namespace content {

template <class Key, class Assets>
class AssetCache {
public:
    using Make = std::function<std::shared_ptr<const Assets>(const Key&)>;

    AssetCache(Make make, std::size_t kept) : make_(std::move(make)), kept_(std::max<std::size_t>(kept, 1)) {}
    AssetCache(const AssetCache&) = delete;
    AssetCache& operator=(const AssetCache&) = delete;

    ~AssetCache() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            queue_.clear();
        }
        wake_.notify_all();
        if (worker_.joinable()) worker_.join();
    }

    std::shared_ptr<const Assets> get(Key key) {
        std::unique_lock lock(mutex_);
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (!(it->key == key)) continue;
            entries_.splice(entries_.begin(), entries_, it);
            Future ready = it->assets;
            lock.unlock();
            return ready.get();
        }
        // Nobody is making these yet: this thread does, and others wait for it.
        std::promise<std::shared_ptr<const Assets>> promise;
        entries_.push_front({key, promise.get_future().share()});
        while (entries_.size() > kept_) entries_.pop_back();
        lock.unlock();
        try {
            auto assets = make_(key);
            promise.set_value(assets);
            return assets;
        } catch (...) {
            // Whoever waits learns of the failure; the next caller tries again.
            promise.set_exception(std::current_exception());
            lock.lock();
            entries_.remove_if([&](const Entry& e) { return e.key == key; });
            throw;
        }
    }

    // The kept assets when they are made; otherwise none, without waiting.
    std::shared_ptr<const Assets> if_ready(const Key& key) {
        std::unique_lock lock(mutex_);
        for (const Entry& e : entries_) {
            if (!(e.key == key)) continue;
            if (e.assets.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return nullptr;
            Future ready = e.assets;
            lock.unlock();
            try {
                return ready.get();
            } catch (...) {
                // The thread that made them reports the failure; a later get() tries again.
                return nullptr;
            }
        }
        return nullptr;
    }

    // Lets go of the kept assets and the queued wishes; whoever holds the
    // assets keeps them, and a thread making some finishes for its caller.
    void forget() {
        std::lock_guard lock(mutex_);
        entries_.clear();
        queue_.clear();
    }

    void prefetch(Key key) {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        const auto known = [&](const Key& k) {
            return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.key == k; }) ||
                   std::find(queue_.begin(), queue_.end(), k) != queue_.end();
        };
        if (known(key)) return;
        queue_.push_back(std::move(key));
        // Only the latest wishes matter: more than the cache keeps would push each other out.
        while (queue_.size() > kept_) queue_.pop_front();
        if (!worker_.joinable()) worker_ = std::thread([this] { work(); });
        wake_.notify_one();
    }

private:
    using Future = std::shared_future<std::shared_ptr<const Assets>>;
    struct Entry {
        Key key;
        Future assets;
    };

    void work() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
            if (stopping_) return;
            Key key = std::move(queue_.front());
            queue_.pop_front();
            lock.unlock();
            try {
                get(std::move(key));
            } catch (...) {
                // A failed prefetch is left to the caller who asks for it: its own attempt reports it.
            }
            lock.lock();
        }
    }

    Make make_;
    std::size_t kept_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::list<Entry> entries_;
    std::deque<Key> queue_;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace content
