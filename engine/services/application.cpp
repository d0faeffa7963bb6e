/*
 * Counts each quit request and logs it; nothing stops here.
 */
#include "engine/services/application.h"

#include "engine/core/log.h"

namespace engine {

void Application::request_quit() {
    ++quit_requests_;
    log::info("application: quit requested");
}

}  // namespace engine
