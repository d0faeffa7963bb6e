#pragma once
// A persistent key -> int/float/string store in one SQLite file: the player's
// preferences and progress. Every write is its own committed transaction and is
// on disk when the call returns.

#include "engine/prefs/sqlite_handle.h"

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class PrefStore {
public:
    // Opens (creating if needed) the store at `file`, creating parent folders.
    // A file that cannot be opened or read as a store (garbage, wrong schema,
    // failed integrity check) is moved aside to "<file>.broken-<UTC timestamp>",
    // an error line names both paths, and a fresh store takes its place. If no
    // store can be had at `file` at all, the error is logged and the returned
    // store lives in memory only, so the game still runs.
    static std::unique_ptr<PrefStore> open(const std::filesystem::path& file);
    // A private store that lives as long as the object; for tests.
    static std::unique_ptr<PrefStore> open_in_memory();

    ~PrefStore();
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    bool has_key(std::string_view key) const;
    // Each getter returns `fallback` when the key is absent or holds another type.
    int get_int(std::string_view key, int fallback = 0) const;
    float get_float(std::string_view key, float fallback = 0.0f) const;
    std::string get_string(std::string_view key, std::string_view fallback = {}) const;

    // A key holds one value; setting it with another type replaces the old value.
    void set_int(std::string_view key, int value);
    // NaN cannot be stored (SQLite reads it as NULL): the write is refused with a warning.
    void set_float(std::string_view key, float value);
    void set_string(std::string_view key, std::string_view value);
    void delete_key(std::string_view key);
    void delete_all();

    // Folds the write-ahead log into the store's own file, so that the file
    // alone holds every value (a copy of the data folder taken while the game
    // is away, say). No write needs it to be durable.
    void checkpoint();

    std::vector<std::string> keys() const;  // sorted bytewise
    bool integrity_ok() const;
    const std::filesystem::path& path() const { return path_; }  // empty for in-memory

private:
    struct Statements {
        sqlite::Statement select_value;
        sqlite::Statement upsert;
        sqlite::Statement delete_key;
        sqlite::Statement delete_all;
        sqlite::Statement select_keys;
    };

    struct Failure;  // why a file could not be opened as a store

    PrefStore(std::filesystem::path path, sqlite::Database db, Statements statements);
    // Opens `file` (in memory when empty) as a store, or says why it is not one.
    static std::unique_ptr<PrefStore> connect(const std::filesystem::path& file, Failure& failure);

    template <typename T, typename Read>
    T read(std::string_view key, T fallback, Read&& read_column) const;
    template <typename Bind>
    void write(std::string_view key, Bind&& bind_value);
    void run(const sqlite::Statement& statement, std::optional<std::string_view> key, std::string_view what);

    std::filesystem::path path_;
    sqlite::Database db_;  // declared before the statements so that it is released after them
    Statements statements_;
    // Calls share the prepared statements; this keeps a bind-step-reset sequence whole.
    mutable std::mutex mutex_;
};

}  // namespace engine
