// The Window object's record (168 bytes with the object header): what
// compiled code subclasses, and what the controls read of their window.
// Its list of controls (WindowControlMap.h) is the window's side of the
// control tree, so the record lives with the control base, below the
// Window class (ui/windows/WindowObject.h) that builds on both. Here too:
// the geometry of a window's rectangle parts and of embedded windows,
// which the controls' placement shares with the window's.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include <map>
#include <string>
#include <vector>

#include "objects/core/ObjectRef.h"
#include "objects/core/RuntimeObject.h"
#include "support/memory/Toolbox.h"
#include "support/records/RecordLayout.h"
#include "support/strings/String.h"
#include "support/strings/StringRecord.h"
#include "ui/controlbase/WindowControlMap.h"

class RuntimeViewWindow;

// The controls by key (name, or name "$" index), each locked once, in the
// order they were added (WindowControlMap.h); and the menu handlers by item
// name.
typedef std::map<std::string, void*> WindowMenuHandlerMap;
// The key of a control in the map: its name, and "$" and its index for an
// element of a control array (index 0 or more).
std::string WindowControlKey(const string& name, int32_t index);
// The objects of the window's control list, in its order, each held (so
// that a walk survives an application handler closing one); empty for a
// nil window or one without a list.
std::vector<ObjectRef> WindowControlObjects(RuntimeObject* window);

struct WindowObject {
  RuntimeObject header;
  uint8_t visible;     // while no native window exists
  uint8_t closeBox;
  uint8_t resizeable;
  uint8_t zoomBox;
  uint8_t composite;
  uint8_t liveResize;  // while no native window exists
  uint8_t pad1[2];
  RuntimeViewWindow* nativeWindow;
  RuntimeObject* graphics;  // cached
  QN::Rect bounds;          // screen coordinates
  QN::Rect placedBounds;
  QN::Rect restoreBounds;
  stringStorage* title;
  RuntimeObject* backdrop;
  int32_t frame;
  int32_t placement;
  int32_t backColor;
  int16_t minWidth, minHeight, maxWidth, maxHeight;
  RuntimeObject* mouseCursor;
  stringStorage* balloonHelp;
  uint8_t hasBackColor;
  uint8_t menuBarVisible;
  uint8_t fullScreen;
  uint8_t fullScreenPending;
  stringStorage* floaterProcess;
  int32_t macProcId;
  WindowControlMap* controls;
  uint8_t menuBarInstalled;
  uint8_t pad2[3];
  RuntimeObject* menuBar;
  uint8_t controlsCreated;
  uint8_t pad3[3];
  WindowMenuHandlerMap* menuHandlers;
  int32_t embeddedWidth, embeddedHeight;
  uint8_t embeddedWidthSet, embeddedHeightSet;
  uint8_t pad4[2];
  RuntimeObject* embeddingControl;
  uint8_t opened;
  uint8_t implicit;  // the implicit instance of its class
  // An embedded window whose control never holds the keyboard: keys reach
  // it through its host window's own delivery (WindowCollectEventTargets).
  uint8_t servedByHost;
  uint8_t pad5;
  RuntimeObject* parentWindow;
  stringStorage* initialParent;
  uint32_t reserved[2];
};
QN_ASSERT_OFFSET(WindowObject, visible, 24);
QN_ASSERT_OFFSET(WindowObject, nativeWindow, 32);
QN_ASSERT_OFFSET(WindowObject, bounds, 40);
QN_ASSERT_OFFSET(WindowObject, title, 64);
QN_ASSERT_OFFSET(WindowObject, frame, 72);
QN_ASSERT_OFFSET(WindowObject, minWidth, 84);
QN_ASSERT_OFFSET(WindowObject, hasBackColor, 100);
QN_ASSERT_OFFSET(WindowObject, controls, 112);
QN_ASSERT_OFFSET(WindowObject, menuBar, 120);
QN_ASSERT_OFFSET(WindowObject, menuHandlers, 128);
QN_ASSERT_OFFSET(WindowObject, embeddingControl, 144);
QN_ASSERT_OFFSET(WindowObject, initialParent, 156);
static_assert(sizeof(WindowObject) == 168, "Window instances are 168 bytes");

inline WindowObject* WindowFields(RuntimeObject* window) {
  return reinterpret_cast<WindowObject*>(window);
}

// Left, Top, Width or Height (which = 0, 1, 2 or 3) of a rectangle, as
// the properties of those names give it; 0 for any other which.
int32_t WindowRectPart(const QN::Rect& r, int32_t which);
// Sets that part: Left and Top move the rectangle, Width and Height move
// its right or bottom side; other parts change nothing. The value is
// pinned so that every side stays a 16-bit value and sizes stay within 0
// and kCoordinateMax (what X takes): the rectangle holds what was applied.
void WindowSetRectPart(QN::Rect* r, int32_t which, int32_t value);

// Where a window's drag items stand in the coordinates of its top-level
// window: embedded windows stand at their bounds inside their hosts, so
// the sum of those positions (the origin for a window that is not
// embedded, and for nil).
QN::Point WindowDragOrigin(RuntimeObject* window);
// The window a window is embedded in at any depth, or the window itself
// when it is not embedded (nil for nil). The walk is bounded: a damaged
// chain does not hang the caller.
RuntimeObject* WindowTopLevel(RuntimeObject* window);
