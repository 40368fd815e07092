// A stand-in for the control base until it exists: a class named "Control"
// with what a window needs of its controls (Name, Index, the owning window,
// the Open and Close events) and no pane. It fills the window's control
// link (WindowControlLink.h); the control base replaces this file and
// registers the link itself.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "objects/RuntimeObject.h"
#include "objects/classes/Events.h"
#include "objects/classes/ObjectDefinition.h"
#include "support/StringRecord.h"

struct ControlStandInObject {
  RuntimeObject header;
  RuntimeObject* window;  // not locked
  stringStorage* name;
  int32_t index;          // 0x80000000: no member of a control array
  uint8_t createdByNew;
  uint8_t pad[3];
};

ObjectDefinition* ControlClassDefinition();
extern const ClassSpec kControlClass;

inline Event<void(RuntimeObject*)> ControlOpenEvent{ControlClassDefinition, "Open", "", 0};
inline Event<void(RuntimeObject*)> ControlCloseEvent{ControlClassDefinition, "Close", "", 0};

// Fills the window's control link with the stand-in's answers.
void RegisterControlStandIn();

extern "C" {
void ControlStandInConstructor(RuntimeObject* control);
void ControlStandInDestructor(RuntimeObject* control);
}
