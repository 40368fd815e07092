#include "database/sql/SqlJoin.h"

#include <charconv>

#include "database/sql/SqlJoinSource.h"
#include "database/sql/SqlTokenizer.h"

namespace sqljoin {

// The loop's own steps (Open, Restart, RestartByNumbers, Advance) are
// defined inline: this file alone calls them, and the compiler then folds
// them into NextRow as it did while the join stage was one file with the
// source in an unnamed namespace. Each runs for every row of an outer
// table.

void JoinSource::MapColumns(int32_t t, SqlCondition* node, const std::string& column,
                            int32_t index) {
  const std::string& alias = select_->tables[t].alias;
  for (; node; node = node->right) {
    if (node->IsConnective()) {
      MapColumns(t, node->left, column, index);
      continue;
    }
    if (SqlSameName(node->column, column) && SqlSameName(node->LeftTable(), alias)) {
      node->columnTableIndex = t;
      node->columnIndex = index;
    }
    if (node->valueIsColumn && SqlSameName(node->value, column) &&
        SqlSameName(node->RightTable(), alias)) {
      node->valueTableIndex = t;
      node->valueIndex = index;
    }
    break;
  }
}

// A parked table is started again (the common case, in NextRow's loop);
// any other is opened anew.
inline bool JoinSource::Open(int32_t t) {
  if (open_[t].parked) {
    open_[t].parked = false;
    Moved(t);
    if (Restart(t)) return true;
    Close(t);
  }
  return OpenAnew(t);
}

bool JoinSource::OpenAnew(int32_t t) {
  const SqlSelectTable& table = select_->tables[t];
  open_[t].source.reset(engine_->OpenTable(table.name, RebindFor(t)));
  SqlTableSource* c = Record(t);
  if (!c) {
    Close(t);
    return false;
  }
  open_[t].kept = c->KeptRow();
  int32_t count = c->ColumnCount();
  open_[t].names.clear();
  for (int32_t f = 0; f < count; f++) {
    std::string field = c->ColumnName(f);
    open_[t].names.push_back(field);
    for (SqlSelectColumn& column : select_->columns)
      if (SqlSameName(column.name, field) && SqlSameName(column.resolvedTable, table.alias)) {
        column.table = t;
        column.index = f;
      }
    MapColumns(t, select_->condition, field, f);
  }
  engineDecides_ = engine_->FilterIsTheFrontEnds() && open_.size() == 1 &&
                   EngineDecides(select_->condition);
  open_[t].atEnd = !c->Next();
  Moved(t);
  return true;
}

// Starts a parked table again for the current rows of the tables before
// it: the engine's cursor with the table's condition filled in anew, and
// where an index serves, the rows under the other side's value.
inline bool JoinSource::Restart(int32_t t) {
  OpenTable& o = open_[t];
  SqlTableSource* c = Source(t);
  RowIndex* index = IndexFor(t);
  if (index && (!index->built || index->mark != c->ChangeMark())) {
    if (!BuildIndex(t, index)) return false;
    if (!index->ordered) {
      o.index.reset();
      index = nullptr;
    }
  }
  int byNumbers = RestartByNumbers(t, !index);
  if (byNumbers < 0 || (byNumbers == 0 && !c->Restart(RebindFor(t), !index))) return false;
  if (index) {
    SqlValue v;
    index->candidates.clear();
    index->next = 0;
    // No value equals NULL: the whole condition keeps none of the rows.
    if (Read(index->otherTable, index->otherColumn, &v) && !v.IsNull())
      index->Find(ValueText(v));
  }
  o.atEnd = !Advance(t);
  Moved(t);
  return true;
}

// Restarts table t with the kept condition when every value it takes from
// the tables before it is a whole number: the source sets them as numbers,
// without the texts (the kept tree's texts then lag behind; RebindFor
// fills them in again before the tree is handed over otherwise). The
// result of SqlTableSource::RestartWhole.
inline int JoinSource::RestartByNumbers(int32_t t, bool walk) {
  OpenTable& o = open_[t];
  size_t count = o.slots.size();
  if (!o.boundKept || count == 0 || count > kMaxWholeSlots) return 0;
  const SqlBoundCondition* nodes[kMaxWholeSlots];
  int32_t numbers[kMaxWholeSlots];
  SqlValue v;
  for (size_t i = 0; i < count; i++) {
    const BoundSlot& slot = o.slots[i];
    bool whole;
    if (!ReadSlot(slot.table, slot.column, &numbers[i], &whole, &v) || !whole) return 0;
    nodes[i] = slot.node;
  }
  SqlTableSource* c = Source(t);
  int done = c->RestartWhole(o.bound.get(), nodes, numbers, count, walk);
  if (done > 0) {
    for (BoundSlot& slot : o.slots) slot.whole = true;
    o.boundMark = ChangeMark(o);
  }
  return done;
}

// Table t's condition for the current rows of the tables before it: the
// kept copy with its values read again where its shape stays, else a new
// one (kept when its shape does not depend on the values).
const SqlBoundCondition* JoinSource::RebindFor(int32_t t) {
  OpenTable& o = open_[t];
  bool refreshed = o.boundKept;
  SqlValue v;
  char text[16];
  for (size_t i = 0; refreshed && i < o.slots.size(); i++) {
    const BoundSlot& slot = o.slots[i];
    int32_t n;
    refreshed = ReadSlot(slot.table, slot.column, &n, &o.slots[i].whole, &v);
    if (!refreshed) break;
    if (o.slots[i].whole) {
      SqlBoundSetValue(slot.node, text, std::to_chars(text, text + sizeof text, n).ptr - text);
    } else {
      std::string value = ValueText(v);
      SqlBoundSetValue(slot.node, value.data(), value.size());
    }
  }
  o.boundMark = o.source ? o.source->ChangeMark() : 0;
  if (refreshed) return o.bound.get();
  o.slots.clear();
  decided_ = DecidedSlot();
  Binding b{*select_, t, engine_->LastFunction(), ReadCurrent, this, &o.slots};
  o.bound.reset(Bind(b, select_->condition));
  o.boundKept = !b.shapeByValues;
  if (!o.boundKept) o.slots.clear();
  for (BoundSlot& slot : o.slots) {
    const SqlCondition* node = select_->condition;
    for (; node && node->op == kSqlAnd && node->left != slot.source; node = node->right) {}
    slot.top = node && (node == slot.source || (node->op == kSqlAnd && node->left == slot.source));
  }
  return o.bound.get();
}

// The index for table t, once it is open and mapped: for a table whose
// rows have keys of their own, joined by an equality (without a function)
// in the chain of ANDs at the top of the condition with a column of a
// table before it.
RowIndex* JoinSource::IndexFor(int32_t t) {
  OpenTable& o = open_[t];
  if (o.indexTried) return o.index.get();
  o.indexTried = true;
  if (!Source(t)->HasRowKeys()) return nullptr;
  for (const SqlCondition* node = select_->condition; node; node = node->right) {
    const SqlCondition* c = node->op == kSqlAnd ? node->left : node;
    if (c && !c->IsConnective() && c->op == kSqlEqual && c->valueIsColumn &&
        c->function == kSqlNoFunction && c->columnIndex >= 0 && c->valueIndex >= 0) {
      int32_t left = TableIndex(*select_, c->LeftTable());
      int32_t right = TableIndex(*select_, c->RightTable());
      bool mine = left == t && right >= 0 && right < t;
      bool mirrored = right == t && left >= 0 && left < t;
      if ((mine && c->columnTableIndex == t && c->valueTableIndex == right) ||
          (mirrored && c->valueTableIndex == t && c->columnTableIndex == left)) {
        o.index.reset(new RowIndex);
        o.index->column = mine ? c->columnIndex : c->valueIndex;
        o.index->otherTable = mine ? right : left;
        o.index->otherColumn = mine ? c->valueIndex : c->columnIndex;
        return o.index.get();
      }
    }
    if (node->op != kSqlAnd) break;
  }
  return nullptr;
}

// One walk over the rows the table's condition may keep whatever the
// tables before it hold (its comparisons with literals).
bool JoinSource::BuildIndex(int32_t t, RowIndex* index) {
  SqlTableSource* c = Source(t);
  index->Clear();
  SqlBoundCondition* condition = BindFor(t, NoCurrent, nullptr);
  bool ok = c->Restart(condition, true);
  SqlBoundConditionFree(condition);
  std::string key;
  while (ok && c->Next()) {
    if (!c->RowKey(&key)) return false;
    index->Add(key, c->Value(index->column));
  }
  index->built = ok;
  index->mark = c->ChangeMark();
  return ok;
}

// The table's next row: the source's, or the index's next row that the
// source's condition keeps.
inline bool JoinSource::Advance(int32_t t) {
  SqlTableSource* c = Record(t);
  if (!c) return false;
  RowIndex* index = open_[t].index.get();
  bool moved = false;
  if (index && index->built) {
    while (!moved && index->next < index->candidates.size())
      moved = c->SeekRow(index->keys[index->candidates[index->next++]]);
  } else {
    // An inner table's one row of a key: parked at once.
    moved = !(t > 0 && c->RowsOver()) && c->Next();
  }
  return moved;
}

// Advances the loop from table t inward: true when a combined row is
// current.
bool JoinSource::NextRow(int32_t t) {
  int32_t last = (int32_t)open_.size() - 1;
  if (t > last) return false;
  for (;;) {
    if (!open_[t].source || open_[t].parked) {
      if (!Open(t)) return false;
    } else {
      if (t < last && NextRow(t + 1)) return true;
      open_[t].atEnd = !Advance(t);
      Moved(t);
    }
    if (open_[t].atEnd) {
      Park(t);
      return false;
    }
    if (t == last || NextRow(t + 1)) return true;
  }
}

// Each table's row takes the edits of its columns, through its cursor,
// which stands on the row the result shows: all of them, or, where the
// engine can undo a statement, none when one is refused.
void JoinSource::UpdateRow(PendingEdit* edits) {
  SqlError none;
  std::unique_ptr<SqlStatementScope> statement;
  if (open_.size() > 1) statement.reset(new SqlStatementScope(*engine_, none));
  for (int32_t t = 0; t < (int32_t)open_.size(); t++) {
    SqlTableSource* c = Record(t);
    if (!c || open_[t].atEnd) continue;
    // The result's columns become the table cursor's, in the given order
    // (in a buffer kept for the next row: an UPDATE edits many).
    std::vector<PendingEdit>& copies = editCopies_;
    copies.clear();
    for (PendingEdit* e = edits; e; e = e->next) {
      if (e->column < 0 || e->column >= ColumnCount() || select_->columns[e->column].table != t)
        continue;
      copies.push_back(PendingEdit{nullptr, select_->columns[e->column].index, e->value});
    }
    if (!copies.empty()) {
      for (size_t i = 0; i + 1 < copies.size(); i++) copies[i].next = &copies[i + 1];
      c->UpdateRow(&copies[0]);
      open_[t].changed = true;
    }
    if (statement && engine_->ErrorCode() != 0) break;
  }
}

}  // namespace sqljoin

SqlRowSource* SqlOpenJoin(std::shared_ptr<SqlEngine> engine, std::unique_ptr<SqlSelect> select) {
  return new sqljoin::JoinSource(std::move(engine), std::move(select));
}

