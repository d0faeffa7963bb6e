#pragma once
// The interface part of a frame, over the 3D view: the active canvases' widgets
// back to front, the immediate-mode labels of the frame's GUI pass, and the
// house ads' overlays on top of everything.

#include <optional>
#include <vector>

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "render/font.h"
#include "render/sprites.h"
#include "render/text_renderer.h"
#include "render/ui_batch.h"

namespace render {

class UiPass {
public:
    explicit UiPass(GlFlavour flavour);

    bool valid() const { return batch_.valid(); }
    // Finds the frame's widgets in drawing order, for scope_lens() and draw().
    void collect(engine::World& world);
    // While an opaque scope image covers the whole screen, the square of its
    // lens: the only part of the world that can be seen through it.
    std::optional<engine::Rect> scope_lens(engine::Vec2 screen) const;
    // The widgets collect() found, then the immediate labels and the ad
    // overlays; with `cutouts`, the notch and corners of the world's safe area on top.
    void draw(engine::World& world, bool cutouts = false);

private:
    void draw_image(const engine::Image& image, const engine::Rect& r);
    void draw_button(const engine::Button& button, const engine::Rect& r);
    void draw_slider(const engine::Slider& slider, const engine::Rect& r);
    void draw_scope(const engine::Rect& r, engine::Color tint, GLuint lens_picture);
    void draw_filled(const engine::Image& image, const engine::Rect& r, engine::Color color, GLuint texture);

    std::vector<engine::Widget*> widgets_;
    UiBatch batch_;
    Font font_;
    TextRenderer text_{font_};
    Sprites sprites_;
};

}  // namespace render
