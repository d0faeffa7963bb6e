#pragma once
// Every analytics event the game sends, one function each, so the event texts
// live in one place. Custom events go to the engine's custom-event channel;
// progression events go as "LevelProgression" with one named parameter whose
// value is "Level" followed by the level number.

#include <string_view>

namespace analytics_events {

// Custom events.
void level_start(int level);      // "Level Start : 3"
void level_failed(int level);     // "Level Failed : 3"
void level_completed(int level);  // "Level Completed : 3"
void play();                      // "Play"
void main_menu();                 // "Main Menu"
void rated_stars(int stars);      // "rated stars = 4"

// "LevelProgression" with parameter `parameter` = "Level3".
void level_progression(std::string_view parameter, int level);
void progression_started(int level);    // a level chosen on the level-selection screen
void progression_fail(int level);       // a mission failed
void progression_completed(int level);  // a mission completed
void progression_next(int level);       // the next-level button on the completion screen
void progression_restart(int level);    // the restart button on a result screen

}  // namespace analytics_events
