// A table of an engine that the front end reaches through its callback
// tables only (a plug-in engine): the RecordSet its OpenTableCursor makes.
#include "database/sql/SqlTableSource.h"
#include "objects/core/RuntimeObject.h"
#include "support/strings/String.h"

namespace {

// Owns one reference to the RecordSet and fetches its state anew through Cursor() in each call, so
// a RecordSet closed meanwhile gives neutral answers (no row, 0, -1, an empty name) instead of
// being read through null pointers. The same answers stand in for a callback found null.
class EngineTable : public SqlTableSource {
 public:
  explicit EngineTable(RuntimeObject* cursor) : object_(cursor) {}
  ~EngineTable() override { RuntimeUnlockObject(object_); }

  bool Next() override {
    DEZEvaCursorStruct* c = Cursor();
    if (!c) return false;
    // The RecordSet stands on its first row as it is made.
    if (first_) {
      first_ = false;
      // An empty result has eof set from the start, so the first Next already answers false.
      return !c->eof;
    }
    // The && keeps a null MoveNext from being called; such an engine gives the row it opened on
    // and then ends.
    c->eof = !(c->table->MoveNext && c->table->MoveNext(c->engineCursor));
    c->rowCounter++;
    return !c->eof;
  }
  int32_t ColumnCount() override {
    DEZEvaCursorStruct* c = Cursor();
    return c && c->table->ColumnCount ? c->table->ColumnCount(c->engineCursor) : 0;
  }
  std::string ColumnName(int32_t i) override {
    DEZEvaCursorStruct* c = Cursor();
    if (!c || !c->table->ColumnName) return std::string();
    string n = string::Adopt(c->table->ColumnName(c->engineCursor, i));
    // The bytes are copied out because n ends with this call.
    return std::string(n.IsEmpty() ? "" : n.CString(), (size_t)n.Length());
  }
  SqlValue Value(int32_t i) override {
    DEZEvaCursorStruct* c = Cursor();
    return c ? SqlReadValue(c->table, c->engineCursor, i) : SqlValue();
  }
  int32_t ColumnType(int32_t i) override {
    DEZEvaCursorStruct* c = Cursor();
    return c && c->table->ColumnType ? c->table->ColumnType(c->engineCursor, i) : -1;
  }
  int32_t RowCount() override {
    DEZEvaCursorStruct* c = Cursor();
    return c && c->table->RowCount ? c->table->RowCount(c->engineCursor) : -1;
  }
  void DeleteRecord() override {
    DEZEvaCursorStruct* c = Cursor();
    if (c && c->table->DeleteRecord) c->table->DeleteRecord(c->engineCursor);
  }
  void Edit() override {
    DEZEvaCursorStruct* c = Cursor();
    if (c && c->table->Edit) c->table->Edit(c->engineCursor);
  }
  void UpdateRow(PendingEdit* edits) override {
    DEZEvaCursorStruct* c = Cursor();
    if (c && c->table->UpdateRow) c->table->UpdateRow(c->engineCursor, edits);
  }
  uint8_t ColumnUpdateInfo(int32_t i, char** tableColumn, int32_t* tableColumnLength,
                           char** condition, int32_t* conditionLength) override {
    DEZEvaCursorStruct* c = Cursor();
    // On this path nothing is written to the four out parameters.
    if (!c || !c->table->ColumnUpdateInfo) return 0;
    return c->table->ColumnUpdateInfo(c->engineCursor, i, tableColumn, tableColumnLength,
                                      condition, conditionLength);
  }

 private:
  // Null once the RecordSet was closed (the database closing, say).
  DEZEvaCursorStruct* Cursor() {
    // The cast is unchecked: object_ must be what OpenTableCursor returned.
    DEZEvaCursorStruct* c = (DEZEvaCursorStruct*)object_;
    return c && c->engineCursor && c->table ? c : nullptr;
  }

  RuntimeObject* object_;
  bool first_ = true;
};

}  // namespace

SqlTableSource* SqlOpenEngineTable(DEZEvaDatabaseStruct* db, const std::string& table,
                                   const SqlBoundCondition* condition) {
  if (!db->engine || !db->engine->OpenTableCursor) return nullptr;
  string name(table.data(), (int32_t)table.size());
  string all("*");
  // A list of the one name "*", which stands for all columns. The node and its text are locals
  // that must outlive the call below.
  ColumnNameNode columns = {nullptr, all.Storage()};
  RuntimeObject* cursor = db->engine->OpenTableCursor(db->engineHandle, name.Storage(), &columns,
                                                      (void*)condition);
  DEZEvaCursorStruct* c = (DEZEvaCursorStruct*)cursor;
  if (!c || !c->engineCursor || !c->table) {
    // An object without a cursor or table still carries a reference, which has to go before null
    // is returned.
    RuntimeUnlockObject(cursor);
    return nullptr;
  }
  // The reference passes to the EngineTable, whose destructor drops it; the caller owns the table.
  return new EngineTable(cursor);
}
