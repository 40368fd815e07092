#include "controls/checkbox/RuntimeCheckBoxRouter.h"

#include "ui/controlbase/Control.h"
#include "controls/checkbox/CheckBox.h"
#include "controls/reports/PaneReports.h"
#include "objects/core/ObjectRef.h"

namespace {

// Whether the notifications may go on: the control still has its window,
// the pane's parent is not closing, and the pane's reports still reach
// the application.
bool StillShown(RuntimeObject* box, CheckBox* pane) {
  if (!ControlFieldsOf(box)->view) return false;
  SubPane* parent = pane->GetParent();
  return !(parent && parent->Closing()) && PaneReports(pane);
}

// Clears the busy flag on every way out of the notifications.
struct BusyScope {
  explicit BusyScope(CheckBoxObject* box) : fields(box) { fields->busy = 1; }
  ~BusyScope() { fields->busy = 0; }
  CheckBoxObject* fields;
};

}  // namespace

void RuntimeCheckBoxRouter::ValueShown(CheckBox* pane) {
  CheckBoxFields(mBox)->value = pane->GetValue();
}

void RuntimeCheckBoxRouter::Action(CheckBox* pane) {
  CheckBoxObject* fields = CheckBoxFields(mBox);
  ValueShown(pane);
  if (fields->busy || !StillShown(mBox, pane)) return;
  // The pane is held by its caller (PaneCallApplication) meanwhile.
  ObjectRef hold(mBox);
  BusyScope busy(fields);
  ReceiverListDataChanged(&fields->dataReceivers);
  if (!StillShown(mBox, pane)) return;
  CheckBoxActionEvent.Raise(mBox);
  if (!StillShown(mBox, pane)) return;
  ReceiverListPerformAction(fields->value ? &fields->checkedReceivers
                                          : &fields->uncheckedReceivers);
}

bool RuntimeCheckBoxRouter::MouseDown(CheckBox*, int32_t x, int32_t y) {
  ObjectRef hold(mBox);
  return CheckBoxMouseDownEvent.Raise(mBox, x, y);
}

bool RuntimeCheckBoxRouter::MouseUp(CheckBox*, int32_t x, int32_t y) {
  ObjectRef hold(mBox);
  return CheckBoxMouseUpEvent.Raise(mBox, x, y);
}

// The pane stays until the handler returns, even if the handler closes it;
// a pane closed meanwhile is taken down at the unlock.
void RuntimeCheckBoxRouter::GotFocus(CheckBox* pane) {
  if (!CheckBoxGotFocusEvent.IsHandled(mBox)) return;
  ObjectRef hold(mBox);
  pane->Lock();
  CheckBoxGotFocusEvent.Raise(mBox);
  pane->Unlock();
}

void RuntimeCheckBoxRouter::LostFocus(CheckBox* pane) {
  if (!CheckBoxLostFocusEvent.IsHandled(mBox)) return;
  ObjectRef hold(mBox);
  pane->Lock();
  CheckBoxLostFocusEvent.Raise(mBox);
  pane->Unlock();
}
