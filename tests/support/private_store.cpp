// Linked into every test program: the process starts with a private in-memory
// preference store, so that no test, with or without a ScopedPrefs of its
// own, reads or writes the progress of the machine's player, and test
// processes running side by side never meet on one store file.

#include "engine/prefs/pref_store.h"
#include "engine/prefs/prefs.h"

namespace {

[[maybe_unused]] const bool private_store_installed = (engine::prefs::install(engine::PrefStore::open_in_memory()), true);

}  // namespace
