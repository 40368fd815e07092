// The condition of a table cursor: its copy, with each comparison's column
// resolved against the table and its literal read for the column's type.
#include "database/builtin/TableCursor.h"

#include <string>

#include "database/builtin/TableCursorParts.h"

using namespace qndb::cursor;

// AND and OR nest to the right, one level per comparison of a WHERE
// clause: the right side is walked in a loop, so that a long clause does
// not take the stack's depth.
void QndbFreeCondition(qndbCondition* node) {
  while (node) {
    QndbFreeCondition(node->left);
    qndbCondition* right = node->right;
    delete node;
    node = right;
  }
}

const qndbColumnInfo* qndb::cursor::ColumnByName(const qndbTableInfo* info, const string& name) {
  for (const qndbColumnInfo* c = info->columns; c; c = c->next)
    if (c->name.Compare(name) == 0) return c;
  return nullptr;
}

namespace {

void ReadLiteral(qndbCondition* node) {
  const string& v = node->value;
  node->literal.Read(std::string(v.IsEmpty() ? "" : v.CString(), (size_t)v.Length()),
                     (uint8_t)node->type);
}

}  // namespace

// A copy with every comparison's column resolved; false for an unknown
// column (*out then holds what was copied, for the caller to free).
bool qndb::cursor::CopyCondition(const qndbTableInfo* info, const SqlBoundCondition* node,
                                 qndbCondition** out) {
  for (;;) {
    *out = nullptr;
    if (!node) return true;
    qndbCondition* copy = new qndbCondition;
    copy->op = node->op;
    copy->function = node->function;
    *out = copy;
    if (node->op != kSqlAnd && node->op != kSqlOr) {
      copy->value = string(node->value);
      copy->column = string(node->column);
      const qndbColumnInfo* c = ColumnByName(info, copy->column);
      if (!c) return false;
      copy->columnIndex = c->index;
      copy->type = c->type;
      ReadLiteral(copy);
      return true;
    }
    if (!CopyCondition(info, node->left, &copy->left)) return false;
    node = node->right;
    out = &copy->right;
  }
}

// Takes the values of a condition shaped as the copy is (the same
// connectives, and comparisons of the same operator, function and
// column), as a join's inner table receives for each row of the tables
// before it: the copy's columns stay resolved. False for another shape;
// the copy, perhaps partly changed, is then to be made anew.
bool qndb::cursor::RefreshCondition(qndbCondition* copy, const SqlBoundCondition* node) {
  for (;;) {
    if (!copy || !node) return !copy && !node;
    if (copy->op != node->op || copy->function != node->function) return false;
    if (node->op != kSqlAnd && node->op != kSqlOr) {
      // A join hands the same tree again: its column's text is the one the
      // copy holds, and a value as it was leaves the literal as it was.
      if (copy->column.Storage() != node->column &&
          copy->column.Compare(string(node->column)) != 0)
        return false;
      if (copy->value.Storage() == node->value) return true;
      copy->value = string(node->value);
      ReadLiteral(copy);
      return true;
    }
    if (!RefreshCondition(copy->left, node->left)) return false;
    copy = copy->right;
    node = node->right;
  }
}
