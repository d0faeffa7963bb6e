#include "engine/prefs/prefs.h"

#include "engine/prefs/data_folder.h"

#include <mutex>

namespace engine::prefs {
namespace {

std::mutex& current_mutex() {
    static std::mutex mutex;
    return mutex;
}

// A function-local static, so that a store used from another file's static
// initialiser or destructor is still alive.
std::unique_ptr<PrefStore>& current() {
    static std::unique_ptr<PrefStore> store;
    return store;
}

}  // namespace

PrefStore& store() {
    std::lock_guard lock(current_mutex());
    if (!current()) current() = PrefStore::open(default_pref_file());
    return *current();
}

void install(std::unique_ptr<PrefStore> store) { exchange(std::move(store)); }

bool flush() {
    std::lock_guard lock(current_mutex());
    return !current() || current()->flush();
}

std::unique_ptr<PrefStore> exchange(std::unique_ptr<PrefStore> store) {
    std::lock_guard lock(current_mutex());
    current().swap(store);
    return store;
}

}  // namespace engine::prefs
