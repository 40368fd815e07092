// The delegate through which a control's pane reports to its control: it
// holds the control (locked) for the pane's life, bubbles the pane's
// current-pane changes to the parent pane, keeps the pane's hits inside
// its parent, and turns a drop into the control's DropObject event.
#pragma once
#include "objects/core/ObjectRef.h"
#include "pane/PaneDelegate.h"

class RuntimePaneDelegate : public PaneDelegate {
 public:
  explicit RuntimePaneDelegate(RuntimeObject* control) : mControl(control) {}

  void Detach(Pane* pane) override;
  void Notify(Pane* pane, int32_t what, int32_t value) override;
  bool PaneBecameCurrent() override;
  bool PaneStoppedBeingCurrent() override;
  void AdjustRect(Pane* pane, QN::Rect* rect) override;

  RuntimeObject* Control() const { return mControl.Get(); }

 private:
  ObjectRef mControl;
};
