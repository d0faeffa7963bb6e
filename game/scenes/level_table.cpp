#include "game/scenes/level_table.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace game {

std::optional<Species> species_named(std::string_view name) {
    for (const Species kind : content::all_dinosaur_kinds)
        if (content::dinosaur_id(kind) == name) return kind;
    return std::nullopt;
}

Species Animal::kind() const {
    if (const auto found = species_named(species)) return *found;
    throw std::invalid_argument("no species '" + species + "'");
}

int LevelRow::target_count() const {
    return static_cast<int>(std::count_if(animals.begin(), animals.end(), [](const Animal& a) { return a.target; }));
}

namespace {

// Four wander points on a ring round where an animal stands, so each keeps to
// its own part of the valley floor.
std::vector<engine::Vec3> ring(float x, float z, float radius) {
    return {{x + radius, 0, z}, {x, 0, z + radius}, {x - radius, 0, z}, {x, 0, z - radius}};
}
constexpr float wander_radius = 18.0f;

Animal animal(const char* species, bool is_target, int hp, int body, float x, float z, float yaw) {
    return {species, is_target, hp, body, {x, 0, z}, yaw, true, ring(x, z, wander_radius)};
}
// A target one body shot kills, and one that needs a head shot (five body shots).
Animal target(const char* s, float x, float z, float yaw = 180.0f) { return animal(s, true, 100, 100, x, z, yaw); }
Animal head_target(const char* s, float x, float z, float yaw = 180.0f) { return animal(s, true, 250, 50, x, z, yaw); }
Animal wrong(const char* s, float x, float z, float yaw = 90.0f) { return animal(s, false, 100, 100, x, z, yaw); }

// An armed poacher standing guard over the valley, handed to the level's
// alert under `slot`. Poachers are not the hunt: their deaths count neither
// as kills nor as wrong kills, so the objectives stay the dinosaurs'.
SetPiece poacher(const char* slot, float x, float z, float yaw) { return {"poacher", slot, {{x, 0, z}}, 0.0f, yaw}; }
// A herder walking beside the herd, frozen by the shot.
SetPiece herder(const char* slot, float x, float z, float yaw) { return {"herder", slot, {{x, 0, z}}, 0.0f, yaw}; }

// What the mission's first shot sets off: it is heard across the valley.
Trigger on_first_shot(const char* action) { return {"first_shot", action}; }

constexpr engine::Vec3 hill{0.0f, 24.0f, 0.0f};
// A crosswind that grows over the campaign and changes side now and then;
// the first levels are calm.
constexpr engine::Vec3 crosswind(float strength) { return {strength, 0.0f, 0.0f}; }
constexpr std::uint32_t valley(int level) { return 7919u * static_cast<std::uint32_t>(level); }

std::vector<LevelRow> make_table() {
    return {
        {1, 1, 5, 500, -40, 40, hill, {target("velociraptor", 20, 190), wrong("ankylosaurus", -40, 200)},
         crosswind(0.0f), valley(1)},
        {2, 2, 6, 600, -40, 40, hill,
         {target("velociraptor", -30, 190), target("velociraptor", 45, 190), wrong("ankylosaurus", 5, 220)},
         crosswind(0.0f), valley(2)},
        {3, 1, 5, 700, -40, 40, hill, {head_target("ankylosaurus", 10, 205), wrong("velociraptor", -50, 190)},
         crosswind(0.3f), valley(3)},
        {4, 1, 5, 800, -45, 45, hill,
         {target("ankylosaurus", -20, 230), wrong("velociraptor", 35, 215), wrong("velociraptor", 60, 235)},
         crosswind(-0.4f), valley(4)},
        {5, 2, 6, 900, -45, 45, hill,
         {target("velociraptor", 50, 185), target("velociraptor", -55, 185), wrong("stegosaurus", 0, 215)},
         crosswind(0.5f), valley(5)},
        {6, 2, 6, 1000, -45, 45, hill,
         {target("stegosaurus", -35, 235), target("stegosaurus", 40, 245), wrong("parasaurolophus", 0, 250)},
         crosswind(-0.6f), valley(6)},
        {7, 2, 6, 1100, -50, 50, hill,
         {target("stegosaurus", -60, 240), target("ankylosaurus", 55, 250), wrong("velociraptor", 0, 230)},
         crosswind(0.7f), valley(7)},
        {8, 2, 6, 1200, -50, 50, hill,
         {target("parasaurolophus", -25, 250), target("parasaurolophus", 30, 260), wrong("stegosaurus", 70, 245)},
         crosswind(0.8f), valley(8)},
        {9, 1, 5, 1300, -50, 50, hill,
         {head_target("brontosaurus", 0, 270), wrong("parasaurolophus", -60, 255), wrong("parasaurolophus", 65, 260)},
         crosswind(-0.9f), valley(9)},
        {10, 1, 5, 1400, -50, 50, hill, {target("ankylosaurus", 40, 275), wrong("brontosaurus", -70, 290)},
         crosswind(1.0f), valley(10)},
        // A helicopter crosses the valley until the shot rings out.
        {11, 1, 5, 1500, -55, 55, hill, {head_target("carnotaurus", -30, 280), wrong("parasaurolophus", 50, 270)},
         crosswind(-1.1f), valley(11),
         {{"helicopter", "_go_Helicopter", {{-200, 80, 300}, {200, 80, 300}}, 20.0f}},
         {on_first_shot("Level_11_StopHelicopterMotion")}},
        // Four targets with six bullets: two misses at most. The valley's
        // poacher turns on the sniper when only one raptor is left: from then
        // on his fire wears the player's health down, so the last one must
        // fall quickly.
        {12, 4, 6, 1600, -60, 60, hill,
         {target("velociraptor", -60, 175), target("velociraptor", -20, 190), target("velociraptor", 25, 185),
          target("velociraptor", 65, 175)},
         crosswind(1.2f), valley(12), {poacher("_Enemies", 95, 240, 200)},
         {{"one_target_left", "Level_12_AlertEnemies"}}},
        {13, 1, 5, 1700, -60, 60, hill, {target("spinosaurus", 10, 290), wrong("stegosaurus", -60, 275)},
         crosswind(-1.3f), valley(13), {poacher("_Enemies13", -85, 300, 160)},
         {on_first_shot("Level_13_AlertEnemies")}},
        // The biggest of three: the brontosaurus; it takes a head shot or three
        // body shots. Two herders walk with the herd and freeze at the shot.
        {14, 1, 6, 1800, -60, 60, hill,
         {animal("brontosaurus", true, 250, 100, 0, 300, 180.0f), wrong("ankylosaurus", -70, 280),
          wrong("stegosaurus", 75, 285)},
         crosswind(1.4f), valley(14), {herder("_Enemies14", -40, 275, 90), herder("_Enemies14", 40, 285, 270)},
         {on_first_shot("Level_14_StopTheirMotion")}},
        // A jeep drives along the river until the shot.
        {15, 2, 6, 2000, -60, 60, hill, {target("carnotaurus", -45, 300), target("spinosaurus", 50, 310)},
         crosswind(-1.5f), valley(15), {{"jeep", "_Jeep", {{-150, 0, 250}, {150, 0, 250}}, 25.0f}},
         {on_first_shot("Level_15_StopJeep")}},
    };
}
}  // namespace

const std::vector<LevelRow>& level_table() {
    static const std::vector<LevelRow> table = make_table();
    return table;
}

const LevelRow& level_row(int number) {
    const auto& table = level_table();
    if (number < 1 || number > static_cast<int>(table.size()))
        throw std::out_of_range("no level " + std::to_string(number));
    return table[static_cast<std::size_t>(number - 1)];
}

}  // namespace game
