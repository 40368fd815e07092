// Cursor records, the current cursor and the _Cursors module.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <stdlib.h>

#include "DisplayCheck.h"
#include "ui/gtk/GTKCursor.h"
#include "ui/input/CursorImages.h"
#include "ui/input/MouseCursor.h"

namespace {

// Checks cursor records, the current cursor kept from them, the built-in cursor images and the
// counted objects that the module hands out. A record may hold no GDK cursor, which is how the
// arrow is represented. Records are released with GTKCursorDelete, runtime objects with
// RuntimeUnlockObject. The current cursor is state shared by the whole process, and the tests that
// set it leave it empty again.
TEST(Cursors, TheArrowHasNoGdkCursorAndLeavesNoCurrentCursor) {
  GTKCursor* arrow = GTKCursorNewFromGdk(GDK_LEFT_PTR);
  EXPECT_EQ(nullptr, arrow->cursor);
  GTKCursorSetCurrent(arrow);
  EXPECT_EQ(nullptr, GTKCursorGetCurrent());
  GTKCursorDelete(arrow);
  GTKCursorDelete(nullptr);
  // An unsupported number gives no record at all, unlike the arrow, which has a record with a null
  // cursor.
  EXPECT_EQ(nullptr, GTKCursorNewStandard(6600));
  EXPECT_EQ(nullptr, GTKCursorNewStandard(6604));
}

TEST(Cursors, TheCurrentCursorIsACopyOfItsOwn) {
  REQUIRE_DISPLAY();
  GTKCursor* watch = GTKCursorNewFromGdk(GDK_WATCH);
  ASSERT_NE(nullptr, watch->cursor);
  GTKCursorSetCurrent(watch);
  GTKCursor* current = GTKCursorGetCurrent();
  ASSERT_NE(nullptr, current);
  EXPECT_NE(watch, current);
  // The two records are distinct but point to one GdkCursor, each with its own reference.
  EXPECT_EQ(watch->cursor, current->cursor);
  GTKCursorDelete(watch);  // the copy keeps its own reference
  EXPECT_EQ(GDK_WATCH, gdk_cursor_get_cursor_type(current->cursor));
  // Made current again, the current record stays what it was. An image
  // cursor has no reference but the current record's: freed on the way,
  // it would be refused by the X server when applied.
  uint8_t image[kCursorImageSize];
  ASSERT_TRUE(CursorImageBuild(0, image));
  GTKCursor* hand = GTKCursorFromImage(image);
  GTKCursorSetCurrent(hand);
  GTKCursorDelete(hand);
  // Hands the setter the very record it is about to replace, so the new reference must be taken
  // before the old one is dropped.
  GTKCursorSetCurrent(GTKCursorGetCurrent());
  current = GTKCursorGetCurrent();
  ASSERT_NE(nullptr, current);
  ASSERT_NE(nullptr, current->cursor);
  // Deleting the hand gave up its reference, so exactly one means that setting the cursor again
  // neither leaked nor lost any.
  EXPECT_EQ(1u, current->cursor->ref_count);
  GdkWindowAttr attributes = {};
  attributes.width = attributes.height = 10;
  attributes.wclass = GDK_INPUT_OUTPUT;
  attributes.window_type = GDK_WINDOW_TOPLEVEL;
  GdkWindow* window = gdk_window_new(nullptr, &attributes, 0);
  // X errors arrive late, so the flush waits for the server before the trap is popped. Without the
  // trap, GDK's handler would end the process on an error.
  gdk_error_trap_push();
  gdk_window_set_cursor(window, current->cursor);
  gdk_flush();
  EXPECT_EQ(0, gdk_error_trap_pop());
  gdk_window_destroy(window);
  GTKCursorSetCurrent(nullptr);
  EXPECT_EQ(nullptr, GTKCursorGetCurrent());
  GTKCursor* side = GTKCursorNewStandard(6602);
  ASSERT_NE(nullptr, side);
  EXPECT_EQ(GDK_LEFT_SIDE, gdk_cursor_get_cursor_type(side->cursor));
  GTKCursorDelete(side);
}

TEST(Cursors, BuiltInImagesHaveTheirHotSpotsAndMasks) {
  const struct {
    int32_t number;
    int h, v;
  } images[] = {{0, 8, 9}, {1, 8, 9}, {2, 7, 7}, {3, 7, 7}, {4, 7, 7},
                {5, 7, 7}, {10, 8, 8}, {11, 8, 8}, {12, 7, 0}};
  for (const auto& image : images) {
    uint8_t bytes[kCursorImageSize];
    ASSERT_TRUE(CursorImageBuild(image.number, bytes)) << image.number;
    // The picture fills bytes 0 to 31 and the mask 32 to 63. The vertical hot spot comes before
    // the horizontal one, low byte first: image 0 has 9 at byte 64 and 8 at byte 66.
    EXPECT_EQ(image.v, bytes[64] | bytes[65] << 8) << image.number;
    EXPECT_EQ(image.h, bytes[66] | bytes[67] << 8) << image.number;
    // Every black pixel lies inside the mask.
    for (int i = 0; i < 32; ++i) EXPECT_EQ(0, bytes[i] & ~bytes[32 + i]) << image.number;
    // Only the GDK cursor needs a display; the bytes are checked without one.
    if (HaveDisplay()) {
      GTKCursor* record = GTKCursorFromImage(bytes);
      EXPECT_NE(nullptr, record->cursor) << image.number;
      GTKCursorDelete(record);
    }
  }
  uint8_t bytes[kCursorImageSize];
  // The numbers have a gap from 6 to 9, so a range check alone would not do.
  for (int32_t none : {6, 7, 8, 9, 13, -1}) EXPECT_FALSE(CursorImageBuild(none, bytes)) << none;
}

TEST(Cursors, TheModuleKeepsOneObjectPerStandardCursor) {
  RuntimeObject* module = GetCursorsClass();
  RuntimeObject* again = GetCursorsClass();
  EXPECT_EQ(module, again);
  RuntimeObject* first = GetHandOpenCursor(module, 0);
  int32_t count = first->refCount;
  RuntimeObject* second = GetHandOpenCursor(module, 0);
  EXPECT_EQ(first, second);
  // Each get adds a reference that the caller must release, even when the object already exists.
  EXPECT_EQ(count + 1, second->refCount);
  RuntimeObject* pointer = GetStandardPointerCursor(module, 0);
  EXPECT_EQ(nullptr, MouseCursorRecord(pointer)->cursor);
  EXPECT_EQ(pointer, CursorsStandardCursor(8));
  EXPECT_EQ(pointer, CursorsStandardCursor(42));
  // One release for each get, which is why the same object appears twice, as first and second and
  // as module and again.
  for (RuntimeObject* o : {first, second, pointer, module, again}) RuntimeUnlockObject(o);

  // A cursor made from a 'CURS' resource holds the resource's id.
  RuntimeObject* fromResource = MouseCursorFromResource(nullptr, 128);
  EXPECT_EQ(nullptr, MouseCursorRecord(fromResource)->cursor);
  EXPECT_EQ(128, MouseCursorRecord(fromResource)->extra);
  RuntimeUnlockObject(fromResource);

  RuntimeObject* arrow = getArrowCursor();
  EXPECT_EQ(nullptr, MouseCursorRecord(arrow)->cursor);
  RuntimeUnlockObject(arrow);  // the finalizer frees the record
}

}  // namespace
