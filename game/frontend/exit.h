#pragma once
// The exit confirmation: the Back key (Escape on a desktop) shows its panel,
// and its Quit button ends the game. The first one survives scene loads; any
// later copy removes itself. Named as the game names it, so code outside
// this class reaches it through `exit::instanc`.

#include "engine/core/component.h"

class exit : public engine::Component {
    ENGINE_COMPONENT(exit)
public:
    // The confirmation panel.
    engine::Handle<engine::Object> ExitPanel;
    // The surviving exit confirmation; reads empty once it is gone.
    static engine::Handle<exit> instanc;

    void ExitCall();
    void Quit();
    // Wired to the panel's stay button, whose own action hides the panel.
    void exitclose() {}

private:
    void on_start() override;
    // In a level, Back is the pause key: the mission's pause panel offers the way out.
    void update() override;
};
