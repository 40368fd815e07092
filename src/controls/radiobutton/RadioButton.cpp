// The RadioButton's entry points: its pane's creation, its properties and
// methods, its action objects, and its end.
#include "controls/radiobutton/RadioButton.h"

#include "ui/controlbase/Control.h"
#include "controls/radiobutton/RadioButtonPane.h"
#include "controls/radiobutton/RuntimeRadioRouter.h"
#include "objects/classes/DefinitionConverter.h"
#include "support/strings/String.h"

namespace {

RadioButton* ButtonPane(RuntimeObject* button) {
  return dynamic_cast<RadioButton*>(ControlPane(button));
}

RuntimeObject* NewAction(RuntimeObject* button, int32_t checked) {
  RuntimeObject* object =
      RuntimeNewObject(DefinitionRuntimeClass(RadioButtonActionClassDefinition()));
  if (!object) return nullptr;
  RadioButtonActionObject* action = reinterpret_cast<RadioButtonActionObject*>(object);
  RuntimeLockObject(button);
  action->button = button;
  action->checked = checked;
  return object;
}

ReceiverNode** ActionList(RuntimeObject* object) {
  RadioButtonActionObject* action = reinterpret_cast<RadioButtonActionObject*>(object);
  if (!action || !action->button) return nullptr;
  RadioButtonObject* b = RadioButtonFields(action->button);
  return action->checked ? &b->checkedReceivers : &b->uncheckedReceivers;
}

}  // namespace

extern "C" {

// On no window the button has no pane.
void RadioCreatePane(RuntimeObject* button) {
  if (!button) return;
  ControlPaneSite site = ControlPaneSiteOf(button);
  if (!site.window) return;
  RadioButtonObject* b = RadioButtonFields(button);
  if (!b->router) b->router = new RuntimeRadioRouter(button);
  FontSpec font;
  FontSpecFromControlFields(&font, button, offsetof(RadioButtonObject, font));
  // Made off, and switched on once placed: switching it on switches off
  // the button of its group that was on, whose notices reach the
  // application, which may close this button (or its window) then. Placed,
  // the pane is held and closes with the control; its own Action is not
  // raised for a design value.
  RadioButton* pane = RadioButtonNew(b->router, font, site.window, site.panelIndex, site.bounds,
                                     string(b->caption), false);
  ControlPlacePane(button, pane);
  if (!b->value) return;
  b->busy = 1;
  pane->SetValue(true);
  b->busy = 0;
}

void radioDestructor(RuntimeObject* button) {
  RadioButtonObject* b = RadioButtonFields(button);
  ReceiverListClear(&b->checkedReceivers);
  ReceiverListClear(&b->uncheckedReceivers);
  string::Adopt(b->caption);
  string::Adopt(b->font.textFont);
  b->caption = b->font.textFont = nullptr;
  if (RadioButton* pane = ButtonPane(button)) pane->ForgetDelegate();
  delete b->router;
  b->router = nullptr;
}

stringStorage* radioTitleGetter(RuntimeObject* button, int32_t) {
  return button ? string(RadioButtonFields(button)->caption).ExtractStringStorage() : nullptr;
}

void radioTitleSetter(RuntimeObject* button, int32_t, stringStorage* caption) {
  if (!button) return;
  RadioButtonObject* b = RadioButtonFields(button);
  string value(caption);
  string::Adopt(b->caption);
  b->caption = value.ExtractStringStorage();
  if (RadioButton* pane = ButtonPane(button)) pane->SetCaption(value);
}

// The pane's value, which another button of the group may have changed.
int32_t radioValueGetter(RuntimeObject* button, int32_t) {
  if (!button) return 0;
  if (RadioButton* pane = ButtonPane(button)) return pane->GetValue();
  return RadioButtonFields(button)->value;
}

void radioValueSetter(RuntimeObject* button, int32_t, int32_t flag) {
  if (!button) return;
  bool on = (flag & 0xFF) != 0;
  if (RadioButton* pane = ButtonPane(button)) pane->SetValue(on);
  RadioButtonFields(button)->value = on;
}

RuntimeObject* radioGetBoundPart(RuntimeObject* button, stringStorage* name) {
  if (!button) return nullptr;
  string part(name);
  if (part.Compare(string("getCheckedAction")) == 0) return NewAction(button, 1);
  if (part.Compare(string("getUncheckedAction")) == 0) return NewAction(button, 0);
  return nullptr;
}

void radioButtonActionDestructor(RuntimeObject* object) {
  RadioButtonActionObject* action = reinterpret_cast<RadioButtonActionObject*>(object);
  RuntimeObject* button = action->button;
  action->button = nullptr;
  if (button) RuntimeUnlockObject(button);
}

void rbaAddActionNotificationReceiver(RuntimeObject* action, RuntimeObject* receiver) {
  if (ReceiverNode** list = ActionList(action)) ReceiverListAdd(list, receiver);
}

void rbaRemoveActionNotificationReceiver(RuntimeObject* action, RuntimeObject* receiver) {
  if (ReceiverNode** list = ActionList(action)) ReceiverListRemove(list, receiver);
}

}  // extern "C"
