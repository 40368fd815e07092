// The join and filter stage's source (SqlOpenJoin): its tables' cursors,
// opened, parked and started again as the nested loop runs, and what it
// keeps to spare work from row to row. Shared by the files of the join
// stage only: SqlJoin.cpp walks the loop, SqlJoinJudge.cpp judges the
// condition on each combined row.
#pragma once
#include <stdint.h>
#include <string.h>

#include <memory>
#include <string>
#include <vector>

#include "database/builtin/KeptRow.h"
#include "database/sql/SqlEngine.h"
#include "database/sql/SqlJoin.h"
#include "database/sql/SqlJoinBind.h"
#include "database/sql/SqlJoinRowIndex.h"
#include "database/sql/SqlTableSource.h"

namespace sqljoin {

struct OpenTable {
  std::unique_ptr<SqlTableSource> source;  // none until opened
  bool atEnd = true;
  // Kept open once its rows ran out, to be started again for the next row
  // of the tables before it; it stands on no row meanwhile.
  bool parked = false;
  bool changed = false;  // a row was changed through it: it is opened anew
  qndbKeptRow* kept = nullptr;  // source's KeptRow, asked once
  bool indexTried = false;
  std::unique_ptr<RowIndex> index;
  // The condition last handed to the source; when its shape does not
  // depend on the values of the tables before it (boundKept), each restart
  // fills in its slots' values anew.
  struct FreeBound {
    void operator()(SqlBoundCondition* c) const { SqlBoundConditionFree(c); }
  };
  std::unique_ptr<SqlBoundCondition, FreeBound> bound;
  bool boundKept = false;  // bound serves again (perhaps none at all)
  // The engine's change mark when the values were filled in: a row changed
  // since (through the join or elsewhere) may no longer hold them.
  uint64_t boundMark = 0;
  std::vector<BoundSlot> slots;
  // The source's column names, by its places (for the copy's comparisons).
  std::vector<std::string> names;
};

class JoinSource : public SqlRowSource {
 public:
  JoinSource(std::shared_ptr<SqlEngine> engine, std::unique_ptr<SqlSelect> select)
      : engine_(std::move(engine)), select_(std::move(select)), open_(select_->tables.size()),
        directs_(open_.size(), nullptr), frontEndsFilter_(engine_->FilterIsTheFrontEnds()) {}
  ~JoinSource() override { CloseAll(); }

  bool First() override {
    CloseAll();
    return Next();
  }
  bool Next() override {
    while (NextRow(0))
      if ((engineDecides_ || EvaluateRow()) && (frontEndsFilter_ || CopiesKeep())) return true;
    CloseAll();
    return false;
  }
  int32_t ColumnCount() override { return (int32_t)select_->columns.size(); }
  std::string ColumnName(int32_t i) override {
    if (i < 0 || i >= ColumnCount()) return std::string();
    const SqlSelectColumn& c = select_->columns[i];
    return c.qualifier.empty() ? c.name : c.qualifier + "." + c.name;
  }
  SqlValue Value(int32_t i) override {
    SqlValue v;
    if (i >= 0 && i < ColumnCount()) Read(select_->columns[i].table, select_->columns[i].index, &v);
    return v;
  }
  SqlValueRef ValueRef(int32_t i, SqlValue* scratch) override {
    if (i < 0 || i >= (int32_t)select_->columns.size()) return SqlValueRef();
    int32_t t = select_->columns[i].table, column = select_->columns[i].index;
    SqlTableSource* c = Record(t);
    if (!c || open_[t].atEnd || column < 0) return SqlValueRef();
    refTable_ = t;
    return c->ValueRef(column, scratch);
  }
  bool DirectColumns(std::vector<SqlDirectColumn>* columns) override {
    columns->clear();
    for (const SqlSelectColumn& col : select_->columns) {
      if (col.table < 0 || col.table >= (int32_t)open_.size()) return false;
      columns->push_back({col.table, col.index});
    }
    return true;
  }
  // Every table stands on its part of the current row; none on a row (at
  // its end, parked) serves.
  qndbKeptRow* KeptRow(int32_t t) override {
    return t >= 0 && t < (int32_t)directs_.size() ? directs_[t] : nullptr;
  }
  qndbKeptRow* const* KeptRows() override { return directs_.data(); }
  // By the table's place: a move may have closed the table since.
  void ReleaseValueRef() override {
    if (SqlTableSource* c = Record(refTable_)) c->ReleaseValueRef();
    refTable_ = -1;
  }

  int32_t RowCount() override {
    // The first table's count is the result's only when nothing is left out.
    if (open_.size() != 1 || select_->condition) return -1;
    SqlTableSource* c = Record(0);
    return c ? c->RowCount() : 0;
  }
  int32_t ColumnType(int32_t i) override {
    if (i < 0 || i >= ColumnCount()) return -1;
    const SqlSelectColumn& col = select_->columns[i];
    SqlTableSource* c = Record(col.table);
    return c ? c->ColumnType(col.index) : -1;
  }
  void DeleteRecord() override {
    SqlTableSource* c = open_.size() == 1 ? Record(0) : nullptr;
    if (c) c->DeleteRecord();
  }
  bool Deletes() override { return select_->tables.size() == 1; }
  bool Updates() override { return true; }
  void Edit() override {
    if (SqlTableSource* c = Record(0)) c->Edit();
  }
  void UpdateRow(PendingEdit* edits) override;
  uint8_t ColumnUpdateInfo(int32_t i, char** tableColumn, int32_t* tableColumnLength,
                           char** condition, int32_t* conditionLength) override {
    if (i < 0 || i >= ColumnCount()) return 0;
    const SqlSelectColumn& col = select_->columns[i];
    SqlTableSource* c = Record(col.table);
    if (!c) return 0;
    return c->ColumnUpdateInfo(col.index, tableColumn, tableColumnLength, condition,
                               conditionLength);
  }

 private:
  SqlTableSource* Record(int32_t t) {
    if (t < 0 || t >= (int32_t)open_.size() || open_[t].parked) return nullptr;
    return open_[t].source.get();
  }
  bool Read(int32_t t, int32_t column, SqlValue* v) {
    SqlTableSource* c = Record(t);
    if (!c || open_[t].atEnd || column < 0) return false;
    *v = c->Value(column);
    return true;
  }
  // Read for a slot's value, a whole number's without a copy of its bytes
  // (*whole, *n); any other in *v. False for none or NULL.
  bool ReadSlot(int32_t t, int32_t column, int32_t* n, bool* whole, SqlValue* v) {
    // Mostly the built-in cursor's kept row holds it: read in place, with
    // the row kept in directs_ (the table stands on a row).
    const void* data;
    uint8_t type;
    int32_t length;
    qndbKeptRow* row = t >= 0 && t < (int32_t)directs_.size() ? directs_[t] : nullptr;
    if (row && column >= 0 && QndbKeptRowValue(row, column, &data, &type, &length))
      return SlotValue(SqlRefFromBytes(type, data, length), n, whole, v);
    return ReadSlotSlowly(t, column, n, whole, v);
  }
  __attribute__((noinline)) bool ReadSlotSlowly(int32_t t, int32_t column, int32_t* n,
                                                bool* whole, SqlValue* v) {
    SqlTableSource* c = Record(t);
    *whole = false;
    if (!c || open_[t].atEnd || column < 0) return false;
    SqlValue scratch;
    SqlValueRef r = c->ValueRef(column, &scratch);
    bool has = SlotValue(r, n, whole, v);
    if (r.held) c->ReleaseValueRef();
    return has;
  }
  static bool SlotValue(const SqlValueRef& r, int32_t* n, bool* whole, SqlValue* v) {
    *whole = false;
    if (r.type == kDbTypeSmallInt) {
      int16_t small;
      memcpy(&small, r.data, 2);
      *n = small;
      *whole = true;
    } else if (r.type == kDbTypeInteger) {
      memcpy(n, r.data, 4);
      *whole = true;
    } else {
      v->type = r.type;
      v->bytes.assign(r.data ? r.data : "", r.size);
    }
    return r.type != kDbTypeNull;
  }
  static bool ReadCurrent(void* self, int32_t t, int32_t column, SqlValue* v) {
    return ((JoinSource*)self)->Read(t, column, v);
  }
  static bool NoCurrent(void*, int32_t, int32_t, SqlValue*) { return false; }
  SqlTableSource* Source(int32_t t) { return open_[t].source.get(); }
  void Close(size_t t) {
    open_[t] = OpenTable();
    decided_ = DecidedSlot();
    Moved(t);
  }
  // Table t's KeptRow made again after its state changed (opened, closed,
  // parked, at its end or not).
  void Moved(size_t t) {
    const OpenTable& o = open_[t];
    directs_[t] = o.source && !o.parked && !o.atEnd ? o.kept : nullptr;
  }
  // The table's rows ran out for the current rows of the tables before it.
  void Park(int32_t t) {
    OpenTable& o = open_[t];
    if (t > 0 && o.source && !o.changed && o.source->Restarts()) {
      o.parked = true;
      o.atEnd = true;
      Moved(t);
    } else {
      Close(t);
    }
  }
  void CloseAll() {
    for (size_t t = open_.size(); t-- > 0;) Close(t);
  }
  bool Open(int32_t t);
  __attribute__((noinline)) bool OpenAnew(int32_t t);
  bool Restart(int32_t t);
  RowIndex* IndexFor(int32_t t);
  bool BuildIndex(int32_t t, RowIndex* index);
  bool Advance(int32_t t);
  bool NextRow(int32_t t);
  bool Evaluate(const SqlCondition* node);
  // The whole condition on the combined row: the comparisons at its top
  // that a table's engine decided already are not judged again. Inline,
  // with StillDecided, in Next's loop: it runs for every combined row.
  bool EvaluateRow() {
    const SqlCondition* node = select_->condition;
    for (; node && node->op == kSqlAnd; node = node->right)
      if (!Decided(node->left) && !Evaluate(node->left)) return false;
    return !node || Decided(node) || Evaluate(node);
  }
  bool CopiesKeep();
  bool CopyKeeps(int32_t t, const SqlBoundCondition* node);
  bool Decided(const SqlCondition* node) {
    return node && node == decided_.node ? StillDecided(node) : DecidedSlowly(node);
  }
  // Decided for the comparison it decided last, from the same slot: the
  // slot's table and columns stand as they were placed then, and the
  // innerWhole it met stays.
  bool StillDecided(const SqlCondition* node) {
    for (const OpenTable& o : open_)
      if (o.changed) return false;
    const OpenTable& o = open_[decided_.table];
    if (!o.boundKept || !o.source || o.parked || o.atEnd || decided_.slot >= o.slots.size() ||
        o.boundMark != ChangeMark(o))
      return false;
    const BoundSlot& slot = o.slots[decided_.slot];
    return slot.source == node && (!slot.mirrored || slot.whole);
  }
  __attribute__((noinline)) bool DecidedSlowly(const SqlCondition* node);
  uint64_t ChangeMark(const OpenTable& o) {
    return o.kept ? QndbKeptRowChangeMark(o.kept) : o.source->ChangeMark();
  }
  bool EngineDecides(const SqlCondition* node) const;
  void MapColumns(int32_t t, SqlCondition* node, const std::string& column, int32_t index);

  SqlBoundCondition* BindFor(int32_t t, SqlCurrentValue current, void* context) {
    return SqlBindCondition(*select_, t, engine_->LastFunction(), current, context);
  }
  const SqlBoundCondition* RebindFor(int32_t t);
  static const size_t kMaxWholeSlots = 8;
  int RestartByNumbers(int32_t t, bool walk);

  std::shared_ptr<SqlEngine> engine_;  // holds the database
  int32_t refTable_ = -1;              // the table of the last ValueRef
  std::unique_ptr<SqlSelect> select_;
  std::vector<OpenTable> open_;
  // Each table's KeptRow, made again by Moved whenever open_[t] changes.
  std::vector<qndbKeptRow*> directs_;
  // The one table's engine keeps exactly the rows the whole condition
  // keeps: each row is not judged a second time.
  bool engineDecides_ = false;
  // The engine filters as the front end judges (asked once: a join asks
  // for each of its rows).
  bool frontEndsFilter_;
  // The comparison Decided last found decided, the table and slot that
  // decided it, and that no table before held a slot of it: the next row
  // asks again only what changes from row to row. Forgotten whenever a
  // table's slots are made again or a table closes (a table opened anew
  // may place its columns elsewhere).
  struct DecidedSlot {
    const SqlCondition* node = nullptr;
    size_t table = 0;
    size_t slot = 0;
  };
  DecidedSlot decided_;
  // UpdateRow's edits of one table, kept for the next row.
  std::vector<PendingEdit> editCopies_;
};

}  // namespace sqljoin
