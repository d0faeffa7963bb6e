#include "app/autoplay_capture.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <cstdio>
#include <memory>
#include <string>

#include "engine/core/world.h"
#include "engine/runner/headless_runner.h"
#include "engine/runner/ui_driver.h"
#include "engine/ui/slider.h"
#include "game/mission/gunCustom.h"
#include "game/autoplay/AutoplayBot.h"
#include "game/scenes/game_world.h"
#include "game/scenes/scene_names.h"
#include "render/renderer.h"

namespace app {

namespace {

// With --stats: how long the frames took with the screen effects on and off.
class EffectFrameTimes final : public engine::System {
public:
    explicit EffectFrameTimes(const render::Renderer& renderer) : renderer_(renderer) {}
    // Called after the renderer's pass: one frame has been simulated and drawn since the last call.
    void render(engine::World& /*world*/) override {
        const auto now = std::chrono::steady_clock::now();
        // The first pass has nothing to measure from and just sets the reference time, so three
        // passes give two intervals.
        if (started_) {
            const double ms = std::chrono::duration<double, std::milli>(now - last_).count();
            // The renderer's stats still describe the frame just drawn; either blur alone puts the
            // whole interval in the effect bucket.
            Bucket& b = renderer_.stats().radial_blur || renderer_.stats().motion_blur ? with_ : without_;
            b.frames += 1;
            b.milliseconds += ms;
            // A peak, not a sum: frames with 40, 90 and 60 particles report 90.
            b.particles = std::max(b.particles, renderer_.stats().particles);
        }
        started_ = true;
        last_ = now;
    }
    void report() const {
        const auto line = [](const char* what, const Bucket& b) {
            // A run may leave a bucket empty, hence the guards on both divisions. 120 frames in
            // 2400 ms print a mean of 20.00 ms and 50.0 fps.
            std::printf("  %s: %d frames, mean %.2f ms (%.1f fps), up to %d particles drawn\n", what, b.frames,
                        b.frames ? b.milliseconds / b.frames : 0.0, b.milliseconds > 0 ? 1000.0 * b.frames / b.milliseconds : 0.0,
                        b.particles);
        };
        std::printf("Frame times of the autoplayed frames\n");
        line("with a screen effect on", with_);
        line("without", without_);
    }

private:
    struct Bucket {
        int frames = 0;
        double milliseconds = 0.0;
        int particles = 0;
    };
    const render::Renderer& renderer_;
    std::chrono::steady_clock::time_point last_{};
    bool started_ = false;
    Bucket with_, without_;
};

// After the renderer: writes the frame it drew when it is the one asked for.
class FrameCapture final : public engine::System {
public:
    FrameCapture(render::Renderer& renderer, std::string path, int frame)
        : renderer_(renderer), path_(std::move(path)), frame_(frame) {}
    void render(engine::World& world) override {
        if (world.frame_count() != static_cast<std::uint64_t>(frame_)) return;
        saved_ = renderer_.save_screenshot(path_);
        if (saved_) std::printf("Saved frame %d as %s\n", frame_, path_.c_str());
    }
    bool saved() const { return saved_; }
    int frame() const { return frame_; }
    void set_frame(int frame) { frame_ = frame; }

private:
    render::Renderer& renderer_;
    std::string path_;
    int frame_;
    bool saved_ = false;
};

}  // namespace

int run_autoplay_capture(Window& window, const Options& options) {
    engine::World world;
    game::prepare_world(world);
    auto& renderer = world.add_system(std::make_unique<render::Renderer>(window.flavour()));
    auto& capture = world.add_system(std::make_unique<FrameCapture>(renderer, options.screenshot, options.screenshot_frame));
    auto& times = world.add_system(std::make_unique<EffectFrameTimes>(renderer));
    world.set_screen_size(window.drawable_size());
    if (!world.load_scene_now(options.scene)) return 1;

    engine::HeadlessRunner runner(world, 1.0f / 60.0f);
    engine::UiDriver ui(runner);
    game::AutoplayBot bot(ui);
    const auto before_picture = [&] {
        return !capture.saved() && world.frame_count() < static_cast<std::uint64_t>(capture.frame());
    };
    const auto shown = [&](const char* name) { return world.find(name) != nullptr; };
    if (!options.presses.empty()) capture.set_frame(std::numeric_limits<int>::max());
    bot.close_briefing();
    // With --zoom the bot aims and fires through the scope.
    if (options.zoom) {
        while (before_picture() && !shown(game::names::in_game_panel)) runner.frame();
        if (auto* mission = world.find_first<gunCustom>(); mission && mission->_sli_zoominglsider)
            mission->_sli_zoominglsider->set_value(static_cast<float>(*options.zoom));
    }
    // As the bot plays a mission, until the picture is taken; with --press,
    // the buttons are pressed in turn once the mission is over, and the
    // picture is that many frames after the last press.
    std::size_t pressed = 0;
    while (before_picture()) {
        const bool over = shown(game::names::level_complete_panel) || shown(game::names::level_failed_panel);
        if (shown(game::names::shoot_button) && !over) bot.shoot_nearest_target();
        if (over && pressed < options.presses.size() && shown(options.presses[pressed].c_str()) &&
            ui.tap(options.presses[pressed])) {
            if (++pressed == options.presses.size())
                capture.set_frame(static_cast<int>(world.frame_count()) + options.screenshot_frame);
        }
        runner.frame();
    }
    if (options.stats) times.report();
    return capture.saved() ? 0 : 1;
}

}  // namespace app
