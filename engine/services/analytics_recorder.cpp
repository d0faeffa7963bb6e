/*
 * Appends each event to one vector and answers lookups by scanning it, so the vector's order is
 * the order of sending. The lookups return pointers into that vector, which a later event or a
 * clear can leave dangling.
 */
#include "engine/services/analytics_recorder.h"

#include <algorithm>

namespace engine {

const AnalyticsValue* RecordedEvent::param(std::string_view param_name) const {
    auto found =
        std::find_if(params.begin(), params.end(), [&](const AnalyticsParam& p) { return p.name == param_name; });
    // The pointer refers to this event's own parameter list and lasts no longer than that list
    // stays unchanged.
    return found == params.end() ? nullptr : &found->value;
}

void AnalyticsRecorder::custom_event(std::string_view name) {
    events_.push_back({AnalyticsKind::custom, std::string(name), {}});
}

void AnalyticsRecorder::parameter_event(std::string_view name, const AnalyticsParams& params) {
    events_.push_back({AnalyticsKind::parameter, std::string(name), params});
}

const RecordedEvent* AnalyticsRecorder::find(std::string_view name) const {
    auto found = std::find_if(events_.begin(), events_.end(), [&](const RecordedEvent& e) { return e.name == name; });
    return found == events_.end() ? nullptr : &*found;
}

const RecordedEvent* AnalyticsRecorder::find_last(std::string_view name) const {
    // Scanning from the back makes the first match the latest: after "a", "b", "a", this gives
    // index 2 where find gives index 0.
    auto found = std::find_if(events_.rbegin(), events_.rend(), [&](const RecordedEvent& e) { return e.name == name; });
    return found == events_.rend() ? nullptr : &*found;
}

std::size_t AnalyticsRecorder::count(std::string_view name) const {
    return static_cast<std::size_t>(
        std::count_if(events_.begin(), events_.end(), [&](const RecordedEvent& e) { return e.name == name; }));
}

}  // namespace engine
