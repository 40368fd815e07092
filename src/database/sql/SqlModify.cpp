// UPDATE, DELETE and INSERT. The rows an UPDATE or DELETE changes are the
// rows "SELECT * FROM table WHERE ..." reads, on the same route: the
// engine's table with the part of the condition it can judge, the whole
// condition judged on each row where it could not (a function it does not
// apply, two columns compared). Rows are added with the engine's
// AddRecord. A statement that fails changes nothing where the engine can
// undo it (SqlEngine::BeginStatement).
#include <memory>
#include <vector>

#include "database/sql/SqlEngine.h"
#include "database/sql/SqlExecute.h"
#include "database/sql/SqlJoin.h"
#include "database/sql/SqlSelect.h"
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

// The rows of the table that the statement's optional WHERE clause keeps,
// read as "SELECT * FROM table WHERE ..." reads them (SqlJoin.h), their
// columns' names in *names (the result's columns). Null with the error set
// for a clause that does not parse, an unknown table (202) or column (206).
std::unique_ptr<SqlRowSource> Rows(const std::shared_ptr<SqlEngine>& engine,
                                   const std::string& table, SqlRest& rest,
                                   std::vector<std::string>* names, SqlError* error) {
  std::unique_ptr<SqlSelect> select(new SqlSelect);
  if (SqlIsTerm(SqlNextToken(rest), "where")) {
    if (!SqlParseCondition(rest, &select->condition, error)) return nullptr;
  } else {
    SqlGiveBack(rest);
  }
  if (!SqlExpectEnd(rest, error)) return nullptr;
  SqlSelectColumn all;
  all.name = "*";
  select->columns.push_back(all);
  select->tables.push_back(SqlSelectTable{table, table});
  if (!SqlResolveColumns(*engine, select.get(), error)) return nullptr;
  for (const SqlSelectColumn& c : select->columns) names->push_back(c.name);
  return std::unique_ptr<SqlRowSource>(SqlOpenJoin(engine, std::move(select)));
}

struct Assignment {
  std::string column;
  Value value;
  int32_t index = -1;
};

}  // namespace

bool SqlUpdate(const std::shared_ptr<SqlEngine>& engine, SqlRest& rest, SqlError* error) {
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
  std::vector<std::string> names;
  std::unique_ptr<SqlRowSource> rows = Rows(engine, table, rest, &names, error);
  if (!rows) return false;
  for (Assignment& a : assignments) {
    for (size_t i = 0; i < names.size() && a.index < 0; i++)
      if (SqlSameName(names[i], a.column)) a.index = (int32_t)i;
    if (a.index < 0)
      return error->Set(208, "The column " + a.column + " does not exist in table " + table);
    // An unquoted word is stored as written; one that names a column would
    // store that name where the statement means the column's value.
    for (size_t i = 0; a.value.word && i < names.size(); i++)
      if (SqlSameName(names[i], a.value.written))
        return error->Set(201, "Column values are not supported here: " + a.value.written);
  }
  // The edits, the last assignment of a column first (it wins).
  std::vector<PendingEdit> edits(assignments.size());
  for (size_t i = 0; i < assignments.size(); i++) {
    const Assignment& a = assignments[assignments.size() - 1 - i];
    edits[i] = {i + 1 < edits.size() ? &edits[i + 1] : nullptr, a.index,
                a.value.null ? nullptr : a.value.text.Storage()};
  }
  SqlStatementScope statement(*engine, *error);
  for (bool on = rows->First(); on; on = rows->Next()) {
    rows->Edit();
    rows->UpdateRow(&edits[0]);
    // The engine's error stays for ErrorCode; the rows after it are left.
    if (engine->ErrorCode() != 0) break;
  }
  return true;
}

bool SqlDelete(const std::shared_ptr<SqlEngine>& engine, SqlRest& rest, SqlError* error) {
  if (!SqlIsTerm(SqlNextToken(rest), "from")) return error->Set(200, "Expecting 'FROM'");
  std::string table = SqlNextToken(rest);
  if (!SqlIsIdentifier(table)) return error->Set(201, "Invalid table name");
  std::vector<std::string> names;
  std::unique_ptr<SqlRowSource> rows = Rows(engine, table, rest, &names, error);
  if (!rows) return false;
  SqlStatementScope statement(*engine, *error);
  for (bool on = rows->First(); on; on = rows->Next()) {
    rows->DeleteRecord();
    // The engine's error stays for ErrorCode; the rows after it are left.
    if (engine->ErrorCode() != 0) break;
  }
  return true;
}

// A parenthesised list of values.
static bool ReadValues(SqlRest& rest, std::vector<Value>* values, SqlError* error) {
  if (SqlNextToken(rest) != "(") return error->Set(200, "Expecting '('");
  for (;;) {
    Value v;
    if (!ReadValue(rest, &v, error)) return false;
    values->push_back(v);
    std::string t = SqlNextToken(rest);
    if (t == ")") return true;
    if (t != ",") return error->Set(200, "Expecting ')'");
  }
}

bool SqlInsert(const std::shared_ptr<SqlEngine>& engine, SqlRest& rest, SqlError* error) {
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
  // One row, or several separated by ",".
  std::vector<std::vector<Value>> rows(1);
  for (;;) {
    if (!ReadValues(rest, &rows.back(), error)) return false;
    if (SqlNextToken(rest) != ",") break;
    rows.emplace_back();
  }
  SqlGiveBack(rest);
  if (!SqlExpectEnd(rest, error)) return false;
  for (const std::vector<Value>& values : rows)
    if (values.size() != names.size()) return error->Set(208, "Mismatched INSERT columns");
  if (!engine->Offers(SqlEngine::kAddRecord)) return true;
  std::vector<ColumnNode> nodes(names.size());
  // A row is added whole or not at all: only several need the statement's
  // bracket.
  std::unique_ptr<SqlStatementScope> statement;
  if (rows.size() > 1) statement.reset(new SqlStatementScope(*engine, *error));
  for (const std::vector<Value>& values : rows) {
    for (size_t i = 0; i < nodes.size(); i++)
      nodes[i] = {i + 1 < nodes.size() ? &nodes[i + 1] : nullptr, names[i].Storage(),
                  values[i].null ? nullptr : values[i].text.Storage(), kDbTypeText};
    engine->AddRecord(table, &nodes[0]);
    if (engine->ErrorCode() != 0) break;
  }
  return true;
}
