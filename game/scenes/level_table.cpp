#include "game/scenes/level_table.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace game {

int LevelRow::target_count() const {
    return static_cast<int>(std::count_if(animals.begin(), animals.end(), [](const Animal& a) { return a.target; }));
}

namespace {
using S = Species;

// Four wander points on a ring round where an animal stands, so each keeps to
// its own part of the valley floor.
std::vector<engine::Vec3> ring(float x, float z, float radius) {
    return {{x + radius, 0, z}, {x, 0, z + radius}, {x - radius, 0, z}, {x, 0, z - radius}};
}
constexpr float wander_radius = 18.0f;

Animal animal(S s, bool is_target, int hp, int body, float x, float z, float yaw) {
    return {s, is_target, hp, body, {x, 0, z}, yaw, true, ring(x, z, wander_radius)};
}
// A target one body shot kills, and one that needs a head shot (five body shots).
Animal target(S s, float x, float z, float yaw = 180.0f) { return animal(s, true, 100, 100, x, z, yaw); }
Animal head_target(S s, float x, float z, float yaw = 180.0f) { return animal(s, true, 250, 50, x, z, yaw); }
Animal wrong(S s, float x, float z, float yaw = 90.0f) { return animal(s, false, 100, 100, x, z, yaw); }

std::vector<LevelRow> make_table() {
    const engine::Vec3 hill{0.0f, 24.0f, 0.0f};
    return {
        {1, 1, 5, 500, -40, 40, hill, {target(S::velociraptor, 20, 150), wrong(S::ankylosaurus, -40, 170)}},
        {2, 2, 6, 600, -40, 40, hill,
         {target(S::velociraptor, -30, 160), target(S::velociraptor, 45, 190), wrong(S::ankylosaurus, 5, 210)}},
        {3, 1, 5, 700, -40, 40, hill, {head_target(S::ankylosaurus, 10, 180), wrong(S::velociraptor, -50, 150)}},
        {4, 1, 5, 800, -45, 45, hill,
         {target(S::ankylosaurus, -20, 230), wrong(S::velociraptor, 35, 200), wrong(S::velociraptor, 60, 240)}},
        {5, 2, 6, 900, -45, 45, hill,
         {target(S::velociraptor, 50, 220), target(S::velociraptor, -55, 250), wrong(S::stegosaurus, 0, 200)}},
        {6, 2, 6, 1000, -45, 45, hill,
         {target(S::stegosaurus, -35, 240), target(S::stegosaurus, 40, 260), wrong(S::parasaurolophus, 0, 280)}},
        {7, 2, 6, 1100, -50, 50, hill,
         {target(S::stegosaurus, -60, 250), target(S::ankylosaurus, 55, 270), wrong(S::velociraptor, 0, 230)}},
        {8, 2, 6, 1200, -50, 50, hill,
         {target(S::parasaurolophus, -25, 280), target(S::parasaurolophus, 30, 300), wrong(S::stegosaurus, 70, 260)}},
        {9, 1, 5, 1300, -50, 50, hill,
         {head_target(S::brontosaurus, 0, 320), wrong(S::parasaurolophus, -60, 290), wrong(S::parasaurolophus, 65, 300)}},
        {10, 1, 5, 1400, -50, 50, hill, {target(S::ankylosaurus, 40, 330), wrong(S::brontosaurus, -70, 360)}},
        {11, 1, 5, 1500, -55, 55, hill, {head_target(S::carnotaurus, -30, 340), wrong(S::parasaurolophus, 50, 320)}},
        // Four targets with six bullets: two misses at most.
        {12, 4, 6, 1600, -60, 60, hill,
         {target(S::velociraptor, -70, 260), target(S::velociraptor, -20, 300), target(S::velociraptor, 30, 280),
          target(S::velociraptor, 80, 320)}},
        {13, 1, 5, 1700, -60, 60, hill, {target(S::spinosaurus, 10, 360), wrong(S::stegosaurus, -60, 330)}},
        // The biggest of three: the brontosaurus; it takes a head shot or three body shots.
        {14, 1, 6, 1800, -60, 60, hill,
         {animal(S::brontosaurus, true, 250, 100, 0, 380, 180.0f), wrong(S::ankylosaurus, -70, 340),
          wrong(S::stegosaurus, 75, 350)}},
        {15, 2, 6, 2000, -60, 60, hill, {target(S::carnotaurus, -45, 380), target(S::spinosaurus, 50, 400)}},
    };
}

// A crosswind that grows over the campaign and changes side now and then;
// the first levels are calm.
constexpr float crosswind[15] = {0.0f, 0.0f, 0.3f, -0.4f, 0.5f, -0.6f, 0.7f, 0.8f,
                                 -0.9f, 1.0f, -1.1f, 1.2f, -1.3f, 1.4f, -1.5f};

std::vector<LevelRow> make_table_with_wind() {
    std::vector<LevelRow> table = make_table();
    for (LevelRow& row : table) row.wind = {crosswind[row.number - 1], 0.0f, 0.0f};
    return table;
}
}  // namespace

const std::vector<LevelRow>& level_table() {
    static const std::vector<LevelRow> table = make_table_with_wind();
    return table;
}

const LevelRow& level_row(int number) {
    const auto& table = level_table();
    if (number < 1 || number > static_cast<int>(table.size()))
        throw std::out_of_range("no level " + std::to_string(number));
    return table[static_cast<std::size_t>(number - 1)];
}

}  // namespace game
