// The plain entry points of Control and RectControl: the initializer and
// finalizer, the flags, help texts, cursor, drops, drawing, focus and menu
// handlers. Attaching, states, positions and closing have files of their
// own.
#include "ui/controlbase/Control.h"

#include "ui/controlbase/ControlTree.h"
#include "ui/drag/DragDrop.h"
#include "graphics/pictures/RuntimeGraphics.h"
#include "objects/classes/DefinitionQueries.h"
#include "objects/classes/PropertyAccessors.h"
#include "pane/Pane.h"
#include "runtime/loop/MainLoopViews.h"
#include "support/report/FailureReport.h"
#include "support/strings/StringMap.h"
#include "ui/input/MouseCursor.h"
#include "ui/subpane/SubPane.h"
#include "ui/controlbase/WindowRecord.h"

// The fixed control record holds this map as an untyped pointer, so its real type has to be the
// same wherever it is created, cast or deleted in this file.
typedef StringMap<void*> ControlMenuHandlers;

namespace {

// Null until ControlAddMenuHandler stores the first handler.
ControlMenuHandlers* MenuHandlers(RuntimeObject* control) {
  return static_cast<ControlMenuHandlers*>(ControlFieldsOf(control)->menuHandlers);
}

}  // namespace

void ControlReport(int line, const char* condition, const char* message) {
  RuntimeReportFailure(kFailureDialog, kErrorFailedAssertion, "../Common/runctl", line, condition,
                       message);
}

bool IsControl(RuntimeObject* object) {
  return object && RuntimeObjectIsaDefinition(object, ControlClassDefinition());
}

bool IsRectControl(RuntimeObject* object) {
  return object && RuntimeObjectIsaDefinition(object, RectControlClassDefinition());
}

// The sides are in the order top, left, bottom, right: a control at left 10 and top 20, 100 wide
// and 22 high, is {20, 10, 42, 110}.
QN::Rect ControlBoundsOf(RuntimeObject* control) {
  const ControlBounds& b = ControlFieldsOf(control)->bounds;
  return QN::Rect{b.top, b.left, b.bottom, b.right};
}

void ControlStoreBounds(RuntimeObject* control, const QN::Rect& r) {
  ControlFieldsOf(control)->bounds = ControlBounds{r.top, r.left, r.bottom, r.right};
}

// Walks the window's control map and returns the first match in map order, or null when the
// control has no window yet. No reference is added for the caller, unlike in controlWindowGetter.
RuntimeObject* ControlOfWindowNamed(RuntimeObject* control, const string& name) {
  RuntimeObject* window = control ? ControlFieldsOf(control)->view : nullptr;
  WindowControlMap* map = window ? WindowFields(window)->controls : nullptr;
  if (!map) return nullptr;
  for (auto& entry : *map)
    if (IsControl(entry.second) && string(ControlFieldsOf(entry.second)->name).Compare(name) == 0)
      return entry.second;
  return nullptr;
}

extern "C" {

void RuntimeControlInitializer(RuntimeObject* control) {
  if (control) ControlFieldsOf(control)->index = QN_CONTROL_NO_INDEX;
}

// Clears every link to the control before its own fields go. The walk over the window's map needs
// the view field, so that field is reset near the end.
void RuntimeControlFinalizer(RuntimeObject* control) {
  ControlObject* f = ControlFieldsOf(control);
  if (RuntimeObject* window = f->view) {
    if (WindowControlMap* map = WindowFields(window)->controls) {
      for (auto it = map->begin(); it != map->end();) {
        // Neither reference is counted: a control that names this one
        // must not keep the address once it is gone.
        if (IsControl(it->second) && ControlFieldsOf(it->second)->linkedControl == control)
          ControlFieldsOf(it->second)->linkedControl = nullptr;
        // Erasing yields the next position, while the other entries advance by hand; stepping from
        // an erased iterator would be invalid.
        if (IsControl(it->second) && ControlFieldsOf(it->second)->initialParent == control)
          ControlFieldsOf(it->second)->initialParent = nullptr;
        // The map's own reference is gone already (this is the last one).
        it = it->second == control ? map->erase(it) : std::next(it);
      }
    }
  }
  // Adopting takes over the reference each field held without adding one, so the four strings are
  // released when these locals go out of scope. The fields are nulled meanwhile and never name a
  // released string.
  string name = string::Adopt(f->name);
  string balloon = string::Adopt(f->balloonHelp);
  string disabled = string::Adopt(f->disabledBalloonHelp);
  string tag = string::Adopt(f->helpTag);
  f->name = f->balloonHelp = f->disabledBalloonHelp = f->helpTag = nullptr;
  // The field is emptied before the unlock, because dropping the last reference may run other code
  // that must not find the old cursor here.
  RuntimeObject* cursor = f->mouseCursor;
  f->mouseCursor = nullptr;
  RuntimeUnlockObject(cursor);
  // Frees the map only; the handlers in it are borrowed pointers. A control without handlers has
  // null here, which delete accepts.
  delete MenuHandlers(control);
  f->menuHandlers = nullptr;
  // The pane is not destroyed here: closing the control does that.
  f->pane = nullptr;
  f->nativeWindow = nullptr;
  f->view = nullptr;
  f->linkedControl = nullptr;
}

// The property counts pages from 0 and the field from 1: a stored 3 reads as 2. A stored 0 reads
// as -1, the same answer as for a null control.
int32_t ControlPanelIndexGetter(RuntimeObject* control, int32_t) {
  return control ? ControlFieldsOf(control)->tabPanelIndex - 1 : -1;
}

void ControlPanelIndexSetter(RuntimeObject* control, int32_t parameter, int32_t value) {
  ControlTabPanelIndexSetter(control, parameter, value + 1);
}

// Moves the control to a page, and takes the controls inside it along unless it is itself a tab or
// page panel. The field is written even when there is no pane.
void ControlTabPanelIndexSetter(RuntimeObject* control, int32_t, int32_t value) {
  if (!control) return;
  ControlFieldsOf(control)->tabPanelIndex = value;
  // The controls inside are found before any pane moves, and the control's
  // own pane takes its page first: a pane whose page changes looks for its
  // container again, and would leave a container still on the old page.
  std::vector<ObjectRef> inside = ControlsInside(control);
  // The controls on a tab or page panel keep their own pages.
  SubPane* own = ControlPane(control);
  // The list is emptied, not skipped earlier, so the panel's own pane below still gets its new
  // page.
  if (own && (own->IsTabPanel() || own->IsPagePanel())) inside.clear();
  if (SubPane* pane = ControlPane(control)) pane->SetPanelIndex(value);
  // The list holds ObjectRefs, so a control stays alive while the panes of the others are moved.
  for (ObjectRef& inner : inside) {
    if (IsEmbeddedWindowControl(inner.Get())) {
      // An embedded window has contents of its own, so it goes through the whole setter again;
      // that call also sets its field and pane.
      ControlTabPanelIndexSetter(inner.Get(), 0, value);
      continue;
    }
    ControlFieldsOf(inner.Get())->tabPanelIndex = value;
    if (SubPane* pane = ControlPane(inner.Get())) pane->SetPanelIndex(value);
  }
}

// Zero is also the answer without a pane, so it does not prove that the pointer is at the left
// edge.
int32_t controlMouseXGetter(RuntimeObject* control, int32_t) {
  SubPane* pane = ControlPane(control);
  if (!pane) return 0;
  QN::Point p = {0, 0};
  PaneMouseLocation(pane, &p);
  return p.h;
}

int32_t controlMouseYGetter(RuntimeObject* control, int32_t) {
  SubPane* pane = ControlPane(control);
  if (!pane) return 0;
  QN::Point p = {0, 0};
  PaneMouseLocation(pane, &p);
  return p.v;
}

RuntimeObject* controlWindowGetter(RuntimeObject* control, int32_t) {
  if (!control) return nullptr;
  RuntimeObject* window = ControlFieldsOf(control)->view;
  // The caller receives a counted reference and must unlock it. The view field itself is reset in
  // the finalizer without an unlock.
  RuntimeLockObject(window);
  return window;
}

int32_t controlMacControlHandleGetter(RuntimeObject* control, int32_t) {
  SubPane* pane = ControlPane(control);
  return pane ? (int32_t)(intptr_t)pane->GetWidget() : 0;
}

// The text is stored in the field first and passed to the pane only if there is one, so text set
// before the pane exists is not lost. The two balloon help setters follow the same pattern.
void controlHelpTagSetter(RuntimeObject* control, int32_t, stringStorage* text) {
  if (!control) return;
  StoreStringField(&ControlFieldsOf(control)->helpTag, text);
  if (SubPane* pane = ControlPane(control)) pane->SetHelpTag(string(text));
}

void controlBalloonHelpSetter(RuntimeObject* control, int32_t, stringStorage* text) {
  if (!control) return;
  StoreStringField(&ControlFieldsOf(control)->balloonHelp, text);
  if (SubPane* pane = ControlPane(control)) pane->SetBalloonHelp(string(text));
}

void controlDisabledBalloonHelpSetter(RuntimeObject* control, int32_t, stringStorage* text) {
  if (!control) return;
  StoreStringField(&ControlFieldsOf(control)->disabledBalloonHelp, text);
  if (SubPane* pane = ControlPane(control)) pane->SetDisabledBalloonHelp(string(text));
}

void controlMouseCursorSetter(RuntimeObject* control, int32_t, RuntimeObject* cursor) {
  if (!control) return;
  // Counts the new cursor and gives up the old one while the field still names the old one, so
  // this has to precede the assignment.
  RuntimeLockUnlockObjects(cursor, ControlFieldsOf(control)->mouseCursor);
  ControlFieldsOf(control)->mouseCursor = cursor;
  if (SubPane* pane = ControlPane(control))
    SubPane::SetCursor(pane, cursor ? MouseCursorRecord(cursor) : nullptr);
}

// The && turns any non-zero field into 1 and gives 0 for a null control.
int32_t controlVisibleGetter(RuntimeObject* c, int32_t) { return c && ControlFieldsOf(c)->visible; }
int32_t controlEnabledGetter(RuntimeObject* c, int32_t) { return c && ControlFieldsOf(c)->enabled; }
int32_t controlAutoDeactivateGetter(RuntimeObject* c, int32_t) {
  return c && ControlFieldsOf(c)->autoDeactivate;
}
// Asks the pane and not a stored flag, so a control without a pane is inactive.
int32_t controlActiveGetter(RuntimeObject* c, int32_t) {
  SubPane* pane = ControlPane(c);
  return pane && pane->Active();
}

// The pane keeps no auto-deactivate flag of its own on this platform.
void controlAutoDeactivateSetter(RuntimeObject* c, int32_t, int32_t flag) {
  if (c) ControlFieldsOf(c)->autoDeactivate = flag != 0;
}

// Writes the getter and setter of one side's lock, such as controlLockLeftGetter. Setting a lock
// only records it as 0 or 1, so 5 reads back as 1; nothing is moved.
#define QN_CONTROL_LOCK(Name, field)                                          \
  int32_t controlLock##Name##Getter(RuntimeObject* c, int32_t) {             \
    return c && ControlFieldsOf(c)->field;                                    \
  }                                                                           \
  void controlLock##Name##Setter(RuntimeObject* c, int32_t, int32_t flag) {  \
    if (c) ControlFieldsOf(c)->field = flag != 0;                             \
  }
QN_CONTROL_LOCK(Left, lockLeft)
QN_CONTROL_LOCK(Top, lockTop)
QN_CONTROL_LOCK(Right, lockRight)
QN_CONTROL_LOCK(Bottom, lockBottom)
#undef QN_CONTROL_LOCK

void RuntimeControlDrawInto(RuntimeObject* control, RuntimeObject* graphics, int32_t left,
                            int32_t top) {
  SubPane* pane = ControlPane(control);
  Graphics* port = graphics ? GraphicsObjectPort(graphics) : nullptr;
  if (!pane || !port) return;
  int32_t originLeft = 0, originTop = 0;
  // A Graphics that draws on a pane has an origin to add: left 10 with an origin of 30 draws at
  // 40. Any other Graphics keeps the origin at 0.
  if (GraphicsObjectPane(graphics)) PaneOrigin(graphics, &originLeft, &originTop);
  pane->DrawAt(port, left + originLeft, top + originTop);
}

void RuntimeControlRefresh(RuntimeObject* control, int32_t erase) {
  SubPane* pane = ControlPane(control);
  // The pane is tested first, so the fields are read only for a control that has one. A hidden
  // control, or one whose direct parent pane is not shown, asks for no redraw.
  if (!pane || !ControlFieldsOf(control)->visible || !pane->Shown()) return;
  if (SubPane* parent = pane->GetParent())
    if (!parent->Shown()) return;
  pane->InvalidateBounds(erase != 0);
}

// The rectangle is relative to the control. In a pane at left 100 and top 50, x 5, y 6, width 20
// and height 10 become top 56, left 105, bottom 66, right 125. The sums use 64 bits, so they
// cannot overflow before they are limited.
void RuntimeControlRefreshRect(RuntimeObject* control, int32_t x, int32_t y, int32_t width,
                               int32_t height, int32_t erase) {
  SubPane* pane = ControlPane(control);
  if (!pane) return;
  // Sides past 16 bits stop at the limit rather than wrap onto another
  // part of the window.
  int64_t left = (int64_t)x + pane->Left(), top = (int64_t)y + pane->Top();
  PaneInvalidateRect(pane, QN::Rect{(int16_t)QN::PinCoordinate(top), (int16_t)QN::PinCoordinate(left),
                                    (int16_t)QN::PinCoordinate(top + height),
                                    (int16_t)QN::PinCoordinate(left + width)});
}

void RuntimeSetFocus(RuntimeObject* control) {
  if (SubPane* pane = ControlPane(control)) SubPane::SetFocus(pane);
}

void controlAcceptTextDrop(RuntimeObject* control) {
  if (SubPane* pane = ControlPane(control)) PaneAcceptTextDropTypes(pane);
}

// Pictures are taken as the data type "PICT", the same call that controlAcceptMacDataDrop makes
// with a type of the caller's.
void controlAcceptPictureDrop(RuntimeObject* control) {
  if (SubPane* pane = ControlPane(control)) PaneAcceptDropType(pane, string("PICT"));
}

void controlAcceptFileDrop(RuntimeObject* control, stringStorage* type) {
  if (SubPane* pane = ControlPane(control)) PaneAcceptFileDropType(pane, string(type));
}

void controlAcceptMacDataDrop(RuntimeObject* control, stringStorage* type) {
  if (SubPane* pane = ControlPane(control)) PaneAcceptDropType(pane, string(type));
}

void ControlAddMenuHandler(RuntimeObject* control, stringStorage* name, void* handler) {
  if (!control) {
    ControlReport(__LINE__, "self");
    return;
  }
  if (!name) {
    ControlReport(__LINE__, "name");
    return;
  }
  // A null handler changes nothing: it does not remove one added earlier under that name.
  if (!handler) return;
  ControlObject* f = ControlFieldsOf(control);
  if (!f->menuHandlers) f->menuHandlers = new ControlMenuHandlers(256);
  // The old entry goes first, so the latest handler added for a name is the one kept.
  MenuHandlers(control)->RemoveEntry(string(name));
  MenuHandlers(control)->AddEntry(string(name), handler);
}

void RectControlDefaultConstructor(RuntimeObject*) {}

void NilCreatePane(RuntimeObject*) {}

}  // extern "C"

void* ControlMenuHandler(RuntimeObject* control, const string& name) {
  void* handler = nullptr;
  // The class is checked before the handlers are read, because another kind of object has no
  // control fields at that place. A name without an entry leaves the result null.
  if (control && IsControl(control) && MenuHandlers(control))
    MenuHandlers(control)->GetEntry(name, &handler);
  return handler;
}
