#pragma once
// A line or block of text on a canvas. Text lets touches through by default,
// so a caption never hides the button it sits on.

#include <string>

#include "engine/ui/text_align.h"
#include "engine/ui/widget.h"

namespace engine {

class Text : public Widget {
    ENGINE_COMPONENT(Text)
public:
    using TextAlign = engine::TextAlign;

    Text() { raycast_target = false; }

    std::string text;
    float font_size = 24.0f;
    TextAlign align = TextAlign::middle_center;
};

}  // namespace engine
