#pragma once
// A persistent key -> int/float/string store in one SQLite file: the player's
// preferences and progress. Reads come from memory; every change is in memory
// at once and written behind, on a thread of the store's own, each change (or
// each Transaction's changes together) as one committed transaction, so a
// kill or a power cut leaves the file as it was before or after a change,
// never between. flush() waits until what was changed is on disk.

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/prefs/file_lock.h"
#include "engine/prefs/pref_value.h"

namespace engine {

class WriteBehind;

class PrefStore {
public:
    // Opens (creating if needed) the store at `file`, creating parent folders.
    // - A file proven not to be a sound store (not a database, corrupt, failing
    //   its integrity check, another program's, a later format) is moved aside
    //   to "<file>.broken-<UTC timestamp>", an error line names both paths, and
    //   a fresh store takes its place.
    // - Any other trouble (a permission, a full disk, too many open files, a
    //   lock held elsewhere) leaves the file where it is, untouched: the store
    //   plays on in memory from what could be read of it, and saving_ok() is
    //   false.
    // - While another store object, in this process or another, has the file
    //   open (a second copy of the game on the same data folder), this one
    //   reads it but writes nothing to it, and saving_ok() is false.
    static std::unique_ptr<PrefStore> open(const std::filesystem::path& file);
    // A private store that lives as long as the object; for tests.
    static std::unique_ptr<PrefStore> open_in_memory();

    // Writes what is still unwritten (one more try) and closes the file.
    ~PrefStore();
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    bool has_key(std::string_view key) const;
    // Each getter returns `fallback` when the key is absent or holds another
    // type (for get_int: anything but a 32-bit whole number). A key holding a
    // value of another type is named in a warning with its value, once, and
    // the value is kept as it is until a setter writes the key.
    int get_int(std::string_view key, int fallback = 0) const;
    float get_float(std::string_view key, float fallback = 0.0f) const;
    std::string get_string(std::string_view key, std::string_view fallback = {}) const;

    // A key holds one value; setting it with another type replaces the old value.
    void set_int(std::string_view key, int value);
    // NaN cannot be stored (SQLite reads it as NULL): the write is refused with a warning.
    void set_float(std::string_view key, float value);
    void set_string(std::string_view key, std::string_view value);
    // Adds `amount` to the whole number under `key` (to `fallback` when the key
    // is absent or holds no 32-bit whole number), held to the range of int, and
    // returns the sum. The file gets the addition itself, made by the database
    // on the value stored there.
    int add_int(std::string_view key, int amount, int fallback = 0);
    void delete_key(std::string_view key);
    void delete_all();

    // Every change made on the store while one lives is written in one
    // transaction: the file gets all of them or, if the game dies on the way,
    // none. Transactions nest; the outermost one decides.
    class Transaction {
    public:
        explicit Transaction(PrefStore& store);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;

    private:
        PrefStore& store_;
    };

    // Writes every change made so far to disk and waits for it: true when all
    // of them are there. A write that fails is not waited out (the changes
    // stay queued and are tried again later). For quitting and for going to
    // the background, where the process may be stopped without another word.
    bool flush();
    // False while changes are not reaching the file: it could not be opened,
    // another copy of the game has it, or the last write failed. A store made
    // by open_in_memory() is in memory by design and always reports true.
    bool saving_ok() const;

    std::vector<std::string> keys() const;  // sorted bytewise
    // Flushes, then checks the file; true for a store without one.
    bool integrity_ok();
    // The file changes are written to; empty when they are kept in memory only.
    const std::filesystem::path& path() const { return path_; }

private:
    enum class Saving { in_memory_by_design, to_file, not_saved };

    PrefStore(std::filesystem::path path, PrefValues values, Saving saving);
    // Plays on in memory without touching `file`, from what can be read of it.
    static std::unique_ptr<PrefStore> keep_in_memory(const std::filesystem::path& file, bool read_it,
                                                     const std::string& why);

    // With mutex_ held.
    const PrefValue* find(std::string_view key) const;
    int int_value(std::string_view key, int fallback) const;
    void warn_of_type(std::string_view key, const PrefValue& value, std::string_view wanted,
                      const std::string& used) const;
    void change(PrefChange change);

    std::filesystem::path path_;
    Saving saving_;
    mutable std::mutex mutex_;
    PrefValues values_;
    // Keys whose value of another type has been reported since they were last written.
    mutable std::set<std::string, std::less<>> reported_;
    int transaction_depth_ = 0;
    PrefChanges transaction_;
    std::optional<FileLock> lock_;
    std::unique_ptr<WriteBehind> writer_;  // last: it goes first, writing what is left
};

}  // namespace engine
