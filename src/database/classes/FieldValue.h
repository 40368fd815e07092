// One value of a cursor's column as the field getters see it: the edit
// pending for the column, or a copy of the engine's value (its type code
// and bytes), taken with ColumnValue and handed back with ReleaseValue at
// once. The conversions from the engine's value types to the dialect's are
// here, one function per dialect type.
#pragma once
#include <stdint.h>

#include <string>

#include "database/classes/DatabaseCursor.h"
#include "objects/core/RuntimeObject.h"
#include "support/strings/String.h"

struct FieldValue {
  enum Source { kNone, kPending, kEngine };
  Source source = kNone;
  // kPending: the edit's text (empty for a NULL edit, which sets isNull).
  string text;
  bool isNull = false;
  // kEngine: the type code and the value's bytes; for type 18 the string.
  uint8_t type = 0;
  std::string bytes;
};

// The value of the column in the cursor's current row: none at EOF, on a
// closed cursor or without ColumnValue; the pending edit when there is one
// (unless the caller ignores edits), else the engine's.
FieldValue ReadFieldValue(DatabaseCursorObject* cursor, int32_t column, bool withEdits = true);

// The text of the value (what EngineValueText gives, or the pending edit's
// text), made from the engine's bytes without copying them first.
string ReadFieldText(DatabaseCursorObject* cursor, int32_t column);

// The number (EngineValueDouble, or the pending edit's text read as a
// number) and the boolean (EngineValueBoolean, or EditTextBoolean of the
// edit's text) of the value, read from the engine's bytes without copying
// them first.
double ReadFieldDouble(DatabaseCursorObject* cursor, int32_t column);
bool ReadFieldBoolean(DatabaseCursorObject* cursor, int32_t column);
// RuntimeFloatToInt of ReadFieldDouble's number.
int32_t ReadFieldInteger(DatabaseCursorObject* cursor, int32_t column);

// The conversions of an engine's value (kEngine) by its type code. A value
// whose bytes are fewer than its type needs reads as no value.
string EngineValueText(const FieldValue& v);
double EngineValueDouble(const FieldValue& v);
bool EngineValueBoolean(const FieldValue& v);
RuntimeObject* EngineValueDate(const FieldValue& v);     // one reference, or nil
RuntimeObject* EngineValueVariant(const FieldValue& v);  // one reference, or nil
// Whether the type holds bytes a picture can be made of (for JPEGValue:
// 5, 14, 15 and 16).
bool EngineValueIsPictureData(const FieldValue& v);

// The text of a date (8), time (9) or timestamp (10) value: "2004-03-07",
// "09:05:00", "2004-03-07 09:05:00"; empty for other types.
string EngineDateText(const FieldValue& v);

// The boolean of an edit's text: true when it begins with "t" or "T" (as
// "true" does), else when the number it starts with is not 0.
bool EditTextBoolean(const string& text);
