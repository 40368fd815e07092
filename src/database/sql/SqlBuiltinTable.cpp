// A table of the built-in engine, read through its table cursor.
#include "database/builtin/KeptRow.h"
#include "database/builtin/TableCursor.h"
#include "database/sql/SqlTableSource.h"

namespace {

// Owns the cursor it is given and closes it when destroyed. Value is done with the cursor's bytes
// before it returns, while ValueRef may lend them out, in which case the caller ends the loan with
// ReleaseValueRef.
class BuiltinTable : public SqlTableSource {
 public:
  explicit BuiltinTable(qndbTableCursor* cursor) : c_(cursor) {}
  ~BuiltinTable() override { QndbCursorClose(c_); }

  bool Next() override { return QndbCursorMoveNext(c_); }
  int32_t ColumnCount() override { return QndbCursorColumnCount(c_); }
  std::string ColumnName(int32_t i) override {
    string name = QndbCursorColumnName(c_, i);
    return std::string(name.IsEmpty() ? "" : name.CString(), (size_t)name.Length());
  }
  SqlValue Value(int32_t i) override {
    const void* data;
    uint8_t type;
    int32_t length;
    QndbCursorColumnValue(c_, i, &data, &type, &length);
    SqlValue v = SqlValueFromBytes(type, data, length);
    // The release has to follow the conversion, because data points at bytes the cursor holds only
    // until then.
    QndbCursorReleaseValue(c_);
    return v;
  }
  // The cursor's own bytes, held until its ReleaseValue or next move.
  SqlValueRef ValueRef(int32_t i, SqlValue* scratch) override {
    const void* data;
    uint8_t type;
    int32_t length;
    bool held = QndbCursorColumnValue(c_, i, &data, &type, &length);
    // Other types are lent as they lie, with held passing on the cursor's answer. A string record
    // is converted into the caller's scratch instead, so the cursor's value can be released at
    // once and scratch must outlive the reference.
    if (type != kDbTypeStringRecord) {
      SqlValueRef v = SqlRefFromBytes(type, data, length);
      v.held = held;
      return v;
    }
    *scratch = SqlValueFromBytes(type, data, length);
    QndbCursorReleaseValue(c_);
    return SqlRefOf(*scratch);
  }
  void ReleaseValueRef() override { QndbCursorReleaseValue(c_); }
  qndbKeptRow* KeptRow() override { return QndbCursorKeptRow(c_); }
  int32_t ColumnType(int32_t i) override { return QndbCursorColumnType(c_, i); }
  void DeleteRecord() override { QndbCursorDeleteRecord(c_); }
  void UpdateRow(PendingEdit* edits) override { QndbCursorUpdateRow(c_, edits); }
  uint8_t ColumnUpdateInfo(int32_t i, char** tableColumn, int32_t* tableColumnLength,
                           char** condition, int32_t* conditionLength) override {
    // Both texts are stored in the cursor itself, so the pointers handed out are not the caller's
    // to free and may go stale at the next call for another column. On 0 the four outputs are left
    // unset.
    if (!QndbCursorColumnUpdateInfo(c_, i, &c_->tableColumn, &c_->locator)) return 0;
    *tableColumn = &c_->tableColumn[0];
    *tableColumnLength = (int32_t)c_->tableColumn.size();
    *condition = &c_->locator[0];
    *conditionLength = (int32_t)c_->locator.size();
    return 1;
  }

  bool Restarts() override { return true; }
  bool Restart(const SqlBoundCondition* condition, bool walk) override {
    return QndbCursorRestart(c_, condition, walk);
  }
  int RestartWhole(const SqlBoundCondition* condition, const SqlBoundCondition* const* nodes,
                   const int32_t* values, size_t count, bool walk) override {
    return QndbCursorRestartWhole(c_, condition, nodes, values, count, walk);
  }
  // False for a table with key columns and for a cursor without table info. RowKey and SeekRow go
  // straight to the cursor without asking this.
  bool HasRowKeys() override { return c_->info && c_->info->keyCount == 0; }
  bool RowKey(std::string* key) override { return QndbCursorRowKey(c_, key); }
  bool SeekRow(const std::string& key) override { return QndbCursorSeekRow(c_, key); }
  bool RowsOver() override { return QndbCursorWalkIsOver(c_); }
  uint64_t ChangeMark() override { return QndbCursorChangeMark(c_); }

 private:
  qndbTableCursor* c_;
};

}  // namespace

SqlTableSource* SqlOpenBuiltinTable(qndbEngine* engine, const std::string& table,
                                    const SqlBoundCondition* condition) {
  string name(table.data(), (int32_t)table.size());
  string all("*");
  // The node borrows the characters of all, so all has to stay alive until the cursor is open.
  ColumnNameNode columns = {nullptr, all.Storage()};
  qndbTableCursor* c = QndbOpenTableCursor(engine, name, &columns, condition);
  // A cursor that did not open gives a null table, which the caller must test for; otherwise the
  // caller owns the object, and deleting it closes the cursor.
  return c ? new BuiltinTable(c) : nullptr;
}
