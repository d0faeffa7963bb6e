/*
 * Sends each log line to the innermost live capture, to stderr, or to both. The level helpers,
 * chatter and repeatable lines all end in write(), which holds one lock for the whole line.
 * Repeatable lines first pass through a table of counts with its own lock, and starting or ending
 * a capture empties that table.
 */
#include "engine/core/log.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <string>
#include <unordered_map>

namespace engine {
namespace {
// The innermost live capture, or null; read and changed only under write_mutex().
LogCapture* g_capture = nullptr;

// Lines may come from a worker (the preference store's writer): one at a time
// into a capture and onto stderr. Never destroyed, so that a line written by
// another static object's destructor at exit still finds it.
std::mutex& write_mutex() {
    static std::mutex* const mutex = new std::mutex;
    return *mutex;
}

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
// Strips trailing zeros: 100 goes to 10, then 1, and passes; 20 stops at 2 and fails.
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
    const std::lock_guard lock(write_mutex());
    if (g_capture) {
        // Outer captures do not see this line: echo passes it on to stderr, not to them.
        g_capture->lines_.push_back({level, std::string(text), channel});
        if (!g_capture->echo_) return;
    }
    // A string_view need not end in a null byte, so its length is passed too.
    std::fprintf(stderr, "%s%s%.*s\n", channel == LogChannel::game ? "game: " : "", prefix(level),
                 static_cast<int>(text.size()), text.data());
}

void log::chatter(LogLevel level, std::string_view text) { write(level, text, LogChannel::game); }

void log::write_repeatable(LogLevel level, std::string_view text) {
    long long count = 0;
    {
        std::lock_guard lock(repeats().mutex);
        auto& seen = repeats().seen;
        // This drops the counts as well, so a line seen before is then written again as a first.
        if (seen.size() > 1000) seen.clear();
        count = ++seen[std::string(text)];
    }
    // The first arrival is not a repeat: the 11th gives count - 1 = 10 and writes "(repeated 10
    // times)", while the 12th writes nothing.
    if (count == 1) write(level, text);
    else if (count - 1 >= 10 && is_power_of_ten(count - 1)) write(level, std::string(text) + " (repeated " + std::to_string(count - 1) + " times)");
}

std::string log::printable(std::string_view text, std::size_t max_bytes) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    // The limit counts input bytes. An escaped byte can take four characters, so the result may be
    // longer.
    const std::size_t shown = std::min(text.size(), max_bytes);
    out.reserve(shown + 8);
    for (std::size_t i = 0; i < shown; ++i) {
        // Plain char may be signed, and a byte from 0x80 up would then give a negative index into
        // hex.
        const auto c = static_cast<unsigned char>(text[i]);
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '"': out += "\\\""; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c >= 0x20 && c < 0x7f) {
                out += static_cast<char>(c);
            } else {
                // High then low half: byte 0x1b gives the digits 1 and b. A UTF-8 character
                // outside ASCII is escaped byte by byte.
                out += "\\x";
                out += hex[c >> 4];
                out += hex[c & 0xf];
            }
        }
    }
    if (shown < text.size()) out += "...";
    return out;
}

void log::info(std::string_view text) { write(LogLevel::info, text); }
void log::warning(std::string_view text) { write(LogLevel::warning, text); }
void log::error(std::string_view text) { write(LogLevel::error, text); }

LogCapture::LogCapture(bool echo) : echo_(echo) {
    {
        const std::lock_guard lock(write_mutex());
        // Captures form a stack through outer_, so they must end in the reverse order of their
        // creation.
        outer_ = g_capture;
        g_capture = this;
    }
    // Without this, a line first written before the capture would count as a repeat and be missing
    // from it.
    forget_repeats();
}
LogCapture::~LogCapture() {
    {
        const std::lock_guard lock(write_mutex());
        g_capture = outer_;
    }
    forget_repeats();
}

std::size_t LogCapture::count(LogLevel level, LogChannel channel) const {
    std::size_t n = 0;
    for (const auto& line : lines_)
        if (line.level == level && line.channel == channel) ++n;
    return n;
}

// A line counts once however often it holds the fragment; an empty fragment matches every line.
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
