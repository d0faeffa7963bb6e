#include "game/scenes/level_set_pieces.h"

#include <string>

#include "engine/ui/tween.h"
#include "game/actors/Enemy.h"
#include "game/mission/LevelWiseCustomization.h"

namespace game {

namespace {

engine::Vec3 at(engine::Vec3 origin, engine::Vec3 offset) { return {origin.x + offset.x, offset.y, origin.z + offset.z}; }

// A piece that travels its route once over its duration, until a level
// behaviour stops it.
engine::Object& moving_piece(engine::Scene& scene, engine::Object& level, const char* name, const SetPiece& piece,
                             engine::Vec3 origin) {
    engine::Object& root = scene.create_object(name, &level);
    auto& travel = root.add_component<engine::PositionTween>();
    travel.from = at(origin, piece.route.front());
    travel.to = at(origin, piece.route.back());
    travel.duration = piece.duration;
    root.transform().set_position(travel.from);
    return root;
}

engine::Object& helicopter(engine::Scene& scene, engine::Object& level, const SetPiece& piece, engine::Vec3 origin,
                           const SceneContent& /*content*/) {
    return moving_piece(scene, level, "Helicopter", piece, origin);
}

engine::Object& jeep(engine::Scene& scene, engine::Object& level, const SetPiece& piece, engine::Vec3 origin,
                     const SceneContent& /*content*/) {
    return moving_piece(scene, level, "Jeep", piece, origin);
}

struct Kind {
    std::string_view name;
    SetPieceBuilder build;
};
constexpr Kind kinds[] = {
    {"helicopter", helicopter},
    {"jeep", jeep},
};

bool add_enemy(std::vector<engine::Handle<Enemy>>& list, engine::Object& piece, std::string& problem) {
    Enemy* enemy = piece.get_component<Enemy>();
    if (!enemy) {
        problem = "'" + piece.name() + "' has no Enemy";
        return false;
    }
    list.emplace_back(*enemy);
    return true;
}

}  // namespace

SetPieceBuilder set_piece_builder(std::string_view kind) {
    for (const Kind& k : kinds)
        if (k.name == kind) return k.build;
    return nullptr;
}

bool fill_slot(LevelWiseCustomization& behaviours, std::string_view slot, engine::Object& piece, std::string& problem) {
    if (slot == "_go_Helicopter") {
        behaviours._go_Helicopter = piece;
        return true;
    }
    if (slot == "_Jeep") {
        auto* travel = piece.get_component<engine::PositionTween>();
        if (!travel) {
            problem = "'" + piece.name() + "' does not move";
            return false;
        }
        behaviours._Jeep = *travel;
        return true;
    }
    if (slot == "_Enemies") return add_enemy(behaviours._Enemies, piece, problem);
    if (slot == "_Enemies13") return add_enemy(behaviours._Enemies13, piece, problem);
    if (slot == "_Enemies14") return add_enemy(behaviours._Enemies14, piece, problem);
    problem = "no slot '" + std::string(slot) + "'";
    return false;
}

}  // namespace game
