#include "database/sql/SqlJoin.h"

#include <string.h>

#include <algorithm>
#include <charconv>
#include <unordered_map>

#include "builtins/text/NumberText.h"
#include "database/builtin/KeptRow.h"
#include "database/sql/SqlEngine.h"
#include "database/sql/SqlTableSource.h"
#include "database/sql/SqlTokenizer.h"
#include "support/strings/String.h"

namespace {

int32_t TableIndex(const SqlSelect& select, const std::string& name) {
  if (name.empty()) return -1;
  for (size_t i = 0; i < select.tables.size(); i++)
    if (SqlSameName(select.tables[i].alias, name)) return (int32_t)i;
  return -1;
}

// A whole number's value (SmallInt, Integer), for the comparisons that
// need no text.
bool WholeNumber(const SqlValue& v, int32_t* n) {
  if (v.type == kDbTypeSmallInt) {
    int16_t s;
    memcpy(&s, v.bytes.data(), 2);
    *n = s;
    return true;
  }
  if (v.type != kDbTypeInteger) return false;
  memcpy(n, v.bytes.data(), 4);
  return true;
}

// SqlValueText, with whole numbers written without the formatting of
// doubles (the same digits).
std::string ValueText(const SqlValue& v) {
  int32_t n;
  if (!WholeNumber(v, &n)) return SqlValueText(v);
  char text[16];
  return std::string(text, std::to_chars(text, text + sizeof text, n).ptr);
}

// A condition's copy for one table kept from one row of the tables before
// it to the next: the comparisons whose values those rows gave, to be
// filled in again.
struct BoundSlot {
  SqlBoundCondition* node;
  int32_t table, column;  // where the value is read
  const SqlCondition* source;
  bool mirrored;          // the table's column stands on the right
  bool whole;             // the value is a whole number
  bool top = false;       // in the chain of ANDs at the top of the condition
  bool innerWhole = false;  // the table's column was met holding whole numbers
};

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

// What a copy for a table is made with: the statement, the table's place,
// the engine's last function, the current rows of the tables before it.
struct Binding {
  const SqlSelect& select;
  int32_t table;
  int32_t lastFunction;
  SqlCurrentValue current;
  void* context;
  // Where a kept copy notes its values' comparisons (none: not kept), and
  // whether a comparison was left out for its value (no current row, or
  // NULL): the copy's shape then depends on the values.
  std::vector<BoundSlot>* slots = nullptr;
  bool shapeByValues = false;
};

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

// The rows of an inner table under the value of its column in an
// equality with a table before it: built with one walk over the table, for
// a table read again for each row of the tables before it, in place of a
// walk over the whole table each time. The rows' keys in the table's
// order; under each value the rows that may equal it: numbers by their
// value (floats apart, as a float compares), texts by their bytes, and the
// rows of other types under every value. Only a sieve: the engine's filter
// (the table's condition with the current values) and the whole condition
// still decide each row, which the index's rows keep in the table's order.
struct RowIndex {
  int32_t column = -1;  // the inner table's column (its cursor's place)
  int32_t otherTable = -1, otherColumn = -1;
  bool built = false;
  // The rows' keys rise in the table's order: a seek finds each row by its
  // key. Rows replaced by an update may stand out of that order; the index
  // then does not serve.
  bool ordered = true;
  uint64_t mark = 0;  // the engine's change mark when it was built
  std::vector<std::string> keys;
  std::unordered_map<double, std::vector<uint32_t>> numbers, floats;
  std::unordered_map<std::string, std::vector<uint32_t>> texts;
  std::vector<uint32_t> others;
  // The rows that may join the current rows of the tables before it.
  std::vector<uint32_t> candidates;
  size_t next = 0;

  void Clear() {
    keys.clear();
    numbers.clear();
    floats.clear();
    texts.clear();
    others.clear();
    built = false;
    ordered = true;
  }
  void Add(const std::string& key, const SqlValue& v) {
    uint32_t row = (uint32_t)keys.size();
    if (row > 0 && !(keys.back() < key)) ordered = false;
    keys.push_back(key);
    double n;
    if (v.IsNull()) return;  // equals nothing
    if (v.type == kDbTypeFloat && SqlValueNumber(v, &n)) floats[n].push_back(row);
    else if (v.type != kDbTypeFloat && SqlValueNumber(v, &n)) numbers[n].push_back(row);
    else if (v.type == kDbTypeText) texts[v.bytes].push_back(row);
    else others.push_back(row);
  }
  // The rows that may equal the text of the other side's value.
  void Find(const std::string& text) {
    candidates.clear();
    next = 0;
    double n = ValCore(string(text.data(), (int32_t)text.size()));
    const std::vector<uint32_t>* lists[4] = {nullptr, nullptr, nullptr, &others};
    auto number = numbers.find(n);
    if (number != numbers.end()) lists[0] = &number->second;
    auto single = floats.find((double)(float)n);
    if (single != floats.end()) lists[1] = &single->second;
    auto bytes = texts.find(text);
    if (bytes != texts.end()) lists[2] = &bytes->second;
    int found = 0;
    for (const std::vector<uint32_t>* list : lists)
      if (list && !list->empty()) {
        candidates.insert(candidates.end(), list->begin(), list->end());
        found++;
      }
    if (found > 1) std::sort(candidates.begin(), candidates.end());
  }
};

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
  // The condition last handed to the source, when its shape does not
  // depend on the values of the tables before it: each restart fills in
  // its slots' values anew.
  struct FreeBound {
    void operator()(SqlBoundCondition* c) const { SqlBoundConditionFree(c); }
  };
  std::unique_ptr<SqlBoundCondition, FreeBound> bound;
  bool boundKept = false;  // bound serves again (perhaps none at all)
  // The engine's change mark when the values were filled in: a row changed
  // since (through the join or elsewhere) may no longer hold them.
  uint64_t boundMark = 0;
  std::vector<BoundSlot> slots;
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
      if (engineDecides_ || EvaluateRow()) return true;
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
  bool Restart(int32_t t);
  RowIndex* IndexFor(int32_t t);
  bool BuildIndex(int32_t t, RowIndex* index);
  bool Advance(int32_t t);
  bool NextRow(int32_t t);
  bool Evaluate(const SqlCondition* node);
  bool EvaluateRow();
  bool Decided(const SqlCondition* node) {
    return node && node == decided_.node ? StillDecided(node) : DecidedSlowly(node);
  }
  bool StillDecided(const SqlCondition* node);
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
};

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

bool JoinSource::Open(int32_t t) {
  if (open_[t].parked) {
    open_[t].parked = false;
    Moved(t);
    if (Restart(t)) return true;
    Close(t);
  }
  const SqlSelectTable& table = select_->tables[t];
  open_[t].source.reset(engine_->OpenTable(table.name, RebindFor(t)));
  SqlTableSource* c = Record(t);
  if (!c) {
    Close(t);
    return false;
  }
  open_[t].kept = c->KeptRow();
  int32_t count = c->ColumnCount();
  for (int32_t f = 0; f < count; f++) {
    std::string field = c->ColumnName(f);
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
bool JoinSource::Restart(int32_t t) {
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
int JoinSource::RestartByNumbers(int32_t t, bool walk) {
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
bool JoinSource::Advance(int32_t t) {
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

// The whole condition on the combined row: the comparisons at its top
// that a table's engine decided already are not judged again.
bool JoinSource::EvaluateRow() {
  const SqlCondition* node = select_->condition;
  for (; node && node->op == kSqlAnd; node = node->right)
    if (!Decided(node->left) && !Evaluate(node->left)) return false;
  return !node || Decided(node) || Evaluate(node);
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

// Decided for the comparison it decided last, from the same slot: the
// slot's table and columns stand as they were placed then, and the
// innerWhole it met stays.
inline bool JoinSource::StillDecided(const SqlCondition* node) {
  for (const OpenTable& o : open_)
    if (o.changed) return false;
  const OpenTable& o = open_[decided_.table];
  if (!o.boundKept || !o.source || o.parked || o.atEnd || decided_.slot >= o.slots.size() ||
      o.boundMark != ChangeMark(o))
    return false;
  const BoundSlot& slot = o.slots[decided_.slot];
  return slot.source == node && (!slot.mirrored || slot.whole);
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
    // The result's columns become the table cursor's, in the given order.
    PendingEdit* first = nullptr;
    PendingEdit** tail = &first;
    for (PendingEdit* e = edits; e; e = e->next) {
      if (e->column < 0 || e->column >= ColumnCount() || select_->columns[e->column].table != t)
        continue;
      PendingEdit* copy = new PendingEdit{nullptr, select_->columns[e->column].index, e->value};
      *tail = copy;
      tail = &copy->next;
    }
    if (first) {
      c->UpdateRow(first);
      open_[t].changed = true;
    }
    while (first) {
      PendingEdit* next = first->next;
      delete first;
      first = next;
    }
    if (statement && engine_->ErrorCode() != 0) break;
  }
}

}  // namespace

SqlBoundCondition* SqlBindCondition(const SqlSelect& select, int32_t table, int32_t lastFunction,
                                    SqlCurrentValue value, void* context) {
  Binding b{select, table, lastFunction, value, context, nullptr};
  return Bind(b, select.condition);
}

SqlRowSource* SqlOpenJoin(std::shared_ptr<SqlEngine> engine, std::unique_ptr<SqlSelect> select) {
  return new JoinSource(std::move(engine), std::move(select));
}
