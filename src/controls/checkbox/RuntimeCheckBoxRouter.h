// The check box's router: the delegate of a CheckBox control's pane. A
// change of the box's value is first copied into the control's Value
// (ValueShown, also for a change the application does not hear of); then,
// unless the control is already inside its own notifications (a handler
// that sets Value again), the data-notification receivers are told, Action
// is raised and the receivers of the checked or unchecked action are told.
// The sequence stops when the control loses its window or its pane starts
// closing; the busy flag is cleared however it ends.
#pragma once
#include "controls/checkbox/CheckBoxPane.h"
#include "objects/core/RuntimeObject.h"

class RuntimeCheckBoxRouter : public CheckBoxDelegate {
 public:
  explicit RuntimeCheckBoxRouter(RuntimeObject* box) : mBox(box) {}

  void ValueShown(CheckBox* pane) override;
  void Action(CheckBox* pane) override;
  bool MouseDown(CheckBox* pane, int32_t x, int32_t y) override;
  bool MouseUp(CheckBox* pane, int32_t x, int32_t y) override;
  void GotFocus(CheckBox* pane) override;
  void LostFocus(CheckBox* pane) override;

 private:
  RuntimeObject* mBox;
};
