#include "engine/prefs/pref_store.h"

#include "engine/core/log.h"
#include "engine/prefs/move_aside.h"

#include <sqlite3.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <optional>
#include <utility>

namespace engine {

struct PrefStore::Failure {
    int code = SQLITE_OK;
    std::string reason;
};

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
// so an acknowledged write also survives a power cut.
constexpr const char* journal_mode_sql = "PRAGMA journal_mode = WAL";
constexpr std::string_view journal_mode_expected = "wal";
constexpr const char* synchronous_sql = "PRAGMA synchronous = FULL";

// A second copy of the game holding a write lock should make this one wait,
// not see a broken store.
constexpr int busy_timeout_ms = 2000;

constexpr const char* select_value_sql = "SELECT value FROM prefs WHERE key = ?1";
constexpr const char* upsert_sql =
    "INSERT INTO prefs (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value";
constexpr const char* delete_key_sql = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* delete_all_sql = "DELETE FROM prefs";
constexpr const char* select_keys_sql = "SELECT key FROM prefs ORDER BY key";

// sqlite3_bind_text treats a null pointer as SQL NULL, and an empty string_view
// may carry one; the empty key and the empty string are real values here.
int bind_text(sqlite3_stmt* statement, int index, std::string_view text) {
    return sqlite3_bind_text64(statement, index, text.empty() ? "" : text.data(), text.size(), SQLITE_STATIC,
                               SQLITE_UTF8);
}

std::string column_string(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    const int size = sqlite3_column_bytes(statement, column);
    return text ? std::string(text, static_cast<std::size_t>(size)) : std::string();
}

std::string describe(const std::filesystem::path& path) {
    return path.empty() ? std::string("the in-memory store") : path.string();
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
    return query_one<std::string>(db, sql, [](sqlite3_stmt* s) { return column_string(s, 0); });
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

bool in_use_elsewhere(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

}  // namespace

std::unique_ptr<PrefStore> PrefStore::connect(const std::filesystem::path& file, Failure& failure) {
    const bool in_memory = file.empty();
    const auto refuse = [&failure](int code, std::string reason) -> std::unique_ptr<PrefStore> {
        failure.code = code;
        failure.reason = std::move(reason);
        return nullptr;
    };
    if (!in_memory && !empty_or_database(file)) return refuse(SQLITE_NOTADB, "not an SQLite database");

    sqlite3* raw = nullptr;
    const int open_code = sqlite3_open_v2(in_memory ? ":memory:" : file.c_str(), &raw,
                                          SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    sqlite::Database db(raw);
    // For a call that just failed: SQLite's own code and message.
    const auto sqlite_failed = [&] {
        if (!db) return refuse(open_code, sqlite3_errstr(open_code));
        return refuse(sqlite3_extended_errcode(db.get()), sqlite3_errmsg(db.get()));
    };
    if (open_code != SQLITE_OK) return sqlite_failed();
    sqlite3_busy_timeout(db.get(), busy_timeout_ms);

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

    if (!in_memory) {
        const auto mode = query_text(db.get(), journal_mode_sql);
        if (!mode) return sqlite_failed();
        if (*mode != journal_mode_expected)
            log::warning("prefs: " + file.string() + " runs in journal mode " + *mode + " instead of " +
                         std::string(journal_mode_expected));
        if (sqlite3_exec(db.get(), synchronous_sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            return sqlite_failed();
    }
    if (blank && sqlite3_exec(db.get(), initialise_sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        return sqlite_failed();

    Statements statements{prepare(db.get(), select_value_sql), prepare(db.get(), upsert_sql),
                          prepare(db.get(), delete_key_sql), prepare(db.get(), delete_all_sql),
                          prepare(db.get(), select_keys_sql)};
    if (!statements.select_value || !statements.upsert || !statements.delete_key || !statements.delete_all ||
        !statements.select_keys)
        return sqlite_failed();
    return std::unique_ptr<PrefStore>(new PrefStore(file, std::move(db), std::move(statements)));
}

std::unique_ptr<PrefStore> PrefStore::open(const std::filesystem::path& file) {
    std::error_code folder_error;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), folder_error);

    Failure failure;
    if (auto store = connect(file, failure)) return store;

    const auto keep_in_memory = [&](const std::string& why) {
        log::error("prefs: " + why + "; progress is kept in memory only until the game quits");
        return open_in_memory();
    };
    if (folder_error)
        return keep_in_memory("cannot create the folder of " + file.string() + ": " + folder_error.message());
    if (in_use_elsewhere(failure.code))
        return keep_in_memory(file.string() + " is in use by another process (" + failure.reason + ")");

    std::error_code move_error;
    const std::filesystem::path broken = move_aside(file, std::chrono::system_clock::now(), move_error);
    if (broken.empty())
        return keep_in_memory("cannot open " + file.string() + " (" + failure.reason +
                              ") and cannot move it aside: " + move_error.message());
    log::error("prefs: cannot read " + file.string() + " as a preference store (" + failure.reason +
               "); moved it to " + broken.string() + " and started a fresh store");

    Failure fresh_failure;
    if (auto store = connect(file, fresh_failure)) return store;
    return keep_in_memory("cannot create a fresh store at " + file.string() + " (" + fresh_failure.reason + ")");
}

std::unique_ptr<PrefStore> PrefStore::open_in_memory() {
    Failure failure;
    auto store = connect({}, failure);
    // Only running out of memory stops SQLite from making an empty in-memory
    // database, and the game cannot go on without a store.
    if (!store) {
        log::error("prefs: cannot create an in-memory store: " + failure.reason);
        std::abort();
    }
    return store;
}

PrefStore::PrefStore(std::filesystem::path path, sqlite::Database db, Statements statements)
    : path_(std::move(path)), db_(std::move(db)), statements_(std::move(statements)) {}

PrefStore::~PrefStore() = default;

template <typename T, typename Read>
T PrefStore::read(std::string_view key, T fallback, Read&& read_column) const {
    std::lock_guard lock(mutex_);
    const sqlite::StatementUse use(statements_.select_value);
    int code = bind_text(use.get(), 1, key);
    if (code == SQLITE_OK) code = sqlite3_step(use.get());
    if (code == SQLITE_ROW) return read_column(use.get()).value_or(fallback);
    if (code != SQLITE_DONE)
        log::error("prefs: cannot read \"" + std::string(key) + "\" from " + describe(path_) + ": " +
                   sqlite3_errmsg(db_.get()));
    return fallback;
}

template <typename Bind>
void PrefStore::write(std::string_view key, Bind&& bind_value) {
    std::lock_guard lock(mutex_);
    const sqlite::StatementUse use(statements_.upsert);
    int code = bind_text(use.get(), 1, key);
    if (code == SQLITE_OK) code = bind_value(use.get());
    if (code == SQLITE_OK) code = sqlite3_step(use.get());
    if (code != SQLITE_DONE)
        log::error("prefs: cannot write \"" + std::string(key) + "\" to " + describe(path_) + ": " +
                   sqlite3_errmsg(db_.get()));
}

void PrefStore::run(const sqlite::Statement& statement, std::optional<std::string_view> key, std::string_view what) {
    std::lock_guard lock(mutex_);
    const sqlite::StatementUse use(statement);
    int code = key ? bind_text(use.get(), 1, *key) : SQLITE_OK;
    if (code == SQLITE_OK) code = sqlite3_step(use.get());
    if (code != SQLITE_DONE)
        log::error("prefs: cannot " + std::string(what) + (key ? " \"" + std::string(*key) + "\"" : std::string()) +
                   " in " + describe(path_) + ": " + sqlite3_errmsg(db_.get()));
}

bool PrefStore::has_key(std::string_view key) const {
    return read(key, false, [](sqlite3_stmt*) { return std::optional<bool>(true); });
}

int PrefStore::get_int(std::string_view key, int fallback) const {
    return read(key, fallback, [](sqlite3_stmt* row) -> std::optional<int> {
        if (sqlite3_column_type(row, 0) != SQLITE_INTEGER) return std::nullopt;
        const std::int64_t value = sqlite3_column_int64(row, 0);
        // Only another program could have put a wider integer here.
        if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return std::nullopt;
        return static_cast<int>(value);
    });
}

float PrefStore::get_float(std::string_view key, float fallback) const {
    return read(key, fallback, [](sqlite3_stmt* row) -> std::optional<float> {
        if (sqlite3_column_type(row, 0) != SQLITE_FLOAT) return std::nullopt;
        const double value = sqlite3_column_double(row, 0);
        if (std::isfinite(value) && std::fabs(value) > std::numeric_limits<float>::max()) return std::nullopt;
        return static_cast<float>(value);
    });
}

std::string PrefStore::get_string(std::string_view key, std::string_view fallback) const {
    return read(key, std::string(fallback), [](sqlite3_stmt* row) -> std::optional<std::string> {
        if (sqlite3_column_type(row, 0) != SQLITE_TEXT) return std::nullopt;
        return column_string(row, 0);
    });
}

void PrefStore::set_int(std::string_view key, int value) {
    write(key, [value](sqlite3_stmt* statement) { return sqlite3_bind_int64(statement, 2, value); });
}

void PrefStore::set_float(std::string_view key, float value) {
    if (std::isnan(value)) {
        log::warning("prefs: NaN for \"" + std::string(key) + "\" not stored");
        return;
    }
    write(key, [value](sqlite3_stmt* statement) { return sqlite3_bind_double(statement, 2, value); });
}

void PrefStore::set_string(std::string_view key, std::string_view value) {
    write(key, [value](sqlite3_stmt* statement) { return bind_text(statement, 2, value); });
}

void PrefStore::delete_key(std::string_view key) { run(statements_.delete_key, key, "delete"); }

void PrefStore::delete_all() { run(statements_.delete_all, std::nullopt, "delete all keys"); }

void PrefStore::checkpoint() {
    std::lock_guard lock(mutex_);
    // A reader in another copy of the game can hold the log; the values are safe in it meanwhile.
    if (sqlite3_wal_checkpoint_v2(db_.get(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) != SQLITE_OK)
        log::warning("prefs: cannot fold the log of " + describe(path_) + " into the store: " +
                     sqlite3_errmsg(db_.get()));
}

std::vector<std::string> PrefStore::keys() const {
    std::lock_guard lock(mutex_);
    const sqlite::StatementUse use(statements_.select_keys);
    std::vector<std::string> result;
    int code;
    while ((code = sqlite3_step(use.get())) == SQLITE_ROW) result.push_back(column_string(use.get(), 0));
    if (code != SQLITE_DONE)
        log::error("prefs: cannot list the keys of " + describe(path_) + ": " + sqlite3_errmsg(db_.get()));
    return result;
}

bool PrefStore::integrity_ok() const {
    std::lock_guard lock(mutex_);
    return run_integrity_check(db_.get()) == "ok";
}

}  // namespace engine
