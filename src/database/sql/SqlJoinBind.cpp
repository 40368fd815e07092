#include "database/sql/SqlJoinBind.h"

#include <algorithm>
#include <charconv>

#include "database/sql/SqlTokenizer.h"

namespace sqljoin {

int32_t TableIndex(const SqlSelect& select, const std::string& name) {
  if (name.empty()) return -1;
  for (size_t i = 0; i < select.tables.size(); i++)
    if (SqlSameName(select.tables[i].alias, name)) return (int32_t)i;
  return -1;
}

std::string ValueText(const SqlValue& v) {
  int32_t n;
  if (!WholeNumber(v, &n)) return SqlValueText(v);
  char text[16];
  return std::string(text, std::to_chars(text, text + sizeof text, n).ptr);
}

namespace {

// One comparison's copy for the table, or none.
SqlBoundCondition* BindComparison(Binding& b, const SqlCondition* node);

// Frees a copy left out, and forgets the slots of its comparisons.
void Drop(Binding& b, SqlBoundCondition* tree) {
  if (!tree) return;
  if (b.slots) {
    std::vector<SqlBoundCondition*> pending{tree};
    while (!pending.empty()) {
      SqlBoundCondition* node = pending.back();
      pending.pop_back();
      if (!node) continue;
      pending.push_back(node->left);
      pending.push_back(node->right);
      b.slots->erase(std::remove_if(b.slots->begin(), b.slots->end(),
                                    [node](const BoundSlot& s) { return s.node == node; }),
                     b.slots->end());
    }
  }
  SqlBoundConditionFree(tree);
}

// AND keeps the side it has; an OR that lacks a side is left out whole.
SqlBoundCondition* Combine(Binding& b, int32_t op, SqlBoundCondition* left,
                           SqlBoundCondition* right) {
  if (left && right) return SqlBoundJoin(op, left, right);
  if (op == kSqlAnd) return left ? left : right;
  Drop(b, left);
  Drop(b, right);
  return nullptr;
}


}  // namespace

// AND and OR nest to the right, one level per comparison: the right side
// is walked in a loop and the copy folded from its end.
SqlBoundCondition* Bind(Binding& b, const SqlCondition* node) {
  std::vector<const SqlCondition*> spine;
  for (; node && node->IsConnective(); node = node->right) spine.push_back(node);
  SqlBoundCondition* bound = node ? BindComparison(b, node) : nullptr;
  for (size_t i = spine.size(); i-- > 0;)
    bound = Combine(b, spine[i]->op, Bind(b, spine[i]->left), bound);
  return bound;
}

namespace {

// A comparison with a value of a table before it, noted where the copy is
// kept; none when that table stands on no row or its value is NULL.
SqlBoundCondition* BindValue(Binding& b, const SqlCondition* source, bool mirrored, int32_t op,
                             int32_t function, const std::string& column, int32_t table,
                             int32_t index) {
  SqlValue v;
  if (!b.current(b.context, table, index, &v) || v.IsNull()) {
    b.shapeByValues = true;
    return nullptr;
  }
  SqlBoundCondition* node = SqlNewBoundComparison(op, function, column, ValueText(v));
  int32_t n;
  if (b.slots) b.slots->push_back({node, table, index, source, mirrored, WholeNumber(v, &n)});
  return node;
}

SqlBoundCondition* BindComparison(Binding& b, const SqlCondition* node) {
  // A function the engine does not apply: the whole condition decides it
  // on each row.
  if (node->function > b.lastFunction) return nullptr;
  const SqlSelect& select = b.select;
  int32_t table = b.table;
  int32_t leftTable = TableIndex(select, node->LeftTable());
  int32_t rightTable = node->valueIsColumn ? TableIndex(select, node->RightTable()) : -1;
  if (leftTable == table) {
    if (!node->valueIsColumn)
      return SqlNewBoundComparison(node->op, node->function, node->column, node->value);
    if (rightTable < 0 || rightTable >= table) return nullptr;
    return BindValue(b, node, false, node->op, node->function, node->column, rightTable,
                     node->valueIndex);
  }
  // The table's column on the right: mirrored, unless a function applies
  // to the other side.
  if (rightTable == table && leftTable >= 0 && leftTable < table &&
      node->function == kSqlNoFunction)
    return BindValue(b, node, true, SqlMirrorOperator(node->op), kSqlNoFunction, node->value,
                     leftTable, node->columnIndex);
  return nullptr;
}

}  // namespace

}  // namespace sqljoin

using namespace sqljoin;

SqlBoundCondition* SqlBindCondition(const SqlSelect& select, int32_t table, int32_t lastFunction,
                                    SqlCurrentValue value, void* context) {
  Binding b{select, table, lastFunction, value, context, nullptr};
  return Bind(b, select.condition);
}
