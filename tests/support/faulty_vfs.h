#pragma once
// A SQLite file layer in front of the system's own that fails on demand, so
// that a test can give a store the trouble a player's machine can have (a
// refused open, a full disk, a failing read, a process that dies at a given
// write) where the real thing cannot be arranged: tests run as root, for
// whom no permission is ever refused. While one lives, every connection that
// is opened goes through it; close those before it goes.

#include <sqlite3.h>

namespace test {

class FaultyVfs {
public:
    FaultyVfs();
    ~FaultyVfs();
    FaultyVfs(const FaultyVfs&) = delete;
    FaultyVfs& operator=(const FaultyVfs&) = delete;

    // Every open of a file fails as a refused permission would.
    void refuse_opens();
    // Every read of a file fails with an I/O error.
    void fail_reads();
    // The next `writes` writes (write, truncate, sync, delete) go through;
    // every one after fails with `code` and changes nothing: SQLITE_FULL is a
    // full disk, SQLITE_IOERR_WRITE a process that died at that point.
    void fail_writes_after(int writes, int code);
    // No more faults.
    void heal();
    // Writes that went through since the last fail_writes_after().
    int writes_done() const;
};

}  // namespace test
