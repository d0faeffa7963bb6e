#pragma once
// The game's analytics sink: every event is appended to an outbox table in its
// own SQLite file and stays there until a forwarder has passed it on, so events
// made without a network survive to the next run. Sending never throws and
// never waits for a disk sync or a lock: a failure is logged, the event dropped.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/analytics_sink.h"

namespace engine {

struct OutboxEvent {
    // Rises with every event. Only if the numbers run out at the top of 64 bits
    // (no game gets there; a damaged or edited file may) are the waiting
    // events numbered afresh from 1, with a warning, and the count goes on.
    std::int64_t sequence;
    std::int64_t timestamp_ms;  // when it was sent, in milliseconds since the Unix epoch
    AnalyticsKind kind;
    std::string name;
    AnalyticsParams params;
    friend bool operator==(const OutboxEvent&, const OutboxEvent&) = default;
};

class AnalyticsOutbox final : public AnalyticsSink {
public:
    // Milliseconds since the Unix epoch.
    using Clock = std::function<std::int64_t()>;
    static std::int64_t wall_clock_ms();

    // A file that exists but cannot be read as an outbox is moved aside (kept,
    // never deleted), reported, and replaced by a fresh one. A sound SQLite
    // file of another program's (not marked as an outbox, holding tables of
    // its own) is left exactly as it is, and events are dropped.
    explicit AnalyticsOutbox(std::filesystem::path file, Clock clock = wall_clock_ms);
    ~AnalyticsOutbox() override;
    AnalyticsOutbox(const AnalyticsOutbox&) = delete;
    AnalyticsOutbox& operator=(const AnalyticsOutbox&) = delete;

    void custom_event(std::string_view name) override;
    void parameter_event(std::string_view name, const AnalyticsParams& params) override;

    // False when neither the file nor a fresh one could be opened; every event
    // is then dropped with a log line.
    bool is_open() const { return db_ != nullptr; }
    const std::filesystem::path& file() const { return file_; }

    // Events not yet forwarded, oldest first.
    std::vector<OutboxEvent> pending(std::size_t limit = std::numeric_limits<std::size_t>::max()) const;
    // Drops every event up to and including `up_to_sequence` once it has been delivered.
    void mark_sent(std::int64_t up_to_sequence);

private:
    struct Database;

    void append(AnalyticsKind kind, std::string_view name, const AnalyticsParams& params);

    std::filesystem::path file_;
    Clock clock_;
    std::unique_ptr<Database> db_;
};

}  // namespace engine
