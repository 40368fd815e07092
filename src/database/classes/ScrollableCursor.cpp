/*
 * Keeps the rows of a cursor in a temporary file, one record per row, so that they can be counted
 * and read by number in any order. The constructor walks the cursor to its end and writes, for
 * each row, the texts of all columns followed by where each column can be updated.
 * scrollableCursorGetRow seeks to a record and reads the column texts back, so WriteText and
 * ReadText must agree on the layout. Table and column texts are held once in a list on the object,
 * and the records store only their positions. The destructor discards both file and list.
 */
#include "database/classes/ScrollableCursor.h"

#include <vector>

#include "builtins/text/NumberText.h"
#include "database/classes/Database.h"
#include "database/classes/DatabaseCursor.h"
#include "database/classes/DatabaseField.h"
#include "database/classes/DatabaseRecord.h"
#include "objects/classes/DefinitionQueries.h"
#include "support/streams/DataFile.h"

// A node's place in the list, counted from 1, is the number written in the records, so nodes are
// only appended, and freed all together.
struct TextNode {
  TextNode* next;
  string text;
};

namespace {

ScrollableCursorObject* AsScrollable(RuntimeObject* object) {
  if (!RuntimeObjectIsaDefinition(object, ScrollableCursorClassDefinition())) return nullptr;
  return reinterpret_cast<ScrollableCursorObject*>(object);
}

void FreeTexts(ScrollableCursorObject* s) {
  TextNode* n = s->textsHead;
  s->textsHead = s->textsTail = nullptr;
  while (n) {
    TextNode* next = n->next;
    delete n;
    n = next;
  }
}

// The 1-based position of the table-and-column text among the object's
// distinct texts (compared with case), appending a new one.
int32_t TextPosition(ScrollableCursorObject* s, const string& text) {
  // Counting starts at 1 because a 0 in the record marks a column that cannot be updated. With two
  // texts listed, a match on the second gives 2 and an unknown text is appended as 3.
  int32_t position = 1;
  for (TextNode* n = s->textsHead; n; n = n->next, ++position)
    if (n->text.CompareWithCase(text) == 0) return position;
  TextNode* node = new TextNode{nullptr, text};
  if (s->textsTail)
    s->textsTail->next = node;
  else
    s->textsHead = node;
  s->textsTail = node;
  return position;
}

// Layout: length, encoding, then the bytes; an empty text is the two numbers alone.
bool WriteText(DataFile* out, const string& text) {
  return RandomAccessMechanismWriteVarInt(out, text.Length()) &&
         RandomAccessMechanismWriteVarInt(out, (int32_t)text.Encoding()) &&
         (text.Length() == 0 || out->Write(text.CString(), text.Length()));
}

// The texts of every column; a column without a field is written as an
// empty text, so that every column reads back the same way.
bool WriteValues(DataFile* out, RuntimeObject* cursor, int32_t count) {
  // Fields are numbered from 1 here, whereas ColumnUpdateInfo in WriteUpdateInfo takes columns
  // from 0.
  for (int32_t column = 1; column <= count; ++column) {
    RuntimeObject* field = cursorGetFieldByIndex(cursor, column);
    string text = field ? string::Adopt(cursorFieldStringValueGetter(field, 0)) : string();
    RuntimeUnlockObject(field);
    if (!WriteText(out, text)) return false;
  }
  return true;
}

// Where the engine can update each column: the position of its table and
// column text, then its condition text, or minus the position of an equal
// condition written earlier in this row.
bool WriteUpdateInfo(DataFile* out, ScrollableCursorObject* s, RuntimeObject* cursor,
                     int32_t count) {
  DatabaseCursorObject* c = AsCursor(cursor);
  CursorCallbackTable* t = OpenCursorTable(c);
  // Starts empty for each row, so a reference to an earlier condition never reaches outside its
  // own record.
  std::vector<string> conditions;
  for (int32_t column = 0; column < count; ++column) {
    char* tableColumn = nullptr;
    char* condition = nullptr;
    int32_t tableColumnLength = 0, conditionLength = 0;
    if (!t || !t->ColumnUpdateInfo ||
        !t->ColumnUpdateInfo(c->engineCursor, column, &tableColumn, &tableColumnLength,
                             &condition, &conditionLength)) {
      if (!RandomAccessMechanismWriteVarInt(out, 0)) return false;
      continue;
    }
    string where(tableColumn, tableColumnLength, kEncodingUnknown);
    string text(condition, conditionLength, kEncodingUnknown);
    if (!RandomAccessMechanismWriteVarInt(out, TextPosition(s, where))) return false;
    int32_t earlier = 0;
    for (size_t i = 0; i < conditions.size() && !earlier; ++i)
      if (conditions[i].CompareWithCase(text) == 0) earlier = (int32_t)i + 1;
    // Length and reference share one number: 0 or more is a length with its bytes after it, below
    // 0 a reference. Conditions A, A, B, B are written as A, -1, B, -2.
    if (earlier) {
      if (!RandomAccessMechanismWriteVarInt(out, -earlier)) return false;
      continue;
    }
    conditions.push_back(text);
    if (!RandomAccessMechanismWriteVarInt(out, text.Length()) ||
        (text.Length() > 0 && !out->Write(text.CString(), text.Length())))
      return false;
  }
  return true;
}

bool ReadText(DataFile* in, string* text) {
  int32_t length = 0, encoding = 0;
  // A negative length is refused before it can size the buffer.
  if (!RandomAccessMechanismReadVarInt(in, &length) ||
      !RandomAccessMechanismReadVarInt(in, &encoding) || length < 0)
    return false;
  std::vector<char> bytes((size_t)length);
  int32_t actual = 0;
  if (length > 0 && (!in->Read(bytes.data(), length, &actual) || actual != length)) return false;
  *text = string(bytes.data(), length, (uint32_t)encoding);
  return true;
}

}  // namespace

extern "C" {

void scrollableCursorConstructor(RuntimeObject* self, RuntimeObject* cursor) {
  ScrollableCursorObject* s = AsScrollable(self);
  if (!s) return;
  // Drops the rows and texts of an earlier run, so the positions in the new records start from an
  // empty list.
  scrollableCursorDestructor(self);
  s->rows = TempRecordFileCreate();
  s->columnCount = cursorFieldCount(cursor, 0);
  DatabaseCursorObject* c = AsCursor(cursor);
  if (!c) return;
  bool kept = s->rows != nullptr;
  // Begins at the cursor's current row; the cursor is not moved back first, and it is left at EOF
  // when all rows are kept.
  while (kept && !cursorEOFGetter(cursor, 0)) {
    DataFile* out = TempRecordFileNewRecord(s->rows);
    kept = out && WriteValues(out, cursor, s->columnCount) &&
           WriteUpdateInfo(out, s, cursor, s->columnCount);
    if (!kept) {
      // A row that could not be written whole is not kept.
      if (out) TempRecordFileDiscardLast(s->rows);
      break;
    }
    cursorMoveNext(cursor);
    RuntimeBackgroundTask();
  }
  // Fewer rows than the cursor had is no answer: the database says so.
  if (!kept && c->database)
    QUILDatabaseSetError(&c->database->header, 203,
                         "The rows could not be kept: a temporary file could not be written");
}

void scrollableCursorDestructor(RuntimeObject* self) {
  ScrollableCursorObject* s = AsScrollable(self);
  if (!s) return;
  TempRecordFileDispose(s->rows);
  // Cleared so that a second run, or the constructor's call, does not dispose of the same file
  // again.
  s->rows = nullptr;
  FreeTexts(s);
}

int32_t scrollableCursorGetCount(RuntimeObject* self) {
  ScrollableCursorObject* s = AsScrollable(self);
  return s ? TempRecordFileCount(s->rows) : 0;
}

RuntimeObject* scrollableCursorGetRow(RuntimeObject* self, int32_t v) {
  ScrollableCursorObject* s = AsScrollable(self);
  // Rows count from 1 and records from 0: row 1 is record 0.
  DataFile* in = s ? TempRecordFileSeek(s->rows, v - 1) : nullptr;
  if (!in) return nullptr;
  RuntimeObject* record = DatabaseRecordNew();
  for (int32_t column = 0; column < s->columnCount; ++column) {
    string text;
    // A text that cannot be read ends the loop, and the record is returned with the columns read
    // so far.
    if (!ReadText(in, &text)) break;
    // Columns get an empty name and the text type, whatever type they had in the cursor.
    DatabaseRecordAppend(record, string(), text, kDbTypeText);
  }
  return record;
}

}  // extern "C"
