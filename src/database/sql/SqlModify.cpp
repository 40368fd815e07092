// UPDATE, DELETE and INSERT: rows are changed and deleted through a table
// cursor the engine opens with the statement's whole condition, and added
// with the engine's AddRecord.
#include <vector>

#include "database/sql/SqlExecute.h"
#include "objects/core/RuntimeObject.h"
#include "support/strings/String.h"

namespace {

// A value of an assignment or of a VALUES list: quotes removed; an unquoted
// NULL is no value (SQL NULL), while 'NULL' in quotes is the text.
struct Value {
  bool null = false;
  bool quoted = false;
  bool word = false;  // an unquoted name (TRUE, FALSE, or a column's name)
  std::string written;
  string text;
};

// A quoted literal, a number, or a word taken as written (TRUE, FALSE);
// anything else (a parameter such as ? or :name, a sign without its
// number, a number with two points) is not understood.
bool ReadValue(SqlRest& rest, Value* value, SqlError* error) {
  std::string token = SqlNextToken(rest);
  if (!token.empty() && (token[0] == '\'' || token[0] == '"')) {
    token = token.size() >= 2 ? token.substr(1, token.size() - 2) : std::string();
    value->quoted = true;
  } else if (SqlIsTerm(token, "null")) {
    value->null = true;
    return true;
  } else if (!SqlIsIdentifier(token) && !SqlIsNumberLiteral(token)) {
    return SqlUnexpected(rest, error);
  }
  value->word = !value->quoted && SqlIsIdentifier(token);
  value->written = token;
  value->text = string(token.data(), (int32_t)token.size(), kEncodingUTF8);
  return true;
}

string Text(const std::string& s) { return string(s.data(), (int32_t)s.size(), kEncodingUTF8); }

// The optional WHERE clause as the engine's copy (none without a clause).
bool ReadWhere(SqlRest& rest, SqlCondition** tree, SqlBoundCondition** bound, SqlError* error) {
  *tree = nullptr;
  *bound = nullptr;
  std::string token = SqlNextToken(rest);
  if (!SqlIsTerm(token, "where")) {
    SqlGiveBack(rest);
    return SqlExpectEnd(rest, error);
  }
  if (!SqlParseCondition(rest, tree, error)) return false;
  if (!SqlExpectEnd(rest, error)) {
    SqlConditionFree(*tree);
    *tree = nullptr;
    return false;
  }
  if (SqlCopyCondition(*tree, bound, error)) return true;
  SqlConditionFree(*tree);
  *tree = nullptr;
  return false;
}

// The first column of the condition that is not among the names.
const SqlCondition* UnknownColumn(const SqlCondition* node, const std::vector<std::string>& names) {
  for (; node; node = node->right) {
    if (node->IsConnective()) {
      if (const SqlCondition* unknown = UnknownColumn(node->left, names)) return unknown;
      continue;
    }
    for (const std::string& n : names)
      if (SqlSameName(n, node->column)) return nullptr;
    return node;
  }
  return nullptr;
}

bool EngineFailed(DEZEvaDatabaseStruct* db) {
  return db->engine->GetErrorCode && db->engine->GetErrorCode(db->engineHandle) != 0;
}

// The engine's cursor over the rows of the table that satisfy the
// condition; null with the error set when the table or a column of the
// condition is unknown.
DEZEvaCursorStruct* OpenRows(DEZEvaDatabaseStruct* db, const std::string& table,
                             const SqlCondition* tree, SqlBoundCondition* bound,
                             std::vector<std::string>* names, SqlError* error) {
  if (!db->engine->OpenTableCursor) return nullptr;
  string name = Text(table);
  string all("*");
  ColumnNameNode columns = {nullptr, all.Storage()};
  RuntimeObject* object =
      db->engine->OpenTableCursor(db->engineHandle, name.Storage(), &columns, bound);
  // A cursor the engine could not open for a reason of its own: its error
  // stands, the statement ends.
  if (!object && EngineFailed(db)) return nullptr;
  if (!object) {
    // Tell an unknown table from an unknown column of the condition.
    object = bound ? db->engine->OpenTableCursor(db->engineHandle, name.Storage(), &columns,
                                                 nullptr)
                   : nullptr;
    if (!object && EngineFailed(db)) return nullptr;
    if (!object) {
      error->Set(202, "Invalid table " + table);
      return nullptr;
    }
  }
  DEZEvaCursorStruct* c = (DEZEvaCursorStruct*)object;
  if (!c->engineCursor || !c->table) {
    RuntimeUnlockObject(object);
    return nullptr;
  }
  int32_t count = c->table->ColumnCount ? c->table->ColumnCount(c->engineCursor) : 0;
  for (int32_t i = 0; i < count; i++) {
    string n = c->table->ColumnName ? string::Adopt(c->table->ColumnName(c->engineCursor, i))
                                    : string();
    names->push_back(n.IsEmpty() ? std::string() : std::string(n.CString(), (size_t)n.Length()));
  }
  if (const SqlCondition* unknown = UnknownColumn(tree, *names)) {
    RuntimeUnlockObject(object);
    error->Set(206, "Unknown column: " + unknown->column);
    return nullptr;
  }
  return c;
}

struct Assignment {
  std::string column;
  Value value;
  int32_t index = -1;
};

}  // namespace

bool SqlUpdate(DEZEvaDatabaseStruct* db, SqlRest& rest, SqlError* error) {
  std::string table = SqlNextToken(rest);
  if (!SqlIsIdentifier(table)) return error->Set(201, "Invalid table name");
  if (!SqlIsTerm(SqlNextToken(rest), "set")) return error->Set(200, "Expecting 'SET'");
  std::vector<Assignment> assignments;
  for (;;) {
    Assignment a;
    a.column = SqlNextToken(rest);
    if (!SqlIsIdentifier(a.column)) return error->Set(201, "Invalid column name");
    if (SqlNextToken(rest) != "=") return error->Set(200, "Expecting '='");
    if (!ReadValue(rest, &a.value, error)) return false;
    assignments.push_back(a);
    if (SqlNextToken(rest) != ",") {
      SqlGiveBack(rest);
      break;
    }
  }
  SqlCondition* tree;
  SqlBoundCondition* bound;
  if (!ReadWhere(rest, &tree, &bound, error)) return false;
  std::vector<std::string> names;
  DEZEvaCursorStruct* c = OpenRows(db, table, tree, bound, &names, error);
  SqlBoundConditionFree(bound);
  SqlConditionFree(tree);
  if (!c) return error->code == 0;
  for (Assignment& a : assignments) {
    for (size_t i = 0; i < names.size() && a.index < 0; i++)
      if (SqlSameName(names[i], a.column)) a.index = (int32_t)i;
    if (a.index < 0) {
      RuntimeUnlockObject(&c->header);
      return error->Set(208, "The column " + a.column + " does not exist in table " + table);
    }
    // An unquoted word is stored as written; one that names a column would
    // store that name where the statement means the column's value.
    for (size_t i = 0; a.value.word && i < names.size(); i++)
      if (SqlSameName(names[i], a.value.written)) {
        RuntimeUnlockObject(&c->header);
        return error->Set(201, "Column values are not supported here: " + a.value.written);
      }
  }
  // The edits, the last assignment of a column first (it wins).
  std::vector<PendingEdit> edits(assignments.size());
  for (size_t i = 0; i < assignments.size(); i++) {
    const Assignment& a = assignments[assignments.size() - 1 - i];
    edits[i] = {i + 1 < edits.size() ? &edits[i + 1] : nullptr, a.index,
                a.value.null ? nullptr : a.value.text.Storage()};
  }
  CursorCallbackTable* t = c->table;
  for (bool atRow = !c->eof; atRow && t->UpdateRow;) {
    if (t->Edit) t->Edit(c->engineCursor);
    t->UpdateRow(c->engineCursor, edits.empty() ? nullptr : &edits[0]);
    // The engine's error stays for ErrorCode; the rows after it are left.
    if (EngineFailed(db)) break;
    atRow = t->MoveNext && t->MoveNext(c->engineCursor);
  }
  RuntimeUnlockObject(&c->header);
  return true;
}

bool SqlDelete(DEZEvaDatabaseStruct* db, SqlRest& rest, SqlError* error) {
  if (!SqlIsTerm(SqlNextToken(rest), "from")) return error->Set(200, "Expecting 'FROM'");
  std::string table = SqlNextToken(rest);
  if (!SqlIsIdentifier(table)) return error->Set(201, "Invalid table name");
  SqlCondition* tree;
  SqlBoundCondition* bound;
  if (!ReadWhere(rest, &tree, &bound, error)) return false;
  std::vector<std::string> names;
  DEZEvaCursorStruct* c = OpenRows(db, table, tree, bound, &names, error);
  SqlBoundConditionFree(bound);
  SqlConditionFree(tree);
  if (!c) return error->code == 0;
  CursorCallbackTable* t = c->table;
  for (bool atRow = !c->eof; atRow && t->DeleteRecord;) {
    t->DeleteRecord(c->engineCursor);
    // The engine's error stays for ErrorCode; the rows after it are left.
    if (EngineFailed(db)) break;
    atRow = t->MoveNext && t->MoveNext(c->engineCursor);
  }
  RuntimeUnlockObject(&c->header);
  return true;
}

bool SqlInsert(DEZEvaDatabaseStruct* db, SqlRest& rest, SqlError* error) {
  if (!SqlIsTerm(SqlNextToken(rest), "into")) return error->Set(200, "Expecting 'INTO'");
  std::string table = SqlNextToken(rest);
  if (!SqlIsIdentifier(table)) return error->Set(201, "Invalid table name");
  if (SqlNextToken(rest) != "(") return error->Set(200, "Expecting '('");
  std::vector<string> names;
  std::vector<std::string> written;
  for (;;) {
    std::string name = SqlNextToken(rest);
    if (!SqlIsIdentifier(name)) return error->Set(201, "Invalid column name");
    // No table has more columns (a row names each in one byte): a longer
    // list names a column the table lacks, and is not read on (each name is
    // compared with those before it).
    if (written.size() >= (size_t)kSqlMostColumns) return error->Set(201, "Too many columns");
    // Two values for one column: the engine would keep one of them.
    for (const std::string& other : written)
      if (SqlSameName(other, name)) return error->Set(201, "Duplicate column " + name);
    written.push_back(name);
    names.push_back(Text(name));
    std::string t = SqlNextToken(rest);
    if (t == ")") break;
    if (t != ",") return error->Set(200, "Expecting ')'");
  }
  if (!SqlIsTerm(SqlNextToken(rest), "values")) return error->Set(200, "Expecting 'VALUES'");
  if (SqlNextToken(rest) != "(") return error->Set(200, "Expecting '('");
  std::vector<Value> values;
  for (;;) {
    Value v;
    if (!ReadValue(rest, &v, error)) return false;
    values.push_back(v);
    std::string t = SqlNextToken(rest);
    if (t == ")") break;
    if (t != ",") return error->Set(200, "Expecting ')'");
  }
  // One row a statement: a second VALUES list is not read as stored.
  if (!SqlExpectEnd(rest, error)) return false;
  if (values.size() != names.size()) return error->Set(208, "Mismatched INSERT columns");
  if (!db->engine->AddRecord) return true;
  std::vector<ColumnNode> nodes(names.size());
  for (size_t i = 0; i < nodes.size(); i++)
    nodes[i] = {i + 1 < nodes.size() ? &nodes[i + 1] : nullptr, names[i].Storage(),
                values[i].null ? nullptr : values[i].text.Storage(), kDbTypeText};
  string name = Text(table);
  db->engine->AddRecord(db->engineHandle, name.Storage(), &nodes[0]);
  return true;
}
