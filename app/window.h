#pragma once
// The desktop window: SDL2 video, a resizable window and its OpenGL ES 3.0
// context (desktop GL 3.3 core when the system offers no ES), the drawable
// size in pixels and the full-screen switch.

#include <memory>
#include <string>

#include "engine/math/math.h"
#include "render/gl.h"

struct SDL_Window;

namespace app {

// Whether a window system is there to open a window on (X11 or Wayland).
bool display_available();

class Window {
public:
    // A window of that size, or nullptr with the reason in `why_not`.
    static std::unique_ptr<Window> open(const std::string& title, int width, int height, bool fullscreen,
                                        std::string& why_not);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    render::GlFlavour flavour() const { return flavour_; }
    // The size of what is drawn, in pixels (larger than the window on high-density screens).
    engine::Vec2 drawable_size() const;
    // Drawable pixels per window coordinate, which mouse and window events use.
    engine::Vec2 pixels_per_point() const;
    void toggle_fullscreen();
    // Vertical sync when the system has it; `on` false runs as fast as it can.
    void set_vsync(bool on);
    void present();
    std::string describe_context() const;
    // Destroys the GL context and with it every GL object, as a phone does
    // with the game in the background; make_context() gives the window a new
    // one (of the same flavour, with the same swap interval), current.
    void lose_context();
    bool make_context(std::string& why_not);

private:
    Window(SDL_Window* window, void* context, render::GlFlavour flavour);

    SDL_Window* window_;
    void* context_;
    render::GlFlavour flavour_;
    bool vsync_ = false;
};

}  // namespace app
