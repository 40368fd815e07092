/*
 * Makes, copies and frees the records that hold GDK cursors, and keeps one record of its own in
 * gCurrent. New records start in GTKCursorNew without a cursor and are filled afterwards. Adopting
 * takes over the caller's reference, while making a record current adds a reference, so the caller
 * still has to free its own record.
 */
#include "ui/gtk/GTKCursor.h"

#include <gdk/gdk.h>

#include "runtime/resources/ResourceManagerCursor.h"

namespace {
GTKCursor* gCurrent = nullptr;
}  // namespace

void GTKCursorInit(GTKCursor* record) {
  record->cursor = nullptr;
  record->extra = 0;
}

GTKCursor* GTKCursorNew() {
  GTKCursor* record = new GTKCursor;
  GTKCursorInit(record);
  return record;
}

GTKCursor* GTKCursorAdopt(GdkCursor* cursor) {
  GTKCursor* record = GTKCursorNew();
  record->cursor = cursor;
  return record;
}

GTKCursor* GTKCursorNewFromGdk(int32_t type) {
  GTKCursor* record = GTKCursorNew();
  if (type != GDK_LEFT_PTR && gdk_display_get_default())
    record->cursor = gdk_cursor_new((GdkCursorType)type);
  return record;
}

GTKCursor* GTKCursorNewStandard(int32_t resourceNumber) {
  switch (resourceNumber) {
    case 6601: return GTKCursorNewFromGdk(GDK_SB_H_DOUBLE_ARROW);
    case 6602: return GTKCursorNewFromGdk(GDK_LEFT_SIDE);
    case 6603: return GTKCursorNewFromGdk(GDK_RIGHT_SIDE);
    default: return nullptr;
  }
}

GTKCursor* GTKCursorFromImage(const uint8_t image[kCursorImageSize]) {
  CursorBits bits;
  DecodeCursorResource(image, kCursorImageSize, &bits);
  // The hot spot follows 32 image bytes and 32 mask bytes; bytes 5 and 0 at 64 and 65 give a hotY
  // of 5.
  bits.hotY = (int16_t)(image[64] | image[65] << 8);
  bits.hotX = (int16_t)(image[66] | image[67] << 8);
  return GTKCursorAdopt((GdkCursor*)MakeGdkCursor(bits));
}

void GTKCursorRelease(GTKCursor* record) {
  if (!record->cursor) return;
  gdk_cursor_unref(record->cursor);
  record->cursor = nullptr;
}

void GTKCursorDelete(GTKCursor* record) {
  if (!record) return;
  GTKCursorRelease(record);
  delete record;
}

void GTKCursorSetCurrent(const GTKCursor* record) {
  // The copy is made before the old record goes: the record given may be
  // the current one itself.
  GTKCursor* copy = nullptr;
  if (record && record->cursor) {
    copy = GTKCursorNew();
    *copy = *record;
    // The assignment copies only the pointer. Without this reference, two records would each give
    // back the same one.
    gdk_cursor_ref(copy->cursor);
  }
  GTKCursorDelete(gCurrent);
  gCurrent = copy;
}

// The pointer stays owned here and dies with the next GTKCursorSetCurrent, so callers must not
// keep or delete it.
GTKCursor* GTKCursorGetCurrent() { return gCurrent; }
