/*
 * Carries a window's requests to its controls, by reading and writing their fixed fields or by
 * going through the property setters, which bring the pane into line too. Pointer and wheel events
 * are raised only for a RectControl; another control just has its mouse-inside flag kept. Calls
 * that touch the fields directly need a non-null control.
 */
#include "ui/controlbase/ControlForWindow.h"

#include "objects/core/ObjectRef.h"
#include "ui/controlbase/Control.h"
#include "ui/controlbase/HigherControls.h"
#include "ui/subpane/PaneCall.h"
#include "ui/subpane/SubPane.h"
#include "ui/subpane/WindowPane.h"

namespace {

ControlObject* F(RuntimeObject* control) { return ControlFieldsOf(control); }

}  // namespace

int32_t ControlIndex(RuntimeObject* c) { return F(c)->index; }
void ControlSetIndex(RuntimeObject* c, int32_t index) { F(c)->index = index; }
string ControlName(RuntimeObject* c) { return string(F(c)->name); }
void ControlSetName(RuntimeObject* c, const string& name) {
  // old takes over the field's reference and lets it go on return, once the new name is stored.
  string old = string::Adopt(F(c)->name);
  F(c)->name = name.ExtractStringStorage();
}
RuntimeObject* ControlWindow(RuntimeObject* c) { return F(c)->view; }
void ControlSetWindow(RuntimeObject* c, RuntimeObject* window, WindowPane* view) {
  F(c)->view = window;
  F(c)->nativeWindow = view;
}
void ControlSendOpen(RuntimeObject* c) { ControlOpenEvent.Raise(c); }
void ControlSendClose(RuntimeObject* c) { ControlCloseEvent.Raise(c); }

int32_t ControlPanelIndex(RuntimeObject* c) { return F(c)->tabPanelIndex; }
void ControlSetPanelIndex(RuntimeObject* c, int32_t index) {
  ControlTabPanelIndexSetter(c, 0, index);
}
bool ControlIsPagePanel(RuntimeObject* c) {
  SubPane* pane = ControlPane(c);
  return pane && (pane->IsPagePanel() || pane->IsTabPanel());
}
int32_t ControlCurrentPage(RuntimeObject* c) { return HigherControls().currentPage(c); }
bool ControlSetInitialParentNamed(RuntimeObject* c, const string& name) {
  RuntimeObject* before = F(c)->initialParent;
  // The setter reports nothing and leaves the field alone when no control matches, so the field is
  // emptied first: still null afterwards means not found, and the former parent goes back.
  F(c)->initialParent = nullptr;
  ControlInitialParentSetter(c, 0, name.Storage());
  if (F(c)->initialParent) return true;
  F(c)->initialParent = before;
  return false;
}
void ControlAttachAtTop(RuntimeObject* c) {
  // Attaching comes first, as the parent setter returns at once while the control has no pane.
  ControlAttach(c);
  ControlParentSetter(c, 0, nullptr);
}
void ControlRefreshVisible(RuntimeObject* c) { ControlVisibleSetter(c, 0, F(c)->visible); }
void ControlSetVisible(RuntimeObject* c, bool visible) { ControlVisibleSetter(c, 0, visible); }

bool ControlMouseInside(RuntimeObject* c) { return F(c)->mouseInside; }
void ControlMouseEnter(RuntimeObject* c) {
  F(c)->mouseInside = 1;
  if (IsRectControl(c)) ControlMouseEnterEvent.Raise(c);
}
void ControlMouseExit(RuntimeObject* c) {
  F(c)->mouseInside = 0;
  if (IsRectControl(c)) ControlMouseExitEvent.Raise(c);
}
void ControlMouseMove(RuntimeObject* c, int32_t x, int32_t y) {
  if (IsRectControl(c)) ControlMouseMoveEvent.Raise(c, x, y);
}

bool ControlOfferWheel(SubPane* pane, int32_t x, int32_t y, int32_t delta) {
  RuntimeObject* c = pane->RunControl();
  if (!c || !IsRectControl(c) || !ControlMouseWheelEvent.IsHandled(c)) return false;
  ObjectRef hold(c);
  // Read before the handler runs, which may close the pane; with left at 100, an x of 130 reaches
  // the handler as 30.
  QN::Rect bounds = pane->Bounds();
  bool taken = false;
  PaneCallResult call = PaneCallEvent(pane, [&] {
    taken = ControlMouseWheelEvent.Raise(c, x - bounds.left, y - bounds.top, delta);
  });
  // The order matters: a pane that did not outlive the call ends the test before Closing() would
  // touch it.
  return call != PaneCallResult::kAlive || taken || pane->Closing();
}
