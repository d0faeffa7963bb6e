// A whole mission with fingers alone, as a phone delivers them: every touch
// the autoplay bot makes (OK, the zoom slider, the look pad, BREATH, FIRE)
// is sent as SDL finger events, in normalised coordinates, through the app's
// mapper into the level scene of the valley the game ships.

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

#include "app/input_mapper.h"
#include "engine/prefs/scoped_prefs.h"
#include "engine/runner/headless_runner.h"
#include "engine/runner/ui_driver.h"
#include "engine/services/ad_recorder.h"
#include "engine/services/analytics_recorder.h"
#include "engine/services/services.h"
#include "engine/ui/button.h"
#include "engine/ui/touch_pad.h"
#include "game/autoplay/AutoplayBot.h"
#include "game/mission/gunCustom.h"
#include "game/progress/playerUtilityStore.h"
#include "game/scenes/game_world.h"
#include "game/scenes/scene_names.h"

namespace {

using engine::Vec2;

// The driver's fingers as a touch screen reports them to SDL.
class SdlFingers final : public engine::FingerRoute {
public:
    SdlFingers(app::InputMapper& mapper, engine::World& world) : mapper_(mapper), world_(world) {}

    void put(int finger_id, Vec2 point) override {
        const auto down = down_.find(finger_id);
        SDL_Event e = event(down == down_.end() ? SDL_FINGERDOWN : SDL_FINGERMOTION, finger_id, point);
        if (down != down_.end()) {
            e.tfinger.dx = (point.x - down->second.x) / world_.screen_size().x;
            e.tfinger.dy = (point.y - down->second.y) / world_.screen_size().y;
        } else {
            ++touches_;
            used_.insert(finger_id);
        }
        send(e);
        down_[finger_id] = point;
        most_at_once_ = std::max(most_at_once_, static_cast<int>(down_.size()));
    }
    void lift(int finger_id) override {
        const auto down = down_.find(finger_id);
        if (down == down_.end()) return;
        send(event(SDL_FINGERUP, finger_id, down->second));
        down_.erase(down);
    }

    int touches() const { return touches_; }
    int events() const { return events_; }
    int fingers_used() const { return static_cast<int>(used_.size()); }
    int most_at_once() const { return most_at_once_; }

private:
    SDL_Event event(Uint32 type, int finger_id, Vec2 point) const {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        // A phone's finger ids are its own, nothing like the game's.
        e.tfinger.fingerId = 5000 + finger_id;
        e.tfinger.x = point.x / world_.screen_size().x;
        e.tfinger.y = point.y / world_.screen_size().y;
        e.tfinger.pressure = 1.0f;
        return e;
    }
    void send(const SDL_Event& e) {
        app::LoopRequests requests;
        mapper_.handle(e, world_.input(), {1.0f, 1.0f}, world_.screen_size(), requests);
        ++events_;
    }

    app::InputMapper& mapper_;
    engine::World& world_;
    std::map<int, Vec2> down_;
    std::set<int> used_;
    int touches_ = 0;
    int events_ = 0;
    int most_at_once_ = 0;
};

const engine::Button* button(engine::World& world, const char* name) {
    const engine::Object* o = world.find(name);
    return o ? o->get_component<engine::Button>() : nullptr;
}

TEST(TouchOnlyMission, FingersAloneThroughSdlFingerEventsCompleteLevelOne) {
    engine::ScopedPrefs prefs;
    engine::install_service<engine::AnalyticsRecorder>();
    engine::install_service<engine::AdRecorder>();
    engine::World world;
    game::prepare_world(world, {.landscape = true, .models = true, .sounds = false});
    engine::HeadlessRunner runner{world, 1.0f / 60.0f};
    engine::UiDriver ui{runner};
    app::InputMapper mapper;
    SdlFingers fingers(mapper, world);
    ui.route_fingers(&fingers);
    game::AutoplayBot bot{ui};
    playerUtilityStore::SetCurrentSelectedLevelNo(1);
    ASSERT_TRUE(world.load_scene_now(1));

    // Frames that begin with the look pad, BREATH and FIRE each held by a finger
    // of its own, and the ids of the fingers that held the pad.
    int three_at_once = 0;
    std::set<int> pad_fingers;
    runner.set_input_script([&](engine::Input&, std::uint64_t) {
        const auto* pad = world.find_first<engine::TouchPad>();
        if (!pad || pad->finger_id() < 0) return;
        pad_fingers.insert(pad->finger_id());
        const engine::Button* breath = button(world, game::names::hold_breath_button);
        const engine::Button* fire = button(world, game::names::shoot_button);
        if (breath && breath->pressed() && fire && fire->pressed()) ++three_at_once;
    });
    const bool ended = bot.play_mission();
    runner.set_input_script({});

    const gunCustom* mission = world.find_first<gunCustom>();
    ASSERT_NE(mission, nullptr);
    // The bullet counter runs one ahead of the bullets fired.
    std::printf("touch only, level 1: %s after %llu frames, %d bullets; %d touches by %d fingers, "
                "at most %d at once, %d SDL finger events\n",
                world.find(game::names::level_complete_panel) ? "completed" : "not completed",
                static_cast<unsigned long long>(runner.frames_run()), mission->_i_ShootedBullets - 1,
                fingers.touches(), fingers.fingers_used(), fingers.most_at_once(), fingers.events());
    ASSERT_TRUE(ended);
    EXPECT_NE(world.find(game::names::level_complete_panel), nullptr);
    EXPECT_GT(three_at_once, 0) << "the look pad, BREATH and FIRE held at once";
    EXPECT_EQ(fingers.most_at_once(), 3);
    // The game saw the mapper's finger ids (from 1 up, beside the mouse's 0), not the bot's own numbers.
    ASSERT_FALSE(pad_fingers.empty());
    EXPECT_GE(*pad_fingers.begin(), 1);
    EXPECT_LE(*pad_fingers.rbegin(), 3);
    engine::reset_services();
}

}  // namespace
