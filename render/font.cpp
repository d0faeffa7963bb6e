/*
 * Turns characters into distance-field bitmaps in one shared atlas and caches where each landed.
 * The constructor takes the first usable file, sets the metrics, then starts a thread that bakes
 * printable ASCII. Until that thread is joined it owns the glyph map, the packing pen and the
 * pixels, so `glyph`, `texture` and the destructor join it first. Later characters are baked by
 * the caller and mark the atlas dirty, and the next `texture` call uploads it.
 */
#include "render/font.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <system_error>

#include <stb_truetype.h>

#include "engine/core/log.h"

namespace render {

namespace {
constexpr int atlas_size = 1024;
constexpr int sdf_padding = 6;
constexpr unsigned char sdf_edge = 128;
constexpr float sdf_scale = 128.0f / sdf_padding;
}  // namespace

struct Font::Face {
    stbtt_fontinfo info;
};

std::vector<std::string> Font::default_paths() {
    std::vector<std::string> paths;
    // First in the list, so a font named in the environment wins over the system's.
    if (const char* own = std::getenv("DINO_FONT")) paths.emplace_back(own);
    paths.insert(paths.end(),
                 {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/usr/share/fonts/TTF/DejaVuSans.ttf",
                  "/usr/share/fonts/dejavu/DejaVuSans.ttf", "/usr/share/fonts/dejavu-sans-fonts/DejaVuSans.ttf",
                  "/usr/local/share/fonts/DejaVuSans.ttf"});
    if (const char* home = std::getenv("HOME"))
        paths.push_back(std::string(home) + "/.local/share/fonts/DejaVuSans.ttf");
    return paths;
}

Font::Font(const std::vector<std::string>& paths) : pixels_(static_cast<std::size_t>(atlas_size * atlas_size), 0) {
    for (const std::string& p : paths) {
        // Opened at the end, so that `tellg` gives the file's size.
        std::ifstream in(p, std::ios::binary | std::ios::ate);
        if (!in) continue;
        // In one read: byte by byte through a stream iterator takes milliseconds.
        const std::streamoff size = in.tellg();
        std::vector<unsigned char> bytes(static_cast<std::size_t>(std::max<std::streamoff>(size, 0)));
        in.seekg(0);
        const bool read = size > 0 && in.read(reinterpret_cast<char*>(bytes.data()), size);
        auto face = std::make_unique<Face>();
        // An empty or unreadable file gets -1 here, which keeps stb_truetype from being handed
        // bytes that were not read.
        const int offset = read ? stbtt_GetFontOffsetForIndex(bytes.data(), 0) : -1;
        if (offset < 0 || !stbtt_InitFont(&face->info, bytes.data(), offset)) {
            engine::log::warning("Font file '" + p + "' cannot be read; trying the next");
            continue;
        }
        file_ = std::move(bytes);
        // The face points into the file's bytes; moving the vector keeps its buffer.
        face_ = std::move(face);
        path_ = p;
        break;
    }
    if (!face_) {
        engine::log::warning(
            "No DejaVu Sans font found (install fonts-dejavu-core); text uses the built-in block letters");
        return;
    }
    scale_ = stbtt_ScaleForMappingEmToPixels(&face_->info, bake_size());
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&face_->info, &ascent, &descent, &gap);
    ascent_ = static_cast<float>(ascent) * scale_;
    // The descent is negative below the baseline, so subtracting it adds to the height.
    line_height_ = static_cast<float>(ascent - descent + gap) * scale_;
    // Baking ASCII takes tens of milliseconds; it goes on while the game loads its scene.
    auto bake_ascii = [this] {
        // Calls `baked_glyph`, not `glyph`: the latter would have the thread join itself. The
        // scale must be set before this starts.
        for (char32_t c = 32; c < 127; ++c) baked_glyph(c);
    };
    try {
        prebake_ = std::thread(bake_ascii);
    } catch (const std::system_error&) {
        // Without a thread to be had, the same bake runs here and the constructor takes longer.
        bake_ascii();
    }
}

Font::~Font() {
    // A thread still joinable when destroyed ends the program, and this one uses the members about
    // to go.
    finish_prebake();
    if (texture_) delete_textures(1, &texture_);
}

void Font::finish_prebake() {
    if (prebake_.joinable()) prebake_.join();
}

// The reference outlives later bakes, since an unordered_map does not move its elements when it
// grows.
const Glyph& Font::glyph(char32_t codepoint) {
    finish_prebake();
    return baked_glyph(codepoint);
}

const Glyph& Font::baked_glyph(char32_t codepoint) {
    auto it = glyphs_.find(codepoint);
    if (it != glyphs_.end()) return it->second;
    Glyph g;
    // The test for '?' ends the recursion when the face lacks that too; the glyph then stays
    // blank. Without a face every glyph is blank, with no advance.
    if (face_ && !bake(codepoint, g) && codepoint != U'?') {
        // A character the face lacks shows as a question mark.
        g = baked_glyph(U'?');
    }
    return glyphs_.emplace(codepoint, g).first->second;
}

bool Font::bake(char32_t codepoint, Glyph& out) {
    const int index = stbtt_FindGlyphIndex(&face_->info, static_cast<int>(codepoint));
    // Index 0 is the face's missing-glyph box. Returning false has `baked_glyph` put the question
    // mark in its place.
    if (index == 0 && codepoint != U' ') return false;
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&face_->info, index, &advance, &bearing);
    out.advance = static_cast<float>(advance) * scale_;
    int w = 0, h = 0, xoff = 0, yoff = 0;
    unsigned char* sdf =
        stbtt_GetGlyphSDF(&face_->info, scale_, index, sdf_padding, sdf_edge, sdf_scale, &w, &h, &xoff, &yoff);
    if (!sdf) return true;  // a blank such as the space: advance only
    // Glyphs fill a shelf from left to right with a pixel between them, which keeps linear
    // filtering from picking up a neighbour. At pen 1000 a glyph 30 wide would reach 1031, so it
    // opens a new shelf below the tallest glyph of this one.
    if (pen_x_ + w + 1 > atlas_size) {
        pen_x_ = 1;
        pen_y_ += shelf_height_ + 1;
        shelf_height_ = 0;
    }
    if (pen_y_ + h + 1 > atlas_size) {
        stbtt_FreeSDF(sdf, nullptr);
        if (!warned_full_) engine::log::warning("The font atlas is full; further characters are not drawn");
        warned_full_ = true;
        // True, because the face does have the character: it keeps its advance, so text is spaced
        // as usual with a gap there.
        return true;
    }
    for (int y = 0; y < h; ++y) std::copy_n(sdf + y * w, w, pixels_.begin() + (pen_y_ + y) * atlas_size + pen_x_);
    stbtt_FreeSDF(sdf, nullptr);
    constexpr float inv = 1.0f / atlas_size;
    out.uv_min = {static_cast<float>(pen_x_) * inv, static_cast<float>(pen_y_) * inv};
    out.uv_max = {static_cast<float>(pen_x_ + w) * inv, static_cast<float>(pen_y_ + h) * inv};
    out.offset = {static_cast<float>(xoff), static_cast<float>(yoff)};
    out.size = {static_cast<float>(w), static_cast<float>(h)};
    out.visible = true;
    pen_x_ += w + 1;
    shelf_height_ = std::max(shelf_height_, h);
    dirty_ = true;
    return true;
}

float Font::kerning(char32_t left, char32_t right) const {
    // Reads only the face, which the ASCII bake does not change.
    if (!face_) return 0.0f;
    return static_cast<float>(
               stbtt_GetCodepointKernAdvance(&face_->info, static_cast<int>(left), static_cast<int>(right))) *
           scale_;
}

GLuint Font::texture() {
    finish_prebake();
    if (!texture_) {
        glGenTextures(1, &texture_);
        glBindTexture(GL_TEXTURE_2D, texture_);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // A new texture has no contents, so it needs an upload even if no glyph was baked since.
        dirty_ = true;
    }
    if (dirty_) {
        glBindTexture(GL_TEXTURE_2D, texture_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // The whole atlas goes up again after a change, however many glyphs were added since the
        // last call.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas_size, atlas_size, 0, GL_RED, GL_UNSIGNED_BYTE, pixels_.data());
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        dirty_ = false;
    }
    return texture_;
}

}  // namespace render
