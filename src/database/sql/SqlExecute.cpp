// The statements that return no rows, for engines that take no statement
// text: each is recognised by its first token and carried out through the
// engine's callbacks. A statement stops at its first error, before it has
// changed anything.
#include <memory>
#include <vector>

#include "database/sql/SqlExecute.h"
#include "database/sql/SqlFrontEnd.h"

namespace {

// Column definitions and the texts they refer to, alive for the engine
// call.
struct Definitions {
  std::vector<std::string> written;
  std::vector<string> names;
  std::vector<ColumnDefinition> columns;
  void Add(const std::string& name, int32_t type, bool allowsNull) {
    written.push_back(name);
    names.push_back(string(name.data(), (int32_t)name.size(), kEncodingUTF8));
    columns.push_back(ColumnDefinition{nullptr, nullptr, type, (uint8_t)(allowsNull ? 1 : 0)});
  }
  ColumnDefinition* Link() {
    for (size_t i = 0; i < columns.size(); i++) {
      columns[i].name = names[i].Storage();
      columns[i].next = i + 1 < columns.size() ? &columns[i + 1] : nullptr;
    }
    return columns.empty() ? nullptr : &columns[0];
  }
};

bool ReadLength(SqlRest& rest, SqlError* error) {
  if (SqlNextToken(rest) != "(") {
    SqlGiveBack(rest);
    return true;
  }
  if (!SqlIsNumber(SqlNextToken(rest))) return error->Set(201, "Invalid field constraint");
  if (SqlNextToken(rest) != ")") return error->Set(200, "Expecting ')'");
  return true;
}

// A type name and its optional length; "long" must be followed by varchar
// or varbinary.
bool ReadType(SqlRest& rest, int32_t* type, SqlError* error) {
  static const struct {
    const char* name;
    int32_t code;
  } kTypes[] = {{"smallint", kDbTypeSmallInt}, {"integer", kDbTypeInteger},
                {"float", kDbTypeFloat},       {"double", kDbTypeDouble},
                {"date", kDbTypeDate},         {"time", kDbTypeTime},
                {"timestamp", kDbTypeTimeStamp}, {"boolean", kDbTypeBoolean}};
  std::string token = SqlNextToken(rest);
  for (const auto& t : kTypes)
    if (SqlIsTerm(token, t.name)) {
      *type = t.code;
      return true;
    }
  if (SqlIsTerm(token, "char") || SqlIsTerm(token, "character") || SqlIsTerm(token, "varchar")) {
    *type = kDbTypeText;
    return ReadLength(rest, error);
  }
  if (SqlIsTerm(token, "long")) {
    std::string next = SqlNextToken(rest);
    if (SqlIsTerm(next, "varchar")) *type = kDbTypeLongVarChar;
    else if (SqlIsTerm(next, "varbinary")) *type = kDbTypeLongVarBinary;
    else return error->Set(200, "Expecting field type");
    return true;
  }
  return error->Set(200, "Expecting field type");
}

// A column's name, type and optional NOT NULL.
bool ReadColumn(SqlRest& rest, const std::string& name, Definitions* defs, SqlError* error) {
  if (!SqlIsIdentifier(name)) return error->Set(201, "Invalid column name");
  // Two columns of one name (without regard to case, as statements find
  // them) would be one to every statement. Past the widest table an
  // engine makes, the list is the engine's to refuse: it is not compared
  // name by name.
  if (defs->written.size() < (size_t)kSqlMostColumns)
    for (const std::string& other : defs->written)
      if (SqlSameName(other, name)) return error->Set(201, "Duplicate column " + name);
  int32_t type = 0;
  if (!ReadType(rest, &type, error)) return false;
  bool allowsNull = true;
  if (SqlIsTerm(SqlNextToken(rest), "not")) {
    if (!SqlIsTerm(SqlNextToken(rest), "null")) return error->Set(200, "Expecting 'NULL'");
    allowsNull = false;
  } else {
    SqlGiveBack(rest);
  }
  defs->Add(name, type, allowsNull);
  return true;
}

bool ReadPrimaryKey(SqlRest& rest, const Definitions& defs, std::vector<uint8_t>* key,
                    SqlError* error) {
  if (!SqlIsTerm(SqlNextToken(rest), "key")) return error->Set(200, "Expecting 'KEY'");
  if (SqlNextToken(rest) != "(") return error->Set(200, "Expecting '('");
  for (;;) {
    std::string name = SqlNextToken(rest);
    if (!SqlIsIdentifier(name)) return error->Set(201, "Invalid column name");
    size_t at = 0;
    while (at < defs.written.size() && !SqlSameName(defs.written[at], name)) at++;
    if (at == defs.written.size()) return error->Set(201, "Invalid column");
    if (at > 255 || key->size() >= 256) return error->Set(201, "Too many columns");
    key->push_back((uint8_t)at);
    std::string t = SqlNextToken(rest);
    if (t == ")") return true;
    if (t != ",") return error->Set(200, "Expecting ',' or ')'");
  }
}

std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = (char)(c - 'a' + 'A');
  return s;
}

bool Unsupported(const std::string& what, SqlError* error) {
  return error->Set(200, "Unsupported statement: " + what);
}

bool CreateTable(SqlEngine& engine, SqlRest& rest, SqlError* error) {
  std::string t = SqlNextToken(rest);
  if (!SqlIsTerm(t, "table")) return Unsupported("CREATE " + Upper(t), error);
  std::string table = SqlNextToken(rest);
  if (!SqlIsIdentifier(table)) return error->Set(201, "Invalid table name");
  if (SqlNextToken(rest) != "(") return error->Set(200, "Expecting '('");
  Definitions defs;
  std::vector<uint8_t> key;
  std::string token = SqlNextToken(rest);
  while (token != ")") {
    if (SqlIsTerm(token, "primary")) {
      if (!ReadPrimaryKey(rest, defs, &key, error)) return false;
    } else if (!ReadColumn(rest, token, &defs, error)) {
      return false;
    }
    token = SqlNextToken(rest);
    if (token == ",") {
      // An element follows every ",": a ")" there is no column's name.
      token = SqlNextToken(rest);
      if (token == ")") return error->Set(201, "Invalid column name");
    } else if (token != ")") {
      return error->Set(200, "Expecting ',' or ')'");
    }
  }
  if (!SqlExpectEnd(rest, error)) return false;
  if (!engine.Offers(SqlEngine::kCreateTable)) return true;
  if (defs.columns.empty())
    return error->Set(206, "CREATE TABLE requires at least one column defined");
  SqlStatementScope statement(engine, *error);
  engine.CreateTable(table, defs.Link(), key.empty() ? nullptr : key.data(),
                     (int32_t)key.size());
  return true;
}

bool AlterTable(SqlEngine& engine, SqlRest& rest, SqlError* error) {
  std::string t = SqlNextToken(rest);
  if (!SqlIsTerm(t, "table")) return Unsupported("ALTER " + Upper(t), error);
  std::string table = SqlNextToken(rest);
  if (!SqlIsIdentifier(table)) return error->Set(201, "Invalid table name");
  std::string action = SqlNextToken(rest);
  if (SqlIsTerm(action, "drop"))
    return error->Set(2008, "Dropping columns is not supported for this database");
  if (!SqlIsTerm(action, "add")) return error->Set(200, "Expected 'ADD'");
  std::string name = SqlNextToken(rest);
  if (SqlIsTerm(name, "column")) name = SqlNextToken(rest);
  Definitions defs;
  if (!ReadColumn(rest, name, &defs, error)) return false;
  if (!SqlExpectEnd(rest, error)) return false;
  if (!engine.Offers(SqlEngine::kAddColumn)) return true;
  SqlStatementScope statement(engine, *error);
  engine.AddColumn(table, defs.Link());
  return true;
}

}  // namespace

bool SqlExecuteParsed(const std::shared_ptr<SqlEngine>& engine, const std::string& statement,
                      SqlError* error) {
  std::string text = statement;
  while (!text.empty() && text.back() == ';') text.pop_back();
  SqlRest rest(text);
  std::string first = SqlNextToken(rest);
  if (first.empty()) return true;  // nothing to carry out
  if (SqlIsTerm(first, "commit") || SqlIsTerm(first, "rollback")) {
    // COMMIT [WORK | TRANSACTION]; anything more (ROLLBACK TO SAVEPOINT s)
    // asks for what this statement would not do.
    std::string word = SqlNextToken(rest);
    if (!SqlIsTerm(word, "work") && !SqlIsTerm(word, "transaction")) SqlGiveBack(rest);
    if (!SqlExpectEnd(rest, error)) return false;
    if (SqlIsTerm(first, "commit")) engine->Commit();
    else engine->Rollback();
    return true;
  }
  if (SqlIsTerm(first, "create")) return CreateTable(*engine, rest, error);
  if (SqlIsTerm(first, "alter")) return AlterTable(*engine, rest, error);
  if (SqlIsTerm(first, "update")) return SqlUpdate(engine, rest, error);
  if (SqlIsTerm(first, "delete")) return SqlDelete(engine, rest, error);
  if (SqlIsTerm(first, "insert")) return SqlInsert(engine, rest, error);
  if (SqlIsTerm(first, "drop"))
    return error->Set(2007, "Dropping tables from this database is not currently supported.");
  // A statement carried out as nothing would look like success.
  return Unsupported(Upper(first), error);
}

void SqlExecuteStatement(DEZEvaDatabaseStruct* db, qndbEngine* builtin, const string& statement) {
  // Statements are read byte by byte: a UTF-16 text is read as its UTF-8.
  string bytes = IsUTF16FamilyEncoding(statement.Encoding()) ? statement.GetUTF8String() : statement;
  std::string text(bytes.IsEmpty() ? "" : bytes.CString(), (size_t)bytes.Length());
  SqlError error;
  if (!SqlExecuteParsed(SqlEngineOf(db, builtin), text, &error)) SqlSetError(db, error);
}
