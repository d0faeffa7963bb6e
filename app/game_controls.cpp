#include "app/game_controls.h"

#include <cstdint>
#include <string>

#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "game/mission/gunCustom.h"

namespace app {

namespace {

bool click_if_showing(engine::World& world, const char* name) {
    engine::Object* o = world.find(name);
    engine::Button* b = o ? o->get_component<engine::Button>() : nullptr;
    if (!b || !b->is_active_and_enabled() || !b->interactable) return false;
    b->click();
    return true;
}

}  // namespace

bool press_back(engine::World& world) {
    return click_if_showing(world, "PauseButton") || click_if_showing(world, "ResumeButton");
}

bool pause_running_mission(engine::World& world) {
    gunCustom* mission = world.find_first<gunCustom>();
    if (!mission || !mission->_panelInGame || !mission->_panelInGame->active_in_hierarchy()) return false;
    mission->Paused_Btn();
    return true;
}

void BriefingAutopilot::before_frame(engine::World& world) {
    switch (stage_) {
        case Stage::waiting_for_ok: {
            // Before the first frame the mission has not started: its briefing hides OK when it does.
            if (world.frame_count() == 0) return;
            engine::Object* ok = world.find("OkBriefButton");
            auto* button = ok ? ok->get_component<engine::Button>() : nullptr;
            if (!button || !button->is_active_and_enabled()) return;
            world.input().put_finger(finger, button->screen_rect(world.screen_size()).center());
            stage_ = Stage::finger_down;
            return;
        }
        case Stage::finger_down:
            world.input().lift_finger(finger);
            stage_ = Stage::lifted;
            return;
        case Stage::lifted: {
            // The lift clicked OK in the frame just run; the zoom waits for the in-game panel.
            gunCustom* mission = world.find_first<gunCustom>();
            if (!mission || !mission->_panelInGame || !mission->_panelInGame->active_in_hierarchy()) return;
            if (mission->_sli_zoominglsider) mission->_sli_zoominglsider->set_value(static_cast<float>(zoom_step_));
            stage_ = Stage::done;
            return;
        }
        case Stage::done:
            return;
    }
}

void ScriptedShot::before_frame(engine::World& world) {
    switch (stage_) {
        case Stage::waiting: {
            if (world.frame_count() + 1 < static_cast<std::uint64_t>(frame_)) return;
            engine::Object* fire = world.find("ShootButton");
            auto* button = fire ? fire->get_component<engine::Button>() : nullptr;
            if (!button || !button->is_active_and_enabled()) {
                engine::log::warning("The fire button does not show at frame " + std::to_string(frame_) +
                                     "; the scripted shot is not fired");
                stage_ = Stage::done;
                return;
            }
            world.input().put_finger(finger, button->screen_rect(world.screen_size()).center());
            stage_ = Stage::finger_down;
            return;
        }
        case Stage::finger_down:
            world.input().lift_finger(finger);
            stage_ = Stage::done;
            return;
        case Stage::done:
            return;
    }
}

}  // namespace app
