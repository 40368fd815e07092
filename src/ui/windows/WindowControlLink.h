// What a window needs of its controls: which objects are controls, their
// name and index, their window, their pane, attaching them (building the
// pane), their Open and Close events and the pointer's moves over them. The control base registers these
// (RegisterWindowControlLink); until it does, no object is a control and a
// window keeps its controls by name only.
#pragma once
#include <stdint.h>

#include "objects/core/RuntimeObject.h"
#include "support/strings/String.h"
#include "support/memory/Toolbox.h"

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

  // Embedding a ContainerControl window: its EmbeddedWindowControl (a new
  // one for the window, null while the class is missing), the control's
  // bounds, the page of a tab or page panel it sits on (1 up; 0 none),
  // whether it is a tab or page panel and its current page (counted from
  // 0, as its Value), the initial parent found by name (false
  // when none has the name), attaching without a parent pane, its
  // visibility refreshed, and its menu handlers.
  RuntimeObject* (*newEmbeddedWindowControl)(RuntimeObject* window);
  void (*bounds)(RuntimeObject* control, QN::Rect* out);
  // Moves and sizes the control; its pane and the controls inside go along.
  void (*setBounds)(RuntimeObject* control, const QN::Rect& bounds);
  int32_t (*panelIndex)(RuntimeObject* control);
  void (*setPanelIndex)(RuntimeObject* control, int32_t index);
  bool (*isPagePanel)(RuntimeObject* control);
  int32_t (*currentPage)(RuntimeObject* control);
  bool (*setInitialParent)(RuntimeObject* control, const string& name);
  void (*attachAtTop)(RuntimeObject* control);
  void (*refreshVisible)(RuntimeObject* control);
  void (*addMenuHandler)(RuntimeObject* control, const string& name, void* handler);
  // The control's Visible.
  void (*setVisible)(RuntimeObject* control, bool visible);
  // The pointer entered, left or moved over the control (x, y relative to
  // its bounds); the control keeps its own mouse-inside flag.
  bool (*mouseInside)(RuntimeObject* control);
  void (*mouseEnter)(RuntimeObject* control);
  void (*mouseExit)(RuntimeObject* control);
  void (*mouseMove)(RuntimeObject* control, int32_t x, int32_t y);
  // Gives the control's pane the keyboard focus.
  void (*setFocus)(RuntimeObject* control);
  // Draws the control's pane into a Graphics object at (left, top).
  void (*drawInto)(RuntimeObject* control, RuntimeObject* graphics, int32_t left, int32_t top);
  // The window an EmbeddedWindowControl stands for (not locked), else null.
  RuntimeObject* (*embeddedWindow)(RuntimeObject* control);
  // Once a window has opened: each of its tab and page panels shows the
  // controls of its current page and hides the others.
  void (*updatePanelVisibility)(RuntimeObject* window);
};

void RegisterWindowControlLink(const WindowControlLink& link);
const WindowControlLink& WindowControls();

// The index of a control that is no member of a control array (the control
// base's own mark, asserted equal where the controls layer registers).
constexpr int32_t kControlNoIndex = (int32_t)0x80000000;
