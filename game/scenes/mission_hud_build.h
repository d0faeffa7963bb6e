#pragma once
// The level scene's readouts: the in-game panel's labelled bars, counters,
// wind, range finder and breath meter around the mission controller's own
// texts, and the result panels' reason line, coins and stars.

#include "engine/core/handle.h"
#include "engine/core/object.h"

namespace engine {
class Slider;
}
class gunCustom;
class FPSController;
class MissionHud;

namespace game {

// Lays out the mission controller's bullets text, bullets bar, health bar and
// timer with their captions, and adds the readouts; returns the readouts.
MissionHud& build_hud_readouts(engine::Object& in_game, gunCustom& mission, const engine::Handle<FPSController>& look);

// The zoom slider's caption and the scope's magnification beside it.
void build_zoom_readout(engine::Object& in_game, const engine::Slider& zoom, MissionHud& hud);

// The failure panel's reason line beside the wrong-target line.
void build_failure_reason(engine::Object& failed, gunCustom& mission);

// The completion panel's coins earned, its stars, what earned them and the
// level's best.
void build_completion_score(engine::Object& complete, gunCustom& mission);

}  // namespace game
