/*
 * Collects labels in one list and hands them over whole when the pass ends.
 */
#include "engine/ui/immediate_gui.h"

#include <utility>

namespace engine {

void ImmediateGui::label(Rect screen_rect, std::string text, LabelStyle style) {
    building_.push_back(Label{screen_rect, std::move(text), style});
}

void ImmediateGui::finish_pass() {
    last_ = std::move(building_);
    // A moved-from vector has no promised contents, so it is emptied explicitly.
    building_.clear();
}

}  // namespace engine
