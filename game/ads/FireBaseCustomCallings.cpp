/*
 * Logs the call, then sends the Started progression event, with the level fixed at 1.
 */
#include "game/ads/FireBaseCustomCallings.h"

#include "engine/core/log.h"
#include "game/ads/AnalyticsEvents.h"

void FireBaseCustomCallings::LevelStartCall() {
    engine::log::chatter(engine::LogLevel::info, "Calling firebase");
    analytics_events::progression_started(1);
}
