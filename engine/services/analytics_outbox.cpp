/*
 * Keeps analytics events in a SQLite file until the sender reports them as sent. Each event is one
 * row in events plus one row per parameter in event_params, tied by the event's sequence number
 * and written in a single transaction. A reader lists the oldest events with pending() and then
 * passes the last sequence it handled to mark_sent(), which deletes everything up to it. The
 * constructor opens the file and replaces one with damaged content; if that fails db_ stays null,
 * and later calls drop events or return nothing. Failures are logged instead of being returned to
 * the caller.
 */
#include "engine/services/analytics_outbox.h"

#include <sqlite3.h>

#include <chrono>
#include <exception>
#include <system_error>
#include <utility>

#include "engine/core/log.h"
#include "engine/prefs/move_aside.h"
#include "engine/prefs/sqlite_handle.h"

namespace engine {
namespace {

using sqlite::Statement;

// The value column has no declared type on purpose: any declared type would
// give it an affinity that turns a text value such as "3" into a number.
constexpr const char* schema_sql = R"sql(
CREATE TABLE IF NOT EXISTS events (
    sequence     INTEGER PRIMARY KEY AUTOINCREMENT,
    timestamp_ms INTEGER NOT NULL,
    kind         TEXT NOT NULL CHECK (kind IN ('custom', 'parameter')),
    name         TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS event_params (
    sequence INTEGER NOT NULL,
    position INTEGER NOT NULL,
    name     TEXT NOT NULL,
    value,
    PRIMARY KEY (sequence, position)
);
)sql";

// The limit sits in the inner query so that it counts events, not joined rows: with a limit of 2,
// an event with three parameters and one with none give four rows. The left join keeps the event
// without parameters.
constexpr const char* select_pending_sql =
    "SELECT e.sequence, e.timestamp_ms, e.kind, e.name, p.name, p.value"
    " FROM (SELECT * FROM events ORDER BY sequence LIMIT ?1) AS e"
    " LEFT JOIN event_params AS p ON p.sequence = e.sequence"
    " ORDER BY e.sequence, p.position";

// These words must match the CHECK on the kind column, or every insert of that kind fails.
std::string_view kind_text(AnalyticsKind kind) { return kind == AnalyticsKind::custom ? "custom" : "parameter"; }

// Codes that blame the bytes in the file. Busy, permission and disk errors are left out, as the
// file may still be good.
bool content_fault(int code) { return code == SQLITE_NOTADB || code == SQLITE_CORRUPT || code == SQLITE_FORMAT; }

bool exec(sqlite3* db, const char* sql, std::string& error) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    error = sqlite3_errmsg(db);
    return false;
}

bool prepare(sqlite3* db, const char* sql, Statement& statement, std::string& error) {
    sqlite3_stmt* raw = nullptr;
    // The persistent flag tells SQLite that the statement will be kept and reused for long.
    const int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    statement.reset(raw);
    if (rc == SQLITE_OK) return true;
    error = sqlite3_errmsg(db);
    return false;
}

// Passes the length because a string_view need not end in a zero byte, and SQLITE_TRANSIENT makes
// SQLite copy the text, so the caller's buffer may go away before the step.
int bind_text(sqlite3_stmt* statement, int index, std::string_view text) {
    return sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

// Binds by the type held, so integer 3, double 3.0 and text "3" stay three different values in the
// untyped column.
int bind_value(sqlite3_stmt* statement, int index, const AnalyticsValue& value) {
    if (const auto* text = std::get_if<std::string>(&value)) return bind_text(statement, index, *text);
    if (const auto* number = std::get_if<std::int64_t>(&value)) return sqlite3_bind_int64(statement, index, *number);
    return sqlite3_bind_double(statement, index, std::get<double>(value));
}

std::string column_text(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    // The byte count is asked for after the text, since fetching the text may convert the value
    // and change its length. A NULL column gives an empty string.
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column))) : std::string();
}

AnalyticsValue column_value(sqlite3_stmt* statement, int column) {
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER: return std::int64_t{sqlite3_column_int64(statement, column)};
    case SQLITE_FLOAT: return sqlite3_column_double(statement, column);
    default: return column_text(statement, column);
    }
}

}  // namespace

// The connection is declared first and so destroyed last: the prepared statements are released
// before the database they belong to.
struct AnalyticsOutbox::Database {
    sqlite::Database connection;
    Statement insert_event;
    Statement insert_param;
    Statement select_pending;
    Statement delete_params;
    Statement delete_events;

    // On failure `error` says why, and `broken` whether the fault is in the
    // file's content (as opposed to a lock, a permission or a missing folder).
    static std::unique_ptr<Database> open(const std::filesystem::path& file, std::string& error, bool& broken) {
        auto db = std::make_unique<Database>();
        broken = false;
        sqlite3* raw = nullptr;
        const int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        // Owned before the result is checked, because SQLite usually hands back a handle even when
        // opening fails, and it must still be closed.
        db->connection.reset(raw);
        if (rc != SQLITE_OK) {
            // The handle is null only when SQLite could not allocate it, so the message then comes
            // from the code alone.
            error = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
            return nullptr;
        }
        sqlite3* c = raw;
        // Analytics can lose the last events of a power cut, but a frame must
        // never wait for the disk: write-ahead log without a sync per commit.
        // The busy timeout stays 0 so a lock held elsewhere fails at once.
        if (!exec(c, "PRAGMA journal_mode = WAL", error) || !exec(c, "PRAGMA synchronous = NORMAL", error)) {
            // SQLite reads the file lazily, so one that is no database usually opens without error
            // and is first noticed by these statements.
            broken = content_fault(sqlite3_errcode(c));
            return nullptr;
        }
        // Checked before the schema runs, so nothing is created in a damaged file.
        if (!db->intact(error, broken)) return nullptr;
        if (!exec(c, schema_sql, error) ||
            !prepare(c, "INSERT INTO events (timestamp_ms, kind, name) VALUES (?1, ?2, ?3)", db->insert_event, error) ||
            !prepare(c, "INSERT INTO event_params (sequence, position, name, value) VALUES (?1, ?2, ?3, ?4)",
                     db->insert_param, error) ||
            !prepare(c, select_pending_sql, db->select_pending, error) ||
            !prepare(c, "DELETE FROM event_params WHERE sequence <= ?1", db->delete_params, error) ||
            !prepare(c, "DELETE FROM events WHERE sequence <= ?1", db->delete_events, error)) {
            // A plain error here is a table of another shape under our names.
            const int code = sqlite3_errcode(c);
            // For example, an existing events table without timestamp_ms survives CREATE TABLE IF
            // NOT EXISTS, and preparing the insert then fails with SQLITE_ERROR.
            broken = code == SQLITE_ERROR || content_fault(code);
            return nullptr;
        }
        return db;
    }

    // A failed quick check names its first complaint in the row's text.
    bool intact(std::string& error, bool& broken) {
        sqlite3* c = connection.get();
        Statement check;
        if (prepare(c, "PRAGMA quick_check", check, error) && sqlite3_step(check.get()) == SQLITE_ROW) {
            const std::string verdict = column_text(check.get(), 0);
            if (verdict == "ok") return true;
            error = "integrity check failed: " + verdict;
            broken = true;
            return false;
        }
        // Reached when the check could not be prepared or gave no row, which may be a lock as well
        // as damage, so the code decides.
        error = sqlite3_errmsg(c);
        broken = content_fault(sqlite3_errcode(c));
        return false;
    }

    // The whole event or nothing of it.
    bool write_event(std::int64_t timestamp_ms, AnalyticsKind kind, std::string_view name,
                     const AnalyticsParams& params, std::string& error) {
        sqlite3* c = connection.get();
        // IMMEDIATE takes the write lock at once, so a lock held by another connection shows up
        // here, before any row is written.
        if (!exec(c, "BEGIN IMMEDIATE", error)) return false;
        if (insert(timestamp_ms, kind, name, params, error) && exec(c, "COMMIT", error)) return true;
        // The rollback gets its own string so that its message cannot replace the one that
        // explains the failure.
        std::string ignored;
        exec(c, "ROLLBACK", ignored);
        return false;
    }

    // Needs an open transaction: a failure halfway leaves rows behind that only the caller's
    // rollback removes.
    bool insert(std::int64_t timestamp_ms, AnalyticsKind kind, std::string_view name, const AnalyticsParams& params,
                std::string& error) {
        sqlite3* c = connection.get();
        {
            sqlite::StatementUse use(insert_event);
            if (sqlite3_bind_int64(use.get(), 1, timestamp_ms) != SQLITE_OK ||
                bind_text(use.get(), 2, kind_text(kind)) != SQLITE_OK || bind_text(use.get(), 3, name) != SQLITE_OK ||
                sqlite3_step(use.get()) != SQLITE_DONE) {
                error = sqlite3_errmsg(c);
                return false;
            }
        }
        // Read once before the loop, because each parameter row inserted below changes the
        // connection's last row id.
        const sqlite3_int64 sequence = sqlite3_last_insert_rowid(c);
        // The position keeps the parameters in the caller's order and lets two of them share a
        // name.
        for (std::size_t position = 0; position < params.size(); ++position) {
            sqlite::StatementUse use(insert_param);
            if (sqlite3_bind_int64(use.get(), 1, sequence) != SQLITE_OK ||
                sqlite3_bind_int64(use.get(), 2, static_cast<sqlite3_int64>(position)) != SQLITE_OK ||
                bind_text(use.get(), 3, params[position].name) != SQLITE_OK ||
                bind_value(use.get(), 4, params[position].value) != SQLITE_OK ||
                sqlite3_step(use.get()) != SQLITE_DONE) {
                error = sqlite3_errmsg(c);
                return false;
            }
        }
        return true;
    }

    bool read_pending(std::size_t limit, std::vector<OutboxEvent>& events, std::string& error) {
        sqlite::StatementUse use(select_pending);
        sqlite3_stmt* s = use.get();
        // A negative limit is SQLite's "no limit".
        const sqlite3_int64 sql_limit = limit > static_cast<std::size_t>(std::numeric_limits<sqlite3_int64>::max())
                                            ? -1
                                            : static_cast<sqlite3_int64>(limit);
        sqlite3_bind_int64(s, 1, sql_limit);
        int rc = SQLITE_ROW;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
            const std::int64_t sequence = sqlite3_column_int64(s, 0);
            // Rows of one event are adjacent, so a new sequence starts a new event. Rows (7, a),
            // (7, b), (8, NULL) give event 7 with two parameters and event 8 with none.
            if (events.empty() || events.back().sequence != sequence) {
                const AnalyticsKind kind = column_text(s, 2) == kind_text(AnalyticsKind::custom)
                                               ? AnalyticsKind::custom
                                               : AnalyticsKind::parameter;
                events.push_back({sequence, sqlite3_column_int64(s, 1), kind, column_text(s, 3), {}});
            }
            // The name decides, as it is NOT NULL in the table and so is NULL only when the join
            // found no parameter. The value may be NULL in a real row.
            if (sqlite3_column_type(s, 4) != SQLITE_NULL)
                events.back().params.push_back({column_text(s, 4), column_value(s, 5)});
        }
        if (rc == SQLITE_DONE) return true;
        error = sqlite3_errmsg(connection.get());
        return false;
    }

    // Inclusive of the given sequence. Both deletes share a transaction, so no event loses its
    // parameters while staying listed. AUTOINCREMENT never reuses a number, so an old sequence
    // cannot match events added later.
    bool drop_up_to(std::int64_t sequence, std::string& error) {
        sqlite3* c = connection.get();
        if (!exec(c, "BEGIN IMMEDIATE", error)) return false;
        bool done = true;
        for (const Statement* statement : {&delete_params, &delete_events}) {
            sqlite::StatementUse use(*statement);
            if (sqlite3_bind_int64(use.get(), 1, sequence) != SQLITE_OK || sqlite3_step(use.get()) != SQLITE_DONE) {
                error = sqlite3_errmsg(c);
                done = false;
                break;
            }
        }
        if (done && exec(c, "COMMIT", error)) return true;
        std::string ignored;
        exec(c, "ROLLBACK", ignored);
        return false;
    }
};

std::int64_t AnalyticsOutbox::wall_clock_ms() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

AnalyticsOutbox::AnalyticsOutbox(std::filesystem::path file, Clock clock)
    : file_(std::move(file)), clock_(std::move(clock)) {
    // Not looked at: if the folder could not be made, opening the file fails below and that is
    // logged.
    std::error_code ec;
    // On a first run the player's data folder may not exist yet.
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);

    std::string error;
    bool broken = false;
    db_ = Database::open(file_, error, broken);
    // Only damaged content is moved away. A locked or unreadable file stays in place, since its
    // events may be intact. The failed open has already released its connection, so the file is
    // closed before the move.
    if (!db_ && broken) {
        std::error_code move_error;
        const std::filesystem::path aside = move_aside(file_, std::chrono::system_clock::now(), move_error);
        if (aside.empty()) {
            log::error("analytics outbox: cannot read " + file_.string() + " (" + error + ") nor move it aside (" +
                       move_error.message() + "); analytics events will be dropped");
            return;
        }
        log::warning("analytics outbox: cannot read " + file_.string() + " (" + error + "); moved it to " +
                     aside.string() + " and started a fresh outbox");
        // Tried once more on the now free path; a second failure leaves db_ null and is logged
        // below.
        db_ = Database::open(file_, error, broken);
    }
    if (!db_)
        log::error("analytics outbox: cannot open " + file_.string() + " (" + error +
                   "); analytics events will be dropped");
}

// Defined here because destroying the unique_ptr needs the complete Database type.
AnalyticsOutbox::~AnalyticsOutbox() = default;

void AnalyticsOutbox::custom_event(std::string_view name) { append(AnalyticsKind::custom, name, {}); }

void AnalyticsOutbox::parameter_event(std::string_view name, const AnalyticsParams& params) {
    append(AnalyticsKind::parameter, name, params);
}

void AnalyticsOutbox::append(AnalyticsKind kind, std::string_view name, const AnalyticsParams& params) {
    // This text stands only when db_ is null; a failed write replaces it.
    std::string error = "no outbox file is open";
    // Catches what the clock or an allocation may throw, so a lost event costs the game a warning
    // and nothing more.
    try {
        if (db_ && db_->write_event(clock_(), kind, name, params, error)) return;
    } catch (const std::exception& e) {
        error = e.what();
    }
    log::warning("analytics outbox: dropped event \"" + std::string(name) + "\": " + error);
}

std::vector<OutboxEvent> AnalyticsOutbox::pending(std::size_t limit) const {
    std::vector<OutboxEvent> events;
    if (!db_) return events;
    std::string error;
    if (db_->read_pending(limit, events, error)) return events;
    log::warning("analytics outbox: cannot list pending events: " + error);
    // Drops what was read before the error: the last event might lack some parameters, and marking
    // it sent would lose them.
    return {};
}

// Without an open file this does nothing. After a failed delete the events remain, so pending()
// lists them again and they may be sent twice.
void AnalyticsOutbox::mark_sent(std::int64_t up_to_sequence) {
    std::string error;
    if (db_ && !db_->drop_up_to(up_to_sequence, error))
        log::warning("analytics outbox: cannot drop sent events: " + error);
}

}  // namespace engine
