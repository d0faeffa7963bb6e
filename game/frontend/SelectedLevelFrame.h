#pragma once
// The frame round the chosen level's card on the level-selection screen: it
// follows the menu controller's current level ("l1" ... "l15"), whichever way
// the level was chosen (a card, or the default when the front end opens).

#include <vector>

#include "engine/core/component.h"

namespace engine {
class Widget;
}
class buttonManager;

class SelectedLevelFrame : public engine::Component {
    ENGINE_COMPONENT(SelectedLevelFrame)
public:
    engine::Handle<buttonManager> _bm;
    // Card i is level i + 1's.
    std::vector<engine::Handle<engine::Widget>> cards;

private:
    void late_update() override;
};
