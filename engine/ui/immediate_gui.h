#pragma once
// Immediate-mode labels: components add labels in their on_gui hook every
// frame; what one frame's GUI pass drew is kept until the next pass ends, for
// the renderer and for tests to read after the frame.

#include <string>
#include <vector>

#include "engine/ui/color.h"
#include "engine/ui/rect.h"
#include "engine/ui/text_align.h"

namespace engine {

struct LabelStyle {
    float font_size = 14.0f;
    TextAlign align = TextAlign::upper_left;
    Color color;
};

struct Label {
    Rect rect;  // screen pixels
    std::string text;
    LabelStyle style;
};

class ImmediateGui {
public:
    void label(Rect screen_rect, std::string text, LabelStyle style = {});

    // Labels added so far in the pass being built.
    const std::vector<Label>& labels() const { return building_; }
    // Labels of the last finished pass.
    const std::vector<Label>& last_labels() const { return last_; }

    // Ends a pass: what was built becomes the last pass and building starts empty.
    void finish_pass();

private:
    std::vector<Label> building_;
    std::vector<Label> last_;
};

}  // namespace engine
