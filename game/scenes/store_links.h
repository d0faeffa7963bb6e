#pragma once
// The web addresses the front end opens: the game's store page (rating), the
// studio's page of games, and the privacy policy. They are settings: the
// shipped values below, overridden by "links.conf" in the player's data
// folder (the key=value format of engine/services/settings_text.h):
//     rate            the game's store page
//     more_games      the studio's page of games
//     privacy_policy  the privacy policy page

#include <filesystem>
#include <string>

#include "engine/services/settings_text.h"

namespace game {

struct StoreLinks {
    std::string rate;
    std::string more_games;
    std::string privacy_policy;
    friend bool operator==(const StoreLinks&, const StoreLinks&) = default;
};

StoreLinks shipped_store_links();
// Unknown keys are logged with `source` and ignored.
StoreLinks store_links_from(const engine::Settings& settings, StoreLinks defaults, std::string_view source);
std::filesystem::path store_links_file();
// The settings file's values over the shipped ones; no file, the shipped ones.
StoreLinks store_links();

}  // namespace game
