#include "database/classes/DatabaseField.h"

#include "builtins/dates/Date.h"
#include "builtins/text/NumberText.h"
#include "database/classes/Database.h"
#include "database/classes/DatabaseCursor.h"
#include "database/classes/DatabasePictures.h"
#include "database/classes/FieldValue.h"
#include "database/classes/FieldValueLent.h"
#include "objects/classes/DefinitionConverter.h"
#include "objects/classes/DefinitionQueries.h"
#include "objects/variants/VariantBoxes.h"
#include "objects/variants/VariantConversion.h"
#include "support/strings/StringNumbers.h"

namespace {

// The run-time classes, looked up once (a class made from a definition
// stays for the process): every value read makes a field and tests it.
RuntimeClass* CursorFieldClass() {
  static RuntimeClass* c = nullptr;
  if (!c) c = DefinitionRuntimeClass(DatabaseCursorFieldClassDefinition());
  return c;
}
RuntimeClass* FieldClass() {
  static RuntimeClass* c = nullptr;
  if (!c) c = DefinitionRuntimeClass(DatabaseFieldClassDefinition());
  return c;
}

DatabaseFieldObject* AsField(RuntimeObject* object) {
  if (!object) return nullptr;
  // What DatabaseFieldNew makes, known once it has made one: one test.
  static RuntimeClass* made = nullptr;
  if (made && object->runtimeClass == made) return reinterpret_cast<DatabaseFieldObject*>(object);
  RuntimeClass* c = CursorFieldClass();
  if (!c) return nullptr;
  RuntimeClass* exact = FieldClass();  // what DatabaseFieldNew makes
  if (exact && object->runtimeClass == exact) {
    made = exact;
    return reinterpret_cast<DatabaseFieldObject*>(object);
  }
  if (!RuntimeObjectIsa(object, c)) return nullptr;
  return reinterpret_cast<DatabaseFieldObject*>(object);
}

DatabaseCursorObject* CursorOf(DatabaseFieldObject* f) { return f ? AsCursor(f->cursor) : nullptr; }

FieldValue Read(RuntimeObject* field, bool withEdits = true) {
  DatabaseFieldObject* f = AsField(field);
  return f ? ReadFieldValue(CursorOf(f), f->column, withEdits) : FieldValue();
}

stringStorage* Hand(const string& s) { return s.ExtractStringStorage(); }

string Text(const FieldValue& v) {
  return v.source == FieldValue::kPending ? v.text : EngineValueText(v);
}

// The text of the field's value, as Text(Read(field)) gives it, read
// without the copy of the value in between.
string ReadText(RuntimeObject* field) {
  DatabaseFieldObject* f = AsField(field);
  return f ? ReadFieldText(CursorOf(f), f->column) : Text(FieldValue());
}

void SetText(RuntimeObject* field, const string& text) {
  databaseCursorFieldSetString(field, text.Storage());
}

string BooleanText(bool value) { return string(value ? "true" : "false"); }

// Doubles are written with 20 significant digits, so that they read back
// unchanged.
string DoubleText(double value) { return FormatNumber(value, -1, 20); }

}  // namespace

RuntimeClass* gDatabaseFieldClass;

RuntimeObject* DatabaseFieldNewOfAnyClass(RuntimeObject* cursor, int32_t column) {
  RuntimeClass* c = FieldClass();
  RuntimeObject* object = c ? RuntimeNewObject(c) : DefinitionNewInstance(DatabaseFieldClassDefinition());
  // DatabaseFieldNew makes the next ones of this class inline.
  if (c && object && object->runtimeClass == c) gDatabaseFieldClass = c;
  if (DatabaseFieldObject* f = AsField(object)) {
    // RuntimeLockObject's count, without the call.
    if (cursor && cursor->refCount != 0) cursor->refCount++;
    f->cursor = cursor;
    f->column = column;
  }
  return object;
}

extern "C" {

void databaseCursorFieldDestructor(RuntimeObject* field) {
  if (DatabaseFieldObject* f = AsField(field)) {
    RuntimeObject* cursor = f->cursor;
    f->cursor = nullptr;
    // Mostly the count goes down and the cursor stays: no call for that.
    if (cursor && cursor->refCount > 1) cursor->refCount--;
    else RuntimeUnlockObject(cursor);
  }
}

stringStorage* databaseCursorFieldGetString(RuntimeObject* field) { return Hand(ReadText(field)); }

void databaseCursorFieldSetString(RuntimeObject* field, stringStorage* value) {
  DatabaseFieldObject* f = AsField(field);
  DatabaseCursorObject* c = CursorOf(f);
  if (!c || !c->editing) return;
  RuntimeLockString(value);
  if (PendingEdit* edit = FindPendingEdit(c, f->column)) {
    RuntimeUnlockString(edit->value);
    edit->value = value;
    return;
  }
  c->edits = new PendingEdit{c->edits, f->column, value};
}

RuntimeObject* CursorFieldConvertToDate(RuntimeObject* field) {
  return cursorFieldDateValueGetter(field, 0);
}
stringStorage* CursorFieldConvertToString(RuntimeObject* field) {
  return cursorFieldStringValueGetter(field, 0);
}
int32_t CursorFieldConvertToInteger(RuntimeObject* field) {
  return cursorFieldIntegerValueGetter(field, 0);
}
double CursorFieldConvertToDouble(RuntimeObject* field) {
  return cursorFieldDoubleValueGetter(field, 0);
}
bool CursorFieldConvertToBoolean(RuntimeObject* field) {
  return CursorFieldBooleanValueGetter(field, 0);
}

stringStorage* cursorFieldNameGetter(RuntimeObject* field, int32_t) {
  DatabaseFieldObject* f = AsField(field);
  if (!f) return nullptr;
  return Hand(CursorColumnName(CursorOf(f), f->column));
}

stringStorage* cursorFieldStringValueGetter(RuntimeObject* field, int32_t) {
  return Hand(ReadText(field));
}

void cursorFieldStringValueSetter(RuntimeObject* field, int32_t, stringStorage* value) {
  databaseCursorFieldSetString(field, value);
}

// The number of the field's value, read without the copy of the value in
// between (as ReadFieldDouble, inline: compiled code reads every value).
double cursorFieldDoubleValueGetter(RuntimeObject* field, int32_t) {
  DatabaseFieldObject* f = AsField(field);
  return ReadLentDouble(f ? CursorOf(f) : nullptr, f ? f->column : 0);
}

void cursorFieldDoubleValueSetter(RuntimeObject* field, int32_t, double value) {
  SetText(field, DoubleText(value));
}

int32_t cursorFieldIntegerValueGetter(RuntimeObject* field, int32_t) {
  DatabaseFieldObject* f = AsField(field);
  return ReadLentInteger(f ? CursorOf(f) : nullptr, f ? f->column : 0);
}

void cursorFieldIntegerValueSetter(RuntimeObject* field, int32_t, int32_t value) {
  SetText(field, ultoa(value));
}

// The engine's bytes, whatever their type; pending edits are not looked at.
stringStorage* cursorFieldNativeValueGetter(RuntimeObject* field, int32_t) {
  DatabaseFieldObject* f = AsField(field);
  DatabaseCursorObject* c = CursorOf(f);
  if (!c || c->bof) return nullptr;
  FieldValue v = Read(field, false);
  return Hand(string(v.bytes.data(), (int32_t)v.bytes.size(), kEncodingUnknown));
}

RuntimeObject* cursorFieldDateValueGetter(RuntimeObject* field, int32_t) {
  FieldValue v = Read(field);
  if (v.source != FieldValue::kPending) return EngineValueDate(v);
  // A NULL or empty edit is no date (and no malformed date text).
  return v.text.IsEmpty() ? nullptr : DateNewFromSQLDateTime(v.text.Storage());
}

void cursorFieldDateValueSetter(RuntimeObject* field, int32_t, RuntimeObject* date) {
  if (!date) return;
  SetText(field, string::Adopt(DateGetSQLDateTime(date)));
}

// Pictures in this format are never made on this platform.
RuntimeObject* cursorFieldMactPictGetter(RuntimeObject* field, int32_t) { return nullptr; }

void cursorFieldMactPictSetter(RuntimeObject* field, int32_t, RuntimeObject* picture) {
  databaseCursorFieldSetString(field, nullptr);
}

RuntimeObject* cursorFieldJPEGGetter(RuntimeObject* field, int32_t) {
  FieldValue v = Read(field);
  if (v.source == FieldValue::kPending) return PictureFromJPEGBytes(v.text);
  if (!EngineValueIsPictureData(v)) return nullptr;
  return PictureFromJPEGBytes(string(v.bytes.data(), (int32_t)v.bytes.size(), kEncodingUnknown));
}

void cursorFieldJPEGSetter(RuntimeObject* field, int32_t, RuntimeObject* picture) {
  string bytes = JPEGBytesOfPicture(picture);
  // A picture that could not be written is not stored as an empty value:
  // the field keeps its value and the cursor's database says why.
  if (picture && bytes.IsEmpty()) {
    DatabaseCursorObject* c = CursorOf(AsField(field));
    if (c && c->editing && c->database)
      QUILDatabaseSetError(&c->database->header, 203,
                           "The picture could not be written as JPEG: it is not stored");
    return;
  }
  SetText(field, bytes);
}

bool CursorFieldBooleanValueGetter(RuntimeObject* field, int32_t) {
  DatabaseFieldObject* f = AsField(field);
  return f ? ReadFieldBoolean(CursorOf(f), f->column) : ReadFieldBoolean(nullptr, 0);
}

void CursorFieldBooleanValueSetter(RuntimeObject* field, int32_t, bool value) {
  SetText(field, BooleanText(value));
}

RuntimeObject* CursorFieldValueGetter(RuntimeObject* field, int32_t) {
  FieldValue v = Read(field);
  if (v.source == FieldValue::kPending) return stringToVariant(v.text.Storage());
  return EngineValueVariant(v);
}

void CursorFieldValueSetter(RuntimeObject* field, int32_t, RuntimeObject* value) {
  switch (VarType(value)) {
    case QN_VARTYPE_NIL:
    case QN_VARTYPE_OBJECT: databaseCursorFieldSetString(field, nullptr); return;
    case QN_VARTYPE_INTEGER: SetText(field, ultoa(variantToInt(value))); return;
    case QN_VARTYPE_DOUBLE: SetText(field, DoubleText(variantToDouble(value))); return;
    case QN_VARTYPE_DATE: SetText(field, string::Adopt(DateGetSQLDateTime(value))); return;
    case QN_VARTYPE_BOOLEAN: SetText(field, BooleanText(variantToBoolean(value))); return;
    default: break;
  }
  string text = string::Adopt(variantToString(value));
  // A value with no text of its own is still a value, not NULL.
  if (text.IsEmpty()) text = string("", 1, kEncodingASCII);
  SetText(field, text);
}

}  // extern "C"
