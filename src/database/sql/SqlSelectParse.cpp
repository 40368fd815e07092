/*
 * Reads the text of a SELECT statement into an SqlSelect by recursive descent, one function for
 * each part of the grammar. Tokens come from a shared SqlRest: a function that has read one token
 * too far hands it back, so that its caller sees it next. An error set in any part ends the parse,
 * with false passed up through each caller. The columns that ORDER BY and GROUP BY name are
 * appended to the select list as hidden ones, so the list must be complete before either clause is
 * read.
 */
#include <algorithm>

#include "database/sql/SqlAggregates.h"
#include "database/sql/SqlSelect.h"
#include "database/sql/SqlTokenizer.h"

namespace {

const char kOrderAndGroup[] = "ORDER BY can't be used in conjunction with GROUP BY";

// Reads "c" or "t.c". Only the token after the first name tells which it is, so that token goes
// back unless it is the dot.
bool ParseColumnRef(SqlRest& rest, SqlSelectColumn* column, SqlError* error) {
  std::string t = SqlNextToken(rest);
  if (!SqlIsIdentifier(t)) return error->Set(201, "Invalid column/table name");
  std::string u = SqlNextToken(rest);
  if (u != ".") {
    SqlGiveBack(rest);
    column->name = t;
    return true;
  }
  column->qualifier = t;
  column->name = SqlNextToken(rest);
  if (!SqlIsIdentifier(column->name)) return error->Set(201, "Invalid column name");
  return true;
}

// Entered with the function's name and its "(" already consumed; reads on through the ")".
bool ParseAggregate(SqlRest& rest, const std::string& name, SqlSelectColumn* item,
                    SqlError* error) {
  const SqlAggregate* aggregate = SqlAggregateNamed(name);
  if (!aggregate) return error->Set(201, "Unsupported SELECT function");
  item->function = aggregate->code;
  if (aggregate->star) {
    if (SqlNextToken(rest) != "*") {
      std::string upper = aggregate->name;
      for (char& c : upper) c = (char)(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
      return error->Set(201, "Only " + upper + "(*) supported");
    }
    item->name = "*";
  } else if (!ParseColumnRef(rest, item, error)) {
    return false;
  }
  if (SqlNextToken(rest) != ")") return error->Set(200, "Expected ')'");
  return true;
}

// The item joins the select list only once it has been read whole, so a failed one leaves nothing
// there.
bool ParseItem(SqlRest& rest, SqlSelect* select, SqlError* error) {
  SqlSelectColumn item;
  std::string t = SqlNextToken(rest);
  if (t == "*") {
    item.name = t;
  } else {
    if (!SqlIsIdentifier(t)) return error->Set(201, "Invalid column/table name");
    std::string u = SqlNextToken(rest);
    if (u == ".") {
      item.qualifier = t;
      item.name = SqlNextToken(rest);
      if (item.name != "*" && !SqlIsIdentifier(item.name))
        return error->Set(201, "Invalid column name");
    } else if (u == "(") {
      if (!ParseAggregate(rest, t, &item, error)) return false;
    } else {
      // This token is the comma or FROM that SqlParseSelect looks for after each item.
      SqlGiveBack(rest);
      item.name = t;
    }
  }
  select->columns.push_back(item);
  return true;
}

// An empty token counts as an end too, so that a statement may stop right after its tables.
bool EndsTables(const std::string& u) {
  return u.empty() || SqlIsTerm(u, "where") || SqlIsTerm(u, "order") || SqlIsTerm(u, "group");
}

// A hidden column for a key named by a column, the name already read.
bool AddHidden(SqlRest& rest, std::string name, SqlSelect* select, const char* invalid,
               SqlError* error) {
  SqlSelectColumn column;
  std::string u = SqlNextToken(rest);
  if (u == ".") {
    column.qualifier = name;
    name = SqlNextToken(rest);
    if (!SqlIsIdentifier(name)) return error->Set(201, invalid);
  } else {
    SqlGiveBack(rest);
  }
  column.name = name;
  select->columns.push_back(column);
  SqlSortKey key;
  // The number counts hidden columns only, not places in the list: SELECT a, b FROM t ORDER BY c,
  // 1, d makes the columns a, b, c, d and the keys hidden 0, index 0, hidden 1. A key column that
  // is also selected is still added again.
  key.hidden = select->hiddenCount++;
  select->keys.push_back(key);
  return true;
}

// The keys after ORDER BY; the token after them is given back.
bool ParseOrderBy(SqlRest& rest, SqlSelect* select, SqlError* error) {
  std::string next;
  std::string* u = &next;
  if (!SqlIsTerm(SqlNextToken(rest), "by")) return error->Set(200, "Expecting 'BY'");
  for (;;) {
    // Tested before a key is read, so exactly kSqlMaxSortKeys keys pass and one more fails.
    if ((int32_t)select->keys.size() >= kSqlMaxSortKeys)
      return error->Set(201, "Too many ORDER BY columns");
    std::string k = SqlNextToken(rest);
    const char* invalid = select->keys.empty() ? "Invalid ORDER BY column" : "Invalid column index";
    if (SqlIsNumber(k)) {
      SqlSortKey key;
      // Positions beyond any select list stay invalid without overflowing.
      int64_t position = 0;
      // The cap keeps each product near 10 times 2^30, which fits 64 bits but not 32, however many
      // digits follow.
      for (char d : k) position = std::min<int64_t>(position * 10 + (d - '0'), 1 << 30);
      // Positions count from 1, so "3" gives index 2. A "0" gives -2, and the row comparisons of
      // the sort pass over a negative index.
      key.index = position > 0 ? (int32_t)(position - 1) : -2;
      select->keys.push_back(key);
    } else {
      if (!SqlIsIdentifier(k)) return error->Set(201, invalid);
      if (!AddHidden(rest, k, select, invalid, error)) return false;
    }
    *u = SqlNextToken(rest);
    if (SqlIsTerm(*u, "asc") || SqlIsTerm(*u, "desc")) {
      // Both branches above have just pushed a key, so the direction belongs to the last one.
      select->keys.back().descending = SqlIsTerm(*u, "desc");
      *u = SqlNextToken(rest);
    }
    if (*u != ",") break;
  }
  // Caught here for its own message; handed back, the word would only meet the general check for
  // the end of the statement.
  if (SqlIsTerm(*u, "group")) return error->Set(201, kOrderAndGroup);
  SqlGiveBack(rest);
  return true;
}

// The group column goes into the same key list as the sort keys, and groupBy tells the two uses
// apart. That is why the clauses exclude each other, in either order.
bool ParseGroupBy(SqlRest& rest, SqlSelect* select, SqlError* error) {
  if (!SqlIsTerm(SqlNextToken(rest), "by")) return error->Set(200, "Expecting 'BY'");
  std::string c = SqlNextToken(rest);
  if (!SqlIsIdentifier(c)) return error->Set(201, "Invalid GROUP BY column");
  if (!AddHidden(rest, c, select, "Invalid GROUP BY column", error)) return false;
  select->groupBy = true;
  std::string u = SqlNextToken(rest);
  if (u == ",") return error->Set(201, "Only single GROUP BY columns currently supported");
  if (SqlIsTerm(u, "order")) return error->Set(201, kOrderAndGroup);
  SqlGiveBack(rest);
  return true;
}

}  // namespace

bool SqlSelect::HasAggregate() const {
  for (const SqlSelectColumn& c : columns)
    if (c.function != kSqlNoAggregate) return true;
  return false;
}

// Everything is appended to select, so it should come in fresh; after a false return it may hold
// the parts read before the error.
bool SqlParseSelect(const std::string& text, SqlSelect* select, SqlError* error) {
  SqlRest rest(text);
  if (!SqlIsTerm(SqlNextToken(rest), "select")) return error->Set(200, "Expected 'SELECT'");
  // Room for the columns of most statements, grown once rather than at
  // each of the first few.
  select->columns.reserve(8);
  for (;;) {
    if (!ParseItem(rest, select, error)) return false;
    std::string u = SqlNextToken(rest);
    if (SqlIsTerm(u, "from")) break;
    if (u != ",") return error->Set(200, "Expecting ','");
  }
  std::string u;
  for (;;) {
    SqlSelectTable table;
    // Without an alias the table's own name stands in, so "orders" has the alias orders and
    // "orders o" the alias o.
    table.name = table.alias = SqlNextToken(rest);
    u = SqlNextToken(rest);
    if (!EndsTables(u) && u != ",") {
      if (!SqlIsIdentifier(u)) return error->Set(201, "Invalid table name");
      table.alias = u;
      u = SqlNextToken(rest);
      if (!EndsTables(u) && u != ",") return error->Set(200, "Expecting ','");
    }
    select->tables.push_back(table);
    if (u != ",") break;
  }
  // From here u holds the word that ended the table list; each clause starts with its first word
  // already read.
  if (SqlIsTerm(u, "where")) {
    if (!SqlParseCondition(rest, &select->condition, error)) return false;
    u = SqlNextToken(rest);
  }
  if (SqlIsTerm(u, "order")) {
    if (!ParseOrderBy(rest, select, error)) return false;
  } else if (SqlIsTerm(u, "group")) {
    if (!ParseGroupBy(rest, select, error)) return false;
  } else {
    // The token starts no clause known here, so it goes back for the closing check to judge.
    SqlGiveBack(rest);
  }
  // What follows the clauses (LIMIT, HAVING, a second sort direction,
  // arithmetic after a comparison) is no part of the statement this reader
  // knows: running the statement without it would answer another question.
  return SqlExpectEnd(rest, error);
}
