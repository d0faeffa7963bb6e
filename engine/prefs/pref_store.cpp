/*
 * Serves typed lookups from a map in memory and passes changes on to a background writer when
 * there is one. open() takes the lock, connects, reads all values and only then starts the writer;
 * a failure on the way yields a store without a writer, though a broken file is first moved aside
 * for a fresh one. Setters update the map, then call change(), which queues the change or collects
 * it for an open Transaction. The mutex stays held during that hand-over, so the writer receives
 * changes in the order memory saw them.
 */
#include "engine/prefs/pref_store.h"

#include <chrono>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <utility>

#include "engine/core/log.h"
#include "engine/prefs/move_aside.h"
#include "engine/prefs/pref_database.h"
#include "engine/prefs/write_behind.h"

namespace engine {
namespace {

// Beside the store: whoever holds it is the one copy of the game that writes.
std::filesystem::path lock_file_of(const std::filesystem::path& file) {
    // += appends without a separator, so "prefs.db" gives "prefs.db.lock" beside it; /= would name
    // something inside it.
    std::filesystem::path lock = file;
    lock += ".lock";
    return lock;
}

// %g keeps six significant digits, so 0.1f, widened to about 0.1000000015, shows as 0.1.
std::string float_text(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

}  // namespace

// The resulting store has an empty path and no writer_, so change() queues nothing and saving_ok()
// is false. The map starts empty when read_it is false or the snapshot fails.
std::unique_ptr<PrefStore> PrefStore::keep_in_memory(const std::filesystem::path& file, bool read_it,
                                                     const std::string& why) {
    PrefValues values;
    std::string outcome = "progress starts afresh in memory";
    if (read_it) {
        PrefFailure failure;
        if (auto snapshot = PrefDatabase::read_snapshot(file, failure)) {
            values = std::move(*snapshot);
            outcome = "progress is read from it";
        } else {
            outcome += " (it cannot be read either: " + failure.reason + ")";
        }
    }
    log::error("prefs: " + why + "; " + outcome + " and kept in memory only until the game quits");
    return std::unique_ptr<PrefStore>(new PrefStore({}, std::move(values), Saving::not_saved));
}

std::unique_ptr<PrefStore> PrefStore::open(const std::filesystem::path& file) {
    std::error_code folder_error;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), folder_error);
    if (folder_error)
        return keep_in_memory(file, false,
                              "cannot create the folder of " + file.string() + ": " + folder_error.message());

    int lock_error = 0;
    // Taken before connect(), because the steps below may create the file or move it aside, which
    // must not happen while another store uses it.
    std::optional<FileLock> lock = FileLock::try_lock(lock_file_of(file), lock_error);
    if (!lock) {
        if (lock_error == EWOULDBLOCK)
            return keep_in_memory(file, true, file.string() + " is in use by another copy of the game");
        return keep_in_memory(file, true,
                              "cannot lock " + lock_file_of(file).string() + " (" + std::strerror(lock_error) +
                                  "); " + file.string() + " is left as it is");
    }

    PrefFailure failure;
    std::unique_ptr<PrefDatabase> db = PrefDatabase::connect(file, failure);
    // Only a file proven broken may be moved; a passing trouble such as a full disk must not cost
    // the player the progress in it.
    if (!db && !failure.broken())
        return keep_in_memory(file, true,
                              "cannot open " + file.string() + " (" + failure.reason + "); it is left as it is");
    if (!db) {
        std::error_code move_error;
        const std::filesystem::path broken = move_aside(file, std::chrono::system_clock::now(), move_error);
        if (broken.empty())
            return keep_in_memory(file, false,
                                  "cannot read " + file.string() + " (" + failure.reason +
                                      ") and cannot move it aside: " + move_error.message());
        log::error("prefs: cannot read " + file.string() + " as a preference store (" + failure.reason +
                   "); moved it to " + broken.string() + " and started a fresh store");
        db = PrefDatabase::connect(file, failure);
        if (!db)
            return keep_in_memory(file, false,
                                  "cannot create a fresh store at " + file.string() + " (" + failure.reason + ")");
    }

    // Read while db is still owned here; below it moves into the writer, whose thread then uses
    // it.
    std::optional<PrefValues> values = db->read_all(failure);
    if (!values)
        return keep_in_memory(file, false,
                              "cannot read " + file.string() + " (" + failure.reason + "); it is left as it is");
    auto store = std::unique_ptr<PrefStore>(new PrefStore(file, std::move(*values), Saving::to_file));
    // The store keeps the lock for as long as it may write: writer_ is destroyed before lock_, so
    // the last flush still runs under it.
    store->lock_ = std::move(lock);
    store->writer_ = std::make_unique<WriteBehind>(std::move(db), file.string());
    return store;
}

std::unique_ptr<PrefStore> PrefStore::open_in_memory() {
    return std::unique_ptr<PrefStore>(new PrefStore({}, {}, Saving::in_memory_by_design));
}

PrefStore::PrefStore(std::filesystem::path path, PrefValues values, Saving saving)
    : path_(std::move(path)), saving_(saving), values_(std::move(values)) {}

// Defined here, where WriteBehind is a complete type, as deleting through its unique_ptr requires.
PrefStore::~PrefStore() = default;

// The pointer leads into values_, so it is good only while the caller holds mutex_ and leaves the
// key in place.
const PrefValue* PrefStore::find(std::string_view key) const {
    const auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

// Remembering the key keeps a getter that is called over and over from flooding the log; change()
// forgets it at the next write.
void PrefStore::warn_of_type(std::string_view key, const PrefValue& value, std::string_view wanted,
                             const std::string& used) const {
    if (reported_.contains(key)) return;
    reported_.emplace(key);
    log::warning("prefs: \"" + log::printable(key, 60) + "\" holds " + describe(value) + ", not " +
                 std::string(wanted) + "; using " + used + " (the stored value is kept until a new one is written)");
}

// Takes no lock, since get_int() and add_int() already hold mutex_ and a std::mutex must not be
// locked twice by one thread. A stored 3000000000 fails holds_int32() and gives the fallback.
int PrefStore::int_value(std::string_view key, int fallback) const {
    const PrefValue* value = find(key);
    if (!value) return fallback;
    if (holds_int32(*value)) return static_cast<int>(std::get<std::int64_t>(*value));
    warn_of_type(key, *value, "a 32-bit whole number", std::to_string(fallback));
    return fallback;
}

void PrefStore::change(PrefChange change) {
    // Done before the writer check, so stores without a file also warn afresh after a write, and
    // before the move below empties change.key.
    reported_.erase(change.key);
    if (change.kind == PrefChange::Kind::erase_all) reported_.clear();
    if (!writer_) return;
    if (transaction_depth_ > 0) {
        transaction_.push_back(std::move(change));
        return;
    }
    PrefChanges single;
    single.push_back(std::move(change));
    writer_->push(std::move(single));
}

bool PrefStore::has_key(std::string_view key) const {
    const std::lock_guard lock(mutex_);
    return find(key) != nullptr;
}

int PrefStore::get_int(std::string_view key, int fallback) const {
    const std::lock_guard lock(mutex_);
    return int_value(key, fallback);
}

float PrefStore::get_float(std::string_view key, float fallback) const {
    const std::lock_guard lock(mutex_);
    const PrefValue* value = find(key);
    if (!value) return fallback;
    // A finite double beyond float's range, such as 1e300, is refused because its conversion is
    // undefined; infinity passes. A stored integer is not converted either and gives the fallback.
    if (const auto* real = std::get_if<double>(value);
        real && !(std::isfinite(*real) && std::fabs(*real) > std::numeric_limits<float>::max()))
        return static_cast<float>(*real);
    warn_of_type(key, *value, "a floating-point number", float_text(fallback));
    return fallback;
}

std::string PrefStore::get_string(std::string_view key, std::string_view fallback) const {
    const std::lock_guard lock(mutex_);
    const PrefValue* value = find(key);
    if (!value) return std::string(fallback);
    if (const auto* text = std::get_if<std::string>(value)) return *text;
    warn_of_type(key, *value, "a text", "\"" + log::printable(fallback, 60) + "\"");
    return std::string(fallback);
}

void PrefStore::set_int(std::string_view key, int value) {
    const std::lock_guard lock(mutex_);
    values_.insert_or_assign(std::string(key), std::int64_t{value});
    change({PrefChange::Kind::set, std::string(key), std::int64_t{value}});
}

// NaN is turned away before anything changes, so the old value stays. Widening to double is exact,
// so get_float() returns the same float.
void PrefStore::set_float(std::string_view key, float value) {
    if (std::isnan(value)) {
        log::warning("prefs: NaN for \"" + log::printable(key, 60) + "\" not stored");
        return;
    }
    const std::lock_guard lock(mutex_);
    values_.insert_or_assign(std::string(key), static_cast<double>(value));
    change({PrefChange::Kind::set, std::string(key), static_cast<double>(value)});
}

void PrefStore::set_string(std::string_view key, std::string_view value) {
    const std::lock_guard lock(mutex_);
    values_.insert_or_assign(std::string(key), std::string(value));
    change({PrefChange::Kind::set, std::string(key), std::string(value)});
}

// Memory gets the finished sum, the file the amount to add. With 10 stored, add_int(key, 5, 100)
// puts 15 in memory and queues amount 5 with value 105, which is meant for a file holding no
// 32-bit number under the key.
int PrefStore::add_int(std::string_view key, int amount, int fallback) {
    const std::lock_guard lock(mutex_);
    const int sum = saturated_add(int_value(key, fallback), amount);
    values_.insert_or_assign(std::string(key), std::int64_t{sum});
    change({PrefChange::Kind::add, std::string(key), std::int64_t{saturated_add(fallback, amount)}, amount});
    return sum;
}

void PrefStore::delete_key(std::string_view key) {
    const std::lock_guard lock(mutex_);
    if (const auto it = values_.find(key); it != values_.end()) values_.erase(it);
    change({PrefChange::Kind::erase, std::string(key), std::int64_t{0}});
}

void PrefStore::delete_all() {
    const std::lock_guard lock(mutex_);
    values_.clear();
    change({PrefChange::Kind::erase_all, {}, std::int64_t{0}});
}

// The depth belongs to the store, not to a thread, so changes other threads make meanwhile join
// the transaction.
PrefStore::Transaction::Transaction(PrefStore& store) : store_(store) {
    const std::lock_guard lock(store_.mutex_);
    ++store_.transaction_depth_;
}

// Inner transactions only lower the depth; the outermost hands over the whole list and leaves an
// empty one. writer_ needs no check: without it change() collects nothing, and the empty test
// returns first.
PrefStore::Transaction::~Transaction() {
    const std::lock_guard lock(store_.mutex_);
    if (--store_.transaction_depth_ > 0 || store_.transaction_.empty()) return;
    store_.writer_->push(std::exchange(store_.transaction_, {}));
}

// Does not take mutex_, so other threads can go on reading and changing values while this waits
// for the disk.
bool PrefStore::flush() {
    if (!writer_) return saving_ok();
    return writer_->flush();
}

// open() sets writer_ before handing out a to_file store, so the pointer is there in that case.
bool PrefStore::saving_ok() const {
    switch (saving_) {
    case Saving::in_memory_by_design: return true;
    case Saving::not_saved: return false;
    case Saving::to_file: return writer_->saving_ok();
    }
    return false;
}

std::vector<std::string> PrefStore::keys() const {
    const std::lock_guard lock(mutex_);
    std::vector<std::string> result;
    result.reserve(values_.size());
    for (const auto& [key, value] : values_) result.push_back(key);
    return result;
}

// Queued changes are written first so that the check covers them; it runs even if that flush
// fails.
bool PrefStore::integrity_ok() {
    if (!writer_) return true;
    writer_->flush();
    return writer_->integrity_ok();
}

}  // namespace engine
