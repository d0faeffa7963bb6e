/*
 * Supplies the web addresses the front end opens, starting from built-in values and laying the
 * player's settings file over them. store_links ties the steps together: find the file, read it,
 * then let store_links_from match its keys against a small table.
 */
#include "game/scenes/store_links.h"

#include <array>
#include <string_view>

#include "engine/core/log.h"
#include "engine/prefs/data_folder.h"

namespace game {

namespace {
struct LinkKey {
    std::string_view key;
    std::string StoreLinks::*field;
};
// Ties each key to the member it sets; a new link needs a row here, or its key is logged as
// unknown.
constexpr std::array<LinkKey, 3> link_keys{{
    {"rate", &StoreLinks::rate},
    {"more_games", &StoreLinks::more_games},
    {"privacy_policy", &StoreLinks::privacy_policy},
}};
}  // namespace

StoreLinks shipped_store_links() {
    // The store listing of the game's application id, the studio's listings, and
    // the store's data-safety page of the game, which states what it collects.
    return {
        "https://play.google.com/store/apps/details?id=com.dinosniper.game",
        "https://play.google.com/store/search?q=pub:Dino%20Sniper%20Studio&c=apps",
        "https://play.google.com/store/apps/datasafety?id=com.dinosniper.game",
    };
}

StoreLinks store_links_from(const engine::Settings& settings, StoreLinks defaults, std::string_view source) {
    // Starting from the defaults means a file with only a "rate" line changes that address and
    // keeps the other two.
    StoreLinks links = std::move(defaults);
    for (const auto& [key, value] : settings) {
        bool known = false;
        for (const LinkKey& k : link_keys)
            if (k.key == key) {
                links.*(k.field) = value;
                known = true;
            }
        if (!known)
            engine::log::warning("store links: unknown key \"" + engine::log::printable(key) + "\" in " +
                                 std::string(source) + "; ignored");
    }
    return links;
}

std::filesystem::path store_links_file() { return engine::player_data_folder() / "links.conf"; }

StoreLinks store_links() {
    const std::filesystem::path file = store_links_file();
    std::error_code error;
    // The error_code overload does not throw on a file system error; it returns false, which leads
    // to the shipped links.
    if (!std::filesystem::exists(file, error)) return shipped_store_links();
    const auto settings = engine::read_settings_file(file);
    if (!settings) return shipped_store_links();
    return store_links_from(*settings, shipped_store_links(), file.string());
}

}  // namespace game
