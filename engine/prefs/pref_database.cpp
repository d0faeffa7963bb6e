#include "engine/prefs/pref_database.h"

#include <sqlite3.h>

#include <cstdint>
#include <fstream>
#include <string_view>
#include <utility>

#include "engine/core/log.h"

namespace engine {
namespace {

// Written into the database header so that another program's SQLite file, or
// a store from a later version of the game, is recognised as not ours.
// The number is repeated in initialise_sql, as a pragma takes no parameter.
constexpr std::int64_t application_id = 1146310224;  // "DSNP"
constexpr std::int64_t format_version = 1;
constexpr const char* initialise_sql =
    "BEGIN IMMEDIATE;"
    "PRAGMA application_id = 1146310224;"
    "PRAGMA user_version = 1;"
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value ANY NOT NULL) STRICT, WITHOUT ROWID;"
    "COMMIT;";
// As SQLite records it in sqlite_schema. STRICT is what makes ANY keep every
// value with the type it was written with (in a plain table ANY would turn the
// text "12" into the integer 12).
constexpr std::string_view table_sql =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value ANY NOT NULL) STRICT, WITHOUT ROWID";

// WAL: one fsync per committed write instead of the rollback journal's
// several, measured by bench_prefs. FULL makes that fsync part of every commit,
// so a written change also survives a power cut.
constexpr const char* journal_mode_sql = "PRAGMA journal_mode = WAL";
constexpr std::string_view journal_mode_expected = "wal";
constexpr const char* synchronous_sql = "PRAGMA synchronous = FULL";

// At start-up a second program briefly holding a write lock is waited for
// rather than taken for trouble.
constexpr int open_busy_timeout_ms = 2000;

constexpr const char* upsert_sql =
    "INSERT INTO prefs (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value";
// The addition happens in the database, on the value stored there, so that
// nothing read earlier can be written back over a newer value. A value that is
// not a 32-bit whole number is replaced by ?3, which the store computed from
// the key's default exactly as it answers reads of such a value.
constexpr const char* add_sql =
    "INSERT INTO prefs (key, value) VALUES (?1, ?3) ON CONFLICT (key) DO UPDATE SET value ="
    " CASE WHEN typeof(value) = 'integer' AND value BETWEEN -2147483648 AND 2147483647"
    " THEN max(-2147483648, min(2147483647, value + ?2)) ELSE ?3 END";
constexpr const char* delete_key_sql = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* delete_all_sql = "DELETE FROM prefs";
constexpr const char* select_all_sql = "SELECT key, value FROM prefs";

// sqlite3_bind_text and _blob treat a null pointer as SQL NULL, and an empty
// string may carry one; the empty key and the empty string are real values here.
int bind_text(sqlite3_stmt* statement, int index, std::string_view text) {
    return sqlite3_bind_text64(statement, index, text.empty() ? "" : text.data(), text.size(), SQLITE_STATIC,
                               SQLITE_UTF8);
}

int bind_value(sqlite3_stmt* statement, int index, const PrefValue& value) {
    if (const auto* number = std::get_if<std::int64_t>(&value)) return sqlite3_bind_int64(statement, index, *number);
    if (const auto* real = std::get_if<double>(&value)) return sqlite3_bind_double(statement, index, *real);
    if (const auto* text = std::get_if<std::string>(&value)) return bind_text(statement, index, *text);
    const std::string& bytes = std::get<PrefBlob>(value).bytes;
    return sqlite3_bind_blob64(statement, index, bytes.empty() ? "" : bytes.data(), bytes.size(), SQLITE_STATIC);
}

std::string column_bytes(sqlite3_stmt* statement, int column, bool blob) {
    const void* data = blob ? sqlite3_column_blob(statement, column) : sqlite3_column_text(statement, column);
    const int size = sqlite3_column_bytes(statement, column);
    return data ? std::string(static_cast<const char*>(data), static_cast<std::size_t>(size)) : std::string();
}

PrefValue column_value(sqlite3_stmt* statement, int column) {
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER: return std::int64_t{sqlite3_column_int64(statement, column)};
    case SQLITE_FLOAT: return sqlite3_column_double(statement, column);
    case SQLITE_BLOB: return PrefBlob{column_bytes(statement, column, true)};
    default: return column_bytes(statement, column, false);
    }
}

sqlite::Statement prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* raw = nullptr;
    sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    return sqlite::Statement(raw);
}

// First column of the first row of a statement without parameters.
template <typename T, typename Column>
std::optional<T> query_one(sqlite3* db, const char* sql, Column column) {
    const sqlite::Statement statement = prepare(db, sql);
    if (!statement) return std::nullopt;
    if (sqlite3_step(statement.get()) != SQLITE_ROW) return std::nullopt;
    return column(statement.get());
}

std::optional<std::int64_t> query_int(sqlite3* db, const char* sql) {
    return query_one<std::int64_t>(db, sql, [](sqlite3_stmt* s) { return sqlite3_column_int64(s, 0); });
}

std::optional<std::string> query_text(sqlite3* db, const char* sql) {
    return query_one<std::string>(db, sql, [](sqlite3_stmt* s) { return column_bytes(s, 0, false); });
}

// "ok" when the database is sound, otherwise SQLite's first complaint; empty
// when the check could not run at all (sqlite3_errmsg then says why).
std::string run_integrity_check(sqlite3* db) {
    return query_text(db, "PRAGMA integrity_check").value_or(std::string());
}

// SQLite takes a file too short to hold a page for an empty database and would
// write a fresh store over it, so anything but nothing or a database header is
// refused before SQLite sees it. An empty file is what a store whose creation
// was cut short leaves behind.
bool empty_or_database(const std::filesystem::path& file) {
    static constexpr std::string_view header("SQLite format 3\0", 16);
    std::ifstream in(file, std::ios::binary);
    if (!in) return true;  // absent, or unreadable: SQLite says which
    char start[16];
    in.read(start, sizeof start);
    return in.gcount() == 0 || std::string_view(start, static_cast<std::size_t>(in.gcount())) == header;
}

PrefFailure failure_of(sqlite3* db, int open_code) {
    if (!db) return {open_code, sqlite3_errstr(open_code)};
    return {sqlite3_extended_errcode(db), sqlite3_errmsg(db)};
}

std::optional<PrefValues> select_all(sqlite3_stmt* statement) {
    PrefValues values;
    int code;
    while ((code = sqlite3_step(statement)) == SQLITE_ROW)
        values.insert_or_assign(column_bytes(statement, 0, false), column_value(statement, 1));
    if (code != SQLITE_DONE) return std::nullopt;
    return values;
}

}  // namespace

bool PrefFailure::broken() const {
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::unique_ptr<PrefDatabase> PrefDatabase::connect(const std::filesystem::path& file, PrefFailure& failure) {
    const auto refuse = [&failure](int code, std::string reason) -> std::unique_ptr<PrefDatabase> {
        failure = {code, std::move(reason)};
        return nullptr;
    };
    if (!empty_or_database(file)) return refuse(SQLITE_NOTADB, "not an SQLite database");

    sqlite3* raw = nullptr;
    const int open_code = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    sqlite::Database db(raw);
    // For a call that just failed: SQLite's own code and message.
    const auto sqlite_failed = [&] {
        failure = failure_of(db.get(), open_code);
        return nullptr;
    };
    if (open_code != SQLITE_OK) return sqlite_failed();
    sqlite3_extended_result_codes(db.get(), 1);
    sqlite3_busy_timeout(db.get(), open_busy_timeout_ms);

    // Reading anything is what exposes a file that is not a database at all.
    const std::string integrity = run_integrity_check(db.get());
    if (integrity.empty()) return sqlite_failed();
    if (integrity != "ok") return refuse(SQLITE_CORRUPT, "integrity check failed: " + integrity);

    const auto objects = query_int(db.get(), "SELECT count(*) FROM sqlite_schema");
    const auto id = query_int(db.get(), "PRAGMA application_id");
    const auto version = query_int(db.get(), "PRAGMA user_version");
    if (!objects || !id || !version) return sqlite_failed();
    const bool blank = *objects == 0 && *id == 0 && *version == 0;
    if (!blank) {
        if (*id != application_id)
            return refuse(SQLITE_NOTADB, "not a preference store (application id " + std::to_string(*id) + ")");
        if (*version != format_version)
            return refuse(SQLITE_NOTADB, "store format " + std::to_string(*version) + ", this build reads " +
                                             std::to_string(format_version));
        const auto layout =
            query_text(db.get(), "SELECT sql FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'");
        if (layout.value_or(std::string()) != table_sql) return refuse(SQLITE_NOTADB, "unexpected table layout");
    }

    const auto mode = query_text(db.get(), journal_mode_sql);
    if (!mode) return sqlite_failed();
    if (*mode != journal_mode_expected)
        log::warning("prefs: " + file.string() + " runs in journal mode " + *mode + " instead of " +
                     std::string(journal_mode_expected));
    if (sqlite3_exec(db.get(), synchronous_sql, nullptr, nullptr, nullptr) != SQLITE_OK) return sqlite_failed();
    if (blank && sqlite3_exec(db.get(), initialise_sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
        failure = failure_of(db.get(), open_code);
        sqlite3_exec(db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        return nullptr;
    }

    Statements statements{prepare(db.get(), upsert_sql), prepare(db.get(), add_sql),
                          prepare(db.get(), delete_key_sql), prepare(db.get(), delete_all_sql),
                          prepare(db.get(), select_all_sql)};
    if (!statements.upsert || !statements.add || !statements.delete_key || !statements.delete_all ||
        !statements.select_all)
        return sqlite_failed();
    return std::unique_ptr<PrefDatabase>(new PrefDatabase(std::move(db), std::move(statements)));
}

std::optional<PrefValues> PrefDatabase::read_snapshot(const std::filesystem::path& file, PrefFailure& failure) {
    if (!empty_or_database(file)) {
        failure = {SQLITE_NOTADB, "not an SQLite database"};
        return std::nullopt;
    }
    sqlite3* raw = nullptr;
    const int open_code = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    const sqlite::Database db(raw);
    if (open_code != SQLITE_OK) {
        failure = failure_of(db.get(), open_code);
        return std::nullopt;
    }
    sqlite3_extended_result_codes(db.get(), 1);
    sqlite3_busy_timeout(db.get(), open_busy_timeout_ms);
    const auto id = query_int(db.get(), "PRAGMA application_id");
    if (!id) {
        failure = failure_of(db.get(), open_code);
        return std::nullopt;
    }
    // A file of another program, or a blank one, has nothing of the player's.
    if (*id != application_id) {
        failure = {SQLITE_NOTADB, "not a preference store (application id " + std::to_string(*id) + ")"};
        return std::nullopt;
    }
    const sqlite::Statement statement = prepare(db.get(), select_all_sql);
    std::optional<PrefValues> values = statement ? select_all(statement.get()) : std::nullopt;
    if (!values) failure = failure_of(db.get(), open_code);
    return values;
}

PrefDatabase::PrefDatabase(sqlite::Database db, Statements statements)
    : db_(std::move(db)), statements_(std::move(statements)) {}

PrefDatabase::~PrefDatabase() = default;

PrefFailure PrefDatabase::failure_now() const { return failure_of(db_.get(), SQLITE_OK); }

std::optional<PrefValues> PrefDatabase::read_all(PrefFailure& failure) const {
    const sqlite::StatementUse use(statements_.select_all);
    auto values = select_all(use.get());
    if (!values) failure = failure_now();
    return values;
}

bool PrefDatabase::run_changes(const PrefChanges& changes) {
    for (const PrefChange& change : changes) {
        const sqlite::Statement* statement = nullptr;
        switch (change.kind) {
        case PrefChange::Kind::set: statement = &statements_.upsert; break;
        case PrefChange::Kind::add: statement = &statements_.add; break;
        case PrefChange::Kind::erase: statement = &statements_.delete_key; break;
        case PrefChange::Kind::erase_all: statement = &statements_.delete_all; break;
        }
        const sqlite::StatementUse use(*statement);
        int code = SQLITE_OK;
        if (change.kind != PrefChange::Kind::erase_all) code = bind_text(use.get(), 1, change.key);
        if (code == SQLITE_OK && change.kind == PrefChange::Kind::set) code = bind_value(use.get(), 2, change.value);
        if (code == SQLITE_OK && change.kind == PrefChange::Kind::add) {
            code = sqlite3_bind_int64(use.get(), 2, change.amount);
            if (code == SQLITE_OK) code = bind_value(use.get(), 3, change.value);
        }
        if (code == SQLITE_OK) code = sqlite3_step(use.get());
        if (code != SQLITE_DONE) return false;
    }
    return true;
}

bool PrefDatabase::apply(const PrefChanges& changes, PrefFailure& failure) {
    sqlite3* db = db_.get();
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK && run_changes(changes) &&
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK)
        return true;
    failure = failure_now();
    // SQLite rolls some failures back by itself; whatever is left open goes.
    if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

bool PrefDatabase::integrity_ok() const { return run_integrity_check(db_.get()) == "ok"; }

void PrefDatabase::set_busy_timeout(int milliseconds) { sqlite3_busy_timeout(db_.get(), milliseconds); }

}  // namespace engine
