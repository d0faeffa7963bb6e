#pragma once
// Every level's numbers in one place: the kill target, bullets, coins paid,
// look limits, the sniper's spot, and the animals the level holds (targets to
// kill and wrong animals that fail the mission when shot). Balancing a level
// is an edit of its row.

#include <vector>

#include "content/dinosaur_kind.h"
#include "engine/math/math.h"

namespace game {

// The seven dinosaurs the content builds.
using Species = content::DinosaurKind;

// Damage of one head-zone hit: the bullet's damage times the head multiplier.
inline constexpr int bullet_damage = 100;
inline constexpr int head_damage = bullet_damage * 3;

// One animal placed in a level.
struct Animal {
    Species species;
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

    int target_count() const;
};

// The time limit of every mission, seconds.
inline constexpr float mission_time_limit = 150.0f;

// Rows for levels 1...15, in order.
const std::vector<LevelRow>& level_table();
const LevelRow& level_row(int number);

}  // namespace game
