#pragma once
// Every level in one place, one row each: the kill target, bullets, coins
// paid, look limits, the sniper's spot and valley, the animals the level holds
// (targets to kill and wrong animals that fail the mission when shot) and
// where they wander, its set pieces (a helicopter, a jeep, armed poachers)
// and what its scene events set off. Balancing or restaging a level is an
// edit of its row; one builder (level_builder.h) reads the rows, and names in
// them (species, set-piece kinds, behaviours) are looked up in tables, the
// way spawn names are, so a name nobody knows is reported, not guessed.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/dinosaur_kind.h"
#include "engine/math/math.h"

namespace game {

// The seven dinosaurs the content builds.
using Species = content::DinosaurKind;
// The species of a lower-case name ("velociraptor"), if there is one.
std::optional<Species> species_named(std::string_view name);

// Damage of one head-zone hit: the bullet's damage times the head multiplier.
inline constexpr int bullet_damage = 100;
inline constexpr int head_damage = bullet_damage * 3;

// One animal placed in a level.
struct Animal {
    // Lower case, as species_named() reads it.
    std::string species;
    // Target (tag Enemy) or wrong animal (tag pedestrian).
    bool target;
    int hit_points;
    // Damage of one body-zone hit; below hit_points on "aim for the head" levels.
    int body_damage;
    // Where it stands, relative to the sniper's spot (metres; +Z is straight ahead).
    engine::Vec3 offset;
    // Which way it faces, degrees about Y.
    float yaw;
    // It wanders between its waypoints from the start; a standing animal
    // only moves once it is wounded.
    bool walking = true;
    // Where it wanders, relative to the sniper's spot like `offset`.
    std::vector<engine::Vec3> waypoints = {};

    // The species, which the table's rows always name correctly.
    Species kind() const;
};

// Something a level stages besides its animals, built by the set-piece table
// (level_set_pieces.h) from its kind and handed to the level behaviours under
// `slot`, the behaviours' field it fills ("_go_Helicopter", "_Jeep",
// "_Enemies", "_Enemies13", "_Enemies14").
struct SetPiece {
    std::string kind;
    std::string slot;
    // Where it goes, relative to the sniper's spot: a start and the points it
    // moves through, or where it stands.
    std::vector<engine::Vec3> route;
    // Seconds from one end of the route to the other.
    float duration = 20.0f;
    // Degrees about Y, for a piece that stands.
    float yaw = 180.0f;
};

// A scene event of the level and the level behaviour it calls, by name
// ("first_shot" -> "Level_11_StopHelicopterMotion").
struct Trigger {
    std::string event;
    std::string action;
};

struct LevelRow {
    int number;
    int kills;
    int bullets;
    int win_amount;
    // Yaw limits of the look controller, degrees.
    int min_yaw;
    int max_yaw;
    // The sniper's spot on its hill.
    engine::Vec3 sniper_spot;
    std::vector<Animal> animals;
    // The valley's wind, pushing every bullet (units per second squared).
    engine::Vec3 wind{0.0f};
    // The seed the level's valley grows from.
    std::uint32_t valley_seed = 1;
    std::vector<SetPiece> set_pieces = {};
    std::vector<Trigger> triggers = {};

    int target_count() const;
};

// The time limit of every mission, seconds.
inline constexpr float mission_time_limit = 150.0f;

// Rows for levels 1...15, in order.
const std::vector<LevelRow>& level_table();
const LevelRow& level_row(int number);

}  // namespace game
