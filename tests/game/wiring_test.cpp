// The wiring check over the real scenes: every reference a component needs
// is set and every list that must not be empty holds something, in all
// fifteen levels and the front end; and a level row that names what no table
// knows is reported by level and name while the level still plays.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/wiring.h"
#include "game/scenes/level_scene.h"
#include "game/scenes/level_table.h"
#include "game/actors/DamageManager.h"
#include "support/level_fixture.h"

namespace {

// Each gap becomes one line of text, so tests can print it or search it; an empty result means the
// scene is fully wired.
std::vector<std::string> gaps_of(const engine::Scene& scene) {
    std::vector<std::string> lines;
    for (const engine::WiringGap& gap : engine::check_wiring(scene)) lines.push_back(engine::describe(gap));
    return lines;
}

// Both fragments must occur in the same line, so a problem reported under another level's path
// does not count as a match.
bool has_line(const std::vector<std::string>& lines, const std::string& a, const std::string& b) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(a) != std::string::npos && l.find(b) != std::string::npos; });
}

struct Wiring : test::LevelFixture {};

TEST_F(Wiring, EveryLevelAndTheFrontEndAreFullyWired) {
    load_level_with_every_animal(1);
    // One load covers all the levels because every level's animals are built. Each gap is then its
    // own failure, so a single run lists them all.
    const std::vector<std::string> level_gaps = gaps_of(world.scene());
    for (const std::string& line : level_gaps) ADD_FAILURE() << line;
    ASSERT_TRUE(world.load_scene_now(0));
    for (const std::string& line : gaps_of(world.scene())) ADD_FAILURE() << line;
}

TEST_F(Wiring, ABadRowIsReportedByLevelAndNameAndTheLevelStillPlays) {
    // A copy, so the broken entries below stay inside this test.
    std::vector<game::LevelRow> rows = game::level_table();
    // Rows count from zero, so index 2 is level 3, the level selected below.
    game::LevelRow& row = rows[2];
    row.animals.push_back(row.animals.front());
    row.animals.back().species = "tyrannosaurus";
    // Added after the front animal was duplicated, so the tyrannosaurus entry does not carry this
    // stray point. The report gives its x and z: (5000, 100).
    row.animals.front().waypoints.push_back({5000.0f, 0.0f, 100.0f});
    row.set_pieces.push_back({"zeppelin", "_go_Helicopter", {{0, 90, 200}}, 10.0f});
    // Here the kind is known and the slot is wrong; the zeppelin above fails on its kind.
    row.set_pieces.push_back({"jeep", "_Tank", {{0, 0, 200}, {50, 0, 200}}, 10.0f});
    // This trigger fails on its behaviour, the next one on its event, so each half of a trigger is
    // checked.
    row.triggers.push_back({"first_shot", "Level_3_Earthquake"});
    row.triggers.push_back({"last_shot", "Level_15_StopJeep"});

    playerUtilityStore::SetCurrentSelectedLevelNo(3);
    world.load_scene_now("GamePlay", [&](engine::Scene& scene) { game::build_level_scene(scene, content, rows); }, 1);
    mission = world.find_first<gunCustom>();
    ASSERT_NE(mission, nullptr);
    const std::vector<std::string> gaps = gaps_of(world.scene());
    for (const auto& [name, problem] : std::vector<std::pair<std::string, std::string>>{
             {"Levels/Level3", "unknown species 'tyrannosaurus'"},
             {"Levels/Level3", "waypoint of the ankylosaurus at (5000, 100) lies outside the valley"},
             {"Levels/Level3", "unknown set piece 'zeppelin'"},
             {"Levels/Level3", "the jeep fills no slot '_Tank'"},
             {"Levels/Level3", "unknown behaviour 'Level_3_Earthquake'"},
             {"Levels/Level3", "unknown event 'last_shot'"}})
        EXPECT_TRUE(has_line(gaps, name, problem)) << problem;

    // What is valid is built: the level plays with its two animals.
    runner.frame();
    ASSERT_TRUE(active("Level3"));
    // The animal with the stray waypoint still counts; the unknown species adds no DamageManager.
    EXPECT_EQ(world.find("Level3")->get_components_in_children<DamageManager>().size(), 2u);
    EXPECT_EQ(mission->_i_availableBullets, row.bullets);
}

TEST(WiringCheck, LooksIntoInactiveObjectsAndNamesTheObjectPath) {
    engine::World world;
    engine::Scene& scene = world.load_scene_now("Test", [](engine::Scene& s) {
        engine::Object& parent = s.create_object("Levels");
        engine::Object& level = s.create_object("Level9", &parent);
        // Inactive before the check runs, so a walk over active objects alone would miss the note.
        level.set_active(false);
        level.add_component<engine::WiringNotes>().problems = {"unknown set piece 'x'"};
    });
    const std::vector<std::string> gaps = gaps_of(scene);
    ASSERT_EQ(gaps.size(), 1u);
    // The format is the object's path from the root, the component type, then the problem.
    EXPECT_EQ(gaps[0], "Levels/Level9: WiringNotes unknown set piece 'x'");
}

}  // namespace
