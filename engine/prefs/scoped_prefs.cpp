/*
 * Swaps the process-wide store at construction and back at destruction, so nested scopes must end
 * in reverse order.
 */
#include "engine/prefs/scoped_prefs.h"

#include "engine/prefs/prefs.h"

namespace engine {

ScopedPrefs::ScopedPrefs() {
    auto fresh = PrefStore::open_in_memory();
    store_ = fresh.get();
    previous_ = prefs::exchange(std::move(fresh));
}

ScopedPrefs::~ScopedPrefs() { prefs::install(std::move(previous_)); }

}  // namespace engine
