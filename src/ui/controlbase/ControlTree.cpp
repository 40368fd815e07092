#include "ui/controlbase/ControlTree.h"

#include <string>

#include "ui/controlbase/Control.h"
#include "ui/subpane/SubPane.h"
#include "ui/controlbase/WindowRecord.h"

namespace {

std::string StateText(int32_t state) { return std::to_string(state); }

// Calls visit for every control inside: the controls of the embedded
// window for an EmbeddedWindowControl, else the controls of the window
// whose panes the control's pane holds. A missing list is no control.
template <typename Visit>
void ForEachInside(RuntimeObject* control, Visit visit) {
  SubPane* pane = ControlPane(control);
  if (!pane) return;
  bool embedded = IsEmbeddedWindowControl(control);
  RuntimeObject* window = embedded ? EmbeddedWindowControlWindow(control) : ControlFieldsOf(control)->view;
  if (!window) {
    if (!embedded) ControlReport(__LINE__, "ctl->m_view");
    return;
  }
  for (ObjectRef& object : WindowControlObjects(window)) {
    RuntimeObject* inner = object.Get();
    if (inner == control || !IsControl(inner)) continue;
    SubPane* innerPane = ControlPane(inner);
    if (!innerPane) continue;
    if (!embedded && !pane->HasDescendant(innerPane, true)) continue;
    visit(inner);
  }
}

}  // namespace

std::vector<ObjectRef> ControlsInside(RuntimeObject* control) {
  std::vector<ObjectRef> inside;
  ForEachInside(control, [&](RuntimeObject* inner) { inside.emplace_back(inner); });
  return inside;
}

void ControlPassStateInside(RuntimeObject* control, int32_t state) {
  if (state < 5 || state > 8) {
    ControlReport(__LINE__, "Not prepared to deal with this action ",
                  StateText(state).c_str());
    return;
  }
  ForEachInside(control, [&](RuntimeObject* inner) {
    ControlObject* f = ControlFieldsOf(inner);
    int32_t own = state;
    if (state <= 6 && !f->enabled) own = 6;
    if (state >= 7 && !f->visible) own = 8;
    if (SubPane* pane = ControlPane(inner)) pane->ChangeState(own);
    // What is inside a hidden or disabled embedded window stays so.
    if (IsEmbeddedWindowControl(inner)) ControlPassStateInside(inner, own);
  });
}

void ControlShiftInside(RuntimeObject* control, int32_t dh, int32_t dv) {
  if (!dh && !dv) return;
  ForEachInside(control, [&](RuntimeObject* inner) {
    ControlBounds& b = ControlFieldsOf(inner)->bounds;
    QN::Rect r = {b.top, b.left, b.bottom, b.right};
    QN::OffsetRectPinned(&r, dh, dv);
    b = ControlBounds{r.top, r.left, r.bottom, r.right};
    if (IsEmbeddedWindowControl(inner)) ControlShiftInside(inner, dh, dv);
  });
}

