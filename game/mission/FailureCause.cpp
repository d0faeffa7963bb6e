/*
 * Turns a failure cause into a view of a string literal, so the text stays valid for the whole run
 * and needs no owner.
 */
#include "game/mission/FailureCause.h"

std::string_view FailureReasonText(failure_cause cause) {
    switch (cause) {
        case failure_cause::time_ran_out:
            return "Time Ran Out";
        case failure_cause::out_of_bullets:
            return "You Ran Out Of Bullets";
        case failure_cause::health_gone:
            return "Your Health Ran Out";
        case failure_cause::wrong_target:
        case failure_cause::unknown:
            break;
    }
    return {};
}
