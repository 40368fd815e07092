#include "controls/pushbutton/RuntimeButtonRouter.h"

#include "controls/pushbutton/PushButton.h"
#include "objects/core/ObjectRef.h"

void RuntimeButtonRouter::Action(PushButton*) {
  ObjectRef hold(mButton);
  ReceiverListPerformAction(&PushButtonFields(mButton)->receivers);
  PushButtonActionEvent.Raise(mButton);
}

bool RuntimeButtonRouter::MouseDown(PushButton*, int32_t x, int32_t y) {
  ObjectRef hold(mButton);
  return PushButtonMouseDownEvent.Raise(mButton, x, y);
}

bool RuntimeButtonRouter::MouseUp(PushButton*, int32_t x, int32_t y) {
  ObjectRef hold(mButton);
  return PushButtonMouseUpEvent.Raise(mButton, x, y);
}

// The pane stays until the handler returns, even if the handler closes it;
// a pane closed meanwhile is taken down at the unlock.
void RuntimeButtonRouter::GotFocus(PushButton* pane) {
  if (!PushButtonGotFocusEvent.IsHandled(mButton)) return;
  ObjectRef hold(mButton);
  pane->Lock();
  PushButtonGotFocusEvent.Raise(mButton);
  pane->Unlock();
}

void RuntimeButtonRouter::LostFocus(PushButton* pane) {
  if (!PushButtonLostFocusEvent.IsHandled(mButton)) return;
  ObjectRef hold(mButton);
  pane->Lock();
  PushButtonLostFocusEvent.Raise(mButton);
  pane->Unlock();
}
