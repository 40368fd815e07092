// The dialect's RadioButton: a RectControl with a caption, a Boolean value
// and a font group, one of the group of radio buttons placed directly in
// the same window or container (RadioButtonPane.h). Its pane reports to
// its router (RuntimeRadioRouter.h), which raises the events below and
// tells the receivers of its checked and unchecked actions.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "ui/controlbase/ControlFields.h"
#include "ui/controlbase/PaneAccessors.h"
#include "objects/classes/Events.h"
#include "objects/classes/ObjectDefinition.h"
#include "runtime/binding/ReceiverList.h"
#include "support/records/RecordLayout.h"

class RuntimeRadioRouter;

struct RadioButtonObject {
  ControlObject control;
  stringStorage* caption;            // Caption, locked
  RuntimeRadioRouter* router;        // owned; made by CreatePane
  ControlFontGroup font;             // TextFont ... Underline
  uint8_t value;                     // Value
  uint8_t busy;                      // set while a change's notifications run
  ReceiverNode* checkedReceivers;    // told when the button is switched on
  ReceiverNode* uncheckedReceivers;  // told when it is switched off
};
QN_ASSERT_OFFSET(RadioButtonObject, caption, 100);
QN_ASSERT_OFFSET(RadioButtonObject, router, 104);
QN_ASSERT_OFFSET(RadioButtonObject, font, 108);
QN_ASSERT_OFFSET(RadioButtonObject, value, 120);
QN_ASSERT_OFFSET(RadioButtonObject, busy, 121);
QN_ASSERT_OFFSET(RadioButtonObject, checkedReceivers, 124);
QN_ASSERT_OFFSET(RadioButtonObject, uncheckedReceivers, 128);
QN_ASSERT_SIZE(RadioButtonObject, 132);

inline RadioButtonObject* RadioButtonFields(RuntimeObject* button) {
  return reinterpret_cast<RadioButtonObject*>(button);
}

ObjectDefinition* RadioButtonClassDefinition();
extern const ClassSpec kRadioButtonClass;

inline Event<void(RuntimeObject*)> RadioActionEvent{RadioButtonClassDefinition, "Action", "", 0};
inline Event<bool(RuntimeObject*, int32_t, int32_t)> RadioMouseDownEvent{
    RadioButtonClassDefinition, "MouseDown", "X As Integer, Y As Integer", 0};
inline Event<bool(RuntimeObject*, int32_t, int32_t)> RadioMouseUpEvent{
    RadioButtonClassDefinition, "MouseUp", "X As Integer, Y As Integer", 0};
inline Event<void(RuntimeObject*)> RadioGotFocusEvent{RadioButtonClassDefinition, "GotFocus", "",
                                                      0};
inline Event<void(RuntimeObject*)> RadioLostFocusEvent{RadioButtonClassDefinition, "LostFocus",
                                                       "", 0};

extern "C" {
void RadioCreatePane(RuntimeObject* button);
void radioDestructor(RuntimeObject* button);
stringStorage* radioTitleGetter(RuntimeObject* button, int32_t parameter);
void radioTitleSetter(RuntimeObject* button, int32_t parameter, stringStorage* caption);
int32_t radioValueGetter(RuntimeObject* button, int32_t parameter);
void radioValueSetter(RuntimeObject* button, int32_t parameter, int32_t flag);
RuntimeObject* radioGetBoundPart(RuntimeObject* button, stringStorage* name);
void radioButtonActionDestructor(RuntimeObject* action);
void rbaAddActionNotificationReceiver(RuntimeObject* action, RuntimeObject* receiver);
void rbaRemoveActionNotificationReceiver(RuntimeObject* action, RuntimeObject* receiver);
}

// The action source of one of a radio button's two actions, handed out by
// getBoundPart: it keeps the button alive; its receivers are the button's
// own list, shared by every action object of the same kind.
struct RadioButtonActionObject {
  RuntimeObject header;
  RuntimeObject* button;  // locked
  int32_t checked;        // 1: switched on; 0: switched off
};
QN_ASSERT_OFFSET(RadioButtonActionObject, button, 24);
QN_ASSERT_OFFSET(RadioButtonActionObject, checked, 28);

ObjectDefinition* RadioButtonActionClassDefinition();
extern const ClassSpec kRadioButtonActionClass;
