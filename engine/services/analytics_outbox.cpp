#include "engine/services/analytics_outbox.h"

#include <sqlite3.h>

#include <chrono>
#include <exception>
#include <limits>
#include <system_error>
#include <utility>

#include "engine/core/log.h"
#include "engine/prefs/move_aside.h"
#include "engine/prefs/sqlite_handle.h"

namespace engine {
namespace {

using sqlite::Statement;

// Marks the file as an outbox, so that another program's SQLite file (the
// preference store, say) is never taken for one and written into. The number
// is repeated in schema_sql, as a pragma takes no parameter.
constexpr std::int64_t outbox_application_id = 1146310209;  // "DSNA"

// The value column has no declared type on purpose: any declared type would
// give it an affinity that turns a text value such as "3" into a number.
constexpr const char* schema_sql = R"sql(
BEGIN IMMEDIATE;
PRAGMA application_id = 1146310209;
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
COMMIT;
)sql";

// What an outbox holds besides its own two tables: SQLite's own for
// AUTOINCREMENT and the index of the parameters' key.
constexpr const char* foreign_objects_sql =
    "SELECT count(*) FROM sqlite_schema WHERE name NOT IN"
    " ('events', 'event_params', 'sqlite_sequence', 'sqlite_autoindex_event_params_1')";

// The waiting events numbered 1, 2, 3 ... in their order, their parameters
// with them, and the numbering going on from there. Through negative numbers,
// so that no new number meets an old one on the way.
constexpr const char* renumber_sql = R"sql(
CREATE TEMP TABLE renumbered AS
    SELECT sequence AS old, row_number() OVER (ORDER BY sequence) AS new FROM events;
UPDATE event_params SET sequence = -(SELECT new FROM renumbered WHERE old = event_params.sequence);
UPDATE event_params SET sequence = -sequence;
UPDATE events SET sequence = -(SELECT new FROM renumbered WHERE old = events.sequence);
UPDATE events SET sequence = -sequence;
UPDATE sqlite_sequence SET seq = (SELECT count(*) FROM events) WHERE name = 'events';
DROP TABLE renumbered;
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

// sqlite3_bind_text treats a null pointer as SQL NULL, and an empty
// string_view may carry one: an empty name is still a name.
int bind_text(sqlite3_stmt* statement, int index, std::string_view text) {
    return sqlite3_bind_text64(statement, index, text.empty() ? "" : text.data(), text.size(), SQLITE_TRANSIENT,
                               SQLITE_UTF8);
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

struct AnalyticsOutbox::Database {
    sqlite::Database connection;
    Statement insert_event;
    Statement insert_param;
    Statement select_pending;
    Statement delete_params;
    Statement delete_events;

    // Why a file could not be opened as an outbox.
    enum class Fault {
        none,
        broken,   // its content is damaged: not a database, corrupt, a table of another shape
        foreign,  // a sound database of another program's
        trouble   // a lock, a permission, a missing folder
    };

    // On failure `error` says why and `fault` what kind of failure it is.
    static std::unique_ptr<Database> open(const std::filesystem::path& file, std::string& error, Fault& fault) {
        auto db = std::make_unique<Database>();
        fault = Fault::trouble;
        bool broken = false;
        const auto failed = [&]() -> std::unique_ptr<Database> {
            if (broken) fault = Fault::broken;
            return nullptr;
        };
        sqlite3* raw = nullptr;
        const int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        db->connection.reset(raw);
        if (rc != SQLITE_OK) {
            error = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
            return nullptr;
        }
        sqlite3* c = raw;
        // Only read until the file is known to be an outbox (or blank):
        // another program's database is left exactly as it is.
        if (!db->intact(error, broken)) return failed();
        bool foreign = false;
        if (!db->ours(error, broken, foreign)) {
            if (foreign) fault = Fault::foreign;
            return failed();
        }
        // Analytics can lose the last events of a power cut, but a frame must
        // never wait for the disk: write-ahead log without a sync per commit.
        // The busy timeout stays 0 so a lock held elsewhere fails at once.
        if (!exec(c, "PRAGMA journal_mode = WAL", error) || !exec(c, "PRAGMA synchronous = NORMAL", error)) {
            broken = content_fault(sqlite3_errcode(c));
            return failed();
        }
        if (!exec(c, schema_sql, error)) {
            const int code = sqlite3_errcode(c);
            std::string ignored;
            exec(c, "ROLLBACK", ignored);
            broken = code == SQLITE_ERROR || content_fault(code);
            return failed();
        }
        if (!prepare(c, "INSERT INTO events (timestamp_ms, kind, name) VALUES (?1, ?2, ?3)", db->insert_event, error) ||
            !prepare(c, "INSERT INTO event_params (sequence, position, name, value) VALUES (?1, ?2, ?3, ?4)",
                     db->insert_param, error) ||
            !prepare(c, select_pending_sql, db->select_pending, error) ||
            !prepare(c, "DELETE FROM event_params WHERE sequence <= ?1", db->delete_params, error) ||
            !prepare(c, "DELETE FROM events WHERE sequence <= ?1", db->delete_events, error)) {
            // A plain error here is a table of another shape under our names.
            const int code = sqlite3_errcode(c);
            broken = code == SQLITE_ERROR || content_fault(code);
            return failed();
        }
        fault = Fault::none;
        return db;
    }

    // An outbox, a blank file, or an outbox of a build that did not mark its
    // files yet (only its own tables, no application id).
    bool ours(std::string& error, bool& broken, bool& foreign) {
        sqlite3* c = connection.get();
        Statement id_query, foreign_query;
        if (!prepare(c, "PRAGMA application_id", id_query, error) || sqlite3_step(id_query.get()) != SQLITE_ROW ||
            !prepare(c, foreign_objects_sql, foreign_query, error) ||
            sqlite3_step(foreign_query.get()) != SQLITE_ROW) {
            error = sqlite3_errmsg(c);
            broken = content_fault(sqlite3_errcode(c));
            return false;
        }
        const std::int64_t id = sqlite3_column_int64(id_query.get(), 0);
        const std::int64_t others = sqlite3_column_int64(foreign_query.get(), 0);
        if (id == outbox_application_id || (id == 0 && others == 0)) return true;
        error = id != 0 ? "not an analytics outbox (application id " + std::to_string(id) + ")"
                        : "not an analytics outbox (it holds tables of its own)";
        foreign = true;
        return false;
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

    // The whole event or nothing of it. When the numbers have run out at the
    // top of 64 bits (only a damaged or edited file gets there), the waiting
    // events are numbered afresh and the event is written after them.
    bool write_event(std::int64_t timestamp_ms, AnalyticsKind kind, std::string_view name,
                     const AnalyticsParams& params, std::string& error) {
        if (try_write_event(timestamp_ms, kind, name, params, error)) return true;
        if (!sequence_exhausted()) return false;
        if (!renumber(error)) return false;
        log::warning("analytics outbox: the event numbers ran out; the waiting events are numbered afresh from 1");
        return try_write_event(timestamp_ms, kind, name, params, error);
    }

    bool try_write_event(std::int64_t timestamp_ms, AnalyticsKind kind, std::string_view name,
                         const AnalyticsParams& params, std::string& error) {
        sqlite3* c = connection.get();
        if (!exec(c, "BEGIN IMMEDIATE", error)) return false;
        if (insert(timestamp_ms, kind, name, params, error) && exec(c, "COMMIT", error)) return true;
        std::string ignored;
        exec(c, "ROLLBACK", ignored);
        return false;
    }

    bool sequence_exhausted() {
        Statement query;
        std::string ignored;
        return prepare(connection.get(), "SELECT seq FROM sqlite_sequence WHERE name = 'events'", query, ignored) &&
               sqlite3_step(query.get()) == SQLITE_ROW &&
               sqlite3_column_int64(query.get(), 0) == std::numeric_limits<sqlite3_int64>::max();
    }

    bool renumber(std::string& error) {
        sqlite3* c = connection.get();
        if (!exec(c, "BEGIN IMMEDIATE", error)) return false;
        if (exec(c, renumber_sql, error) && exec(c, "COMMIT", error)) return true;
        std::string ignored;
        exec(c, "ROLLBACK", ignored);
        exec(c, "DROP TABLE IF EXISTS temp.renumbered", ignored);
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
    std::error_code ec;
    // On a first run the player's data folder may not exist yet.
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);

    std::string error;
    Database::Fault fault = Database::Fault::none;
    db_ = Database::open(file_, error, fault);
    if (fault == Database::Fault::foreign) {
        log::error("analytics outbox: " + file_.string() + " is " + error +
                   "; it is left as it is and analytics events will be dropped");
        return;
    }
    if (!db_ && fault == Database::Fault::broken) {
        std::error_code move_error;
        const std::filesystem::path aside = move_aside(file_, std::chrono::system_clock::now(), move_error);
        if (aside.empty()) {
            log::error("analytics outbox: cannot read " + file_.string() + " (" + error + ") nor move it aside (" +
                       move_error.message() + "); analytics events will be dropped");
            return;
        }
        log::warning("analytics outbox: cannot read " + file_.string() + " (" + error + "); moved it to " +
                     aside.string() + " and started a fresh outbox");
        db_ = Database::open(file_, error, fault);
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
