/*
 * Builds the event texts and hands them to the engine's analytics service. Custom events go
 * through one helper, and the progression functions each pass a fixed parameter name to
 * level_progression.
 */
#include "game/ads/AnalyticsEvents.h"

#include <string>

#include "engine/services/services.h"

namespace analytics_events {
namespace {

void custom(const std::string& name) { engine::analytics().custom_event(name); }

// The decimal number with no leading zeros: "3", "10".
std::string level_text(int level) { return std::to_string(level); }

}  // namespace

// The level is part of the event's name, so levels 3 and 4 go out as two different events, whereas
// progression events keep one name and vary the value.
void level_start(int level) { custom("Level Start : " + level_text(level)); }
void level_failed(int level) { custom("Level Failed : " + level_text(level)); }
void level_completed(int level) { custom("Level Completed : " + level_text(level)); }
void play() { custom("Play"); }
void main_menu() { custom("Main Menu"); }
void rated_stars(int stars) { custom("rated stars = " + std::to_string(stars)); }

void level_progression(std::string_view parameter, int level) {
    // A string_view does not convert to std::string implicitly, hence the explicit copy.
    engine::analytics().parameter_event(
        "LevelProgression", {{std::string(parameter), engine::AnalyticsValue("Level" + level_text(level))}});
}

void progression_started(int level) { level_progression("Started", level); }
void progression_fail(int level) { level_progression("Fail", level); }
void progression_completed(int level) { level_progression("Completed", level); }
void progression_next(int level) { level_progression("Next", level); }
void progression_restart(int level) { level_progression("Restart", level); }

}  // namespace analytics_events
