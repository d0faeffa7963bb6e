#include "engine/prefs/sqlite_handle.h"

#include <sqlite3.h>

namespace engine::sqlite {

// close_v2 rather than close: it cannot fail on statements that are still
// alive, it defers the close until they are finalised.
void CloseDatabase::operator()(sqlite3* db) const noexcept { sqlite3_close_v2(db); }

void FinalizeStatement::operator()(sqlite3_stmt* statement) const noexcept { sqlite3_finalize(statement); }

StatementUse::~StatementUse() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
}

}  // namespace engine::sqlite
