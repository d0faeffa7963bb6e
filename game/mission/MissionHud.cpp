/*
 * Rewrites the panel's readouts each frame from the mission controller, the look controller and
 * the rifle, and changes nothing in them. Static formatters turn plain numbers into text and need
 * no scene. The range is refreshed less often than the rest because it costs a ray cast. The
 * panel's own handles are followed untested, so check_wiring requires them all.
 */
#include "game/mission/MissionHud.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "engine/core/wiring.h"
#include "engine/core/world.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics_system.h"
#include "engine/render/camera.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/bullet/AS_Environment.h"
#include "game/bullet/AS_SniperManager.h"
#include "game/mission/gunCustom.h"
#include "game/rifle/FPSController.h"
#include "game/rifle/Gun.h"

namespace {
// Below this the wind moves no bullet that a player would notice.
constexpr float calm_wind = 0.05f;
// Clockwise from straight ahead, an eighth of a turn each.
constexpr std::array<const char*, 8> arrows{"\u2191", "\u2197", "\u2192", "\u2198",
                                           "\u2193", "\u2199", "\u2190", "\u2196"};
}  // namespace

// The strength is the full length of the wind vector, height included, while the arrow uses only x
// and z.
std::string MissionHud::WindText(engine::Vec3 wind, engine::Vec3 viewForward) {
    const float strength = engine::math::magnitude(wind);
    if (strength < calm_wind) return "CALM";
    // On the ground: the heading of the wind against the heading of the view.
    const float view_heading = std::atan2(viewForward.x, viewForward.z);
    const float wind_heading = std::atan2(wind.x, wind.z);
    // The difference of two headings can be negative or pass a full turn, so it is wrapped into 0
    // to 360. A view along +z and a wind along +x give 90.
    const float turn = engine::math::repeat((wind_heading - view_heading) * engine::math::rad_to_deg, 360.0f);
    // Rounds to the nearest eighth: 90 / 45 = 2 picks the right arrow. A turn of 350 rounds to 8,
    // one past the table, and the remainder brings it back to 0, straight ahead.
    const auto eighth = static_cast<std::size_t>(std::lround(turn / 45.0f)) % arrows.size();
    char out[32];
    std::snprintf(out, sizeof out, "%s %.1f", arrows[eighth], static_cast<double>(strength));
    return out;
}

std::string MissionHud::RangeText(float metres, bool inRange) {
    if (!inRange) return "---";
    return std::to_string(std::lround(metres)) + " m";
}

// The magnification is the ratio of the two fields of view, so 60 over 20 gives 3. A field of view
// of zero or less counts as unscoped, which avoids the division.
std::string MissionHud::ZoomText(float unscopedFieldOfView, float fieldOfView) {
    const float times = fieldOfView > 0.0f ? unscopedFieldOfView / fieldOfView : 1.0f;
    char out[32];
    // A ratio within 0.05 of a whole number drops its decimal: 2.97 shows as 3, while 2.5 keeps
    // its digit.
    if (std::abs(times - std::round(times)) < 0.05f)
        std::snprintf(out, sizeof out, "%.0f\u00d7", static_cast<double>(times));
    else
        std::snprintf(out, sizeof out, "%.1f\u00d7", static_cast<double>(times));
    return out;
}

void MissionHud::update() {
    const gunCustom& mission = *_gunCustom;
    _t_Kills->text = std::to_string(mission.EnimiesKilledThisLevel) + " / " +
                     std::to_string(static_cast<int>(mission._f_NoOfEnimiesToKillThisLevel));
    _t_BulletsLeft->text = std::to_string(std::max(0, mission._i_availableBullets - mission.BulletsFired()));
    // A hit can take more health than is left, so the text is held at 0. The 0L matches the long
    // that lround returns, as std::max needs both arguments of one type.
    _t_Health->text = std::to_string(std::max(0L, std::lround(mission._f_currentHealth)));

    const engine::Camera* view = engine::Camera::main(world());
    if (AS_SniperKit::Environment && view)
        _t_Wind->text = WindText(AS_SniperKit::Environment->WindSpeed, view->transform().forward());
    else
        _t_Wind->text = "CALM";

    // The counter starts at 0, so the first update casts at once. With rangeEveryFrames at 3 the
    // next casts come on updates 4 and 7; a setting of zero or less casts every frame.
    if (--framesToRange <= 0) {
        framesToRange = std::max(1, rangeEveryFrames);
        ShowRange();
    }

    const FPSController& look = *_look;
    _img_Breath->set_fill_amount(look.breath.level);
    // Being winded is tested first, so it decides both colour and word even if the breath is also
    // marked as held.
    _img_Breath->color = look.breath.winded ? windedColor : look.breathHeld ? heldBreathColor : breathColor;
    _t_Breath->text = look.breath.winded ? "OUT" : look.breathHeld ? "HELD" : "";

    // The zoom step the scope is set to, not the view on its way there.
    const Gun* rifle = mission._gun.get();
    if (rifle && rifle->Zooming && !rifle->ZoomFOVLists.empty()) {
        // A negative step counts as 0 and one past the list uses the last entry, so step 5 of a
        // three-entry list reads entry 2. The test for an empty list above keeps size() - 1 from
        // wrapping round.
        const auto step = std::clamp<std::size_t>(static_cast<std::size_t>(std::max(0, rifle->IndexZoom)), 0,
                                                  rifle->ZoomFOVLists.size() - 1);
        _t_Zoom->text = ZoomText(rifle->fovTemp, rifle->ZoomFOVLists[step]);
    } else {
        _t_Zoom->text = ZoomText(1.0f, 1.0f);
    }
}

void MissionHud::ShowRange() {
    const engine::Camera* view = engine::Camera::main(world());
    auto* physics = engine::PhysicsSystem::of(world());
    if (!view || !physics) {
        // Without a camera or physics the old distance must not stay on screen.
        _t_Range->text = RangeText(0.0f, false);
        return;
    }
    // The rifle's own centre ray and layers; trigger volumes are not what the player sees.
    const engine::Ray centre = view->viewport_point_to_ray({0.5f, 0.5f});
    const auto hit = physics->raycast(centre.origin, centre.direction, rangeMax, engine::default_raycast_layers, false);
    _t_Range->text = RangeText(hit ? hit->distance : 0.0f, hit.has_value());
}

void MissionHud::check_wiring(engine::Wiring& wiring) const {
    wiring.required("_gunCustom", _gunCustom);
    wiring.required("_look", _look);
    wiring.required("_t_Kills", _t_Kills);
    wiring.required("_t_BulletsLeft", _t_BulletsLeft);
    wiring.required("_t_Health", _t_Health);
    wiring.required("_t_Wind", _t_Wind);
    wiring.required("_t_Range", _t_Range);
    wiring.required("_t_Breath", _t_Breath);
    wiring.required("_img_Breath", _img_Breath);
    wiring.required("_t_Zoom", _t_Zoom);
}
