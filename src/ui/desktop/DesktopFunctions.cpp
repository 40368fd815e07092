/*
 * Answers the desktop questions of compiled code: colors, the open windows, the mouse and screen
 * pixels. The mouse and pixel functions go through RootWindow, which gives null without a display,
 * so they answer 0 or false there. The window functions share ForEachOpenWindow, so the count and
 * the index agree on which windows exist.
 */
#include "ui/desktop/DesktopFunctions.h"

#include <gtk/gtk.h>

#include "builtins/system/SystemModule.h"
#include "runtime/tasks/BackgroundTask.h"
#include "support/platform/GLibOwners.h"
#include "support/memory/GObjectRef.h"
#include "ui/gtk/SystemColors.h"
#include "ui/input/MouseCursor.h"
#include "ui/subpane/SubPane.h"
#include "ui/windows/RuntimeViewWindow.h"
#include "ui/subpane/WindowList.h"
#include "ui/subpane/WindowPane.h"

namespace {

uint32_t SystemColor(int32_t n) {
  // Starting from 0 gives black if SystemColorGet writes nothing.
  uint32_t color = 0;
  SystemColorGet(n, nullptr, &color);
  return color;
}

uint32_t StyleColor(int32_t n) {
  GdkColor c = GTKSystemColor(n);
  // GDK channels have 16 bits, and 65535 / 257 is 255, so the full range maps evenly onto 8 bits:
  // 32896 becomes 128. The result is 0xRRGGBB.
  return (uint32_t)(c.red / 257) << 16 | (uint32_t)(c.green / 257) << 8 | (uint32_t)(c.blue / 257);
}

GdkWindow* RootWindow() {
  return gdk_display_get_default() ? gdk_get_default_root_window() : nullptr;
}

// The pointer on the root window; false without a display.
bool Pointer(gint* x, gint* y, GdkModifierType* state) {
  GdkWindow* root = RootWindow();
  if (!root) return false;
  gdk_window_get_pointer(root, x, y, state);
  return true;
}

// Calls found for each of the dialect's open windows, front first, while
// it answers true.
template <typename Found>
void ForEachOpenWindow(Found found) {
  // The count is asked again on each turn, so the loop follows a list that shrinks during a call.
  for (int32_t i = 0; i < WindowListCount(); ++i) {
    // A dialect window whose Close event is running is no longer counted.
    auto* view = dynamic_cast<RuntimeViewWindow*>(WindowListAt(i));
    // List entries of another window class give null from the cast and are skipped, so they take
    // up no index.
    if (!view || view->ViewClosing()) continue;
    RuntimeObject* window = view->Object();
    if (window && !found(window)) return;
  }
}

}  // namespace

extern "C" {

void SystemBeep() {
  if (gdk_display_get_default()) gdk_beep();
}

void RuntimeBeep() { SystemBeep(); }

bool getUserCancelled() { return PollUserCancelled(); }

uint32_t getFrameColor() { return SystemColor(0); }
uint32_t getFillColor() { return SystemColor(1); }
uint32_t getTextColor() { return SystemColor(2); }
uint32_t getLightTingeColor() { return SystemColor(3); }
uint32_t getDarkTingeColor() { return SystemColor(4); }
uint32_t getLightBevelColor() { return SystemColor(5); }
uint32_t getDarkBevelColor() { return SystemColor(6); }
// StyleColor numbers its colors apart from SystemColor: 6 is the disabled text here but the dark
// bevel above.
uint32_t GetDisabledTextColor() { return StyleColor(6); }
uint32_t getHilightColor() { return StyleColor(0); }

bool IsCMMClick() {
  GdkEventPtr event(gdk_display_get_default() ? gtk_get_current_event() : nullptr);
  // GTK has no current event outside event handling, hence the null test. The type is tested
  // before the button because GdkEvent is a union.
  return event && event->type == GDK_BUTTON_PRESS && event->button.button == 3;
}

void clearFocus() { WindowClearKeyboardFocus(); }

int32_t getWindowCount() {
  int32_t count = 0;
  // The comma counts the window and then answers true, which keeps the walk going.
  ForEachOpenWindow([&](RuntimeObject*) { return ++count, true; });
  return count;
}

RuntimeObject* getWindow(int32_t index) {
  RuntimeObject* answer = nullptr;
  int32_t at = 0;
  ForEachOpenWindow([&](RuntimeObject* window) {
    // Indexes start at 0 with the front window. For index 1 the first window is passed over and
    // the second ends the walk; a negative or too large index matches nothing and leaves null.
    if (at++ != index) return true;
    answer = window;
    return false;
  });
  // The window is locked for the caller, who has to release it.
  if (answer) RuntimeLockObject(answer);
  return answer;
}

int32_t getMouseX(RuntimeObject*, int32_t) {
  gint x = 0, y = 0;
  GdkModifierType state;
  return Pointer(&x, &y, &state) ? x : 0;
}

int32_t getMouseY(RuntimeObject*, int32_t) {
  gint x = 0, y = 0;
  GdkModifierType state;
  return Pointer(&x, &y, &state) ? y : 0;
}

bool getMouseDown(RuntimeObject*, int32_t) {
  gint x = 0, y = 0;
  // The state starts empty, and only the first button counts.
  GdkModifierType state = (GdkModifierType)0;
  return Pointer(&x, &y, &state) && (state & GDK_BUTTON1_MASK);
}

uint32_t systemPixel(RuntimeObject*, int32_t x, int32_t y) {
  GdkWindow* root = RootWindow();
  if (!root) return 0;
  // One pixel with alpha is enough; the alpha byte is not read.
  auto pixel = GObjectRef<GdkPixbuf>::Adopt(gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, 1, 1));
  if (!pixel) return 0;
  uint32_t color = 0;
  // GDK fills the given pixbuf and returns it without a new reference, so the result is only
  // tested. A failed read answers 0, the same as a black pixel.
  if (gdk_pixbuf_get_from_drawable(pixel.Get(), root, nullptr, x, y, 0, 0, 1, 1)) {
    const guchar* p = gdk_pixbuf_get_pixels(pixel.Get());
    color = (uint32_t)p[0] << 16 | (uint32_t)p[1] << 8 | p[2];
  }
  return color;
}

}  // extern "C"

void RegisterSystemDesktopMembers() {
  QN_PROVIDE(SystemMouseX, getMouseX);
  QN_PROVIDE(SystemMouseY, getMouseY);
  QN_PROVIDE(SystemMouseDown, getMouseDown);
  QN_PROVIDE(SystemPixel, systemPixel);
  QN_PROVIDE(SystemCursors, GetCursorsClass);
}
