#pragma once
// Keeps every analytics event in memory, in the order it was sent, so tests and
// headless runs can look at what the game reported without touching disk.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/analytics_sink.h"

namespace engine {

struct RecordedEvent {
    AnalyticsKind kind;
    std::string name;
    AnalyticsParams params;

    // The value of the first parameter called `param_name`, or null.
    const AnalyticsValue* param(std::string_view param_name) const;
    friend bool operator==(const RecordedEvent&, const RecordedEvent&) = default;
};

class AnalyticsRecorder final : public AnalyticsSink {
public:
    void custom_event(std::string_view name) override;
    void parameter_event(std::string_view name, const AnalyticsParams& params) override;

    const std::vector<RecordedEvent>& events() const { return events_; }
    // The first and the most recent event called `name`, or null.
    const RecordedEvent* find(std::string_view name) const;
    const RecordedEvent* find_last(std::string_view name) const;
    std::size_t count(std::string_view name) const;
    void clear() { events_.clear(); }

private:
    std::vector<RecordedEvent> events_;
};

}  // namespace engine
