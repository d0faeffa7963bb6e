/*
 * Log lines all end in log::write, which records them in the innermost capture, if there is one,
 * and prints to stderr unless that capture is silent. Captures form a stack linked through outer_,
 * so they must end in the reverse order of their creation. Repeatable lines are first counted in a
 * shared map under a mutex, and only chosen counts go on to be written.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <mutex>
#include <string>
#include <unordered_map>

namespace engine {
namespace {
LogCapture* g_capture = nullptr;

// How often each repeatable line has come, bounded so a stream of distinct
// lines cannot grow it without end.
struct Repeats {
    std::mutex mutex;
    std::unordered_map<std::string, long long> seen;
};
Repeats& repeats() {
    static Repeats r;
    return r;
}
void forget_repeats() {
    std::lock_guard lock(repeats().mutex);
    repeats().seen.clear();
}
// Strips trailing zeros: 100 goes to 10 and then 1, which passes; 120 stops at 12 and fails, as
// does 0.
bool is_power_of_ten(long long n) {
    while (n >= 10 && n % 10 == 0) n /= 10;
    return n == 1;
}

const char* prefix(LogLevel level) {
    switch (level) {
    case LogLevel::info: return "";
    case LogLevel::warning: return "warning: ";
    case LogLevel::error: return "error: ";
    }
    return "";
}
}  // namespace

void log::write(LogLevel level, std::string_view text, LogChannel channel) {
    if (g_capture) {
        g_capture->lines_.push_back({level, std::string(text), channel});
        if (!g_capture->echo_) return;
    }
    std::fprintf(stderr, "%s%s%.*s\n", channel == LogChannel::game ? "game: " : "", prefix(level),
                 static_cast<int>(text.size()), text.data());
}

void log::chatter(LogLevel level, std::string_view text) { write(level, text, LogChannel::game); }

void log::write_repeatable(LogLevel level, std::string_view text) {
    long long count = 0;
    {
        std::lock_guard lock(repeats().mutex);
        auto& seen = repeats().seen;
        // Dropping the whole map restarts every count, so a line already reported is written again
        // as if new.
        if (seen.size() > 1000) seen.clear();
        count = ++seen[std::string(text)];
    }
    // count includes the first writing, so the 11th call reports 10 repeats; the >= 10 test keeps
    // the 2nd call quiet, as 1 also passes for a power of ten. The lock is released by now, since
    // write doesn't touch the map.
    if (count == 1) write(level, text);
    else if (count - 1 >= 10 && is_power_of_ten(count - 1)) write(level, std::string(text) + " (repeated " + std::to_string(count - 1) + " times)");
}

void log::info(std::string_view text) { write(LogLevel::info, text); }
void log::warning(std::string_view text) { write(LogLevel::warning, text); }
void log::error(std::string_view text) { write(LogLevel::error, text); }

LogCapture::LogCapture(bool echo) : outer_(g_capture), echo_(echo) {
    g_capture = this;
    forget_repeats();
}
LogCapture::~LogCapture() {
    g_capture = outer_;
    forget_repeats();
}

std::size_t LogCapture::count(LogLevel level, LogChannel channel) const {
    std::size_t n = 0;
    for (const auto& line : lines_)
        if (line.level == level && line.channel == channel) ++n;
    return n;
}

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
