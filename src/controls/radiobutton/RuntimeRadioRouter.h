// The radio button's router: the delegate of a RadioButton control's
// pane. The button's value is copied into the control whenever it shows
// another (ValueShown), reported or not. Switched on, the button raises
// Action and tells the receivers of its checked action; switched off, it
// tells the receivers of its unchecked action. A change made inside those
// notifications fires none again.
#pragma once
#include "controls/radiobutton/RadioButtonPane.h"
#include "objects/core/RuntimeObject.h"

class RuntimeRadioRouter : public RadioButtonDelegate {
 public:
  explicit RuntimeRadioRouter(RuntimeObject* button) : mButton(button) {}

  void ValueShown(RadioButton* pane) override;
  void Action(RadioButton* pane) override;
  void Deselected(RadioButton* pane) override;
  bool MouseDown(RadioButton* pane, int32_t x, int32_t y) override;
  bool MouseUp(RadioButton* pane, int32_t x, int32_t y) override;
  void GotFocus(RadioButton* pane) override;
  void LostFocus(RadioButton* pane) override;

 private:
  RuntimeObject* mButton;
};
