/*
 * Turns one level row into scene objects in two passes over the same level object. build_level
 * makes that object, gives the dressing its valley seed and clear ground, builds the set pieces
 * and turns the triggers into relay reactions; build_level_animals later adds the animals. Each
 * pass gathers what is wrong with the row in a local list, and note_problems leaves it on the
 * level's WiringNotes, so a bad entry costs only itself and not the level.
 */
#include "game/scenes/level_builder.h"

#include <algorithm>
#include <string>

#include "content/terrain.h"
#include "engine/core/wiring.h"
#include "game/bullet/AS_SniperManager.h"
#include "game/mission/LevelEventsRelay.h"
#include "game/mission/LevelWiseCustomization.h"
#include "game/scenes/LevelDressing.h"
#include "game/scenes/level_set_pieces.h"
#include "game/scenes/mission_scene.h"
#include "game/scenes/level_valley.h"
#include "game/scenes/valley_hit_zones.h"
#include "game/scenes/target_body.h"

namespace game {

namespace {

using engine::Object;
using engine::Vec3;

// The valley's ground, where every animal, waypoint and piece must be.
bool inside_valley(Vec3 origin, Vec3 offset) {
    // The bounds come from default terrain settings, not from the row. A grid of n columns spans n
    // - 1 cells: 5 columns of 2 m starting at 0 end at 8. Points on the edge count as inside, and
    // height is ignored.
    const content::TerrainSettings valley;
    const float x = origin.x + offset.x;
    const float z = origin.z + offset.z;
    const float max_x = valley.origin_x + static_cast<float>(valley.columns - 1) * valley.cell_size;
    const float max_z = valley.origin_z + static_cast<float>(valley.rows - 1) * valley.cell_size;
    return x >= valley.origin_x && x <= max_x && z >= valley.origin_z && z <= max_z;
}

// Callers pass the offset as the row writes it, not the world position, so the text can be found
// in the table. The cast drops the fraction: (-40.7, 190.2) reads "(-40, 190)".
std::string at_text(Vec3 p) {
    return "(" + std::to_string(static_cast<int>(p.x)) + ", " + std::to_string(static_cast<int>(p.z)) + ")";
}

void build_animals(engine::Scene& scene, Object& level, const LevelRow& row, const SceneContent& content,
                   std::vector<std::string>& problems) {
    // Holds accepted animals only, so a skipped one does not shift the numbering of its species.
    std::vector<Animal> placed;
    for (const Animal& animal : row.animals) {
        // This comes before anything that needs the species, because Animal::kind() throws on an
        // unknown name.
        if (!species_named(animal.species)) {
            problems.push_back("unknown species '" + animal.species + "'");
            continue;
        }
        if (!inside_valley(row.sniper_spot, animal.offset)) {
            problems.push_back("the " + animal.species + " at " + at_text(animal.offset) + " stands outside the valley");
            continue;
        }
        // The row is const, so bad waypoints are dropped from a copy. The animal itself stays,
        // even if no waypoint is left.
        Animal kept = animal;
        std::erase_if(kept.waypoints, [&](Vec3 w) {
            if (inside_valley(row.sniper_spot, w)) return false;
            problems.push_back("a waypoint of the " + animal.species + " at " + at_text(w) + " lies outside the valley");
            return true;
        });
        // Animals of one species in a level look different from each other.
        const auto individual = std::count_if(placed.begin(), placed.end(),
                                              [&](const Animal& a) { return a.species == kept.species; });
        // Only x and z are taken from the sniper's spot. The spot is on a hill, so adding its
        // height would lift the animals too: with the spot at (0, 24, 0), offset (20, 0, 190)
        // gives (20, 0, 190).
        const Vec3 at{row.sniper_spot.x + kept.offset.x, kept.offset.y, row.sniper_spot.z + kept.offset.z};
        // `individual` counts those of the species placed before: two velociraptors get 0 and 1,
        // and an ankylosaurus after them gets 0.
        build_target_body(scene, &level, kept, at, content, static_cast<int>(individual));
        placed.push_back(std::move(kept));
    }
}

void build_set_pieces(engine::Scene& scene, Object& level, const LevelRow& row, const LevelBuildContext& context,
                      const SceneContent& content, std::vector<std::string>& problems) {
    for (const SetPiece& piece : row.set_pieces) {
        const SetPieceBuilder build = set_piece_builder(piece.kind);
        if (!build) {
            problems.push_back("unknown set piece '" + piece.kind + "'");
            continue;
        }
        // An empty route needs its own check, since any_of below finds nothing outside in it and
        // would let it through.
        if (piece.route.empty()) {
            problems.push_back("the " + piece.kind + " has no route");
            continue;
        }
        // One point outside rejects the whole piece, unlike an animal's waypoints, which are
        // dropped singly.
        const bool outside = std::any_of(piece.route.begin(), piece.route.end(),
                                         [&](Vec3 p) { return !inside_valley(row.sniper_spot, p); });
        if (outside) {
            problems.push_back("the " + piece.kind + "'s route leaves the valley");
            continue;
        }
        Object& built = build(scene, level, piece, row.sniper_spot, content);
        std::string problem;
        // The behaviours handle must be set by now. A piece whose slot fails is reported but stays
        // built under the level.
        if (!fill_slot(*context.behaviours, piece.slot, built, problem))
            problems.push_back("the " + piece.kind + " fills " + problem);
    }
}

// Appends to notes already there, so the animals' pass keeps what build_level noted. With no
// problems it adds no component.
void note_problems(Object& level, std::vector<std::string> problems) {
    if (problems.empty()) return;
    auto* notes = level.get_component<engine::WiringNotes>();
    if (!notes) notes = &level.add_component<engine::WiringNotes>();
    notes->problems.insert(notes->problems.end(), problems.begin(), problems.end());
}

}  // namespace

Object& build_level(engine::Scene& scene, Object& levels, const LevelRow& row, const LevelBuildContext& context,
                    const SceneContent& content) {
    Object& level = build_level_object(scene, levels, numbers_of(row), context.level_manager, context.mission);
    if (content.landscape) {
        auto& dressing = level.add_component<LevelDressing>();
        ValleyPlan plan = valley_plan(row);
        dressing.seed = plan.seed;
        dressing.keep_clear = std::move(plan.keep_clear);
        dressing.sniper_spot = context.sniper_spot;
        dressing.surfaces = valley_surfaces(scene.world(), content);
    }
    level.add_component<AS_SniperManager>();

    std::vector<std::string> problems;
    build_set_pieces(scene, level, row, context, content, problems);

    auto& relay = level.add_component<LevelEventsRelay>();
    relay._gunCustom = context.mission;
    relay._levelWiseCustomization = context.behaviours;
    // The event is checked first, so a trigger with both names unknown reports only its event.
    // Only fully known pairs reach the relay.
    for (const Trigger& trigger : row.triggers) {
        if (!LevelEventsRelay::KnowsEvent(trigger.event))
            problems.push_back("unknown event '" + trigger.event + "'");
        else if (!LevelEventsRelay::KnowsAction(trigger.action))
            problems.push_back("unknown behaviour '" + trigger.action + "'");
        else
            relay.reactions.push_back({trigger.event, trigger.action});
    }
    note_problems(level, std::move(problems));
    return level;
}

// Call it once per level: nothing here checks for animals already placed, so a second call would
// add them all again.
void build_level_animals(engine::Scene& scene, Object& level, const LevelRow& row, const SceneContent& content) {
    std::vector<std::string> problems;
    build_animals(scene, level, row, content, problems);
    note_problems(level, std::move(problems));
}

}  // namespace game
