/*
 * Lays out UTF-8 text in lines and adds it to a UiBatch, either as distance-field glyphs from the
 * font or, when the font has no outlines, as stb's block letters. Both measuring and drawing go
 * through layout(), which decodes the text, splits it at newlines and wraps it by measured width.
 * The same advances that size a line also place its glyphs, so a change to one side must be made
 * on the other or alignment drifts.
 */
#include "render/text_renderer.h"

#include <algorithm>

#include <stb_easy_font.h>

namespace render {

namespace {
// stb's block letters are drawn on a 12-unit line with about 10 units to the em.
constexpr float blocky_units_per_em = 10.0f;
constexpr float blocky_line_units = 12.0f;

// These four tests leave the centre and middle cases unnamed: draw() starts from centred positions
// and overrides them when one of the tests holds.
bool is_left(engine::TextAlign a) {
    return a == engine::TextAlign::upper_left || a == engine::TextAlign::middle_left ||
           a == engine::TextAlign::lower_left;
}
bool is_right(engine::TextAlign a) {
    return a == engine::TextAlign::upper_right || a == engine::TextAlign::middle_right ||
           a == engine::TextAlign::lower_right;
}
bool is_upper(engine::TextAlign a) {
    return a == engine::TextAlign::upper_left || a == engine::TextAlign::upper_center ||
           a == engine::TextAlign::upper_right;
}
bool is_lower(engine::TextAlign a) {
    return a == engine::TextAlign::lower_left || a == engine::TextAlign::lower_center ||
           a == engine::TextAlign::lower_right;
}
}  // namespace

// Turns each malformed byte into one U+FFFD and resumes at the next byte, so bad input never stops
// the decoding. For example C3 A9 starts with 0x03 from the lead, then (0x03 << 6) | 0x29 gives
// U+00E9.
std::u32string decode_utf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t extra = 0;
        char32_t c = lead;
        if (lead >= 0xF0 && lead < 0xF8) {
            extra = 3;
            c = lead & 0x07;
        } else if (lead >= 0xE0) {
            extra = 2;
            c = lead & 0x0F;
        } else if (lead >= 0xC0) {
            extra = 1;
            c = lead & 0x1F;
        }
        // Rejects stray continuation bytes, leads from 0xF8 up, and sequences cut off by the end
        // of the text; the last test also keeps text[i + k] in range.
        bool ok = lead < 0x80 || (lead >= 0xC0 && lead < 0xF8 && i + extra < text.size());
        for (std::size_t k = 1; ok && k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            ok = (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3F);
        }
        if (!ok) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        out.push_back(c);
        i += extra + 1;
    }
    return out;
}

float TextRenderer::advance(char32_t c, float size) {
    if (font_.has_outlines()) return font_.glyph(c).advance * size / Font::bake_size();
    // The same substitution as in draw_line_blocky, so a character shown as '?' is also measured
    // as one.
    char one[2] = {static_cast<char>(c >= 32 && c < 127 ? c : '?'), '\0'};
    return static_cast<float>(stb_easy_font_width(one)) * size / blocky_units_per_em;
}

float TextRenderer::kerning(char32_t a, char32_t b, float size) const {
    return font_.kerning(a, b) * size / Font::bake_size();
}

// In block letters a size of 20 gives 12 * 20 / 10 = 24.
float TextRenderer::line_height(float size) const {
    if (font_.has_outlines()) return font_.line_height() * size / Font::bake_size();
    return blocky_line_units * size / blocky_units_per_em;
}

float TextRenderer::width_of(const std::u32string& text, float size) {
    float w = 0.0f;
    for (std::size_t i = 0; i < text.size(); ++i) {
        w += advance(text[i], size);
        // Kerning applies between neighbours only, so nothing is added after the last character;
        // draw_line_outlined moves its pen by the same rule.
        if (i + 1 < text.size()) w += kerning(text[i], text[i + 1], size);
    }
    return w;
}

std::vector<TextRenderer::Line> TextRenderer::layout(std::string_view text, float size, float wrap_width) {
    std::vector<Line> lines;
    const std::u32string all = decode_utf8(text);
    std::size_t start = 0;
    // The <= gives empty text one empty line, and text ending in a newline an empty last line.
    while (start <= all.size()) {
        std::size_t end = all.find(U'\n', start);
        if (end == std::u32string::npos) end = all.size();
        std::u32string paragraph = all.substr(start, end - start);
        std::erase(paragraph, U'\r');
        // Greedy wrapping at spaces; a word wider than the line stands alone on it.
        Line line;
        std::size_t i = 0;
        // Here <= lets an empty paragraph through once, so blank lines keep their place.
        while (i <= paragraph.size()) {
            std::size_t word_end = paragraph.find(U' ', i);
            if (word_end == std::u32string::npos) word_end = paragraph.size();
            const std::u32string word = paragraph.substr(i, word_end - i);
            // Only the paragraph's first word goes without a space before it, so leading and
            // repeated spaces survive within a line.
            std::u32string candidate = line.text.empty() && i == 0 ? word : line.text + U' ' + word;
            const float candidate_width = width_of(candidate, size);
            // A wrap width of 0 or less turns wrapping off. With words 40 wide, spaces 10 and a
            // limit of 100, two words make 90 and stay; a third would make 140, so the line is
            // stored and the third word starts the next, the space between them dropped.
            if (wrap_width > 0.0f && candidate_width > wrap_width && !line.text.empty()) {
                lines.push_back(line);
                line.text = word;
                line.width = width_of(word, size);
            } else {
                line.text = std::move(candidate);
                line.width = candidate_width;
            }
            i = word_end + 1;
        }
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// Empty text still measures one line high. The wrap width is used exactly as given, while draw()
// allows a quarter of the size more, so the two can break lines differently for the same box.
engine::Vec2 TextRenderer::measure(std::string_view text, float size, float wrap_width) {
    const std::vector<Line> lines = layout(text, size, wrap_width);
    float w = 0.0f;
    for (const Line& l : lines) w = std::max(w, l.width);
    return {w, line_height(size) * static_cast<float>(lines.size())};
}

void TextRenderer::draw(UiBatch& batch, std::string_view text, const engine::Rect& rect, float size,
                        engine::TextAlign align, engine::Color color) {
    if (text.empty() || size <= 0.5f || color.a <= 0.0f) return;
    // Text a little wider than its box still shows whole, as the game's layouts expect.
    const std::vector<Line> lines = layout(text, size, rect.width + size * 0.25f);
    const float lh = line_height(size);
    const float block = lh * static_cast<float>(lines.size());
    // For a box at y = 10, 100 high, and a block of 60, top is 30 when centred, 10 for upper and
    // 50 for lower. A block taller than its box spills out on the side away from its alignment, or
    // on both when centred.
    float top = rect.y + (rect.height - block) * 0.5f;
    if (is_upper(align)) top = rect.y;
    if (is_lower(align)) top = rect.y + rect.height - block;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const Line& line = lines[n];
        float x = rect.x + (rect.width - line.width) * 0.5f;
        if (is_left(align)) x = rect.x;
        if (is_right(align)) x = rect.x + rect.width - line.width;
        const float line_top = top + lh * static_cast<float>(n);
        // Glyph offsets are relative to the baseline, hence the ascent; block letters are placed
        // from the top of the line.
        if (font_.has_outlines())
            draw_line_outlined(batch, line, {x, line_top + font_.ascent() * size / Font::bake_size()}, size, color);
        else
            draw_line_blocky(batch, line, {x, line_top}, size, color);
    }
}

void TextRenderer::draw_line_outlined(UiBatch& batch, const Line& line, engine::Vec2 pen, float size,
                                      engine::Color color) {
    const float s = size / Font::bake_size();
    const GLuint texture = font_.texture();
    for (std::size_t i = 0; i < line.text.size(); ++i) {
        const char32_t c = line.text[i];
        const Glyph& g = font_.glyph(c);
        if (g.visible)
            batch.textured({pen.x + g.offset.x * s, pen.y + g.offset.y * s, g.size.x * s, g.size.y * s}, g.uv_min,
                           g.uv_max, color, texture, UiFill::distance_field);
        // The pen moves on for glyphs that are not visible too, which keeps the gaps they stand
        // for.
        pen.x += g.advance * s;
        if (i + 1 < line.text.size()) pen.x += kerning(c, line.text[i + 1], size);
    }
}

void TextRenderer::draw_line_blocky(UiBatch& batch, const Line& line, engine::Vec2 top_left, float size,
                                    engine::Color color) {
    std::string ascii;
    for (const char32_t c : line.text) ascii.push_back(c >= 32 && c < 127 ? static_cast<char>(c) : '?');
    // stb writes four vertices of 16 bytes per quad.
    std::vector<char> buffer(ascii.size() * 64 * 16 + 64);
    const int quads =
        stb_easy_font_print(0.0f, 0.0f, ascii.data(), nullptr, buffer.data(), static_cast<int>(buffer.size()));
    const float s = size / blocky_units_per_em;
    const engine::Vec4 col = to_vec4(color);
    std::vector<UiVertex> triangles;
    triangles.reserve(static_cast<std::size_t>(quads) * 6);
    for (int q = 0; q < quads; ++q) {
        UiVertex corner[4];
        for (int k = 0; k < 4; ++k) {
            float xy[2];
            // Only x and y, the first 8 bytes of a vertex, are used; stb's own colour is replaced
            // by col. Copying bytes avoids reading the char buffer through a float pointer.
            std::copy_n(buffer.data() + (q * 4 + k) * 16, sizeof xy, reinterpret_cast<char*>(xy));
            corner[k] = {{top_left.x + xy[0] * s, top_left.y + xy[1] * s}, {0.0f, 0.0f}, col};
        }
        // The quad becomes two triangles sharing the diagonal from corner 0 to corner 2.
        triangles.insert(triangles.end(), {corner[0], corner[1], corner[2], corner[0], corner[2], corner[3]});
    }
    batch.triangles(triangles, 0, UiFill::solid);
}

}  // namespace render
