/*
 * Raises the DataControl's events on behalf of its pane, passing the control as the sender. The
 * requests and InsertNotice hand the event's answer back to the caller; the other notices return
 * nothing.
 */
#include "database/datacontrol/RunDataControlDelegate.h"

#include "database/datacontrol/DataControl.h"
#include "objects/core/ObjectRef.h"

// The control is held while its handler runs.

bool RunDataControlDelegate::InsertNotice(RuntimeObject* control) {
  ObjectRef hold(control);
  return DataControlInsertEvent.Raise(control);
}

void RunDataControlDelegate::DeleteNotice(RuntimeObject* control) {
  ObjectRef hold(control);
  DataControlDeleteEvent.Raise(control);
}

bool RunDataControlDelegate::MoveFirstRequest(RuntimeObject* control) {
  ObjectRef hold(control);
  return DataControlMoveFirstEvent.Raise(control);
}

bool RunDataControlDelegate::MoveLastRequest(RuntimeObject* control) {
  ObjectRef hold(control);
  return DataControlMoveLastEvent.Raise(control);
}

bool RunDataControlDelegate::MoveNextRequest(RuntimeObject* control) {
  ObjectRef hold(control);
  return DataControlMoveNextEvent.Raise(control);
}

bool RunDataControlDelegate::MovePreviousRequest(RuntimeObject* control) {
  ObjectRef hold(control);
  return DataControlMovePreviousEvent.Raise(control);
}

// The pane counts rows from 0 and the event from 1: row 0 raises index 1, the same numbering
// MoveTo takes.
void RunDataControlDelegate::RepositionNotice(RuntimeObject* control, int32_t row) {
  ObjectRef hold(control);
  DataControlRepositionEvent.Raise(control, row + 1);
}

void RunDataControlDelegate::UpdateNotice(RuntimeObject* control) {
  ObjectRef hold(control);
  DataControlUpdateEvent.Raise(control);
}

// True refuses the action: DeleteCurrent then returns before it touches the record.
bool RunDataControlDelegate::ValidateRequest(RuntimeObject* control, int32_t action) {
  ObjectRef hold(control);
  return DataControlValidateEvent.Raise(control, action);
}
