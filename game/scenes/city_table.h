#pragma once
// Every city mission in one place, one row each: the objective the briefing
// types (and the level selection shows), the kill target, bullets, time and
// coins, the roof the sniper shoots from, how the district is dressed, the
// groups of people who stage the mission (city_actor_groups.h) on the
// district's routes, where criminals get away, and who turns on the sniper
// when only one target is left. One builder (city_scene.h) reads the rows.
//
// How each mission can be lost is its row's: the escape zone (missions 1
// and 3), the bombers' bomb and goal (7 and 9), a getaway point (6), a
// hostage, a police officer or a passer-by shot (their tag is pedestrian),
// the last gunman's fire (10), and time and bullets as in every mission.

#include <string>
#include <vector>

#include "content/city.h"
#include "engine/math/math.h"
#include "game/scenes/city_actor_groups.h"

namespace game {

inline constexpr int city_mission_count = 10;

// Where a target that reaches it gets away: the mission fails.
struct CityGetaway {
    engine::Vec3 at{0.0f};
    float radius = 2.5f;
};

struct CityRow {
    int number;
    // Typed by the briefing; the level selection shows it as the description.
    std::string objective;
    int kills;
    int bullets;
    // Seconds.
    float time;
    int win_amount;
    // Yaw limits of the look controller, degrees.
    int min_yaw;
    int max_yaw;
    // The district's roof the sniper stands on ("roof_south").
    std::string roof;
    content::CityDressing dressing;
    std::vector<CityActorGroup> groups;
    std::vector<CityGetaway> getaways;
    // Names of groups whose targets, while alive, turn on the sniper when
    // all but one of the kills are made.
    std::vector<std::string> last_stand;
    // The failure panel's line when the mission's actors end it.
    std::string fail_reason;
    engine::Vec3 wind{0.0f};

    // The people of its groups tagged Enemy: the targets there are to kill.
    int target_count() const;
};

// Rows for missions 1...10, in order.
const std::vector<CityRow>& city_table();
const CityRow& city_row(int number);

// The district every mission is played in.
const content::CityPlan& city_plan();

// "Level_1" ... "Level_10": the scene of a mission.
std::string city_scene_name(int number);

}  // namespace game
