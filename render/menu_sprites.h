#pragma once
// The front end's sprites, painted like the scope and the lock: the coin,
// lit and unlit stars, the button icons (play, rifle, gear, more, power,
// arrows), the splash's reticle logo and the shade behind the main menu's
// buttons. White pictures (icons, shade) take their colour from the image's
// tint. (A glow, a soft frame of any shape, is an image style, drawn, not painted.)

#include <string_view>
#include <vector>

#include "render/sprite_paint.h"

namespace render {

// The picture of a front-end sprite, `size` x `size` pixels, top row first;
// empty for a name that is not one of them.
std::vector<sprite_paint::Rgba> paint_menu_sprite(std::string_view name, int& size);

}  // namespace render
