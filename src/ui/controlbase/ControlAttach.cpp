// Attaching a control to its window: its class builds the pane (the
// CreatePane event), then the control base links pane and control and
// gives the pane what was set before it existed.
#include <algorithm>
#include <vector>

#include "ui/controlbase/Control.h"
#include "ui/controlbase/ControlTree.h"
#include "ui/controlbase/RuntimePaneDelegate.h"
#include "pane/Pane.h"
#include "ui/subpane/SubPane.h"
#include "ui/subpane/WindowPane.h"
#include "ui/controlbase/WindowRecord.h"

namespace {

// A control being attached: the pane that its CreatePane places is held
// (its chain locked) until the control base has linked the two. A step of
// the making may raise an event whose handler closes the control, or its
// window; the pane then closes, and goes only when the making ends, so
// that the rest of CreatePane finds a closing pane, never a freed one.
// The makings in progress are kept by control, not only as a stack: a
// handler may yield to another thread that attaches a control of its own.
class PaneMaking {
 public:
  explicit PaneMaking(RuntimeObject* control) : mControl(control) { Makings().push_back(this); }
  ~PaneMaking() {
    std::vector<PaneMaking*>& makings = Makings();
    makings.erase(std::remove(makings.begin(), makings.end(), this), makings.end());
    if (mPane) mPane->UnlockChain();
  }
  PaneMaking(const PaneMaking&) = delete;
  PaneMaking& operator=(const PaneMaking&) = delete;

  // The first pane placed for the control is held; a pane placed outside
  // an attachment is not.
  static void Hold(RuntimeObject* control, SubPane* pane) {
    std::vector<PaneMaking*>& makings = Makings();
    for (auto it = makings.rbegin(); it != makings.rend(); ++it) {
      if ((*it)->mControl != control) continue;
      if (!(*it)->mPane && pane->LockChain()) (*it)->mPane = pane;
      return;
    }
  }

 private:
  static std::vector<PaneMaking*>& Makings() {
    static std::vector<PaneMaking*> makings;
    return makings;
  }

  RuntimeObject* mControl;
  SubPane* mPane = nullptr;
};

}  // namespace

void ControlAttach(RuntimeObject* control) {
  if (!control) {
    ControlReport(__LINE__, "We weren't passed in a control, we got nil.");
    return;
  }
  // The control outlives the making, and the pane (held by the making) is
  // let go before the control.
  ObjectRef hold(control);
  PaneMaking making(control);
  ControlCreatePaneEvent.Raise(control);
  ControlObject* f = ControlFieldsOf(control);
  SubPane* pane = ControlPane(control);
  if (!pane || !ControlPaneStands(control, pane)) return;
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
  // Hiding and disabling move the keyboard focus, whose events may have
  // closed the control: a closed pane gets no delegate.
  if (!ControlPaneStands(control, pane)) return;
  PaneSetDelegate(pane, new RuntimePaneDelegate(control));
}

bool ControlPaneStands(RuntimeObject* control, SubPane* pane) {
  return pane && ControlPane(control) == pane && !pane->Closing();
}

ControlPaneSite ControlPaneSiteOf(RuntimeObject* control) {
  ControlObject* f = ControlFieldsOf(control);
  SubPane* window = static_cast<WindowPane*>(f->nativeWindow);
  return ControlPaneSite{window, f->tabPanelIndex, ControlBoundsOf(control), f->visible != 0};
}

void ControlPlacePane(RuntimeObject* control, SubPane* pane) {
  ControlObject* f = ControlFieldsOf(control);
  f->pane = pane;
  PaneMaking::Hold(control, pane);
  if (f->initialParent)
    if (SubPane* outer = ControlPane(f->initialParent)) pane->SetParent(outer);
}
