#include "database/sql/SqlFrontEnd.h"

// No statement parser is built yet: engines without direct SQL carry out
// no statement text and select nothing.
void SqlExecuteStatement(RuntimeObject* db, const string& statement) {}

RuntimeObject* SqlSelectStatement(RuntimeObject* db, const string& statement) { return nullptr; }
