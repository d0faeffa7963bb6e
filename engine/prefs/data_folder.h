#pragma once
// Where the player's data lives on this machine, following the XDG base
// directory rules.

#include <filesystem>

namespace engine {

// "$XDG_DATA_HOME/dino-sniper", else "$HOME/.local/share/dino-sniper". A
// relative XDG_DATA_HOME is ignored, as the XDG rules ask; without a usable
// HOME the account's home folder from the password database is used.
std::filesystem::path player_data_folder();
// player_data_folder() / "prefs.sqlite3"
std::filesystem::path default_pref_file();

}  // namespace engine
