/*
 * Acts on a running mission from outside, either by calling its buttons and operations directly or
 * by playing a finger on the screen. The three scripted classes are small state machines called
 * once before each tick: a call puts the finger down, the tick lets the game see it, and the next
 * call lifts it. Down and lift must not fall in the same call, or no frame would run with the
 * finger held. Each looks its button up again by name when it needs it, so no pointer is kept
 * between frames.
 */
#include "app/game_controls.h"

#include <cstdint>
#include <string>

#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "game/actors/DamageManager.h"
#include "engine/ui/ui_system.h"
#include "game/mission/gunCustom.h"
#include "game/scenes/scene_names.h"

namespace app {

namespace {

bool click_if_showing(engine::World& world, const char* name) {
    engine::Object* o = world.find(name);
    engine::Button* b = o ? o->get_component<engine::Button>() : nullptr;
    // A missing, hidden or disabled button counts as not pressed, which lets the caller try
    // another one.
    if (!b || !b->is_active_and_enabled() || !b->interactable) return false;
    b->click();
    return true;
}

}  // namespace

bool press_back(engine::World& world) {
    // The resume button is tried just when the pause click failed, so one press of Back cannot
    // pause and resume at once.
    return click_if_showing(world, game::names::pause_button) || click_if_showing(world, game::names::resume_button);
}

bool pause_running_mission(engine::World& world) {
    gunCustom* mission = world.find_first<gunCustom>();
    if (!mission || !mission->_panelInGame || !mission->_panelInGame->active_in_hierarchy()) return false;
    mission->Paused_Btn();
    return true;
}

bool end_mission(engine::World& world, Outcome outcome) {
    gunCustom* mission = world.find_first<gunCustom>();
    if (!mission) return false;
    switch (outcome) {
        case Outcome::complete: {
            const int kills = static_cast<int>(mission->_f_NoOfEnimiesToKillThisLevel);
            // Runs once more than there are kills: a target of 5 spends 6 bullets, so the shots
            // are never fewer than the kills set next.
            for (int shot = 0; shot <= kills; ++shot) mission->ShowRemainingBullets();
            mission->SetNoOfEnimiesKilledThisLevel(kills);
            return true;
        }
        case Outcome::time:
            mission->_f_remainingTime = 1.0f;
            return true;
        // The loop ends when ShowRemainingBullets has made the fire button no longer interactable.
        case Outcome::bullets:
            while (mission->_btn_shootButton->interactable) mission->ShowRemainingBullets();
            return true;
        case Outcome::health:
            mission->StartDecreasingHwealthNow();
            mission->StartDecreasingHwealthNow();
            return true;
        case Outcome::wrong_target: {
            engine::Object* animal = world.find_with_tag("pedestrian");
            auto* body = animal ? animal->get_component<DamageManager>() : nullptr;
            if (!body) return false;
            // Damage equal to the health left, whatever the animal has already lost.
            body->ApplyDamage(body->hp, {}, 0.0f);
            return true;
        }
    }
    return false;
}

void BriefingAutopilot::before_frame(engine::World& world) {
    switch (stage_) {
        case Stage::waiting_for_ok: {
            // Before the first frame the mission has not started: its briefing hides OK when it does.
            if (world.frame_count() == 0) return;
            engine::Object* ok = world.find(game::names::ok_brief_button);
            auto* button = ok ? ok->get_component<engine::Button>() : nullptr;
            // Waits in this stage, trying again each frame, until OK is there and active.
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
            // The zoom is set before the mission is ended; a missing slider skips the zoom but not
            // the outcome.
            if (mission->_sli_zoominglsider) mission->_sli_zoominglsider->set_value(static_cast<float>(zoom_step_));
            if (outcome_) end_mission(world, *outcome_);
            stage_ = Stage::done;
            return;
        }
        case Stage::done:
            return;
    }
}

void ButtonPresser::before_frame(engine::World& world) {
    if (finger_down_) {
        world.input().lift_finger(finger);
        finger_down_ = false;
        // The name leaves the queue at the lift, not at the press, so its button stays the one due
        // while the finger is held.
        queue_.pop_front();
        ready_frames_ = 0;
        return;
    }
    if (queue_.empty()) {
        // The call that lifts the last finger returns earlier, so the count is still 0 for that
        // frame and 1 for the one after.
        ++frames_done_;
        return;
    }
    engine::Object* o = world.find(queue_.front());
    auto* button = o ? o->get_component<engine::Button>() : nullptr;
    auto* ui = world.system<engine::UiSystem>();
    if (!button || !ui || !button->is_active_and_enabled() || !button->interactable) {
        ready_frames_ = 0;
        return;
    }
    const engine::Vec2 centre = button->screen_rect(world.screen_size()).center();
    const engine::Widget* hit = ui->hit_test(world, centre);
    bool on_it = false;
    // Climbs from the topmost widget to its ancestors, so a label inside the button counts as the
    // button, while a panel lying over it does not.
    for (const engine::Object* h = hit ? &hit->object() : nullptr; h; h = h->parent()) on_it = on_it || h == o;
    // Moving or being covered starts the wait again. A button first seen at a new place in call
    // 100 is recorded there, counts 1 in call 101 and gets the finger in call 120.
    if (!on_it || centre != last_centre_) {
        last_centre_ = centre;
        ready_frames_ = 0;
        return;
    }
    if (++ready_frames_ < settle_frames) return;
    world.input().put_finger(finger, centre);
    finger_down_ = true;
}

void ScriptedShot::before_frame(engine::World& world) {
    switch (stage_) {
        case Stage::waiting: {
            // This runs ahead of the tick, hence the 1 added: for frame 100 the finger goes down
            // when the count is 99.
            if (world.frame_count() + 1 < static_cast<std::uint64_t>(frame_)) return;
            engine::Object* fire = world.find(game::names::shoot_button);
            auto* button = fire ? fire->get_component<engine::Button>() : nullptr;
            if (!button || !button->is_active_and_enabled()) {
                engine::log::warning("The fire button does not show at frame " + std::to_string(frame_) +
                                     "; the scripted shot is not fired");
                // There is no second try; a later frame would not be the one asked for.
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
