/*
 * Both public constructors delegate to one that swaps the store in.
 */
#include "engine/prefs/scoped_prefs.h"

#include "engine/prefs/prefs.h"

namespace engine {

ScopedPrefs::ScopedPrefs() : ScopedPrefs(PrefStore::open_in_memory()) {}

ScopedPrefs::ScopedPrefs(const std::filesystem::path& file) : ScopedPrefs(PrefStore::open(file)) {}

// store_ is declared first, so get() runs before the move empties store.
ScopedPrefs::ScopedPrefs(std::unique_ptr<PrefStore> store)
    : store_(store.get()), previous_(prefs::exchange(std::move(store))) {}

ScopedPrefs::~ScopedPrefs() { prefs::install(std::move(previous_)); }

}  // namespace engine
