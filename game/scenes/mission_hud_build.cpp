/*
 * Creates the changing texts and bars of the in-game panel and the two result panels, and hands
 * each to the component that holds it: the mission controller, MissionHud or MissionStars. Small
 * helpers place captions, values and bars on a shared grid of rows, so a block is moved by editing
 * the constants. Texts that change start empty and are filled in later through those handles.
 * build_hud_readouts has to run before build_zoom_readout, which stores its text in the MissionHud
 * the first one returns; the result-panel builders need only the mission controller.
 */
#include "game/scenes/mission_hud_build.h"

#include <string>

#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/mission/MissionHud.h"
#include "game/mission/MissionStars.h"
#include "game/mission/gunCustom.h"
#include "game/rifle/FPSController.h"
#include "game/scenes/scene_names.h"
#include "game/scenes/ui_build.h"

namespace game {

namespace {
using engine::Object;
using engine::Vec2;
using namespace ui_build;

// Canvas units, at the canvas's 1280 x 720 reference. The readouts sit on
// the hide's dark roof beam along the top of the view.
constexpr float row_height = 28.0f;
// Offsets from the top edge are negative going down. This is the middle of row 0, so a row 28 high
// starts 8 units below the edge.
constexpr float first_row = -22.0f;
constexpr float caption_font = 18.0f;
constexpr float value_font = 22.0f;
// Left block: caption, bar, value.
constexpr float left_caption_x = 70.0f;
// The left columns are placed by their centres and must not overlap: captions 110 wide cover 15 to
// 125, bars 140 to 340, and values 90 wide 350 to 440. Widening one means moving its neighbours.
constexpr float bar_x = 240.0f;
constexpr Vec2 bar_size{200.0f, 16.0f};
constexpr float left_value_x = 395.0f;
// Right block, beside the pause button: caption, value.
constexpr float right_caption_x = -390.0f;
// Measured from the right edge: captions cover -445 to -335 and values 170 wide cover -330 to
// -160, which leaves the last 160 units for the pause button.
constexpr float right_value_x = -245.0f;

const engine::Color caption_colour{0.92f, 0.88f, 0.72f, 1.0f};
// Grey, so the empty part of a bar shows on the roof beam and on the scope's black alike.
const engine::Color track_colour{0.3f, 0.3f, 0.3f, 0.7f};
const engine::Color backdrop_colour{0.0f, 0.0f, 0.0f, 0.35f};

// Rows count down from 0 at the top: row(0) is -22, row(1) is -50, row(2) is -78 and row(3) is
// -106. Both blocks use it, so their lines stay level.
float row(int n) { return first_row - row_height * static_cast<float>(n); }

engine::Text& caption(Object& parent, const std::string& name, Anchor anchor, Vec2 at, const char* words) {
    auto& t = label(parent, name, anchor, at, {110, row_height}, words, caption_font);
    t.align = engine::TextAlign::middle_left;
    t.color = caption_colour;
    return t;
}

engine::Text& value(Object& parent, const std::string& name, Anchor anchor, Vec2 at, float width) {
    auto& t = label(parent, name, anchor, at, {width, row_height}, "", value_font);
    t.align = engine::TextAlign::middle_left;
    return t;
}

// The bars' own colours: brass for the bullets, blood for the health.
constexpr engine::Color bullets_colour{0.93f, 0.76f, 0.34f, 1.0f};
constexpr engine::Color health_colour{0.85f, 0.16f, 0.12f, 1.0f};

// A bar filled from the left over a dark track, so its empty part shows.
engine::Image& bar(Object& parent, const std::string& name, int n, engine::Color colour) {
    // Track and fill share one place and size, and the track is created first so that the fill
    // lies over it. The fill keeps its full size; its horizontal fill method is what shortens the
    // visible part.
    auto& track = widget<engine::Image>(parent, name + "Track", top_left, {bar_x, row(n)}, bar_size);
    track.color = track_colour;
    // Neither image takes raycasts, so a drag that begins on a bar isn't caught by it.
    track.raycast_target = false;
    auto& fill = widget<engine::Image>(parent, name, top_left, {bar_x, row(n)}, bar_size);
    fill.color = colour;
    fill.fill_method = engine::Image::FillMethod::horizontal;
    fill.raycast_target = false;
    return fill;
}
}  // namespace

MissionHud& build_hud_readouts(Object& in_game, gunCustom& mission, const engine::Handle<FPSController>& look) {
    auto& hud = in_game.add_component<MissionHud>();
    hud._gunCustom = engine::Handle<gunCustom>(mission);
    hud._look = look;

    // Shots fired of the bullets the level gives, as the mission controller writes them.
    caption(in_game, "ShotsCaption", top_left, {left_caption_x, row(0)}, "SHOTS");
    // Row 0 has no bar, so this text takes the bar column instead, as wide as the bars below it.
    mission._t_availableAndShootBullets = label(in_game, "BulletsText", top_left, {bar_x, row(0)},
                                                {bar_size.x, row_height}, "", value_font + 2.0f);

    caption(in_game, "BulletsCaption", top_left, {left_caption_x, row(1)}, "BULLETS");
    // The bullets and health rows are split between two owners: the mission controller gets the
    // bar and MissionHud the number beside it. The breath row belongs to MissionHud alone.
    mission._img_RemainingBullets = bar(in_game, "BulletsImage", 1, bullets_colour);
    hud._t_BulletsLeft = value(in_game, "BulletsLeftText", top_left, {left_value_x, row(1)}, 90);

    caption(in_game, "HealthCaption", top_left, {left_caption_x, row(2)}, "HEALTH");
    mission._img_healthBar = bar(in_game, "HealthBar", 2, health_colour);
    hud._t_Health = value(in_game, "HealthText", top_left, {left_value_x, row(2)}, 90);

    caption(in_game, "BreathCaption", top_left, {left_caption_x, row(3)}, "BREATH");
    hud._img_Breath = bar(in_game, "BreathBar", 3, {1.0f, 1.0f, 1.0f, 1.0f});
    hud._t_Breath = value(in_game, "BreathText", top_left, {left_value_x, row(3)}, 90);

    // The clock stays legible over the bright lens of the scope.
    auto& backdrop = widget<engine::Image>(in_game, "TimerBackdrop", top_centre, {0, -50}, {230, 92});
    backdrop.color = backdrop_colour;
    backdrop.raycast_target = false;
    // The backdrop spans 4 to 96 units below the top edge. The clock covers 14 to 66 and its
    // caption 68 to 92, so both fit inside it without touching.
    mission._t_Timmer = label(in_game, game::names::timer_text, top_centre, {0, -40}, {260, 52}, "", 38);
    label(in_game, "TimerCaption", top_centre, {0, -80}, {260, 24}, "TIME LEFT", caption_font - 2.0f).color =
        caption_colour;

    caption(in_game, "KillsCaption", top_right, {right_caption_x, row(0)}, "KILLS");
    hud._t_Kills = value(in_game, "KillsText", top_right, {right_value_x, row(0)}, 170);
    caption(in_game, "WindCaption", top_right, {right_caption_x, row(1)}, "WIND");
    hud._t_Wind = value(in_game, "WindText", top_right, {right_value_x, row(1)}, 170);
    caption(in_game, "RangeCaption", top_right, {right_caption_x, row(2)}, "RANGE");
    hud._t_Range = value(in_game, "RangeText", top_right, {right_value_x, row(2)}, 170);
    return hud;
}

void build_zoom_readout(Object& in_game, const engine::Slider& zoom, MissionHud& hud) {
    // The offsets are taken from the slider's own anchored position, so they line up only if the
    // slider is anchored at the bottom centre too. They are read once: the slider must have its
    // final place and size before this call, and moving it later leaves the readout behind.
    const Vec2 at = zoom.anchored_position;
    const float half = zoom.size.x * 0.5f;
    // For a slider 300 wide at x = 0 the caption is centred at -210 and its right-aligned text
    // ends at -160, 10 units short of the slider. The value is centred at 210 and starts at 165,
    // 15 units past it.
    auto& name = label(in_game, "ZoomCaption", bottom_centre, {at.x - half - 60.0f, at.y}, {100, 30}, "ZOOM",
                       caption_font);
    name.align = engine::TextAlign::middle_right;
    name.color = caption_colour;
    hud._t_Zoom = value(in_game, "ZoomText", bottom_centre, {at.x + half + 60.0f, at.y}, 90);
}

void build_failure_reason(Object& failed, gunCustom& mission) {
    mission._t_FailCause = label(failed, "FailCauseText", centre, {0, 60}, {900, 60}, "", 36);
    // The line starts both empty and disabled, so code that sets a reason must enable the text as
    // well, or nothing shows.
    mission._t_FailCause->set_enabled(false);
}

// The mission controller receives the stars component and the coin amount, while the stars
// component holds the texts for the star row, its three reasons and the best result.
void build_completion_score(Object& complete, gunCustom& mission) {
    auto& stars = complete.add_component<MissionStars>();
    mission._missionStars = stars;
    auto& row_of_stars = label(complete, "StarsText", centre, {0, 190}, {600, 90}, "", 72);
    row_of_stars.color = {1.0f, 0.84f, 0.25f, 1.0f};
    stars._t_Stars = row_of_stars;
    auto& coins = label(complete, "CoinsCaption", centre, {-170, 115}, {300, 60}, "COINS EARNED", 30);
    // The caption is aligned right and ends at -20, the amount is aligned left and starts at 20,
    // so the pair keeps the same gap however many digits the amount has.
    coins.align = engine::TextAlign::middle_right;
    coins.color = caption_colour;
    auto& amount = label(complete, game::names::win_amount_text, centre, {130, 115}, {220, 60}, "", 44);
    amount.align = engine::TextAlign::middle_left;
    mission._txtWinAmountText = amount;
    // Three columns 380 wide, with centres 390 apart, leave gaps of 10 and span -580 to 580,
    // within the canvas's 1280 units.
    stars._t_Accuracy = label(complete, "AccuracyText", centre, {-390, 45}, {380, 44}, "", 26);
    stars._t_TimeLeft = label(complete, "TimeLeftText", centre, {0, 45}, {380, 44}, "", 26);
    stars._t_HeadShots = label(complete, "HeadShotsText", centre, {390, 45}, {380, 44}, "", 26);
    stars._t_BestStars = label(complete, "BestStarsText", centre, {0, 2}, {500, 36}, "", 24);
}

}  // namespace game
