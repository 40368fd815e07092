/*
 * Describes the desktop as a single screen, number 0. getScreen copies the measurements into a new
 * object, so the getters report the state at that moment, not later changes. GTKScreenDepth reads
 * the depth through such an object and then keeps it.
 */
#include "ui/input/Screen.h"

#include <gdk/gdk.h>
#include <stddef.h>

#include "objects/classes/DefinitionConverter.h"
#include "support/report/FailureReport.h"

namespace {

ScreenObject* AsScreen(RuntimeObject* o) { return reinterpret_cast<ScreenObject*>(o); }

int32_t RootDepth() {
  // The root window is asked for only when a display is open; without one the depth is taken as
  // 24.
  GdkWindow* root = gdk_display_get_default() ? gdk_get_default_root_window() : nullptr;
  return root ? gdk_drawable_get_depth(root) : 24;
}

}  // namespace

extern "C" int32_t getScreenCount() { return 1; }

extern "C" RuntimeObject* getScreen(int32_t n) {
  if (n != 0) return nullptr;
  RuntimeObject* o = DefinitionNewInstance(ScreenClassDefinition());
  if (!o) return nullptr;
  ScreenObject* s = AsScreen(o);
  bool display = gdk_display_get_default() != nullptr;
  s->left = s->top = 0;
  // Without a display the object is still made, with a size of 0 by 0.
  s->width = display ? gdk_screen_width() : 0;
  s->height = display ? gdk_screen_height() : 0;
  s->depth = RootDepth();
  s->availableLeft = s->availableTop = 0;
  // The available area is the whole screen, with nothing taken off for panels.
  s->availableWidth = s->width;
  s->availableHeight = s->height;
  return o;
}

extern "C" int32_t screenLeftGetter(RuntimeObject* o, int32_t) { return AsScreen(o)->left; }
extern "C" int32_t screenTopGetter(RuntimeObject* o, int32_t) { return AsScreen(o)->top; }
extern "C" int32_t screenWidthGetter(RuntimeObject* o, int32_t) { return AsScreen(o)->width; }
extern "C" int32_t screenHeightGetter(RuntimeObject* o, int32_t) { return AsScreen(o)->height; }
extern "C" int32_t screenDepthGetter(RuntimeObject* o, int32_t) { return AsScreen(o)->depth; }

int32_t GTKScreenDepth() {
  static int32_t depth = -1;
  // The first depth obtained is kept for the life of the process, even the 24 used without a
  // display.
  if (depth >= 0) return depth;
  RuntimeObject* screen = getScreen(0);
  if (!screen) {
    RuntimeReportFailure(kFailureDialog, kErrorFailedAssertion, "../Common/Linux/GTKHelper", 306,
                         "screen", nullptr);
    // The cached value is still -1 here, so the next call tries again.
    return 0;
  }
  depth = AsScreen(screen)->depth;
  // Released only after the depth has been read, as this may be the object's last reference.
  RuntimeUnlockObject(screen);
  return depth;
}
