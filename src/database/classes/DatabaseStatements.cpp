// The statement methods of Database: the text goes to the engine unparsed
// when it takes statements, else to the SQL front end; and the statements
// the class layer writes itself (InsertRecord, a cursor's Update).
#include <string.h>

#include <vector>

#include "builtins/text/StringFunctions.h"
#include "database/classes/BuiltinEngineTables.h"
#include "database/classes/Database.h"
#include "database/classes/DatabaseCursor.h"
#include "database/sql/SqlFrontEnd.h"

namespace {

// The assignments of one table under one condition.
struct UpdateGroup {
  string table;
  string condition;
  string assignments;
};

}  // namespace

string SqlQuote(const string& text) {
  return string("'") + ReplaceAllCore(text, string("'"), string("''")) + string("'");
}

string InsertRecordStatement(const string& table, const ColumnNode* columns) {
  string names, values;
  for (const ColumnNode* c = columns; c; c = c->next) {
    string value(c->value);
    bool bare = c->type == kDbTypeInteger || c->type == kDbTypeDouble;
    if (c != columns) {
      names += ",";
      values += ",";
    }
    names += string(c->name);
    values += bare ? value : SqlQuote(value);
  }
  return string("insert into ") + table + string("(") + names + string(") values (") + values +
         string(")");
}

extern "C" {

void databaseSQLExecute(RuntimeObject* object, stringStorage* statement) {
  DatabaseObject* db = AsDatabase(object);
  if (!db) return;
  db->errorCode = 0;
  if (!DatabaseEnsureConnected(object)) {
    QUILDatabaseSetError(object, kDatabaseNotConnected, "The database is not connected");
    return;
  }
  DatabaseCallbackTable* engine = db->engine;
  if (!engine) return;
  DatabaseBeginCall(db);
  if (engine->DirectExecute) {
    engine->DirectExecute(db->engineHandle, statement);
    return;
  }
  SqlExecuteStatement(db, BuiltinEngineOf(db), string(statement));
}

RuntimeObject* databaseSQLSelect(RuntimeObject* object, stringStorage* statement) {
  DatabaseObject* db = AsDatabase(object);
  if (!db) return nullptr;
  db->errorCode = 0;
  if (!DatabaseEnsureConnected(object)) {
    QUILDatabaseSetError(object, kDatabaseNotConnected, "The database is not connected");
    return nullptr;
  }
  DatabaseCallbackTable* engine = db->engine;
  if (!engine) return nullptr;
  DatabaseBeginCall(db);
  if (engine->DirectSelect) {
    RuntimeObject* result = engine->DirectSelect(db->engineHandle, statement);
    if (!AsCursor(result)) {
      RuntimeUnlockObject(result);
      return nullptr;
    }
    CursorSetOrigin(result, object, string(statement));
    return result;
  }
  if (!engine->OpenTableCursor) return nullptr;
  void* handle;
  CursorCallbackTable* table;
  if (!SqlSelectStatement(db, BuiltinEngineOf(db), string(statement), &handle, &table)) return nullptr;
  RuntimeObject* result = DEZEvaCursorFromDBCursor(handle, table);
  // The RecordSet stands on its first row as it is made: a read that
  // failed there (a damaged block, a database this process may not use)
  // is the statement's failure, not an empty RecordSet.
  if (engine == BuiltinEngineTable() && engine->GetErrorCode &&
      engine->GetErrorCode(db->engineHandle) != 0) {
    RuntimeUnlockObject(result);
    return nullptr;
  }
  CursorSetOrigin(result, object, string(statement));
  return result;
}

// Each item's text is "table!column"; an item without "!" names no column
// and is left out.
void DatabaseCursorUpdateStatement(RuntimeObject* object, UpdateItem* items) {
  DatabaseObject* db = AsDatabase(object);
  if (!db || !db->engine || !db->engineOpen) return;
  if (db->engine->UpdateFields) {
    db->engine->UpdateFields(db->engineHandle, items);
    return;
  }
  if (!db->engineHandle) return;
  std::vector<UpdateGroup> groups;  // the front of the list is the back here
  for (UpdateItem* item = items; item; item = item->next) {
    const char* text = item->tableColumn ? item->tableColumn : "";
    const char* bang = (const char*)memchr(text, '!', (size_t)item->tableColumnLength);
    if (!bang) continue;
    string table(text, (int32_t)(bang - text), kEncodingUnknown);
    string column(bang + 1, item->tableColumnLength - (int32_t)(bang - text) - 1,
                  kEncodingUnknown);
    string condition(item->condition, item->conditionLength, kEncodingUnknown);
    string assignment = string("[") + column + string("] = ") +
                        (item->value ? SqlQuote(string(item->value)) : string("NULL"));
    UpdateGroup* group = nullptr;
    for (UpdateGroup& g : groups)
      if (g.table.Compare(table) == 0 && g.condition.CompareWithCase(condition) == 0) group = &g;
    if (group)
      group->assignments += string(", ") + assignment;
    else
      groups.push_back(UpdateGroup{table, condition, assignment});
  }
  // Each statement clears the error of the one before: the first error is
  // kept, as the database's own, for the whole update.
  int32_t code = 0;
  string message;
  for (auto g = groups.rbegin(); g != groups.rend(); ++g) {
    string statement = string("UPDATE [") + g->table + string("] SET ") + g->assignments +
                       string(" WHERE ") + g->condition;
    databaseSQLExecute(object, statement.Storage());
    if (code == 0 && (code = databaseErrorCodeGetter(object, 0)) != 0)
      message = string::Adopt(databaseErrorStringGetter(object, 0));
  }
  if (code) QUILDatabaseSetError(object, code, message.IsEmpty() ? "" : message.CString());
}

}  // extern "C"
