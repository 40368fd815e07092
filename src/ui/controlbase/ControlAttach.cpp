// Attaching a control to its window: its class builds the pane (the
// CreatePane event), then the control base links pane and control and
// gives the pane what was set before it existed.
#include "ui/controlbase/Control.h"
#include "ui/controlbase/ControlTree.h"
#include "ui/controlbase/RuntimePaneDelegate.h"
#include "pane/Pane.h"
#include "ui/subpane/SubPane.h"
#include "ui/subpane/WindowPane.h"
#include "ui/controlbase/WindowRecord.h"

void ControlAttach(RuntimeObject* control) {
  if (!control) {
    ControlReport(__LINE__, "We weren't passed in a control, we got nil.");
    return;
  }
  ObjectRef hold(control);
  ControlCreatePaneEvent.Raise(control);
  ControlObject* f = ControlFieldsOf(control);
  SubPane* pane = ControlPane(control);
  if (!pane) return;
  pane->SetRunControl(control);
  pane->SetPanelIndex(f->tabPanelIndex);
  if (!f->visible) pane->ChangeState(8);
  if (!f->enabled) pane->ChangeState(6);
  // A control inside a disabled or hidden container starts so too.
  if (f->view) {
    for (ObjectRef& object : WindowControlObjects(f->view)) {
      RuntimeObject* outer = object.Get();
      SubPane* outerPane = outer != control && IsControl(outer) ? ControlPane(outer) : nullptr;
      if (!outerPane || !outerPane->HasDescendant(pane, true)) continue;
      if (!ControlFieldsOf(outer)->enabled && f->enabled) pane->ChangeState(6);
      if (!ControlFieldsOf(outer)->visible && f->visible) pane->ChangeState(8);
    }
  }
  if (f->balloonHelp) pane->SetBalloonHelp(string(f->balloonHelp));
  if (f->disabledBalloonHelp) pane->SetDisabledBalloonHelp(string(f->disabledBalloonHelp));
  if (f->helpTag) pane->SetHelpTag(string(f->helpTag));
  PaneSetDelegate(pane, new RuntimePaneDelegate(control));
}

ControlPaneSite ControlPaneSiteOf(RuntimeObject* control) {
  ControlObject* f = ControlFieldsOf(control);
  SubPane* window = static_cast<WindowPane*>(f->nativeWindow);
  return ControlPaneSite{window, f->tabPanelIndex, ControlBoundsOf(control), f->visible != 0};
}

void ControlPlacePane(RuntimeObject* control, SubPane* pane) {
  ControlObject* f = ControlFieldsOf(control);
  f->pane = pane;
  if (f->initialParent)
    if (SubPane* outer = ControlPane(f->initialParent)) pane->SetParent(outer);
}
