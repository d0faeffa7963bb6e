#pragma once
// For tests: installs a fresh in-memory store as the process-wide store for its
// lifetime and puts back whatever was installed before (even nothing), so no
// test reads or writes the player's real preferences or sees another's keys.

#include "engine/prefs/pref_store.h"

#include <memory>

namespace engine {

class ScopedPrefs {
public:
    ScopedPrefs();
    ~ScopedPrefs();
    ScopedPrefs(const ScopedPrefs&) = delete;
    ScopedPrefs& operator=(const ScopedPrefs&) = delete;

    PrefStore& store() { return *store_; }

private:
    PrefStore* store_;
    std::unique_ptr<PrefStore> previous_;
};

}  // namespace engine
