#include "engine/core/log.h"

#include <cstdio>

namespace engine {
namespace {
LogCapture* g_capture = nullptr;

const char* prefix(LogLevel level) {
    switch (level) {
    case LogLevel::info: return "";
    case LogLevel::warning: return "warning: ";
    case LogLevel::error: return "error: ";
    }
    return "";
}
}  // namespace

void log::write(LogLevel level, std::string_view text) {
    if (g_capture) {
        g_capture->lines_.push_back({level, std::string(text)});
        if (!g_capture->echo_) return;
    }
    std::fprintf(stderr, "%s%.*s\n", prefix(level), static_cast<int>(text.size()), text.data());
}

void log::info(std::string_view text) { write(LogLevel::info, text); }
void log::warning(std::string_view text) { write(LogLevel::warning, text); }
void log::error(std::string_view text) { write(LogLevel::error, text); }

LogCapture::LogCapture(bool echo) : outer_(g_capture), echo_(echo) { g_capture = this; }
LogCapture::~LogCapture() { g_capture = outer_; }

std::size_t LogCapture::count(std::string_view fragment) const {
    std::size_t n = 0;
    for (const auto& line : lines_)
        if (line.text.find(fragment) != std::string::npos) ++n;
    return n;
}

std::size_t LogCapture::count(LogLevel level, std::string_view fragment) const {
    std::size_t n = 0;
    for (const auto& line : lines_)
        if (line.level == level && line.text.find(fragment) != std::string::npos) ++n;
    return n;
}

}  // namespace engine
