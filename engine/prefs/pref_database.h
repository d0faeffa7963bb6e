#pragma once
// One SQLite connection to a preference store file: opening it with every
// check that tells a store from anything else, reading all it holds, and
// writing a set of changes as one transaction. Not shared between threads:
// its owner serialises the calls.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/prefs/pref_value.h"
#include "engine/prefs/sqlite_handle.h"

namespace engine {

// Why a store file could not be opened, read or written.
struct PrefFailure {
    int code = 0;  // SQLite's (extended) result code
    std::string reason;
    // The file itself is proven not to be a sound store: not a database,
    // corrupt, failing its integrity check, another program's or a later
    // format. Anything else (a permission, a full disk, too many open files,
    // a lock held elsewhere, an I/O error) is trouble around the file.
    bool broken() const;
};

class PrefDatabase {
public:
    // Opens `file` (creating an empty store if there is none), in WAL mode with
    // a sync on every commit; nothing, with `failure` set, if it cannot.
    static std::unique_ptr<PrefDatabase> connect(const std::filesystem::path& file, PrefFailure& failure);
    // What a store file holds, read through a read-only connection that
    // changes nothing on disk; for when the store cannot be written.
    static std::optional<PrefValues> read_snapshot(const std::filesystem::path& file, PrefFailure& failure);

    ~PrefDatabase();
    PrefDatabase(const PrefDatabase&) = delete;
    PrefDatabase& operator=(const PrefDatabase&) = delete;

    std::optional<PrefValues> read_all(PrefFailure& failure) const;
    // All of `changes` in one transaction; on failure nothing of them is written.
    bool apply(const PrefChanges& changes, PrefFailure& failure);
    bool integrity_ok() const;
    // How long a write waits for a lock that another connection holds.
    void set_busy_timeout(int milliseconds);

private:
    struct Statements {
        sqlite::Statement upsert;
        sqlite::Statement add;
        sqlite::Statement delete_key;
        sqlite::Statement delete_all;
        sqlite::Statement select_all;
    };
    PrefDatabase(sqlite::Database db, Statements statements);
    bool run_changes(const PrefChanges& changes);
    PrefFailure failure_now() const;

    sqlite::Database db_;  // declared before the statements so that it is released after them
    Statements statements_;
};

}  // namespace engine
