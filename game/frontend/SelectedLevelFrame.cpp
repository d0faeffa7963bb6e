/*
 * Copies the anchored position of the current level's card on every late update.
 */
#include "game/frontend/SelectedLevelFrame.h"

#include <charconv>

#include "engine/ui/widget.h"
#include "game/frontend/buttonManager.h"

void SelectedLevelFrame::late_update() {
    const std::string& name = _bm->_str_CurrentLevelName;
    int level = 0;
    // Parsing starts after the first character: "l7" gives 7 and picks cards[6]. An unusable name
    // leaves the frame where it was.
    if (name.size() < 2 || std::from_chars(name.data() + 1, name.data() + name.size(), level).ec != std::errc()) return;
    if (level < 1 || static_cast<std::size_t>(level) > cards.size()) return;
    auto* frame = get_component<engine::Widget>();
    const engine::Widget& card = *cards[static_cast<std::size_t>(level - 1)];
    frame->anchored_position = card.anchored_position;
}
