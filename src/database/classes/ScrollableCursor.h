// ScrollableCursor: a whole RecordSet copied into a temporary record file,
// so that list-like consumers can read any row by number. Each row is one
// record of variable-length integers and bytes: per column the text of its
// StringValue (length, encoding, bytes), then per column where the engine
// can update it (the position of its table-and-column text among the
// object's distinct texts, and its condition text or the position of an
// equal one earlier in the row).
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "database/store/TempRecordFile.h"
#include "objects/core/RuntimeObject.h"
#include "objects/classes/ObjectDefinition.h"

struct ScrollableCursorObject {
  RuntimeObject header;
  TempRecordFile* rows;  // owned; null when it could not be made
  int32_t columnCount;
  struct TextNode* textsHead;  // distinct table-and-column texts, in order
  struct TextNode* textsTail;
};
static_assert(offsetof(ScrollableCursorObject, rows) == 24, "ScrollableCursor layout");
static_assert(offsetof(ScrollableCursorObject, columnCount) == 28, "ScrollableCursor layout");
static_assert(offsetof(ScrollableCursorObject, textsHead) == 32, "ScrollableCursor layout");
static_assert(offsetof(ScrollableCursorObject, textsTail) == 36, "ScrollableCursor layout");
static_assert(sizeof(ScrollableCursorObject) == 40, "ScrollableCursor instance size");

ObjectDefinition* ScrollableCursorClassDefinition();
extern const ClassSpec kScrollableCursorClass;

extern "C" {
// Copies the cursor's rows from where it stands to its end; the cursor is
// left at its end, open.
void scrollableCursorConstructor(RuntimeObject* self, RuntimeObject* cursor);
void scrollableCursorDestructor(RuntimeObject* self);
int32_t scrollableCursorGetCount(RuntimeObject* self);
// Row v (from 1) as a DatabaseRecord whose columns are in column order
// (one reference), or nil.
RuntimeObject* scrollableCursorGetRow(RuntimeObject* self, int32_t v);
}
