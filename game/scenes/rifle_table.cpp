#include "game/scenes/rifle_table.h"

namespace game {

namespace {
// Bolt-action rifles share the bolt and magazine sounds; the semi-automatics
// are charged by a handle instead of a bolt.
constexpr RifleSounds bolt_action(std::string_view shot) {
    return {shot, "bolt_open", "bolt_close", "mag_out", "mag_in"};
}
constexpr RifleSounds semi_automatic(std::string_view shot) {
    return {shot, "charge_pull", "charge_release", "mag_out", "mag_in"};
}
}  // namespace

// Each rifle up the list zooms one step further (the starting rifle's one
// step already makes a raptor at 220 m a sixth of the lens), kicks less, works its bolt
// and reloads faster and holds more rounds. A level pays 500 ... 2000 coins,
// so the first purchase comes after a level or two and the last after the
// whole campaign and some replays.
const std::vector<RifleRow>& rifle_table() {
    static const std::vector<RifleRow> rows = {
        {0, "Ranger", 0, {60.0f, 7.0f}, 1.5f, 0.8f, 0.35f, 12.0f, 5, 20, 1, false,
         bolt_action("rifle_shot_0"), {2.0f, 0.5f, 1.2f, 3.0f}},
        {1, "Stalker", 800, {60.0f, 14.0f, 6.0f}, 1.4f, 0.75f, 0.35f, 11.0f, 5, 20, 1, false,
         bolt_action("rifle_shot_1"), {2.0f, 0.5f, 1.1f, 2.8f}},
        {2, "Tracker", 1500, {60.0f, 16.0f, 8.0f, 5.0f}, 1.3f, 0.7f, 0.35f, 10.0f, 5, 20, 1, false,
         bolt_action("rifle_shot_2"), {2.0f, 0.45f, 1.0f, 2.6f}},
        {3, "Warden", 2500, {60.0f, 18.0f, 10.0f, 6.5f, 4.5f}, 1.2f, 0.65f, 0.35f, 9.0f, 6, 24, 1, false,
         bolt_action("rifle_shot_3"), {2.0f, 0.45f, 0.9f, 2.4f}},
        {4, "Predator", 3500, {60.0f, 20.0f, 12.0f, 8.0f, 5.5f, 4.0f}, 1.1f, 0.6f, 0.35f, 8.0f, 7, 28, 1, false,
         bolt_action("rifle_shot_4"), {2.0f, 0.4f, 0.8f, 2.2f}},
        {5, "Raptor Bane", 5000, {60.0f, 22.0f, 14.0f, 9.5f, 6.5f, 4.8f, 3.6f}, 1.0f, 0.5f, 0.35f, 7.0f, 8, 32, 1,
         false, bolt_action("rifle_shot_5"), {2.0f, 0.4f, 0.7f, 2.0f}},
        {6, "Tyrant", 6500, {60.0f, 24.0f, 16.0f, 11.0f, 7.5f, 5.5f, 4.2f, 3.2f}, 0.6f, 0.4f, 0.35f, 6.0f, 10, 40, 1,
         true, semi_automatic("rifle_shot_6"), {2.0f, 0.35f, 0.6f, 1.8f}},
        {7, "Extinction", 8000, {60.0f, 26.0f, 18.0f, 12.0f, 8.5f, 6.0f, 4.6f, 3.6f, 2.8f}, 0.5f, 0.3f, 0.35f, 5.0f,
         10, 40, 1, true, semi_automatic("rifle_shot_7"), {2.0f, 0.3f, 0.5f, 1.6f}},
    };
    return rows;
}

const RifleRow& rifle_row(int id) { return rifle_table().at(static_cast<std::size_t>(id)); }

}  // namespace game
