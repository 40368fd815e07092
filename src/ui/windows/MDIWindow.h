// The dialect's MDIWindow: the frame window of a multiple-document
// interface. There is no such native window here: the object only keeps
// its property values, and its methods and events do nothing.
#pragma once
#include <stdint.h>

#include "objects/core/RuntimeObject.h"
#include "objects/classes/Events.h"
#include "objects/classes/ObjectDefinition.h"
#include "support/records/RecordLayout.h"
#include "support/strings/StringRecord.h"
#include "support/memory/Toolbox.h"

struct MDIWindowObject {
  RuntimeObject header;
  QN::Rect bounds;
  int16_t minWidth, minHeight, maxWidth, maxHeight;
  uint8_t visible;
  uint8_t pad[3];
  int32_t handle;  // always 0
  uint32_t reserved[2];
};
QN_ASSERT_OFFSET(MDIWindowObject, bounds, 24);
QN_ASSERT_OFFSET(MDIWindowObject, minWidth, 32);
QN_ASSERT_OFFSET(MDIWindowObject, maxHeight, 38);
QN_ASSERT_OFFSET(MDIWindowObject, visible, 40);
QN_ASSERT_OFFSET(MDIWindowObject, handle, 44);
static_assert(sizeof(MDIWindowObject) == 56, "MDIWindow instances are 56 bytes");

ObjectDefinition* MDIWindowClassDefinition();
extern const ClassSpec kMDIWindowClass;

// A new MDIWindow object (one reference, the caller's): every Application
// has one.
RuntimeObject* MDIWindowNew();

// Declared for compiled code's handlers; nothing sends them.
inline Event<void(RuntimeObject*)> MDIWindowOpenEvent{MDIWindowClassDefinition, "Open", "", 0};
inline Event<void(RuntimeObject*)> MDIWindowResizedEvent{MDIWindowClassDefinition, "Resized", "",
                                                         0};
inline Event<void(RuntimeObject*)> MDIWindowMovedEvent{MDIWindowClassDefinition, "Moved", "", 0};
inline Event<void(RuntimeObject*)> MDIWindowMinimizeEvent{MDIWindowClassDefinition, "Minimize",
                                                          "", 0};
inline Event<void(RuntimeObject*)> MDIWindowMaximizeEvent{MDIWindowClassDefinition, "Maximize",
                                                          "", 0};
inline Event<void(RuntimeObject*)> MDIWindowRestoreEvent{MDIWindowClassDefinition, "Restore", "",
                                                         0};

extern "C" {
void MDIWindowConstructor(RuntimeObject* window);
void MDIWindowDestructor(RuntimeObject* window);
// Parameter 0 left, 1 top, 2 width, 3 height.
int32_t MDIWindowPosGetter(RuntimeObject* window, int32_t which);
void MDIWindowPosSetter(RuntimeObject* window, int32_t which, int32_t value);
stringStorage* MDIWindowTitleGetter(RuntimeObject* window, int32_t parameter);
void MDIWindowTitleSetter(RuntimeObject* window, int32_t parameter, stringStorage* title);
int32_t MDIWindowVisibleGetter(RuntimeObject* window, int32_t parameter);
void MDIWindowVisibleSetter(RuntimeObject* window, int32_t parameter, int32_t value);
int32_t MDIWindowHandleGetter(RuntimeObject* window, int32_t parameter);
void MDIWindowMaximize(RuntimeObject* window);
void MDIWindowMinimize(RuntimeObject* window);
void MDIWindowRestore(RuntimeObject* window);
}
