#include "database/sql/SqlJoin.h"

#include "database/sql/SqlTokenizer.h"
#include "objects/core/RuntimeObject.h"
#include "support/strings/String.h"

namespace {

int32_t TableIndex(const SqlSelect& select, const std::string& name) {
  if (name.empty()) return -1;
  for (size_t i = 0; i < select.tables.size(); i++)
    if (SqlSameName(select.tables[i].alias, name)) return (int32_t)i;
  return -1;
}

// One comparison's copy for the table, or none.
SqlBoundCondition* BindComparison(const SqlSelect& select, const SqlCondition* node,
                                  int32_t table, SqlCurrentValue current, void* context);

// AND keeps the side it has; an OR that lacks a side is left out whole.
SqlBoundCondition* Combine(int32_t op, SqlBoundCondition* left, SqlBoundCondition* right) {
  if (left && right) return SqlBoundJoin(op, left, right);
  if (op == kSqlAnd) return left ? left : right;
  SqlBoundConditionFree(left);
  SqlBoundConditionFree(right);
  return nullptr;
}

// AND and OR nest to the right, one level per comparison: the right side
// is walked in a loop and the copy folded from its end.
SqlBoundCondition* Bind(const SqlSelect& select, const SqlCondition* node, int32_t table,
                        SqlCurrentValue current, void* context) {
  std::vector<const SqlCondition*> spine;
  for (; node && node->IsConnective(); node = node->right) spine.push_back(node);
  SqlBoundCondition* bound = node ? BindComparison(select, node, table, current, context) : nullptr;
  for (size_t i = spine.size(); i-- > 0;)
    bound = Combine(spine[i]->op, Bind(select, spine[i]->left, table, current, context), bound);
  return bound;
}

SqlBoundCondition* BindComparison(const SqlSelect& select, const SqlCondition* node,
                                  int32_t table, SqlCurrentValue current, void* context) {
  int32_t leftTable = TableIndex(select, node->LeftTable());
  int32_t rightTable = node->valueIsColumn ? TableIndex(select, node->RightTable()) : -1;
  SqlValue v;
  if (leftTable == table) {
    if (!node->valueIsColumn)
      return SqlNewBoundComparison(node->op, node->function, node->column, node->value);
    if (rightTable < 0 || rightTable >= table ||
        !current(context, rightTable, node->valueIndex, &v) || v.IsNull())
      return nullptr;
    return SqlNewBoundComparison(node->op, node->function, node->column, SqlValueText(v));
  }
  // The table's column on the right: mirrored, unless a function applies
  // to the other side.
  if (rightTable == table && leftTable >= 0 && leftTable < table &&
      node->function == kSqlNoFunction && current(context, leftTable, node->columnIndex, &v) &&
      !v.IsNull())
    return SqlNewBoundComparison(SqlMirrorOperator(node->op), kSqlNoFunction, node->value,
                                 SqlValueText(v));
  return nullptr;
}

struct OpenTable {
  RuntimeObject* cursor = nullptr;  // the RecordSet the engine opened, or none
  bool atEnd = true;
};

class JoinSource : public SqlRowSource {
 public:
  JoinSource(DEZEvaDatabaseStruct* db, std::unique_ptr<SqlSelect> select)
      : db_(db), select_(std::move(select)), open_(select_->tables.size()) {
    RuntimeLockObject(&db_->header);
  }
  ~JoinSource() override {
    CloseAll();
    RuntimeUnlockObject(&db_->header);
  }

  bool First() override {
    CloseAll();
    return Next();
  }
  bool Next() override {
    while (NextRow(0))
      if (Evaluate(select_->condition)) return true;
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

  int32_t RowCount() override {
    // The first table's count is the result's only when nothing is left out.
    if (open_.size() != 1 || select_->condition) return -1;
    DEZEvaCursorStruct* c = Record(0);
    if (!c) return 0;
    return c->table->RowCount ? c->table->RowCount(c->engineCursor) : -1;
  }
  int32_t ColumnType(int32_t i) override {
    if (i < 0 || i >= ColumnCount()) return -1;
    const SqlSelectColumn& col = select_->columns[i];
    DEZEvaCursorStruct* c = Record(col.table);
    if (!c || !c->table->ColumnType) return -1;
    return c->table->ColumnType(c->engineCursor, col.index);
  }
  void DeleteRecord() override {
    DEZEvaCursorStruct* c = open_.size() == 1 ? Record(0) : nullptr;
    if (c && c->table->DeleteRecord) c->table->DeleteRecord(c->engineCursor);
  }
  void Edit() override {
    DEZEvaCursorStruct* c = Record(0);
    if (c && c->table->Edit) c->table->Edit(c->engineCursor);
  }
  void UpdateRow(PendingEdit* edits) override;
  uint8_t ColumnUpdateInfo(int32_t i, char** tableColumn, int32_t* tableColumnLength,
                           char** condition, int32_t* conditionLength) override {
    if (i < 0 || i >= ColumnCount()) return 0;
    const SqlSelectColumn& col = select_->columns[i];
    DEZEvaCursorStruct* c = Record(col.table);
    if (!c || !c->table->ColumnUpdateInfo) return 0;
    return c->table->ColumnUpdateInfo(c->engineCursor, col.index, tableColumn,
                                      tableColumnLength, condition, conditionLength);
  }

 private:
  DEZEvaCursorStruct* Record(int32_t t) {
    if (t < 0 || t >= (int32_t)open_.size() || !open_[t].cursor) return nullptr;
    DEZEvaCursorStruct* c = (DEZEvaCursorStruct*)open_[t].cursor;
    return c->engineCursor && c->table ? c : nullptr;
  }
  bool Read(int32_t t, int32_t column, SqlValue* v) {
    DEZEvaCursorStruct* c = Record(t);
    if (!c || open_[t].atEnd || column < 0) return false;
    *v = SqlReadValue(c->table, c->engineCursor, column);
    return true;
  }
  static bool ReadCurrent(void* self, int32_t t, int32_t column, SqlValue* v) {
    return ((JoinSource*)self)->Read(t, column, v);
  }
  void Close(size_t t) {
    RuntimeUnlockObject(open_[t].cursor);
    open_[t].cursor = nullptr;
    open_[t].atEnd = true;
  }
  void CloseAll() {
    for (size_t t = open_.size(); t-- > 0;) Close(t);
  }
  bool Open(int32_t t);
  bool NextRow(int32_t t);
  bool Evaluate(const SqlCondition* node);
  void MapColumns(int32_t t, SqlCondition* node, const std::string& column, int32_t index);

  DEZEvaDatabaseStruct* db_;
  std::unique_ptr<SqlSelect> select_;
  std::vector<OpenTable> open_;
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
  const SqlSelectTable& table = select_->tables[t];
  SqlBoundCondition* condition = SqlBindCondition(*select_, t, ReadCurrent, this);
  string name(table.name.data(), (int32_t)table.name.size());
  string all("*");
  ColumnNameNode columns = {nullptr, all.Storage()};
  RuntimeObject* cursor = db_->engine->OpenTableCursor
                              ? db_->engine->OpenTableCursor(db_->engineHandle, name.Storage(),
                                                             &columns, condition)
                              : nullptr;
  SqlBoundConditionFree(condition);
  open_[t].cursor = cursor;
  DEZEvaCursorStruct* c = Record(t);
  if (!c) {
    Close(t);
    return false;
  }
  open_[t].atEnd = c->eof != 0;
  int32_t count = c->table->ColumnCount ? c->table->ColumnCount(c->engineCursor) : 0;
  for (int32_t f = 0; f < count; f++) {
    std::string field;
    if (c->table->ColumnName) {
      string n = string::Adopt(c->table->ColumnName(c->engineCursor, f));
      if (!n.IsEmpty()) field.assign(n.CString(), (size_t)n.Length());
    }
    for (SqlSelectColumn& column : select_->columns)
      if (SqlSameName(column.name, field) && SqlSameName(column.resolvedTable, table.alias)) {
        column.table = t;
        column.index = f;
      }
    MapColumns(t, select_->condition, field, f);
  }
  return true;
}

// Advances the loop from table t inward: true when a combined row is
// current.
bool JoinSource::NextRow(int32_t t) {
  int32_t last = (int32_t)open_.size() - 1;
  if (t > last) return false;
  for (;;) {
    if (!open_[t].cursor) {
      if (!Open(t)) return false;
    } else {
      if (t < last && NextRow(t + 1)) return true;
      DEZEvaCursorStruct* c = Record(t);
      bool moved = c && c->table->MoveNext && c->table->MoveNext(c->engineCursor);
      if (c) {
        c->eof = !moved;
        c->rowCounter++;
      }
      open_[t].atEnd = !moved;
    }
    if (open_[t].atEnd) {
      Close(t);
      return false;
    }
    if (t == last || NextRow(t + 1)) return true;
  }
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
  std::string text = node->value;
  if (node->valueIsColumn) {
    SqlValue other;
    if (!Read(node->valueTableIndex, node->valueIndex, &other) || other.IsNull()) return false;
    text = SqlValueText(other);
  }
  return SqlValueSatisfies(v, node->op, node->function, text);
}

// Each table's row takes the edits of its columns, through its cursor,
// which stands on the row the result shows.
void JoinSource::UpdateRow(PendingEdit* edits) {
  for (int32_t t = 0; t < (int32_t)open_.size(); t++) {
    DEZEvaCursorStruct* c = Record(t);
    if (!c || open_[t].atEnd || !c->table->UpdateRow) continue;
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
    if (first) c->table->UpdateRow(c->engineCursor, first);
    while (first) {
      PendingEdit* next = first->next;
      delete first;
      first = next;
    }
  }
}

}  // namespace

SqlBoundCondition* SqlBindCondition(const SqlSelect& select, int32_t table,
                                    SqlCurrentValue value, void* context) {
  return Bind(select, select.condition, table, value, context);
}

SqlRowSource* SqlOpenJoin(DEZEvaDatabaseStruct* db, std::unique_ptr<SqlSelect> select) {
  return new JoinSource(db, std::move(select));
}
