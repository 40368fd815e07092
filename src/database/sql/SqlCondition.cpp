/*
 * Turns the text of a condition into a tree of SqlCondition nodes, matches its column names with
 * tables, and makes comparison nodes for engines. Parsing consumes a shared SqlRest token by token
 * and gives back a token that belongs to what follows. SqlResolveConditionColumn then has to run
 * for each column of each table before SqlCheckConditionColumns, which takes a name still unmarked
 * for an unknown column. The caller owns the parsed tree and frees it with SqlConditionFree.
 */
#include "database/sql/SqlCondition.h"

#include <vector>

#include "database/sql/SqlTokenizer.h"
#include "support/strings/String.h"

namespace {

const char kBadIdentifier[] = "Invalid column/table identifier";

bool IsQuoted(const std::string& token) {
  return !token.empty() && (token[0] == '\'' || token[0] == '"');
}

// The operator code of u (reading "NOT", "NULL" and "LIKE" after it), or
// false with 201 "Invalid operator " and the token it stopped at.
bool ParseOperator(SqlRest& rest, const std::string& u, int32_t* op, SqlError* error) {
  static const struct { const char* text; int32_t op; } kSimple[] = {
      {"<", kSqlLess}, {"=", kSqlEqual}, {"<=", kSqlNotGreater}, {">=", kSqlNotLess},
      {">", kSqlGreater}, {"<>", kSqlNotEqual}, {"LIKE", kSqlLike}};
  for (const auto& s : kSimple)
    if (SqlIsTerm(u, s.text)) return *op = s.op, true;
  // bad is the token the error names: IS 5 and NOT 5 report 5, but IS NOT 5 reports NOT.
  std::string bad = u;
  if (SqlIsTerm(u, "IS")) {
    std::string v = SqlNextToken(rest);
    if (SqlIsTerm(v, "NULL")) return *op = kSqlIsNull, true;
    bad = v;
    if (SqlIsTerm(v, "NOT")) {
      if (SqlIsTerm(SqlNextToken(rest), "NULL")) return *op = kSqlIsNotNull, true;
      bad = "NOT";
    }
  } else if (SqlIsTerm(u, "NOT")) {
    std::string v = SqlNextToken(rest);
    if (SqlIsTerm(v, "LIKE")) return *op = kSqlNotLike, true;
    bad = v;
  }
  return error->Set(201, "Invalid operator " + bad);
}

// The scalar functions a comparison applies to its column, one row each;
// each is evaluated by its case in SqlApplyFunction
// (database/engine/ValueCompare.cpp).
const struct {
  const char* name;
  int32_t code;
} kFunctions[] = {{"upper", kSqlUpper}, {"lower", kSqlLower}, {"trim", kSqlTrim}};

// Whether a name of a column or table is bound for the table.
bool Named(const std::string& qualifier, const std::string& table) {
  return !qualifier.empty() && SqlSameName(qualifier, table);
}

}  // namespace

bool SqlParseComparison(SqlRest& rest, SqlCondition** out, SqlError* error) {
  *out = nullptr;
  int32_t function = kSqlNoFunction;
  std::string t = SqlNextToken(rest);
  for (const auto& f : kFunctions)
    if (SqlIsTerm(t, f.name)) function = f.code;
  if (function != kSqlNoFunction) {
    if (SqlNextToken(rest) != "(") return error->Set(200, "Expected '('");
    t = SqlNextToken(rest);
    if (SqlNextToken(rest) != ")") return error->Set(200, "Expected ')'");
  }
  if (!SqlIsIdentifier(t)) return error->Set(201, kBadIdentifier);
  std::string qualifier;
  // u is either the "." of a qualifier or already the operator's first word, which is why
  // ParseOperator is handed u instead of reading it.
  std::string u = SqlNextToken(rest);
  if (u == ".") {
    qualifier = t;
    t = SqlNextToken(rest);
    if (!SqlIsIdentifier(t)) return error->Set(201, kBadIdentifier);
    u = SqlNextToken(rest);
  }
  int32_t op;
  if (!ParseOperator(rest, u, &op, error)) return false;
  // Made once the operator is known, so the failures above have nothing to free; each failure
  // below deletes it before returning.
  SqlCondition* node = new SqlCondition;
  node->op = op;
  node->function = function;
  node->column = t;
  node->columnTable = qualifier;
  // Codes up to kSqlNotLike take a right side. IS NULL and IS NOT NULL have none, so their codes
  // must lie above it, or the next token would be swallowed as a value.
  if (op <= kSqlNotLike) {
    std::string v = SqlNextToken(rest);
    if (IsQuoted(v)) {
      // Both quotes go: 'abc' becomes abc. valueIsColumn stays false, so a quoted name is a
      // literal, in double quotes too.
      node->value = v.substr(1, v.size() - 2);
    } else if (op == kSqlLike || op == kSqlNotLike) {
      delete node;
      return error->Set(201, "Quotes expected after LIKE operation");
    } else if (!SqlIsIdentifier(v) && !SqlIsNumberLiteral(v)) {
      // The text ended, or something that is neither a column nor a number
      // stands where the value belongs: a parameter (?, :name), an
      // operator, a sign without its number, a number with two points.
      delete node;
      return SqlUnexpected(rest, error);
    } else {
      node->value = v;
      if (SqlIsIdentifier(v)) {
        // A bare word counts as a column for now, even true and false; SqlCheckConditionColumns
        // turns those two back into literals when no column matched.
        node->valueIsColumn = true;
        std::string w = SqlNextToken(rest);
        if (w == ".") {
          node->valueTable = v;
          node->value = SqlNextToken(rest);
          if (!SqlIsIdentifier(node->value)) {
            delete node;
            return error->Set(201, kBadIdentifier);
          }
        } else {
          // w belongs to what follows the comparison, such as AND, and SqlParseCondition reads it
          // again.
          SqlGiveBack(rest);
        }
      }
    }
  }
  *out = node;
  return true;
}

bool SqlParseCondition(SqlRest& rest, SqlCondition** out, SqlError* error) {
  *out = nullptr;
  std::vector<SqlCondition*> comparisons;
  std::vector<int32_t> connectives;
  for (;;) {
    SqlCondition* c;
    if (!SqlParseComparison(rest, &c, error)) {
      for (SqlCondition* done : comparisons) SqlConditionFree(done);
      return false;
    }
    comparisons.push_back(c);
    std::string t = SqlNextToken(rest);
    if (SqlIsTerm(t, "and")) {
      connectives.push_back(kSqlAnd);
    } else if (SqlIsTerm(t, "or")) {
      connectives.push_back(kSqlOr);
    } else {
      SqlGiveBack(rest);
      break;
    }
  }
  // Grouped to the right: the last comparison is the innermost operand.
  SqlCondition* tree = comparisons.back();
  // There is one connective fewer than comparisons, and connectives[i] stood right after
  // comparisons[i]. For a = 1 and b = 2 or c = 3 the tree starts as c = 3; i = 1 makes b = 2 OR c
  // = 3, and i = 0 puts a = 1 AND in front. A single comparison skips the loop and is the tree
  // itself.
  for (size_t i = connectives.size(); i-- > 0;) {
    SqlCondition* node = new SqlCondition;
    node->op = connectives[i];
    node->left = comparisons[i];
    node->right = tree;
    tree = node;
  }
  *out = tree;
  return true;
}

// Null is accepted. The left operand in a parsed tree is a single comparison, so the recursion
// goes one level deep however long the condition is.
void SqlConditionFree(SqlCondition* tree) {
  while (tree) {
    SqlConditionFree(tree->left);
    SqlCondition* right = tree->right;
    delete tree;
    tree = right;
  }
}

bool SqlResolveConditionColumn(SqlCondition* tree, const std::string& table,
                               const std::string& column, SqlError* error) {
  for (SqlCondition* node = tree; node; node = node->right) {
    if (node->IsConnective()) {
      if (!SqlResolveConditionColumn(node->left, table, column, error)) return false;
      continue;
    }
    if (SqlSameName(node->column, column)) {
      if (node->columnTable.empty()) {
        // A filled columnTableResolved means an earlier call matched this name: with id in both t
        // and u, id = 1 passes for t and fails for u. This needs a table name that is not empty.
        if (!node->columnTableResolved.empty())
          return error->Set(205, "Ambiguous column reference: " + node->column);
        node->columnTableResolved = table;
        node->resolved = true;
      } else if (Named(node->columnTable, table)) {
        node->resolved = true;
      }
    }
    // Tested apart from the left side, since one column name may stand on both, as in a.id = b.id.
    if (node->valueIsColumn && SqlSameName(node->value, column)) {
      if (node->valueTable.empty()) {
        if (!node->valueTableResolved.empty())
          return error->Set(205, "Ambiguous column reference: " + node->value);
        node->valueTableResolved = table;
        node->valueResolved = true;
      } else if (Named(node->valueTable, table)) {
        node->valueResolved = true;
      }
    }
    break;
  }
  return true;
}

// True and False written bare on the right are the literals when no table
// has a column of that name (the engine compares booleans with them).
static bool IsBooleanWord(const SqlCondition* node) {
  return node->valueTable.empty() &&
         (SqlIsTerm(node->value, "true") || SqlIsTerm(node->value, "false"));
}

bool SqlCheckConditionColumns(SqlCondition* tree, SqlError* error) {
  for (SqlCondition* node = tree; node; node = node->right) {
    if (node->IsConnective()) {
      if (!SqlCheckConditionColumns(node->left, error)) return false;
      continue;
    }
    if (!node->resolved) return error->Set(206, "Unknown column: " + node->column);
    if (node->valueIsColumn && !node->valueResolved) {
      if (!IsBooleanWord(node)) return error->Set(206, "Unknown column: " + node->value);
      // The value keeps its text as written, so a bare TRUE goes on as the literal TRUE.
      node->valueIsColumn = false;
    }
    break;
  }
  return true;
}

// For a comparison whose sides are exchanged: a < b seen from b is b > a. = and <> read the same
// both ways, so they fall to the default.
int32_t SqlMirrorOperator(int32_t op) {
  switch (op) {
    case kSqlLess: return kSqlGreater;
    case kSqlGreater: return kSqlLess;
    case kSqlNotGreater: return kSqlNotLess;
    case kSqlNotLess: return kSqlNotGreater;
    default: return op;
  }
}

static stringStorage* NewText(const std::string& s) {
  return string(s.data(), (int32_t)s.size()).ExtractStringStorage();
}

static SqlBoundCondition* BoundComparison(int32_t op, int32_t function, const std::string& column,
                                          const std::string& value) {
  stringStorage* c = NewText(column);
  stringStorage* v = NewText(value);
  SqlBoundCondition* node = SqlBoundComparison(op, function, c, v);
  // The node holds its own references, so the two made here are dropped.
  RuntimeUnlockString(c);
  RuntimeUnlockString(v);
  return node;
}

SqlBoundCondition* SqlNewBoundComparison(int32_t op, int32_t function, const std::string& column,
                                         const std::string& value) {
  return BoundComparison(op, function, column, value);
}

void SqlBoundSetValue(SqlBoundCondition* node, const char* text, size_t length) {
  // This reference passes to the node and is not unlocked here, unlike those in BoundComparison.
  stringStorage* v = string(text, (int32_t)length).ExtractStringStorage();
  RuntimeUnlockString(node->value);
  node->value = v;
}
