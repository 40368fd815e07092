// The entry points of EmbeddedWindowControl: making one for a window,
// the initializer and finalizer, the pane, and the events that it passes
// on to the embedded window.
#include "controls/embedded/EmbeddedWindowControl.h"

#include <algorithm>
#include <vector>

#include "ui/controlbase/Control.h"
#include "controls/canvas/Canvas.h"
#include "controls/container/ContainerControl.h"
#include "controls/embedded/EmbeddedWindowPane.h"
#include "objects/classes/DefinitionConverter.h"
#include "objects/classes/DefinitionQueries.h"
#include "objects/core/ObjectRef.h"
#include "support/report/FailureReport.h"
#include "ui/subpane/SubPane.h"
#include "ui/windows/RuntimeViewWindow.h"
#include "ui/windows/WindowEmbedding.h"
#include "ui/windows/WindowObject.h"

namespace {

RuntimeObject* TemplateWindow(RuntimeObject* control, int line) {
  return EmbeddedTemplateWindow(control, "embeddedWindowControl->mTemplateWindow", line);
}

// The windows that hear a key or the menu-enabling step of the control:
// its window and the windows embedded in it that it serves, each after the
// one it is embedded in (so the innermost last), held for the walk.
std::vector<ObjectRef> EventTargets(RuntimeObject* window) {
  std::vector<ObjectRef> targets;
  WindowCollectEventTargets(window, &targets);
  return targets;
}

}  // namespace

RuntimeObject* EmbeddedTemplateWindow(RuntimeObject* control, const char* condition, int line) {
  RuntimeObject* window = control && EmbeddedWindowControlIsOne(control)
                              ? EmbeddedFieldsOf(control)->mTemplateWindow
                              : nullptr;
  if (!window)
    RuntimeReportFailure(kFailureDialog, kErrorFailedAssertion, "../Common/Canvas", line,
                         condition, nullptr);
  return window;
}

RuntimeObject* EmbeddedWindowControlNew(RuntimeObject* window) {
  if (!window) return nullptr;
  RuntimeObject* control = DefinitionNewInstance(EmbeddedWindowControlClassDefinition());
  if (!control) return nullptr;
  RuntimeLockObject(window);
  EmbeddedFieldsOf(control)->mTemplateWindow = window;
  return control;
}

bool EmbeddedWindowControlIsOne(RuntimeObject* object) {
  return object && RuntimeObjectIsaDefinition(object, EmbeddedWindowControlClassDefinition());
}

RuntimeObject* EmbeddedWindowControlTemplate(RuntimeObject* control) {
  if (!control || !RuntimeObjectIsaDefinition(control, EmbeddedWindowControlClassDefinition()))
    return nullptr;
  return EmbeddedFieldsOf(control)->mTemplateWindow;
}

void EmbeddedReleaseWindowControls(RuntimeObject* window) {
  WindowControlMap* map = window ? WindowFields(window)->controls : nullptr;
  if (!map) return;
  // Every entry leaves the list with the list's reference, also a control
  // still held elsewhere: an entry left behind without its reference would
  // be released a second time when the window goes. Such a control no
  // longer belongs to the window.
  std::vector<RuntimeObject*> objects;
  for (auto& entry : *map) objects.push_back(entry.second);
  map->clear();
  for (RuntimeObject* object : objects) {
    if (IsControl(object) && ControlFieldsOf(object)->view == window) {
      ControlFieldsOf(object)->view = nullptr;
      ControlFieldsOf(object)->nativeWindow = nullptr;
    }
    RuntimeUnlockObject(object);
  }
}

extern "C" {

void EmbeddedWindowControlInitializer(RuntimeObject* control) {
  if (!control) return;
  ControlFieldsOf(control)->enabled = 1;
  ControlFieldsOf(control)->autoDeactivate = 1;
}

void EmbeddedWindowControlFinalizer(RuntimeObject* control) {
  EmbeddedWindowControlObject* f = EmbeddedFieldsOf(control);
  RuntimeObject* window = f->mTemplateWindow;
  if (!window) return;
  f->mTemplateWindow = nullptr;
  EmbeddedReleaseWindowControls(window);
  if (WindowFields(window)->embeddingControl == control)
    WindowFields(window)->embeddingControl = nullptr;
  RuntimeUnlockObject(window);
}

void EmbeddedWindowControlCreatePane(RuntimeObject* control) {
  if (!control) return;
  ControlPaneSite site = ControlPaneSiteOf(control);
  if (!site.window) return;
  // The pane is the embedded window's size, and shown when the window is
  // (its Visible was the window's own until it was embedded). Without a
  // window (reported) it keeps the control's own bounds.
  if (RuntimeObject* window = EmbeddedTemplateWindow(control, "tw", __LINE__)) {
    const QN::Rect& own = WindowFields(window)->bounds;
    ControlFieldsOf(control)->visible = WindowFields(window)->visible;
    site.visible = WindowFields(window)->visible != 0;
    QN::Rect& bounds = site.bounds;
    if (own.right > own.left) bounds.right = (int16_t)(bounds.left + own.right - own.left);
    if (own.bottom > own.top) bounds.bottom = (int16_t)(bounds.top + own.bottom - own.top);
  }
  // A control that never takes the keyboard hears no keys: its window is
  // served by the host's own delivery instead.
  if (RuntimeObject* window = EmbeddedFieldsOf(control)->mTemplateWindow)
    WindowFields(window)->servedByHost = CanvasFields(control)->acceptFocus ? 0 : 1;
  ControlPlacePane(control, new EmbeddedWindowPane(site.window, site.panelIndex, site.bounds,
                                                   control, site.visible));
}

// The control's own Open is not the window's: the window opened when it
// was created.
void ewcOpen(RuntimeObject*) {}

void ewcClose(RuntimeObject* control) {
  RuntimeObject* window = TemplateWindow(control, __LINE__);
  if (!window) return;
  WindowCloseEvent.Raise(window);
  // A closed control stands for its window no more; the window's reference
  // to it goes, so that the two do not keep each other alive.
  WindowObject* w = WindowFields(window);
  if (w->embeddingControl == control) {
    w->embeddingControl = nullptr;
    RuntimeUnlockObject(control);
  }
}

void ewcMouseMove(RuntimeObject* control, int32_t x, int32_t y) {
  if (RuntimeObject* window = TemplateWindow(control, __LINE__))
    WindowMouseMoveEvent.Raise(window, x, y);
}

void ewcMouseEnter(RuntimeObject* control) {
  if (RuntimeObject* window = TemplateWindow(control, __LINE__)) WindowMouseEnterEvent.Raise(window);
}

void ewcMouseExit(RuntimeObject* control) {
  if (RuntimeObject* window = TemplateWindow(control, __LINE__)) WindowMouseExitEvent.Raise(window);
}

void ewcDropObject(RuntimeObject* control, RuntimeObject* item) {
  if (RuntimeObject* window = TemplateWindow(control, __LINE__))
    WindowDropObjectEvent.Raise(window, item);
}

bool ewcMouseWheel(RuntimeObject* control, int32_t x, int32_t y, int32_t delta) {
  RuntimeObject* window = TemplateWindow(control, __LINE__);
  return window && WindowMouseWheelEvent.Raise(window, x, y, delta);
}

bool ewcMouseDown(RuntimeObject* control, int32_t x, int32_t y) {
  RuntimeObject* window = TemplateWindow(control, __LINE__);
  return window && WindowMouseDownEvent.Raise(window, x, y);
}

void ewcMouseDrag(RuntimeObject* control, int32_t x, int32_t y) {
  if (RuntimeObject* window = TemplateWindow(control, __LINE__))
    WindowMouseDragEvent.Raise(window, x, y);
}

void ewcMouseUp(RuntimeObject* control, int32_t x, int32_t y) {
  if (RuntimeObject* window = TemplateWindow(control, __LINE__))
    WindowMouseUpEvent.Raise(window, x, y);
}

void ewcPaint(RuntimeObject* control, RuntimeObject* graphics) {
  if (RuntimeObject* window = TemplateWindow(control, __LINE__))
    WindowPaintEvent.Raise(window, graphics);
}

void ewcGotFocus(RuntimeObject* control) {
  if (RuntimeObject* window = TemplateWindow(control, __LINE__))
    ContainerControlGotFocusEvent.Raise(window);
}

void ewcLostFocus(RuntimeObject* control) {
  if (RuntimeObject* window = TemplateWindow(control, __LINE__))
    ContainerControlLostFocusEvent.Raise(window);
}

// Keys and the menu-enabling step reach the window and the windows inside
// it, innermost first; the first window that takes a key ends the walk.
bool ewcKeyDown(RuntimeObject* control, stringStorage* key) {
  RuntimeObject* window = TemplateWindow(control, __LINE__);
  // A window its host serves hears keys through the host's delivery.
  if (!window || WindowFields(window)->servedByHost) return false;
  std::vector<ObjectRef> targets = EventTargets(window);
  for (auto it = targets.rbegin(); it != targets.rend(); ++it)
    if (WindowKeyDownEvent.Raise(it->Get(), key)) return true;
  return false;
}

void ewcEnableMenuItems(RuntimeObject* control) {
  RuntimeObject* window = TemplateWindow(control, __LINE__);
  if (!window || WindowFields(window)->servedByHost) return;
  std::vector<ObjectRef> targets = EventTargets(window);
  for (auto it = targets.rbegin(); it != targets.rend(); ++it)
    WindowEnableMenuItemsEvent.Raise(it->Get());
}

}  // extern "C"

void EmbeddedWindowsOf(RuntimeObject* window, std::vector<RuntimeObject*>* out) {
  WindowControlMap* controls = window ? WindowFields(window)->controls : nullptr;
  if (!controls) return;
  for (const auto& entry : *controls) {
    RuntimeObject* inner = EmbeddedWindowControlTemplate(entry.second);
    // A window listed already (or the window itself) would make the walk
    // endless: each is listed once.
    if (!inner || inner == window || std::find(out->begin(), out->end(), inner) != out->end())
      continue;
    out->push_back(inner);
    EmbeddedWindowsOf(inner, out);
  }
}

RuntimeObject* EmbeddedWindowOfFocus(LoopView* focus) {
  SubPane* pane = dynamic_cast<SubPane*>(focus);
  return pane ? EmbeddedWindowControlTemplate(pane->RunControl()) : nullptr;
}
