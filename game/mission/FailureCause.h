#pragma once
// Why a mission failed, as the failure panel tells the player.

#include <string_view>

enum class failure_cause { unknown, time_ran_out, out_of_bullets, health_gone, wrong_target };

// The failure panel's reason line. The wrong target's line is written by the
// body that was killed, and a cause the game does not name has none: both empty.
std::string_view FailureReasonText(failure_cause cause);
