// The join's judgment of each combined row: the whole condition, less the
// comparisons a table's engine decided already.
#include "database/sql/SqlJoinSource.h"

#include "database/sql/SqlTokenizer.h"
#include "support/strings/String.h"

namespace sqljoin {

namespace {

// SqlValueSatisfies(v, op, kSqlNoFunction, ValueText(other)) for a whole
// number on the other side and a number on this one, without the text;
// false in *decided where the text must decide.
bool SatisfiesNumber(const SqlValue& v, int32_t op, const SqlValue& other, bool* decided) {
  int32_t whole;
  double n;
  *decided = op >= kSqlEqual && op <= kSqlNotEqual && WholeNumber(other, &whole) &&
             v.type != kDbTypeFloat && SqlValueNumber(v, &n);
  if (!*decided) return false;
  return SqlCompareOp(op, n, (double)whole);
}

// Whether the column's value v satisfies "column op other" with the other
// column's value read as a literal, as an engine's filter judges it.
bool SatisfiesColumns(const SqlValue& v, int32_t op, int32_t function, const SqlValue& other) {
  bool decided;
  bool result = SatisfiesNumber(v, op, other, &decided);
  return decided ? result : SqlValueSatisfies(v, op, function, ValueText(other));
}

}  // namespace

// Whether every comparison of the condition went to the one table's
// cursor as it stands (a column of the table against a literal, with a
// function the engine applies), each on a column the front end found too:
// an engine whose filter judges each the same way (SqlSatisfies) keeps the
// same rows.
bool JoinSource::EngineDecides(const SqlCondition* node) const {
  for (;;) {
    if (!node) return true;
    if (node->IsConnective()) {
      if (!EngineDecides(node->left)) return false;
      node = node->right;
      continue;
    }
    return !node->valueIsColumn && node->function <= engine_->LastFunction() &&
           TableIndex(*select_, node->LeftTable()) == 0 && node->columnTableIndex == 0 &&
           node->columnIndex >= 0;
  }
}

// Whether an engine that filters as the front end judges (SqlSatisfies)
// kept the current row of a table through this comparison, given to it
// with the current value of a table before it, and would judge it the
// same: with the table's column on the left by construction; mirrored
// (the other side's column on the left) for whole numbers on both sides
// compared by value, which read alike either way round. Such an engine
// keeps, through a comparison, only values of the column's type: once a
// row so kept held a whole number, all of them do.
bool JoinSource::DecidedSlowly(const SqlCondition* node) {
  if (!node || node->IsConnective() || !frontEndsFilter_) return false;
  for (const OpenTable& o : open_)
    if (o.changed) return false;
  bool slotBefore = false;
  for (size_t t = 1; t < open_.size(); t++) {
    OpenTable& o = open_[t];
    bool serves = o.boundKept && o.source && !o.parked && !o.atEnd && !o.slots.empty() &&
                  o.boundMark == ChangeMark(o);
    for (BoundSlot& slot : o.slots) {
      if (slot.source != node || !slot.top) continue;
      if (!serves) {
        slotBefore = true;
        break;
      }
      // The front end reads the columns the engine was given.
      int32_t mine = slot.mirrored ? node->valueTableIndex : node->columnTableIndex;
      int32_t index = slot.mirrored ? node->valueIndex : node->columnIndex;
      int32_t other = slot.mirrored ? node->columnTableIndex : node->valueTableIndex;
      int32_t otherIndex = slot.mirrored ? node->columnIndex : node->valueIndex;
      if (mine != (int32_t)t || index < 0 || other != slot.table || otherIndex != slot.column)
        return false;
      bool whole = !slot.mirrored || (slot.whole && node->op >= kSqlEqual &&
                                       node->op <= kSqlNotEqual && slot.innerWhole);
      if (whole && !slotBefore) decided_ = {node, t, (size_t)(&slot - o.slots.data())};
      if (whole || !slot.mirrored || !slot.whole || node->op < kSqlEqual ||
          node->op > kSqlNotEqual)
        return whole;
      SqlValue v;
      int32_t n;
      slot.innerWhole = Read((int32_t)t, index, &v) && WholeNumber(v, &n);
      return false;
    }
  }
  return false;
}

// Whether each table after the first stands on a row that the copy of the
// condition its engine was handed keeps, as an engine's filter judges it.
// The whole condition is judged with the values the tables before it hold
// now, the copy with those they held when the table was opened: an engine
// whose filter is not known to be the front end's may have kept rows
// without it (or not filter at all), and once a row before it changed its
// values, the whole condition alone would pair that row with rows of the
// new values too, a second visit of it. A row the result shows keeps both,
// as on the engine's own route.
bool JoinSource::CopiesKeep() {
  for (int32_t t = 1; t < (int32_t)open_.size(); t++) {
    const OpenTable& o = open_[t];
    if (o.bound && Record(t) && !o.atEnd && !CopyKeeps(t, o.bound.get())) return false;
  }
  return true;
}

// The copy's judgment of table t's current row: a missing side of AND or
// OR stands for a comparison the engine was not handed, which keeps every
// row.
bool JoinSource::CopyKeeps(int32_t t, const SqlBoundCondition* node) {
  while (node && (node->op == kSqlAnd || node->op == kSqlOr)) {
    if (!node->left || !node->right) {
      if (node->op == kSqlOr) return true;
      node = node->left ? node->left : node->right;
      continue;
    }
    bool left = CopyKeeps(t, node->left);
    if (left != (node->op == kSqlAnd)) return left;
    node = node->right;
  }
  if (!node) return true;
  string column(node->column), value(node->value);
  const std::vector<std::string>& names = open_[t].names;
  std::string name(column.IsEmpty() ? "" : column.CString(), (size_t)column.Length());
  for (size_t i = 0; i < names.size(); i++) {
    if (!SqlSameName(names[i], name)) continue;
    SqlValue v;
    Read(t, (int32_t)i, &v);
    return SqlValueSatisfies(
        v, node->op, node->function,
        std::string(value.IsEmpty() ? "" : value.CString(), (size_t)value.Length()));
  }
  return true;
}

bool JoinSource::Evaluate(const SqlCondition* node) {
  while (node && node->IsConnective()) {
    bool left = Evaluate(node->left);
    if (left != (node->op == kSqlAnd)) return left;  // false for AND, true for OR
    node = node->right;
  }
  if (!node) return true;
  SqlValue v;
  Read(node->columnTableIndex, node->columnIndex, &v);
  if (!node->valueIsColumn) return SqlValueSatisfies(v, node->op, node->function, node->value);
  SqlValue other;
  if (!Read(node->valueTableIndex, node->valueIndex, &other) || other.IsNull()) return false;
  if (!SatisfiesColumns(v, node->op, node->function, other)) return false;
  // The later table's engine receives a comparison whose right column is
  // its own the other way round (BindComparison): its column against the
  // left value's text. A row must satisfy it so read too, or an engine
  // that filters would leave out rows that one which does not keeps (a
  // text column against a number column: 'x' reads as 0 against a number,
  // while 0 is no 'x' against a text).
  if (node->function != kSqlNoFunction || node->valueTableIndex <= node->columnTableIndex)
    return true;
  return !v.IsNull() && SatisfiesColumns(other, SqlMirrorOperator(node->op), kSqlNoFunction, v);
}

}  // namespace sqljoin
