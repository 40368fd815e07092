// Cursor records: one GDK cursor each (a null GDK cursor stands for the
// default arrow); a record owns one reference to its cursor. Panes and
// windows keep a record each, and the cursor adjustment makes one of them
// the current cursor (a copy owned here).
#pragma once
#include <stdint.h>

#include "support/platform/GtkForward.h"

struct GTKCursor {
  GdkCursor* cursor;
  int32_t extra;
};

// Cursor images: 16 rows of 16-bit image bits, 16 rows of mask bits (each
// row high byte first, the leftmost pixel in the highest bit), then the hot
// spot as two 16-bit values stored low byte first, vertical then
// horizontal. Set image pixels show black, pixels only in the mask white.
constexpr int32_t kCursorImageSize = 68;

void GTKCursorInit(GTKCursor* record);
GTKCursor* GTKCursorNew();  // no GDK cursor
// The arrow (type 2) gives no GDK cursor; any other GDK cursor type its
// cursor. Without a display every record is the default arrow.
GTKCursor* GTKCursorNewFromGdk(int32_t type);
// 6601: horizontal double arrow, 6602: left side, 6603: right side; any
// other number null.
GTKCursor* GTKCursorNewStandard(int32_t resourceNumber);
GTKCursor* GTKCursorFromImage(const uint8_t image[kCursorImageSize]);
// A record that takes over the reference of a GDK cursor.
GTKCursor* GTKCursorAdopt(GdkCursor* cursor);
void GTKCursorRelease(GTKCursor* record);  // unrefs its GDK cursor
void GTKCursorDelete(GTKCursor* record);   // releases and frees; null ignored
// The current cursor becomes a copy of the record; null, or a record
// without a GDK cursor, leaves none (the default applies).
void GTKCursorSetCurrent(const GTKCursor* record);
GTKCursor* GTKCursorGetCurrent();
