#pragma once
// The interface sprites the renderer paints itself, by the names the scenes
// give images: the rifle scope (a black vignette with its reticle), the
// crosshair, the level lock, the hit marker and the front end's pictures
// (menu_sprites.h). A name is only a picture's name: how an image is laid
// out is its own Style field. Each picture is painted and uploaded (with its mipmaps, made here) the first time it is asked for.

#include <array>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/ui/color.h"
#include "render/gl.h"

namespace render {

class Sprites {
public:
    Sprites();
    Sprites(const Sprites&) = delete;
    Sprites& operator=(const Sprites&) = delete;
    ~Sprites();

    // The sprite's texture, or 0 for a sprite drawn as a plain rectangle.
    GLuint texture(std::string_view name);

private:
    // scope, crosshair, lock, hitmarker; 0 until first asked for.
    std::array<GLuint, 4> textures_{};
    // The front end's, by name, once asked for (0 for a name without a picture).
    std::map<std::string, GLuint, std::less<>> menu_textures_;
};

}  // namespace render
