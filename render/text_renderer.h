#pragma once
// Lays out and draws interface text: UTF-8, explicit line breaks, words wrapped
// at the rectangle's width, aligned by a TextAlign. With no font file it falls
// back to stb's built-in block letters (ASCII only), so captions still show.

#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/text_align.h"
#include "render/font.h"
#include "render/ui_batch.h"

namespace render {

class TextRenderer {
public:
    explicit TextRenderer(Font& font) : font_(font) {}

    // `size` is the em in pixels.
    void draw(UiBatch& batch, std::string_view text, const engine::Rect& rect, float size, engine::TextAlign align,
              engine::Color color);
    // Width and height of the laid-out block; wrap_width <= 0 never wraps.
    engine::Vec2 measure(std::string_view text, float size, float wrap_width);

private:
    struct Line {
        std::u32string text;
        float width = 0.0f;
    };
    float advance(char32_t c, float size);
    float kerning(char32_t a, char32_t b, float size) const;
    float line_height(float size) const;
    float width_of(const std::u32string& text, float size);
    std::vector<Line> layout(std::string_view text, float size, float wrap_width);
    void draw_line_outlined(UiBatch& batch, const Line& line, engine::Vec2 pen, float size, engine::Color color);
    void draw_line_blocky(UiBatch& batch, const Line& line, engine::Vec2 top_left, float size, engine::Color color);

    Font& font_;
};

// Decodes UTF-8; a malformed byte reads as U+FFFD.
std::u32string decode_utf8(std::string_view text);

}  // namespace render
