#include "app/window.h"

#include <SDL.h>

#include <cstdlib>

namespace app {

namespace {

void ask_for(render::GlFlavour flavour) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    if (flavour == render::GlFlavour::es3) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    } else {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    }
}

}  // namespace

bool display_available() {
#ifdef __ANDROID__
    return true;  // the activity's surface is always there
#else
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
#endif
}

std::unique_ptr<Window> Window::open(const std::string& title, int width, int height, bool fullscreen,
                                     std::string& why_not) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        why_not = SDL_GetError();
        return nullptr;
    }
    // Touches arrive as touches; the mouse is turned into a finger by the app itself.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // The phone's path first; desktop GL 3.3 core where GL ES is missing.
    for (const render::GlFlavour flavour : {render::GlFlavour::es3, render::GlFlavour::core33}) {
        ask_for(flavour);
        SDL_Window* window =
            SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
        if (!window) {
            why_not = SDL_GetError();
            continue;
        }
        if (SDL_GLContext context = SDL_GL_CreateContext(window)) {
            SDL_GL_MakeCurrent(window, context);
            return std::unique_ptr<Window>(new Window(window, context, flavour));
        }
        why_not = SDL_GetError();
        SDL_DestroyWindow(window);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return nullptr;
}

Window::Window(SDL_Window* window, void* context, render::GlFlavour flavour)
    : window_(window), context_(context), flavour_(flavour) {}

// SDL's video stays up until the process ends: quitting it unloads the GL
// driver, and what the driver leaves behind could then no longer be told apart
// from the game's own leaks. Full screen uses the desktop's own mode, so there
// is no display mode to restore.
Window::~Window() {
    if (context_) SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
}

void Window::lose_context() {
    if (!context_) return;
    SDL_GL_MakeCurrent(window_, nullptr);
    SDL_GL_DeleteContext(context_);
    context_ = nullptr;
}

bool Window::make_context(std::string& why_not) {
    if (context_) return true;
    ask_for(flavour_);
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        why_not = SDL_GetError();
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    set_vsync(vsync_);
    return true;
}

engine::Vec2 Window::drawable_size() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

engine::Vec2 Window::pixels_per_point() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    const engine::Vec2 drawable = drawable_size();
    return {w > 0 ? drawable.x / static_cast<float>(w) : 1.0f, h > 0 ? drawable.y / static_cast<float>(h) : 1.0f};
}

void Window::toggle_fullscreen() {
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void Window::set_vsync(bool on) {
    vsync_ = on;
    // Adaptive sync first, which tears rather than halving the rate on a late frame.
    if (!on || SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(on ? 1 : 0);
}

void Window::present() {
    if (context_) SDL_GL_SwapWindow(window_);
}

std::string Window::describe_context() const {
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return std::string(version ? version : "?") + " on " + (renderer ? renderer : "?");
}

}  // namespace app
