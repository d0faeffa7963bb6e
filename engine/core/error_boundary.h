#pragma once
// The one error boundary: every hook, routine, delayed call, interface
// action, pose and message the engine runs on the game's behalf goes through
// guard(), so a failure ends only that operation and is reported in one
// format, "Exception in <Type>.<operation> on '<object>': <what>". A failure
// that comes again every frame is written once, then counted.

#include <exception>
#include <string_view>

namespace engine {

void report_exception(std::string_view type, std::string_view operation, std::string_view object,
                      std::exception_ptr error);

// Runs `call`; returns false when it threw.
template <class F>
bool guard(std::string_view type, std::string_view operation, std::string_view object, F&& call) {
    try {
        call();
        return true;
    } catch (...) {
        report_exception(type, operation, object, std::current_exception());
        return false;
    }
}

}  // namespace engine
