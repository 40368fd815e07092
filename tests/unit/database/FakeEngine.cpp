/*
 * Fills the two callback tables that the database classes call through with functions working on
 * in-memory FakeCursor and FakeDatabase objects. Each callback's handle must be a pointer to one
 * of these, as C and D cast it back unchecked. Reads walk position through the rows, while
 * callbacks that would change data only append an entry to one shared log, which a test then
 * compares with the calls it expects. DirectSelect links both tables: it takes the next prepared
 * cursor and wraps it in a record set. The log lasts for the whole process and nothing here
 * empties it.
 */
#include "FakeEngine.h"

#include "database/classes/Database.h"
#include "database/classes/DatabaseCursor.h"

namespace {

// For strings lent to a callback: unlike Take, it does not adopt the caller's reference.
std::string S(stringStorage* s) { return Str(string(s)); }

FakeCursor* C(void* handle) { return static_cast<FakeCursor*>(handle); }
FakeDatabase* D(void* handle) { return static_cast<FakeDatabase*>(handle); }

void Log(const std::string& label, const std::string& what) { FakeLog().push_back(label + ": " + what); }

// Cursor callbacks.
void CursorClose(void* h) { Log(C(h)->label, "Close"); }
int32_t ColumnCount(void* h) {
  FakeCursor* c = C(h);
  // Names decide the count when there are any; otherwise the width of the first row does, so a
  // cursor without names still has columns.
  if (!c->names.empty()) return (int32_t)c->names.size();
  return c->rows.empty() ? 0 : (int32_t)c->rows[0].size();
}
stringStorage* ColumnName(void* h, int32_t i) {
  FakeCursor* c = C(h);
  if (i < 0 || i >= (int32_t)c->names.size()) return nullptr;
  return string(c->names[(size_t)i].c_str()).ExtractStringStorage();
}
int32_t RowCount(void* h) { return (int32_t)C(h)->rows.size(); }
void ColumnValue(void* h, int32_t i, void** data, uint8_t* type, int32_t* length) {
  FakeCursor* c = C(h);
  *data = nullptr;
  *type = 0;
  *length = 0;
  // Before the first MoveNext (position -1) or past the last row the value stays null, with type 0
  // and length 0, just like Null().
  if (c->position < 0 || c->position >= (int32_t)c->rows.size()) return;
  std::vector<FakeValue>& row = c->rows[(size_t)c->position];
  if (i < 0 || i >= (int32_t)row.size()) return;
  // Must be a reference: the data pointer handed out below points into these bytes, and a copy
  // would die on return.
  FakeValue& v = row[(size_t)i];
  *type = v.type;
  if (v.type == kDbTypeStringRecord) {
    // For this type data is the string storage itself and length stays 0. held has room for one
    // string, so ReleaseValue must come before the next such read.
    c->held = string(v.bytes.data(), (int32_t)v.bytes.size(), kEncodingUTF8).ExtractStringStorage();
    *data = c->held;
    return;
  }
  *data = (void*)v.bytes.data();
  *length = (int32_t)v.bytes.size();
}
void ReleaseValue(void* h) {
  FakeCursor* c = C(h);
  RuntimeUnlockString(c->held);
  c->held = nullptr;
}
uint8_t MoveNext(void* h) {
  FakeCursor* c = C(h);
  // Stops at rows.size(), so calls past the end keep answering 0. With two rows, position goes 0,
  // 1, 2, 2 and the answers are 1, 1, 0, 0.
  if (c->position < (int32_t)c->rows.size()) c->position++;
  return c->position < (int32_t)c->rows.size();
}
void DeleteRecord(void* h) { Log(C(h)->label, "DeleteRecord row " + std::to_string(C(h)->position)); }
uint8_t ColumnUpdateInfo(void* h, int32_t i, char** text, int32_t* length, char** condition,
                         int32_t* conditionLength) {
  FakeCursor* c = C(h);
  // An empty text marks a column that cannot be updated, and the outputs are left untouched. A
  // column with a text needs an entry in updateConditions at the same index.
  if (i < 0 || i >= (int32_t)c->updateTexts.size() || c->updateTexts[(size_t)i].empty())
    return 0;
  *text = &c->updateTexts[(size_t)i][0];
  *length = (int32_t)c->updateTexts[(size_t)i].size();
  *condition = &c->updateConditions[(size_t)i][0];
  *conditionLength = (int32_t)c->updateConditions[(size_t)i].size();
  return 1;
}
void UpdateRow(void* h, PendingEdit* edits) {
  std::string text;
  // Follows the list in its own order; a null value is logged as NULL, as in " 1=abc 2=NULL".
  for (PendingEdit* e = edits; e; e = e->next)
    text += " " + std::to_string(e->column) + "=" + (e->value ? S(e->value) : "NULL");
  Log(C(h)->label, "UpdateRow" + text);
}
void Edit(void* h) { Log(C(h)->label, "Edit"); }
// Like MoveLast, logs the call and leaves position alone, so later reads come from the same row.
void MovePrevious(void* h) { Log(C(h)->label, "MovePrevious"); }
void MoveFirst(void* h) {
  Log(C(h)->label, "MoveFirst");
  // Lands on the first row, not before it, so a MoveNext after this goes to the second.
  C(h)->position = 0;
}
void MoveLast(void* h) { Log(C(h)->label, "MoveLast"); }
// Gives every column its own number (column 2 gives 102), so a wrong index shows in the result.
int32_t ColumnType(void* h, int32_t i) { return 100 + i; }

// Database callbacks.
void DbClose(void* h) { Log(D(h)->label, "Close"); }
RuntimeObject* TableSchema(void* h) {
  Log(D(h)->label, "TableSchema");
  return nullptr;
}
RuntimeObject* FieldSchema(void* h, stringStorage* t) {
  Log(D(h)->label, "FieldSchema " + S(t));
  return nullptr;
}
RuntimeObject* DirectSelect(void* h, stringStorage* sql) {
  FakeDatabase* d = D(h);
  Log(d->label, "DirectSelect " + S(sql));
  // The call is logged even when no cursor is left to hand out.
  if (d->selects.empty()) return nullptr;
  FakeCursor* c = d->selects.front();
  d->selects.erase(d->selects.begin());
  // Static, so the table outlives this call along with the record set that is given its address.
  static CursorCallbackTable table = FullCursorTable();
  return NewRecordSet(c, &table);
}
void DirectExecute(void* h, stringStorage* sql) { Log(D(h)->label, "DirectExecute " + S(sql)); }
void AddRecord(void* h, stringStorage* t, ColumnNode* columns) {
  std::string text;
  for (ColumnNode* c = columns; c; c = c->next)
    text += " " + S(c->name) + "=" + S(c->value) + "/" + std::to_string(c->type);
  Log(D(h)->label, "AddRecord " + S(t) + text);
}
void UpdateFields(void* h, UpdateItem* items) {
  std::string text;
  for (UpdateItem* i = items; i; i = i->next)
    text += std::string(" ") + i->tableColumn + "|" + i->condition + "|" +
            (i->value ? S(i->value) : "NULL");
  Log(D(h)->label, "UpdateFields" + text);
}
int32_t GetErrorCode(void* h) { return 77; }
stringStorage* GetErrorMessage(void* h) { return string("engine trouble").ExtractStringStorage(); }
void Commit(void* h) { Log(D(h)->label, "Commit"); }
void Rollback(void* h) { Log(D(h)->label, "Rollback"); }
stringStorage* GetProperty(void* h, stringStorage* name) {
  return string(("property " + S(name)).c_str()).ExtractStringStorage();
}

}  // namespace

FakeValue Null() { return FakeValue{}; }
// The bytes are the number as it lies in memory, in the host's order, unlike the big-endian Parts.
FakeValue Int(int32_t v) { return FakeValue{kDbTypeInteger, std::string((char*)&v, 4)}; }
FakeValue Small(int16_t v) { return FakeValue{kDbTypeSmallInt, std::string((char*)&v, 2)}; }
FakeValue Dbl(double v) { return FakeValue{kDbTypeDouble, std::string((char*)&v, 8)}; }
FakeValue Flt(float v) { return FakeValue{kDbTypeFloat, std::string((char*)&v, 4)}; }
FakeValue Text(const std::string& s, uint8_t type) { return FakeValue{type, s}; }
FakeValue Bool(bool v) { return FakeValue{kDbTypeBoolean, std::string(1, v ? 1 : 0)}; }
FakeValue Parts(uint8_t type, std::vector<int16_t> parts) {
  std::string bytes;
  for (int16_t p : parts) {
    // High byte first: 2004 is 0x07D4 and becomes 07 D4, so a date takes 6 bytes and a timestamp
    // 12.
    bytes += (char)((uint16_t)p >> 8);
    bytes += (char)(p & 0xFF);
  }
  return FakeValue{type, bytes};
}

std::vector<std::string>& FakeLog() {
  static std::vector<std::string> log;
  return log;
}

std::string FakeLogText() {
  std::string text;
  for (const std::string& entry : FakeLog()) text += (text.empty() ? "" : "; ") + entry;
  return text;
}

// Returned by value, so a test can clear slots in its own table without touching the one
// DirectSelect uses.
CursorCallbackTable FullCursorTable() {
  CursorCallbackTable t = {};
  t.version = QN_DB_TABLE_VERSION;
  t.Close = CursorClose;
  t.ColumnCount = ColumnCount;
  t.ColumnName = ColumnName;
  t.RowCount = RowCount;
  t.ColumnValue = ColumnValue;
  t.ReleaseValue = ReleaseValue;
  t.MoveNext = MoveNext;
  t.DeleteRecord = DeleteRecord;
  t.ColumnUpdateInfo = ColumnUpdateInfo;
  t.UpdateRow = UpdateRow;
  t.Edit = Edit;
  t.MovePrevious = MovePrevious;
  t.MoveFirst = MoveFirst;
  t.MoveLast = MoveLast;
  t.ColumnType = ColumnType;
  return t;
}

DatabaseCallbackTable FullDatabaseTable() {
  DatabaseCallbackTable t = {};
  t.version = QN_DB_TABLE_VERSION;
  t.Close = DbClose;
  t.TableSchema = TableSchema;
  t.FieldSchema = FieldSchema;
  t.DirectSelect = DirectSelect;
  t.DirectExecute = DirectExecute;
  t.AddRecord = AddRecord;
  t.UpdateFields = UpdateFields;
  t.GetErrorCode = GetErrorCode;
  t.GetErrorMessage = GetErrorMessage;
  t.Commit = Commit;
  t.Rollback = Rollback;
  t.GetProperty = GetProperty;
  return t;
}

RuntimeObject* NewRecordSet(FakeCursor* cursor, CursorCallbackTable* table) {
  return DEZEvaCursorFromDBCursor(cursor, table);
}

RuntimeObject* NewDatabase(FakeDatabase* engine, DatabaseCallbackTable* table) {
  return DEZEvaDatabaseFromDBDatabase(engine, table);
}

DEZEvaDatabaseStruct* DbRecord(RuntimeObject* db) { return reinterpret_cast<DEZEvaDatabaseStruct*>(db); }
DEZEvaCursorStruct* CursorRecord(RuntimeObject* cursor) {
  return reinterpret_cast<DEZEvaCursorStruct*>(cursor);
}

std::string Take(stringStorage* s) { return Str(string::Adopt(s)); }
// Takes the length from the string, not from a terminator, so zero bytes inside native integers
// and doubles are kept.
std::string Str(const string& s) { return std::string(s.CString(), (size_t)s.Length()); }
int32_t RefCount(RuntimeObject* o) { return o ? o->refCount : 0; }
