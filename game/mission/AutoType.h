#pragma once
// Types the current level's one-line objective into the briefing text like a
// typewriter and reveals the briefing's OK button when the text is complete.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/time/routine.h"

namespace engine {
class Text;
}
class gunCustom;
class LevelManager;

class AutoType : public engine::Component {
    ENGINE_COMPONENT(AutoType)
public:
    engine::Handle<gunCustom> _gunCustom;
    engine::Handle<engine::Text> _t_txt;
    std::string story;
    int _i_CurrentLevelNo = 0;
    engine::Handle<LevelManager> _levelManager;
    // A scene's own objectives by level number, the first for level 1 (the
    // city's missions give theirs); empty: the hunts' objectives below.
    std::vector<std::string> _st_Objectives;

    void GetTheStoryOfThisLevel();
    engine::Routine PlayText();

    // The objective of a level 1...15, or nothing.
    static const char* ObjectiveOf(int level);

private:
    void check_wiring(engine::Wiring& wiring) const override;
    void on_start() override;
};
