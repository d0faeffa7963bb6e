#pragma once
// The debug log: info, warning and error lines from the engine and the game.
// Lines go to stderr; a LogCapture in a test records them so the test can
// assert on exactly what the game wrote.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { info, warning, error };

// The engine's own lines, and the lines the game writes by design (its
// chatter: "Menu controller started in ...", the shot's progress). Chatter
// keeps its level but is told apart, so a real error stands out.
enum class LogChannel { engine, game };

struct LogLine {
    LogLevel level;
    std::string text;
    LogChannel channel = LogChannel::engine;
};

namespace log {
void info(std::string_view text);
void warning(std::string_view text);
void error(std::string_view text);
void write(LogLevel level, std::string_view text, LogChannel channel = LogChannel::engine);
// A line of the game's chatter.
void chatter(LogLevel level, std::string_view text);
// For a line that may come again every frame: the first is written, the
// repeats are counted and the count written at 10, 100, 1000, ... repeats.
void write_repeatable(LogLevel level, std::string_view text);
// Outside text (a settings file's line, a stored value) made safe to quote in
// a line: backslash, quote and every byte outside printable ASCII escaped
// (\n, \t, \x1b ...), and cut after `max_bytes` bytes with "...", so that
// it cannot forge lines or drive the terminal the log is read on.
std::string printable(std::string_view text, std::size_t max_bytes = 120);
}  // namespace log

// Records every line written while it lives. Captures nest: the innermost one
// records; it also keeps the lines off stderr unless echo is asked for. A
// capture starts with no memory of repeated lines.
class LogCapture {
public:
    explicit LogCapture(bool echo = false);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& lines() const { return lines_; }
    // Number of lines whose text contains `fragment` (at any level, or at `level`).
    std::size_t count(std::string_view fragment) const;
    std::size_t count(LogLevel level, std::string_view fragment) const;
    std::size_t count(LogLevel level, LogChannel channel) const;
    bool contains(std::string_view fragment) const { return count(fragment) > 0; }
    bool contains(LogLevel level, std::string_view fragment) const { return count(level, fragment) > 0; }
    void clear() { lines_.clear(); }

private:
    friend void log::write(LogLevel, std::string_view, LogChannel);
    std::vector<LogLine> lines_;
    LogCapture* outer_;
    bool echo_;
};

}  // namespace engine
