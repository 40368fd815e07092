/*
 * Keeps a record's columns in a linked list and reaches them by name through two helpers. A typed
 * setter turns its value into text and passes it to Set with a type code; a typed getter takes the
 * text from Get and parses it back, without looking at the code. Both helpers go through
 * AsDatabaseRecord, so an object of another class ignores writes and reads as empty text. The list
 * owns its nodes and their strings until the destructor releases them.
 */
#include "database/classes/DatabaseRecord.h"

#include "builtins/dates/Date.h"
#include "builtins/text/NumberText.h"
#include "database/classes/DatabasePictures.h"
#include "objects/classes/DefinitionConverter.h"
#include "objects/classes/DefinitionQueries.h"
#include "support/memory/CString.h"
#include "support/strings/StringNumbers.h"

namespace {

// The first match wins. Of two appended columns with the same name, only the one nearer the front
// is read or changed by name.
ColumnNode* Find(DatabaseRecordObject* r, const string& name) {
  for (ColumnNode* n = r ? r->columns : nullptr; n; n = n->next)
    if (string(n->name).Compare(name) == 0) return n;
  return nullptr;
}

// The node starts unlinked and holds its own name and value storage, which the destructor unlocks.
ColumnNode* NewNode(const string& name, const string& value, int32_t type) {
  return new ColumnNode{nullptr, name.ExtractStringStorage(), value.ExtractStringStorage(), type};
}

// A column of that name gets the value (its type code stays as first set);
// otherwise a new column goes to the front.
void Set(RuntimeObject* record, stringStorage* name, const string& value, int32_t type) {
  DatabaseRecordObject* r = AsDatabaseRecord(record);
  if (!r) return;
  string key(name);
  if (ColumnNode* n = Find(r, key)) {
    // A name first set as text and later set to the integer 5 holds the digits but still carries
    // kDbTypeText.
    StoreStringField(&n->value, value.Storage());
    return;
  }
  // Setting A and then B gives the order B, A, which is also the order positions are counted in.
  ColumnNode* node = NewNode(key, value, type);
  node->next = r->columns;
  r->columns = node;
}

// A missing column reads as empty text.
string Get(RuntimeObject* record, stringStorage* name) {
  ColumnNode* n = Find(AsDatabaseRecord(record), string(name));
  return n ? string(n->value) : string();
}

}  // namespace

// The class is checked before the cast, which verifies nothing itself; callers must test for null.
DatabaseRecordObject* AsDatabaseRecord(RuntimeObject* object) {
  if (!RuntimeObjectIsaDefinition(object, DatabaseRecordClassDefinition())) return nullptr;
  return reinterpret_cast<DatabaseRecordObject*>(object);
}

RuntimeObject* DatabaseRecordNew() {
  return DefinitionNewInstance(DatabaseRecordClassDefinition());
}

void DatabaseRecordAppend(RuntimeObject* record, const string& name, const string& value,
                          int32_t type) {
  DatabaseRecordObject* r = AsDatabaseRecord(record);
  if (!r) return;
  // Following the address of each link lets an empty list and a filled one end in the same
  // assignment. No name is looked up, so duplicates are kept, and each append walks the whole
  // list.
  ColumnNode** link = &r->columns;
  while (*link) link = &(*link)->next;
  *link = NewNode(name, value, type);
}

extern "C" {

void databaseRecordDestructor(RuntimeObject* record) {
  DatabaseRecordObject* r = AsDatabaseRecord(record);
  if (!r) return;
  ColumnNode* n = r->columns;
  // The list is detached before its nodes go, so the record never points at a deleted node.
  r->columns = nullptr;
  while (n) {
    // Read now, since the node is gone after the delete.
    ColumnNode* next = n->next;
    RuntimeUnlockString(n->name);
    RuntimeUnlockString(n->value);
    delete n;
    n = next;
  }
}

stringStorage* getDatabaseRecordColumn(RuntimeObject* record, stringStorage* name) {
  return Get(record, name).ExtractStringStorage();
}

void setDatabaseRecordColumn(RuntimeObject* record, stringStorage* name, stringStorage* value) {
  Set(record, name, string(value), kDbTypeText);
}

double getDatabaseRecordDoubleColumn(RuntimeObject* record, stringStorage* name) {
  return ValCore(Get(record, name));
}

void setDatabaseRecordDoubleColumn(RuntimeObject* record, stringStorage* name, double value) {
  Set(record, name, FormatNumber(value, -1, 20), kDbTypeDouble);
}

int32_t getDatabaseRecordIntegerColumn(RuntimeObject* record, stringStorage* name) {
  return uatol(Get(record, name).CString());
}

void setDatabaseRecordIntegerColumn(RuntimeObject* record, stringStorage* name, int32_t value) {
  Set(record, name, ultoa(value), kDbTypeInteger);
}

// An empty column is no date.
RuntimeObject* getDatabaseRecordDateColumn(RuntimeObject* record, stringStorage* name) {
  string text = Get(record, name);
  return text.IsEmpty() ? nullptr : DateNewFromSQLDateTime(text.Storage());
}

void setDatabaseRecordDateColumn(RuntimeObject* record, stringStorage* name, RuntimeObject* date) {
  // A nil date leaves the record as it was: no column is cleared or created.
  if (date) Set(record, name, string::Adopt(DateGetSQLDateTime(date)), kDbTypeDate);
}

// Pictures in this format are never made on this platform.
RuntimeObject* getDatabaseRecordMacPictColumn(RuntimeObject* record, stringStorage* name) {
  return nullptr;
}

void setDatabaseRecordMacPictColumn(RuntimeObject* record, stringStorage* name,
                                    RuntimeObject* picture) {
  if (picture) Set(record, name, string(), kDbTypeText);
}

RuntimeObject* getDatabaseRecordJPEGColumn(RuntimeObject* record, stringStorage* name) {
  // A missing or empty column gives no bytes, and so a nil picture.
  return PictureFromJPEGBytes(Get(record, name));
}

void setDatabaseRecordJPEGColumn(RuntimeObject* record, stringStorage* name,
                                 RuntimeObject* picture) {
  // A picture that cannot be saved yields empty bytes, which still replace the column's earlier
  // value; nil changes nothing.
  if (picture) Set(record, name, JPEGBytesOfPicture(picture), kDbTypeText);
}

stringStorage* GetDatabaseRecordBlobColumn(RuntimeObject* record, stringStorage* name) {
  return Get(record, name).ExtractStringStorage();
}

void SetDatabaseRecordBlobColumn(RuntimeObject* record, stringStorage* name, stringStorage* value) {
  // Differs from the plain text setter only in the type code given to a new column.
  Set(record, name, string(value), kDbTypeBlob);
}

bool GetDatabaseRecordBooleanColumn(RuntimeObject* record, stringStorage* name) {
  // Only the text the setter writes for true counts: a missing column, empty text or "1" all read
  // as false.
  return Get(record, name).Compare(string("true")) == 0;
}

void SetDatabaseRecordBooleanColumn(RuntimeObject* record, stringStorage* name, bool value) {
  Set(record, name, string(value ? "true" : "false"), kDbTypeBoolean);
}

int32_t getDatabaseRecordFieldCount(RuntimeObject* record) {
  DatabaseRecordObject* r = AsDatabaseRecord(record);
  int32_t count = 0;
  // Counted afresh on each call, duplicates included; an object that is no record has 0.
  for (ColumnNode* n = r ? r->columns : nullptr; n; n = n->next) ++count;
  return count;
}

stringStorage* getDatabaseRecordIndString(RuntimeObject* record, int32_t index) {
  DatabaseRecordObject* r = AsDatabaseRecord(record);
  // Positions start at 1. After setting A, B and C in turn, index 1 gives C's value and 3 gives
  // A's; 0, negative numbers and anything past the end give null. The value is locked for the
  // caller, so it outlives a later change to the column.
  int32_t i = 1;
  for (ColumnNode* n = r ? r->columns : nullptr; n; n = n->next, ++i)
    if (i == index) return RuntimeLockString(n->value);
  return nullptr;
}

}  // extern "C"
