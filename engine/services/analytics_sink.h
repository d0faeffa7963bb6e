#pragma once
// Where the game's analytics events go: custom events carry only a name,
// parameter events a name and named values in the order the game gave them.

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

// The game itself only sends text; counts and amounts may go as whole numbers or
// floating-point values so a forwarder can pass them on typed.
using AnalyticsValue = std::variant<std::string, std::int64_t, double>;

struct AnalyticsParam {
    std::string name;
    AnalyticsValue value;
    friend bool operator==(const AnalyticsParam&, const AnalyticsParam&) = default;
};

using AnalyticsParams = std::vector<AnalyticsParam>;

// The two channels the game reports to; a forwarder sends each to its own service.
enum class AnalyticsKind { custom, parameter };

class AnalyticsSink {
public:
    virtual ~AnalyticsSink() = default;
    // Fire and forget: an implementation logs its failures and never throws.
    virtual void custom_event(std::string_view name) = 0;
    virtual void parameter_event(std::string_view name, const AnalyticsParams& params) = 0;
};

}  // namespace engine
