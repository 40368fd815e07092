// WHERE conditions: the parse tree with its grouping and operators, the
// errors with their codes and texts, resolution, the copy an engine gets
// for UPDATE and DELETE, and the copy a join binds for one table.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "database/sql/SqlJoin.h"
#include "support/strings/String.h"

namespace {

// The tree as text: comparisons as "fn(table.column) op value", connectives
// parenthesised.
std::string Show(const SqlCondition* node) {
  if (!node) return "-";
  if (node->IsConnective())
    return "(" + Show(node->left) + (node->op == kSqlAnd ? " AND " : " OR ") + Show(node->right) +
           ")";
  std::string column = (node->columnTable.empty() ? "" : node->columnTable + ".") + node->column;
  if (node->function) column = (node->function == kSqlUpper ? "upper(" : "lower(") + column + ")";
  std::string value = node->valueIsColumn
                          ? "col:" + (node->valueTable.empty() ? "" : node->valueTable + ".") +
                                node->value
                          : "'" + node->value + "'";
  return column + " " + std::to_string(node->op) + (node->op >= kSqlIsNull ? "" : " " + value);
}

std::string Text(stringStorage* s) {
  string t(s);
  return t.IsEmpty() ? "" : t.CString();
}

std::string Show(const SqlBoundCondition* node) {
  if (!node) return "-";
  if (node->op == kSqlAnd || node->op == kSqlOr)
    return "(" + Show(node->left) + (node->op == kSqlAnd ? " AND " : " OR ") + Show(node->right) +
           ")";
  std::string function = node->function ? "f" + std::to_string(node->function) + " " : "";
  return function + Text(node->column) + " " + std::to_string(node->op) + " '" +
         Text(node->value) + "'";
}

std::string Parse(const std::string& text) {
  SqlRest rest(text);
  SqlCondition* tree;
  SqlError error;
  if (!SqlParseCondition(rest, &tree, &error))
    return "error " + std::to_string(error.code) + " " + error.message;
  std::string shown = Show(tree);
  SqlConditionFree(tree);
  return shown;
}

TEST(SqlCondition, ParsesComparisonsAndGroupsToTheRight) {
  struct Case {
    const char* text;
    const char* tree;
  } cases[] = {
      {"a = 1 or b = 2 and c = 3", "(a 0 '1' OR (b 0 '2' AND c 0 '3'))"},
      {"a = 1 and b = 2 or c = 3", "(a 0 '1' AND (b 0 '2' OR c 0 '3'))"},
      {"name = 'O''Brien'", "name 0 'O'Brien'"},
      {"name = \"x\"", "name 0 'x'"},
      {"upper(name) like 'AB%'", "upper(name) 6 'AB%'"},
      {"lower(name) <> 'x'", "lower(name) 5 'x'"},
      {"x is null", "x 8"},
      {"x IS NOT NULL", "x 9"},
      {"x not like 'a_'", "x 7 'a_'"},
      {"a < 1", "a 1 '1'"}, {"a > 1", "a 2 '1'"}, {"a <= 1", "a 3 '1'"}, {"a >= 1", "a 4 '1'"},
      {"a.x < b.y", "a.x 1 col:b.y"},
      {"x = y", "x 0 col:y"},
      {"x = -2.5", "x 0 '-2.5'"},
      {"x = 1 limit 5", "x 0 '1'"},
  };
  for (const Case& c : cases) EXPECT_EQ(Parse(c.text), c.tree) << c.text;
}

TEST(SqlCondition, ErrorsHaveTheirCodesAndTexts) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"name like abc", "201 Quotes expected after LIKE operation"},
      {"name not like abc", "201 Quotes expected after LIKE operation"},
      {"x is nothing", "201 Invalid operator nothing"},
      {"x is not 5", "201 Invalid operator NOT"},
      {"x not = 5", "201 Invalid operator ="},
      {"x == 5", "200 Unexpected '=' at position 4"},
      {"x = (5)", "200 Unexpected '(' at position 5"},
      {"x ! 5", "201 Invalid operator !"},
      {"upper name = 1", "200 Expected '('"},
      {"upper(t.name) = 1", "200 Expected ')'"},
      {"1 = x", "201 Invalid column/table identifier"},
      {"t.5 = x", "201 Invalid column/table identifier"},
      {"x = t.5", "201 Invalid column/table identifier"},
      {"a = 1 and", "201 Invalid column/table identifier"},
      {"a =", "200 Unexpected end of statement at position 4"},
      // Values that are neither a column nor a number are not read as 0.
      {"a = ?", "200 Unexpected '?' at position 5"},
      {"a = :p", "200 Unexpected ':p' at position 5"},
      {"a = -", "200 Unexpected '-' at position 5"},
      {"a = --1", "200 Unexpected '-' at position 5"},
      {"a = 1.2.3", "200 Unexpected '1.2.3' at position 5"},
      {"a = 1 and b = @x", "200 Unexpected '@x' at position 15"},
  };
  for (const Case& c : cases) EXPECT_EQ(Parse(c.text), std::string("error ") + c.error) << c.text;
}

// A tree parsed and resolved against tables a (id, x) and b (aid, y).
struct Resolved {
  explicit Resolved(const char* text) {
    SqlRest rest(text);
    ok = SqlParseCondition(rest, &tree, &error);
    const char* columns[][3] = {{"a", "id", "x"}, {"b", "aid", "y"}};
    for (auto& t : columns)
      for (int i = 1; ok && i < 3; i++) ok = SqlResolveConditionColumn(tree, t[0], t[i], &error);
    ok = ok && SqlCheckConditionColumns(tree, &error);
  }
  ~Resolved() { SqlConditionFree(tree); }
  std::string Error() { return std::to_string(error.code) + " " + error.message; }
  SqlCondition* tree = nullptr;
  SqlError error;
  bool ok;
};

TEST(SqlCondition, ResolvesBothSides) {
  Resolved r("x = aid and y > id");
  ASSERT_TRUE(r.ok) << r.Error();
  EXPECT_EQ(r.tree->left->columnTableResolved, "a");
  EXPECT_EQ(r.tree->left->valueTableResolved, "b");
  Resolved unknown("x = nosuch");
  EXPECT_FALSE(unknown.ok);
  EXPECT_EQ(unknown.Error(), "206 Unknown column: nosuch");
  Resolved unknownLeft("nosuch = 1");
  EXPECT_EQ(unknownLeft.Error(), "206 Unknown column: nosuch");
  // True and False stay literals when no table has such a column.
  Resolved boolean("x = true or y = False");
  ASSERT_TRUE(boolean.ok) << boolean.Error();
  EXPECT_FALSE(boolean.tree->left->valueIsColumn);
}

TEST(SqlCondition, MirrorOperator) {
  EXPECT_EQ(SqlMirrorOperator(kSqlLess), kSqlGreater);
  EXPECT_EQ(SqlMirrorOperator(kSqlGreater), kSqlLess);
  EXPECT_EQ(SqlMirrorOperator(kSqlNotGreater), kSqlNotLess);
  EXPECT_EQ(SqlMirrorOperator(kSqlNotLess), kSqlNotGreater);
  for (int32_t op : {kSqlEqual, kSqlNotEqual, kSqlLike, kSqlIsNull, kSqlAnd})
    EXPECT_EQ(SqlMirrorOperator(op), op);
}

// Binding for the tables of "from a, b", the current row of a holding
// id 7 and x NULL.
bool CurrentOfA(void*, int32_t table, int32_t column, SqlValue* value) {
  if (table != 0) return false;
  *value = SqlValue();
  if (column == 0) {
    int32_t seven = 7;
    value->type = kDbTypeInteger;
    value->bytes.assign((const char*)&seven, 4);
  }
  return true;
}

std::string Bound(const char* text, int32_t table,
                  int32_t lastFunction = kSqlLastEngineFunction) {
  SqlSelect select;
  select.tables = {{"a", "a"}, {"b", "b"}};
  Resolved r(text);
  EXPECT_TRUE(r.ok) << r.Error();
  // The columns as the opened cursors place them: id, x in a; aid, y in b.
  std::function<void(SqlCondition*)> place = [&](SqlCondition* n) {
    for (; n; n = n->right) {
      if (n->IsConnective()) {
        place(n->left);
        continue;
      }
      n->columnIndex = n->column == "id" || n->column == "aid" ? 0 : 1;
      n->valueIndex = n->value == "id" || n->value == "aid" ? 0 : 1;
      break;
    }
  };
  place(r.tree);
  select.condition = r.tree;
  SqlBoundCondition* bound = SqlBindCondition(select, table, lastFunction, CurrentOfA, nullptr);
  select.condition = nullptr;
  std::string shown = Show(bound);
  SqlBoundConditionFree(bound);
  return shown;
}

TEST(SqlCondition, BindsWhatConcernsOneTable) {
  EXPECT_EQ(Bound("a.id = b.aid", 0), "-");
  EXPECT_EQ(Bound("a.id = b.aid", 1), "aid 0 '7'");
  EXPECT_EQ(Bound("b.aid = a.id", 1), "aid 0 '7'");
  EXPECT_EQ(Bound("a.id < b.y", 1), "y 2 '7'");
  EXPECT_EQ(Bound("id <= y and y < 10", 1), "(y 4 '7' AND y 1 '10')");
  // An OR across both tables filters neither; an AND keeps its own side.
  EXPECT_EQ(Bound("id = 1 or y = 2", 0), "-");
  EXPECT_EQ(Bound("id = 1 or y = 2", 1), "-");
  EXPECT_EQ(Bound("id = 1 and y = 2", 0), "id 0 '1'");
  // A NULL joins nothing: nothing to bind (the evaluation decides).
  EXPECT_EQ(Bound("x = aid", 1), "-");
  // Two columns of one table are never bound.
  EXPECT_EQ(Bound("aid = y", 1), "-");
  // Every operator goes to the engine; a function it does not apply is left
  // out (the whole condition judges it on each row).
  EXPECT_EQ(Bound("x like 'a%' and id is null and x not like 'b' and x is not null", 0),
            "(x 6 'a%' AND (id 8 '' AND (x 7 'b' AND x 9 '')))");
  EXPECT_EQ(Bound("upper(x) = 'A' and trim(x) = 'a'", 0), "f2 x 0 'A'");
  EXPECT_EQ(Bound("upper(x) = 'A' and trim(x) = 'a'", 0, INT32_MAX),
            "(f2 x 0 'A' AND f4 x 0 'a')");
}

}  // namespace
