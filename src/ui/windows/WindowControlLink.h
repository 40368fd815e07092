// What a window needs of its controls: which objects are controls, their
// name and index, their window, their pane, attaching them (building the
// pane) and their Open and Close events. The control base registers these
// (RegisterWindowControlLink); until it does, no object is a control and a
// window keeps its controls by name only.
#pragma once
#include <stdint.h>

#include "objects/RuntimeObject.h"
#include "support/String.h"

class RuntimeViewWindow;
class SubPane;

struct WindowControlLink {
  bool (*isControl)(RuntimeObject* object);
  // An EmbeddedWindowControl (attached by its embedding, not at once).
  bool (*isEmbeddedWindowControl)(RuntimeObject* object);
  int32_t (*index)(RuntimeObject* control);
  void (*setIndex)(RuntimeObject* control, int32_t index);
  string (*name)(RuntimeObject* control);
  void (*setName)(RuntimeObject* control, const string& name);
  // The window object (not locked) and the view the control's pane lives in.
  RuntimeObject* (*window)(RuntimeObject* control);
  void (*setWindow)(RuntimeObject* control, RuntimeObject* window, RuntimeViewWindow* view);
  SubPane* (*pane)(RuntimeObject* control);
  // Builds the control's pane in its native window and links the two.
  void (*attach)(RuntimeObject* control);
  void (*sendOpen)(RuntimeObject* control);
  void (*sendClose)(RuntimeObject* control);
  // Marks a control made by the window's __New member.
  void (*setCreatedByNew)(RuntimeObject* control);
};

void RegisterWindowControlLink(const WindowControlLink& link);
const WindowControlLink& WindowControls();

// The index of a control that is no member of a control array.
constexpr int32_t kControlNoIndex = (int32_t)0x80000000;
