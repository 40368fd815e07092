// The DataControl's delegate: turns each notice and request of its pane
// into the control's event (a request without a handler answers False).
// The control owns it; CreatePane makes it.
#pragma once
#include "database/datacontrol/DataControlPane.h"

class RunDataControlDelegate : public DataControlDelegate {
 public:
  bool InsertNotice(RuntimeObject* control) override;
  void DeleteNotice(RuntimeObject* control) override;
  bool MoveFirstRequest(RuntimeObject* control) override;
  bool MoveLastRequest(RuntimeObject* control) override;
  bool MoveNextRequest(RuntimeObject* control) override;
  bool MovePreviousRequest(RuntimeObject* control) override;
  // The event's index is 1-based.
  void RepositionNotice(RuntimeObject* control, int32_t row) override;
  void UpdateNotice(RuntimeObject* control) override;
  bool ValidateRequest(RuntimeObject* control, int32_t action) override;
};
