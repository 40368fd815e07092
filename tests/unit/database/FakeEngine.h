// A fake database engine for the class layer's tests: callback tables that a
// test fills (and empties slot by slot), cursors over rows of typed values
// kept in memory, and one log of every callback in the order they came.
#pragma once
#include <stdint.h>

#include <string>
#include <vector>

#include "database/engine/EngineRecords.h"
#include "objects/core/RuntimeObject.h"
#include "support/strings/String.h"

// One engine value: a type code and its bytes as ColumnValue hands them out.
struct FakeValue {
  uint8_t type = 0;
  std::string bytes;
};
FakeValue Null();
FakeValue Int(int32_t v);
FakeValue Small(int16_t v);
FakeValue Dbl(double v);
FakeValue Flt(float v);
FakeValue Text(const std::string& s, uint8_t type = kDbTypeText);
FakeValue Bool(bool v);
// Big-endian 16-bit parts: a date (3), a time (3) or a timestamp (6).
FakeValue Parts(uint8_t type, std::vector<int16_t> parts);

struct FakeCursor {
  std::string label;
  std::vector<std::string> names;
  std::vector<std::vector<FakeValue>> rows;
  int position = -1;  // before the first row
  // ColumnUpdateInfo's answers per column ("" for a column it cannot update).
  std::vector<std::string> updateTexts, updateConditions;
  stringStorage* held = nullptr;  // a type 18 value (UTF-8) until ReleaseValue
};

struct FakeDatabase {
  std::string label;
  std::vector<FakeCursor*> selects;  // DirectSelect hands these out in turn
};

// Every callback, as "label: Name args".
std::vector<std::string>& FakeLog();
std::string FakeLogText();  // the entries joined by "; "

// Tables with every slot filled; tests clear the slots an engine lacks.
CursorCallbackTable FullCursorTable();
DatabaseCallbackTable FullDatabaseTable();

// A RecordSet over the cursor (DEZEvaCursorFromDBCursor), one reference.
RuntimeObject* NewRecordSet(FakeCursor* cursor, CursorCallbackTable* table);
// A Database over the engine (DEZEvaDatabaseFromDBDatabase), one reference.
RuntimeObject* NewDatabase(FakeDatabase* engine, DatabaseCallbackTable* table);

// A Database or cursor record of an object.
DEZEvaDatabaseStruct* DbRecord(RuntimeObject* db);
DEZEvaCursorStruct* CursorRecord(RuntimeObject* cursor);

// The text of a string handed to the caller, released.
std::string Take(stringStorage* s);
std::string Str(const string& s);
int32_t RefCount(RuntimeObject* o);
