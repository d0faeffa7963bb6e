#include "app/autoplay_capture.h"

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
#include "render/renderer.h"

namespace app {

namespace {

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
    world.set_screen_size(window.drawable_size());
    if (!world.load_scene_now(options.scene)) return 1;

    engine::HeadlessRunner runner(world, 1.0f / 60.0f);
    engine::UiDriver ui(runner);
    game::AutoplayBot bot(ui);
    const auto before_picture = [&] {
        return !capture.saved() && world.frame_count() < static_cast<std::uint64_t>(options.screenshot_frame);
    };
    const auto shown = [&](const char* name) { return world.find(name) != nullptr; };
    bot.close_briefing();
    // With --zoom the bot aims and fires through the scope.
    if (options.zoom) {
        while (before_picture() && !shown("InGamePanel")) runner.frame();
        if (auto* mission = world.find_first<gunCustom>(); mission && mission->_sli_zoominglsider)
            mission->_sli_zoominglsider->set_value(static_cast<float>(*options.zoom));
    }
    // As the bot plays a mission, until the picture is taken.
    while (before_picture()) {
        if (shown("ShootButton") && !shown("LevelCompletePanel") && !shown("LevelFailedPanel"))
            bot.shoot_nearest_target();
        runner.frame();
    }
    return capture.saved() ? 0 : 1;
}

}  // namespace app
