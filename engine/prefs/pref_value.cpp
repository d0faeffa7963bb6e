/*
 * Formats stored values for log lines and does the range check and sum that keep integers within
 * 32 bits.
 */
#include "engine/prefs/pref_value.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "engine/core/log.h"

namespace engine {

std::string describe(const PrefValue& value) {
    if (const auto* number = std::get_if<std::int64_t>(&value)) return "the number " + std::to_string(*number);
    if (const auto* real = std::get_if<double>(&value)) {
        char text[40];
        // Nine significant digits tell any two floats apart, which six would not.
        std::snprintf(text, sizeof text, "%.9g", *real);
        return std::string("the number ") + text;
    }
    if (const auto* text = std::get_if<std::string>(&value)) return "the text \"" + log::printable(*text, 60) + "\"";
    return "a blob of " + std::to_string(std::get<PrefBlob>(value).bytes.size()) + " bytes";
}

bool holds_int32(const PrefValue& value) {
    const auto* number = std::get_if<std::int64_t>(&value);
    return number && *number >= std::numeric_limits<int>::min() && *number <= std::numeric_limits<int>::max();
}

// The sum is taken in 64 bits, where two ints cannot overflow: 2147483647 + 1 gives 2147483648 and
// is clamped back to 2147483647.
int saturated_add(int a, int b) {
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    return static_cast<int>(std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(),
                                                      std::numeric_limits<int>::max()));
}

}  // namespace engine
