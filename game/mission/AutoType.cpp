/*
 * Picks the level's objective on start and types it into the text one letter at a time, then has
 * gunCustom reveal the OK buttons. The level number is copied from LevelManager once, so it must
 * be set before this starts.
 */
#include "game/mission/AutoType.h"

#include <array>

#include "engine/core/wiring.h"
#include "engine/core/world.h"
#include "engine/ui/text.h"
#include "game/mission/LevelManager.h"
#include "game/mission/gunCustom.h"

namespace {
constexpr std::array<const char*, 15> objectives = {
    "Shoot The Velociraptor",
    "Shoot Two Velociraptor",
    "Shoot a Ankylosaurus\n And Aim For The Head",
    "Shoot a Ankylosaurus",
    "Shoot Two Velociraptor",
    "Kill Two Stegosaurus",
    "Kill A Stegosauras And A Ankylosauras",
    "Shoot Two Parasaurolophus",
    "Shoot The Beast Brontosaurus\nAnd Aim For The Head",
    "Shoot A Ankylosauras",
    "Shoot Carnotaurus\nAnd Aim For The Head",
    "Kill All The Dinosaurs\n And You Have Limited Bullets",
    "Kill The Spinosaurus ",
    "Kill The Biggest Dinosaur.",
    "Kill Both Dinosaurs",
};
}  // namespace

// Level 1 reads element 0 and level 15 element 14; anything outside gives nullptr, which callers
// must check.
const char* AutoType::ObjectiveOf(int level) {
    return level >= 1 && level <= 15 ? objectives[static_cast<std::size_t>(level - 1)] : nullptr;
}

void AutoType::on_start() {
    _levelManager = world().find_first<LevelManager>();
    _i_CurrentLevelNo = _levelManager->_i_CurrentLevelNo;
    _gunCustom = world().find_first<gunCustom>();
    GetTheStoryOfThisLevel();
    // PlayText only appends, so leftover text would stay in front of the objective.
    _t_txt->text.clear();
    start_routine("PlayText", PlayText());
}

void AutoType::GetTheStoryOfThisLevel() {
    // A scene list replaces the built-in one entirely: a level beyond it keeps the existing story.
    if (!_st_Objectives.empty()) {
        if (_i_CurrentLevelNo >= 1 && _i_CurrentLevelNo <= static_cast<int>(_st_Objectives.size()))
            story = _st_Objectives[static_cast<std::size_t>(_i_CurrentLevelNo - 1)];
        return;
    }
    if (const char* objective = ObjectiveOf(_i_CurrentLevelNo)) story = objective;
}

engine::Routine AutoType::PlayText() {
    const std::string letters = story;
    for (const char letter : letters) {
        _t_txt->text += letter;
        // The 22 characters of level 1's built-in objective take about 1.1 seconds.
        co_await engine::wait_seconds(0.05);
    }
    _gunCustom->OpenOkBtnsOfBrief();
}

void AutoType::check_wiring(engine::Wiring& wiring) const {
    wiring.required("_t_txt", _t_txt);
}
