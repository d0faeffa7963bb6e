#pragma once
// Owning handles for a SQLite connection and its prepared statements, so that
// every early return on the store's open path releases what it acquired.

#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace engine::sqlite {

struct CloseDatabase {
    void operator()(sqlite3* db) const noexcept;
};
struct FinalizeStatement {
    void operator()(sqlite3_stmt* statement) const noexcept;
};

using Database = std::unique_ptr<sqlite3, CloseDatabase>;
using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

// One use of a prepared statement: resets it and clears its bindings when the
// use ends, so the next caller starts from a clean statement and no read
// transaction stays open between calls.
class StatementUse {
public:
    explicit StatementUse(const Statement& statement) : statement_(statement.get()) {}
    ~StatementUse();
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

    sqlite3_stmt* get() const { return statement_; }

private:
    sqlite3_stmt* statement_;
};

}  // namespace engine::sqlite
