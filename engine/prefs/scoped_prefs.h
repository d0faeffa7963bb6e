#pragma once
// For tests: installs a fresh in-memory store (or a store on a file the test
// names) as the process-wide store for its lifetime and puts back whatever was
// installed before (even nothing), so no test reads or writes the player's
// real preferences or sees another's keys.

#include "engine/prefs/pref_store.h"

#include <filesystem>
#include <memory>

namespace engine {

class ScopedPrefs {
public:
    ScopedPrefs();
    // The store at `file` instead, opened as the game opens the player's.
    explicit ScopedPrefs(const std::filesystem::path& file);
    ~ScopedPrefs();
    ScopedPrefs(const ScopedPrefs&) = delete;
    ScopedPrefs& operator=(const ScopedPrefs&) = delete;

    PrefStore& store() { return *store_; }

private:
    explicit ScopedPrefs(std::unique_ptr<PrefStore> store);

    PrefStore* store_;
    std::unique_ptr<PrefStore> previous_;
};

}  // namespace engine
