#pragma once
// The interface font: a TrueType face (DejaVu Sans from the system, found at
// run time) baked into a signed-distance-field atlas, so one bake serves every
// text size. ASCII is baked on a thread of its own from the start (the first
// glyph asked for waits for it); other characters are added the first time
// they are drawn.

#include <memory>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/math/math.h"
#include "render/gl.h"

namespace render {

struct Glyph {
    engine::Vec2 uv_min{0.0f};
    engine::Vec2 uv_max{0.0f};
    // From the pen on the baseline to the bitmap's top left, y down; bake pixels.
    engine::Vec2 offset{0.0f};
    engine::Vec2 size{0.0f};
    float advance = 0.0f;
    bool visible = false;
};

class Font {
public:
    // Where the font is looked for, in order.
    static std::vector<std::string> default_paths();

    // Loads the first font file that exists and parses; without one the font
    // has no outlines and logs so once.
    explicit Font(const std::vector<std::string>& paths = default_paths());
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;
    ~Font();

    bool has_outlines() const { return face_ != nullptr; }
    const std::string& path() const { return path_; }
    // Pixel size of the em the atlas was baked at; scale metrics by size / bake_size().
    static constexpr float bake_size() { return 40.0f; }
    float ascent() const { return ascent_; }
    float line_height() const { return line_height_; }

    const Glyph& glyph(char32_t codepoint);
    float kerning(char32_t left, char32_t right) const;
    // The atlas, with every glyph baked so far uploaded.
    GLuint texture();

private:
    struct Face;
    // Waits for the ASCII bake; before it ends only that thread touches the atlas and the glyphs.
    void finish_prebake();
    const Glyph& baked_glyph(char32_t codepoint);
    bool bake(char32_t codepoint, Glyph& out);

    std::string path_;
    std::vector<unsigned char> file_;
    std::unique_ptr<Face> face_;
    float scale_ = 1.0f;
    float ascent_ = 0.0f;
    float line_height_ = 0.0f;
    std::unordered_map<char32_t, Glyph> glyphs_;
    // Shelf packing into the atlas.
    std::vector<unsigned char> pixels_;
    int pen_x_ = 1, pen_y_ = 1, shelf_height_ = 0;
    bool dirty_ = false;
    bool warned_full_ = false;
    GLuint texture_ = 0;
    std::thread prebake_;
};

}  // namespace render
