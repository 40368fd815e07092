// Where a control stands: Left, Top, Width and Height as the dialect sees
// them (relative to the control's own window, also when that window is
// embedded in another), moves, the controls inside moving along, and the
// Parent of a control (the control whose pane holds its pane).
#include "ui/controlbase/Control.h"
#include "ui/controlbase/ControlTree.h"
#include "objects/exceptions/ExceptionClasses.h"
#include "objects/exceptions/ExceptionRaise.h"
#include "ui/subpane/SubPane.h"
#include "ui/controlbase/WindowRecord.h"
#include "ui/subpane/WindowPane.h"

namespace {

// Bounds are kept in the coordinates of the top-level window; a control of
// an embedded window is seen relative to that window, which stands where
// its embedding control stands.
QN::Point WindowOffset(RuntimeObject* control) {
  return WindowEmbeddedOrigin(ControlFieldsOf(control)->view);
}

void ApplyBounds(RuntimeObject* control, const QN::Rect& old, const QN::Rect& r, bool moveOnly,
                 bool redraw) {
  ControlStoreBounds(control, r);
  ControlShiftInside(control, r.left - old.left, r.top - old.top);
  if (QN::EqualRect(&old, &r)) return;
  SubPane* pane = ControlPane(control);
  if (!pane) return;
  if (moveOnly)
    pane->SetBounds(r, redraw);
  else
    pane->SetBoundsAndLayout(r, false);
}

}  // namespace

QN::Point WindowEmbeddedOrigin(RuntimeObject* window) {
  RuntimeObject* control = window ? WindowFields(window)->embeddingControl : nullptr;
  if (!control || !WindowFields(window)->parentWindow) return QN::Point{0, 0};
  QN::Rect at = ControlBoundsOf(control);
  return QN::Point{at.top, at.left};
}

extern "C" {

int32_t ctlPosGetter(RuntimeObject* control, int32_t which) {
  if (!control) return 0;
  QN::Rect r = ControlBoundsOf(control);
  QN::Point offset = WindowOffset(control);
  switch (which) {
    case 0: return r.left - offset.h;
    case 1: return r.top - offset.v;
    default: return WindowRectPart(r, which);
  }
}

void ctlPosSetter(RuntimeObject* control, int32_t which, int32_t value) {
  if (!control || which < 0 || which > 3) return;
  QN::Rect old = ControlBoundsOf(control);
  QN::Rect r = old;
  // The part is set as the control's own window sees it.
  QN::Point offset = WindowOffset(control);
  QN::OffsetRectPinned(&r, -offset.h, -offset.v);
  WindowSetRectPart(&r, which, value);
  QN::OffsetRectPinned(&r, offset.h, offset.v);
  ApplyBounds(control, old, r, which < 2, true);
}

void RuntimeControlMove(RuntimeObject* control, int32_t left, int32_t top, int32_t width,
                        int32_t height) {
  if (!control) return;
  QN::Point offset = WindowOffset(control);
  QN::Rect old = ControlBoundsOf(control);
  // As the four parts set one after another: each pinned to the range that
  // bounds hold and X takes.
  QN::Rect r = old;
  QN::OffsetRectPinned(&r, -offset.h, -offset.v);
  WindowSetRectPart(&r, 0, left);
  WindowSetRectPart(&r, 1, top);
  WindowSetRectPart(&r, 2, width);
  WindowSetRectPart(&r, 3, height);
  QN::OffsetRectPinned(&r, offset.h, offset.v);
  bool sameSize = r.right - r.left == old.right - old.left && r.bottom - r.top == old.bottom - old.top;
  ApplyBounds(control, old, r, sameSize, false);
}

}  // extern "C"

void ControlMoveTo(RuntimeObject* control, const QN::Rect& r) {
  if (!control) return;
  QN::Rect old = ControlBoundsOf(control);
  bool sameSize = r.right - r.left == old.right - old.left && r.bottom - r.top == old.bottom - old.top;
  ApplyBounds(control, old, r, sameSize, true);
}

extern "C" {

RuntimeObject* ControlParentGetter(RuntimeObject* control, int32_t) {
  SubPane* pane = ControlPane(control);
  RuntimeObject* window = control ? ControlFieldsOf(control)->view : nullptr;
  if (!pane || !window) return nullptr;
  for (ObjectRef& object : WindowControlObjects(window)) {
    RuntimeObject* outer = object.Get();
    SubPane* outerPane = outer != control && IsControl(outer) ? ControlPane(outer) : nullptr;
    if (outerPane && outerPane->HasDescendant(pane, false)) return object.Extract();
  }
  return nullptr;
}

void ControlParentSetter(RuntimeObject* control, int32_t, RuntimeObject* parent) {
  SubPane* pane = ControlPane(control);
  if (!pane) return;
  ControlObject* f = ControlFieldsOf(control);
  SubPane* window = SubPane::GetOwnerWindow(pane);
  SubPane* parentPane = IsControl(parent) ? ControlPane(parent) : nullptr;
  if (!parentPane) {
    if (!window || pane->GetParent() == window) return;
    pane->SetParent(window);
    if (f->enabled) pane->ChangeState(5);
    if (f->visible) pane->ChangeState(7);
    return;
  }
  if (SubPane::GetOwnerWindow(parentPane) != window) {
    RuntimeRaiseNewException(InvalidParentExceptionClassDefinition());
    return;
  }
  pane->SetParent(parentPane);
  if (f->enabled) pane->ChangeState(ControlFieldsOf(parent)->enabled ? 5 : 6);
  if (f->visible) pane->ChangeState(ControlFieldsOf(parent)->visible ? 7 : 8);
}

void ControlInitialParentSetter(RuntimeObject* control, int32_t, stringStorage* name) {
  RuntimeObject* window = control ? ControlFieldsOf(control)->view : nullptr;
  if (!name || !window) return;
  string wanted(name);
  for (ObjectRef& object : WindowControlObjects(window)) {
    if (!IsControl(object.Get())) continue;
    if (string(ControlFieldsOf(object.Get())->name).Compare(wanted) == 0) {
      ControlFieldsOf(control)->initialParent = object.Get();
      return;
    }
  }
}

void ControlVisibleSetter(RuntimeObject* control, int32_t, int32_t flag) {
  if (!control) return;
  ControlFieldsOf(control)->visible = flag != 0;
  int32_t state = flag ? 7 : 8;
  if (SubPane* pane = ControlPane(control)) pane->ChangeState(state);
  ControlPassStateInside(control, state);
}

void controlEnabledSetter(RuntimeObject* control, int32_t, int32_t flag) {
  if (!control) return;
  ControlFieldsOf(control)->enabled = flag != 0;
  int32_t state = flag ? 5 : 6;
  if (SubPane* pane = ControlPane(control)) pane->ChangeState(state);
  ControlPassStateInside(control, state);
}

}  // extern "C"
