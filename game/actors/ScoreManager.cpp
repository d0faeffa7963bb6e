/*
 * Turns each kill into points when AddScore is called and leaves the results in fields that on_gui
 * reads to draw the labels. In between, update only ends the display of the latest kill once its
 * time is up.
 */
#include "game/actors/ScoreManager.h"

#include <cmath>
#include <string>

#include "engine/core/world.h"
#include "engine/ui/ui_system.h"

namespace {
// Seconds of game time the latest kill stays on screen.
constexpr float show_time = 3.0f;

// The bounds are exclusive: exactly 500 still gives 1 and exactly 1000 gives 2.
int multiplier(float distance) {
    if (distance > 1500.0f) return 10;
    if (distance > 1000.0f) return 5;
    if (distance > 500.0f) return 2;
    return 1;
}

std::string whole(float value) { return std::to_string(static_cast<long long>(std::floor(value))); }

engine::LabelStyle black(float font_size, engine::TextAlign align) {
    engine::LabelStyle style;
    style.font_size = font_size;
    style.align = align;
    style.color = {0.0f, 0.0f, 0.0f, 1.0f};
    return style;
}
}  // namespace

void ScoreManager::on_start() { Score = 0; }

void ScoreManager::AddScore(std::int32_t score, float distance) {
    // One bonus point for each full 10 units of distance, plus one so that a close kill does not
    // multiply to zero. A score of 10 at distance 625 gives bonus 63, multiplier 2 and 1260
    // points.
    const auto bonus = static_cast<std::int32_t>(std::floor(distance * 0.1f)) + 1;
    scorePlus = multiplier(distance) * score * bonus;
    Score += scorePlus;
    lastestDistance = distance;
    if (distance > BestDistance) BestDistance = distance;
    showdistance = true;
    timeTemp = static_cast<float>(clock().time());
}

void ScoreManager::update() {
    // Each new kill moves timeTemp forward, so kills in quick succession keep the label up.
    if (static_cast<float>(clock().time()) >= timeTemp + show_time) showdistance = false;
}

void ScoreManager::on_gui() {
    engine::ImmediateGui* gui = engine::immediate_gui(world());
    if (!gui) return;
    gui->label({20.0f, 20.0f, 300.0f, 40.0f}, "SCORE " + std::to_string(Score),
               black(35.0f, engine::TextAlign::middle_left));
    gui->label({20.0f, 60.0f, 300.0f, 40.0f}, "BEST " + whole(BestDistance) + " M.",
               black(20.0f, engine::TextAlign::middle_left));
    if (showdistance) {
        const engine::Vec2 centre = world().screen_size() * 0.5f;
        gui->label({centre.x - 150.0f, centre.y - 50.0f, 300.0f, 100.0f},
                   whole(lastestDistance) + " M.\n+" + std::to_string(scorePlus),
                   black(35.0f, engine::TextAlign::middle_center));
    }
}
