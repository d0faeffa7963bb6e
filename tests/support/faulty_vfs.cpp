/*
 * Puts a SQLite VFS in front of the system's "unix" one: calls pass through to it unless an armed
 * fault makes them fail first. SQLite enters through x_open, which hangs io_methods on the file,
 * so later reads, writes and syncs on it come back through the hooks here. FaultyVfs holds no
 * state itself; its methods set one process-wide Faults record, which the hooks consult, so two
 * living at once would share faults and registration. The constructor must run before any hook,
 * since building the VFS is what fills in the pointer to the system's one.
 */
#include "tests/support/faulty_vfs.h"

#include <cerrno>
#include <cstring>
#include <mutex>
#include <stdexcept>

namespace test {
namespace {

// The mutex guards the switches and counters, as hooks may run on other threads than the test.
// `real` is read without it: it is set once, before the VFS is registered.
struct Faults {
    std::mutex mutex;
    bool refuse_opens = false;
    bool fail_reads = false;
    int writes_left = -1;  // -1: no limit
    int write_code = SQLITE_IOERR_WRITE;
    int writes_done = 0;
    sqlite3_vfs* real = nullptr;
};

Faults& faults() {
    static Faults f;
    return f;
}

// Whether one more write may go through.
bool write_allowed(int& code) {
    Faults& f = faults();
    const std::lock_guard lock(f.mutex);
    // Zero is never counted down further, so the failure lasts until heal() or a new
    // fail_writes_after(). After fail_writes_after(2, SQLITE_FULL), two calls take writes_left
    // from 2 to 0 and writes_done to 2; the third and later ones get SQLITE_FULL. At -1 neither
    // branch is taken and writes are just counted.
    if (f.writes_left == 0) {
        code = f.write_code;
        return false;
    }
    if (f.writes_left > 0) --f.writes_left;
    ++f.writes_done;
    return true;
}

bool reads_fail() {
    Faults& f = faults();
    const std::lock_guard lock(f.mutex);
    return f.fail_reads;
}

// Our part of an open file, the system's part right behind it.
struct File {
    // Must stay the first member: SQLite hands the hooks a pointer to it, which real() casts back
    // to File.
    sqlite3_file base;
    sqlite3_file* real;
};

sqlite3_file* real(sqlite3_file* file) { return reinterpret_cast<File*>(file)->real; }

int x_close(sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); }
int x_read(sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
    if (reads_fail()) return SQLITE_IOERR_READ;
    return real(f)->pMethods->xRead(real(f), data, amount, offset);
}
int x_write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
    int code = SQLITE_OK;
    if (!write_allowed(code)) return code;
    return real(f)->pMethods->xWrite(real(f), data, amount, offset);
}
int x_truncate(sqlite3_file* f, sqlite3_int64 size) {
    int code = SQLITE_OK;
    // A full disk keeps its code; another armed code becomes the one that belongs to the
    // operation, so SQLITE_IOERR_WRITE comes out as SQLITE_IOERR_TRUNCATE. x_sync does likewise.
    if (!write_allowed(code)) return code == SQLITE_FULL ? code : SQLITE_IOERR_TRUNCATE;
    return real(f)->pMethods->xTruncate(real(f), size);
}
int x_sync(sqlite3_file* f, int flags) {
    int code = SQLITE_OK;
    if (!write_allowed(code)) return code == SQLITE_FULL ? code : SQLITE_IOERR_FSYNC;
    return real(f)->pMethods->xSync(real(f), flags);
}
int x_file_size(sqlite3_file* f, sqlite3_int64* size) { return real(f)->pMethods->xFileSize(real(f), size); }
int x_lock(sqlite3_file* f, int level) { return real(f)->pMethods->xLock(real(f), level); }
int x_unlock(sqlite3_file* f, int level) { return real(f)->pMethods->xUnlock(real(f), level); }
int x_check_reserved_lock(sqlite3_file* f, int* out) { return real(f)->pMethods->xCheckReservedLock(real(f), out); }
int x_file_control(sqlite3_file* f, int op, void* arg) { return real(f)->pMethods->xFileControl(real(f), op, arg); }
int x_sector_size(sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); }
int x_device_characteristics(sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }
int x_shm_map(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return real(f)->pMethods->xShmMap(real(f), region, size, extend, out);
}
int x_shm_lock(sqlite3_file* f, int offset, int n, int flags) {
    return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
}
void x_shm_barrier(sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); }
int x_shm_unmap(sqlite3_file* f, int delete_flag) { return real(f)->pMethods->xShmUnmap(real(f), delete_flag); }
// No memory-mapped reads: every read goes through x_read.
int x_fetch(sqlite3_file*, sqlite3_int64, int, void** out) {
    *out = nullptr;
    // Success with a null pointer tells SQLite that no mapping is available, and it falls back to
    // xRead; an error code would fail the read instead.
    return SQLITE_OK;
}
int x_unfetch(sqlite3_file*, sqlite3_int64, void*) { return SQLITE_OK; }

const sqlite3_io_methods io_methods = {
    3,       x_close,     x_read,           x_write,        x_truncate,     x_sync,          x_file_size,
    x_lock,  x_unlock,    x_check_reserved_lock, x_file_control, x_sector_size, x_device_characteristics,
    x_shm_map, x_shm_lock, x_shm_barrier,   x_shm_unmap,    x_fetch,        x_unfetch,
};

int x_open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* out_flags) {
    auto* ours = reinterpret_cast<File*>(file);
    // SQLite calls xClose after a failed open if pMethods is set, so it stays null until the
    // system's part is known to need closing.
    ours->base.pMethods = nullptr;
    {
        Faults& f = faults();
        const std::lock_guard lock(f.mutex);
        if (f.refuse_opens) {
            errno = EACCES;
            return SQLITE_CANTOPEN;
        }
    }
    // The bytes behind File exist because vfs() adds the system's szOsFile to its own.
    ours->real = reinterpret_cast<sqlite3_file*>(ours + 1);
    sqlite3_vfs* system = faults().real;
    const int code = system->xOpen(system, name, ours->real, flags, out_flags);
    if (ours->real->pMethods) ours->base.pMethods = &io_methods;
    return code;
}

int x_delete(sqlite3_vfs*, const char* name, int sync_dir) {
    int code = SQLITE_OK;
    // Deleting the rollback journal is what commits in SQLite's delete journal mode, so a deletion
    // uses up one allowed write too.
    if (!write_allowed(code)) return SQLITE_IOERR_DELETE;
    return faults().real->xDelete(faults().real, name, sync_dir);
}
int x_access(sqlite3_vfs*, const char* name, int flags, int* out) {
    return faults().real->xAccess(faults().real, name, flags, out);
}
int x_full_pathname(sqlite3_vfs*, const char* name, int size, char* out) {
    return faults().real->xFullPathname(faults().real, name, size, out);
}
int x_randomness(sqlite3_vfs*, int size, char* out) { return faults().real->xRandomness(faults().real, size, out); }
int x_sleep(sqlite3_vfs*, int microseconds) { return faults().real->xSleep(faults().real, microseconds); }
int x_current_time(sqlite3_vfs*, double* out) { return faults().real->xCurrentTime(faults().real, out); }
int x_get_last_error(sqlite3_vfs*, int size, char* out) {
    return faults().real->xGetLastError(faults().real, size, out);
}
int x_current_time_int64(sqlite3_vfs*, sqlite3_int64* out) {
    return faults().real->xCurrentTimeInt64(faults().real, out);
}

sqlite3_vfs& vfs() {
    // Static because SQLite keeps the pointer it is given at registration. The initializer runs
    // once, on first use.
    static sqlite3_vfs v = [] {
        sqlite3_vfs* system = sqlite3_vfs_find("unix");
        if (!system) throw std::runtime_error("no unix VFS");
        faults().real = system;
        sqlite3_vfs made{};
        made.iVersion = 2;
        made.szOsFile = static_cast<int>(sizeof(File)) + system->szOsFile;
        made.mxPathname = system->mxPathname;
        made.zName = "faulty";
        made.xOpen = x_open;
        made.xDelete = x_delete;
        made.xAccess = x_access;
        made.xFullPathname = x_full_pathname;
        made.xRandomness = x_randomness;
        made.xSleep = x_sleep;
        made.xCurrentTime = x_current_time;
        made.xGetLastError = x_get_last_error;
        made.xCurrentTimeInt64 = x_current_time_int64;
        return made;
    }();
    return v;
}

}  // namespace

FaultyVfs::FaultyVfs() {
    heal();
    // The 1 makes this the default VFS, so connections opened without naming one use it.
    sqlite3_vfs_register(&vfs(), 1);
}

FaultyVfs::~FaultyVfs() {
    heal();
    sqlite3_vfs_unregister(&vfs());
    // Registering the system's VFS again makes it the default for later connections.
    sqlite3_vfs_register(faults().real, 1);
}

void FaultyVfs::refuse_opens() {
    const std::lock_guard lock(faults().mutex);
    faults().refuse_opens = true;
}

void FaultyVfs::fail_reads() {
    const std::lock_guard lock(faults().mutex);
    faults().fail_reads = true;
}

void FaultyVfs::fail_writes_after(int writes, int code) {
    const std::lock_guard lock(faults().mutex);
    // With 0 the very next write fails.
    faults().writes_left = writes;
    faults().write_code = code;
    faults().writes_done = 0;
}

void FaultyVfs::heal() {
    const std::lock_guard lock(faults().mutex);
    faults().refuse_opens = false;
    faults().fail_reads = false;
    // writes_done is left alone, so the count can still be read after healing.
    faults().writes_left = -1;
}

int FaultyVfs::writes_done() const {
    const std::lock_guard lock(faults().mutex);
    return faults().writes_done;
}

}  // namespace test
