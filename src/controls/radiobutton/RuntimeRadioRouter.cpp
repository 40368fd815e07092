/*
 * Turns the pane's reports into the control's events and receiver notifications, and keeps the
 * control's stored value equal to what the pane shows. A change of value is stored first and then
 * announced, unless an announcement for the same button is already running.
 */
#include "controls/radiobutton/RuntimeRadioRouter.h"

#include "controls/radiobutton/RadioButton.h"
#include "controls/reports/PaneReports.h"
#include "objects/core/ObjectRef.h"

namespace {

// Clears the busy flag on every way out of the notifications.
struct BusyScope {
  explicit BusyScope(RadioButtonObject* button) : fields(button) { fields->busy = 1; }
  ~BusyScope() { fields->busy = 0; }
  RadioButtonObject* fields;
};

}  // namespace

void RuntimeRadioRouter::ValueShown(RadioButton* pane) {
  RadioButtonFields(mButton)->value = pane->GetValue();
}

// The value is stored before the busy test, so a change made inside a handler is kept though not
// announced: a handler that switches this button off leaves value 0, and the unchecked receivers
// hear nothing. The flag is per button, so others in the group still report.
void RuntimeRadioRouter::Action(RadioButton* pane) {
  RadioButtonObject* fields = RadioButtonFields(mButton);
  fields->value = pane->GetValue();
  if (fields->busy) return;
  ObjectRef hold(mButton);
  // Declared after the hold and so destroyed before it: the flag is cleared while the control is
  // still held.
  BusyScope busy(fields);
  RadioActionEvent.Raise(mButton);
  // A handler that began the close of the button's window ends the
  // notifications.
  if (!PaneReports(pane)) return;
  ReceiverListPerformAction(&fields->checkedReceivers);
}

// Switching off raises no event; only the unchecked receivers are told.
void RuntimeRadioRouter::Deselected(RadioButton* pane) {
  RadioButtonObject* fields = RadioButtonFields(mButton);
  fields->value = pane->GetValue();
  if (fields->busy) return;
  ObjectRef hold(mButton);
  BusyScope busy(fields);
  ReceiverListPerformAction(&fields->uncheckedReceivers);
}

bool RuntimeRadioRouter::MouseDown(RadioButton*, int32_t x, int32_t y) {
  ObjectRef hold(mButton);
  return RadioMouseDownEvent.Raise(mButton, x, y);
}

bool RuntimeRadioRouter::MouseUp(RadioButton*, int32_t x, int32_t y) {
  ObjectRef hold(mButton);
  return RadioMouseUpEvent.Raise(mButton, x, y);
}

void RuntimeRadioRouter::GotFocus(RadioButton* pane) {
  if (!RadioGotFocusEvent.IsHandled(mButton)) return;
  ObjectRef hold(mButton);
  pane->Lock();
  RadioGotFocusEvent.Raise(mButton);
  pane->Unlock();
}

void RuntimeRadioRouter::LostFocus(RadioButton* pane) {
  if (!RadioLostFocusEvent.IsHandled(mButton)) return;
  ObjectRef hold(mButton);
  pane->Lock();
  RadioLostFocusEvent.Raise(mButton);
  pane->Unlock();
}
