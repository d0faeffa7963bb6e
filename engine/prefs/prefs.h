#pragma once
// The process-wide preference store that the game reads and writes; the game's
// progress accessor reaches it through prefs::store().

#include "engine/prefs/pref_store.h"

#include <memory>

namespace engine::prefs {

// The installed store; if none is installed yet, opens default_pref_file().
PrefStore& store();
// Replaces the current store (closing it). Installing nothing makes the next
// store() open the default file again.
void install(std::unique_ptr<PrefStore> store);
// Replaces the current store and hands the previous one (possibly none) back.
std::unique_ptr<PrefStore> exchange(std::unique_ptr<PrefStore> store);
// Writes every change made to the installed store to disk and waits for it;
// true when all of them are there (and when no store is open yet). The app
// calls it when it quits and when it is sent to the background, where the
// system may stop it without another word.
bool flush();

}  // namespace engine::prefs
