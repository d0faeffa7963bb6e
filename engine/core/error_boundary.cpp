/*
 * Builds one log line from a caught exception and where it happened.
 */
#include "engine/core/error_boundary.h"

#include <string>

#include "engine/core/log.h"

namespace engine {

void report_exception(std::string_view type, std::string_view operation, std::string_view object,
                      std::exception_ptr error) {
    std::string line = "Exception in " + std::string(type) + "." + std::string(operation) + " on '" +
                       std::string(object) + "'";
    // Rethrowing gives access to what(); a thrown value outside std::exception, such as an int,
    // leaves the line without a message.
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& ex) {
        line += ": ";
        line += ex.what();
    } catch (...) {
    }
    log::write_repeatable(LogLevel::error, line);
}

}  // namespace engine
