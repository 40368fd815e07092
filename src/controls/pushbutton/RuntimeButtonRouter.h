// The push button's router: the delegate of a PushButton control's pane,
// which turns the pane's reports into the control's events. An Action
// first notifies the control's action receivers (even when the
// application has no Action handler), then raises Action. The control
// owns its router; the router holds no reference to the control, but
// holds it while an event runs (the handler may let it go).
#pragma once
#include "controls/pushbutton/PushButtonPane.h"
#include "objects/core/RuntimeObject.h"

class RuntimeButtonRouter : public PushButtonDelegate {
 public:
  explicit RuntimeButtonRouter(RuntimeObject* button) : mButton(button) {}

  void Action(PushButton* pane) override;
  bool MouseDown(PushButton* pane, int32_t x, int32_t y) override;
  bool MouseUp(PushButton* pane, int32_t x, int32_t y) override;
  void GotFocus(PushButton* pane) override;
  void LostFocus(PushButton* pane) override;

  RuntimeObject* Button() const { return mButton; }

 private:
  RuntimeObject* mButton;
};
