// The dialect's CheckBox: a RectControl with a caption, a Boolean value
// (Value, also named State), a font group, the names of a data control and
// its field, and three receiver lists. Its pane (CheckBoxPane.h) reports to
// its router (RuntimeCheckBoxRouter.h), which keeps Value in step with the
// box and raises the events below.
//
// Before the pane exists the setters only store their values; CreatePane
// hands the pane the caption, the font group and the value.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "ui/controlbase/ControlFields.h"
#include "ui/controlbase/PaneAccessors.h"
#include "objects/classes/Events.h"
#include "objects/classes/ObjectDefinition.h"
#include "runtime/binding/ReceiverList.h"
#include "support/records/RecordLayout.h"

class RuntimeCheckBoxRouter;

struct CheckBoxObject {
  ControlObject control;
  stringStorage* dataSource;      // DataSource, locked
  stringStorage* dataField;       // DataField, locked
  stringStorage* caption;         // Caption, locked
  RuntimeCheckBoxRouter* router;  // owned; made by CreatePane
  ControlFontGroup font;          // TextFont ... Underline
  uint8_t value;                  // Value
  uint8_t busy;                   // set while a change's notifications run
  ReceiverNode* dataReceivers;    // told of every change of the value
  ReceiverNode* checkedReceivers;    // told when the box becomes checked
  ReceiverNode* uncheckedReceivers;  // told when it becomes unchecked
};
QN_ASSERT_OFFSET(CheckBoxObject, dataSource, 100);
QN_ASSERT_OFFSET(CheckBoxObject, dataField, 104);
QN_ASSERT_OFFSET(CheckBoxObject, caption, 108);
QN_ASSERT_OFFSET(CheckBoxObject, router, 112);
QN_ASSERT_OFFSET(CheckBoxObject, font, 116);
QN_ASSERT_OFFSET(CheckBoxObject, value, 128);
QN_ASSERT_OFFSET(CheckBoxObject, busy, 129);
QN_ASSERT_OFFSET(CheckBoxObject, dataReceivers, 132);
QN_ASSERT_OFFSET(CheckBoxObject, checkedReceivers, 136);
QN_ASSERT_OFFSET(CheckBoxObject, uncheckedReceivers, 140);
QN_ASSERT_SIZE(CheckBoxObject, 144);

inline CheckBoxObject* CheckBoxFields(RuntimeObject* box) {
  return reinterpret_cast<CheckBoxObject*>(box);
}

ObjectDefinition* CheckBoxClassDefinition();
extern const ClassSpec kCheckBoxClass;

inline Event<void(RuntimeObject*)> CheckBoxActionEvent{CheckBoxClassDefinition, "Action", "", 0};
inline Event<bool(RuntimeObject*, int32_t, int32_t)> CheckBoxMouseDownEvent{
    CheckBoxClassDefinition, "MouseDown", "X As Integer, Y As Integer", 0};
inline Event<bool(RuntimeObject*, int32_t, int32_t)> CheckBoxMouseUpEvent{
    CheckBoxClassDefinition, "MouseUp", "X As Integer, Y As Integer", 0};
inline Event<void(RuntimeObject*)> CheckBoxGotFocusEvent{CheckBoxClassDefinition, "GotFocus", "",
                                                         0};
inline Event<void(RuntimeObject*)> CheckBoxLostFocusEvent{CheckBoxClassDefinition, "LostFocus",
                                                          "", 0};

extern "C" {
void CheckBoxCreatePane(RuntimeObject* box);
void checkBoxDestructor(RuntimeObject* box);
stringStorage* checkBoxTitleGetter(RuntimeObject* box, int32_t parameter);
void checkBoxTitleSetter(RuntimeObject* box, int32_t parameter, stringStorage* caption);
int32_t checkBoxValueGetter(RuntimeObject* box, int32_t parameter);
void checkBoxValueSetter(RuntimeObject* box, int32_t parameter, int32_t flag);
stringStorage* CheckBoxDataSourceGetter(RuntimeObject* box, int32_t parameter);
void CheckBoxDataSourceSetter(RuntimeObject* box, int32_t parameter, stringStorage* name);
void CheckBoxDataFieldSetter(RuntimeObject* box, int32_t parameter, stringStorage* name);
int32_t checkBoxGetBoolean(RuntimeObject* box);
void checkBoxSetBoolean(RuntimeObject* box, int32_t flag);
void checkBoxAddDataNotificationReceiver(RuntimeObject* box, RuntimeObject* receiver);
void checkBoxRemoveDataNotificationReceiver(RuntimeObject* box, RuntimeObject* receiver);
RuntimeObject* checkBoxGetBoundPart(RuntimeObject* box, stringStorage* name);
void checkBoxActionDestructor(RuntimeObject* action);
void cbaAddActionNotificationReceiver(RuntimeObject* action, RuntimeObject* receiver);
void cbaRemoveActionNotificationReceiver(RuntimeObject* action, RuntimeObject* receiver);
}

// The action source of one of a check box's two actions, handed out by
// getBoundPart: it keeps the box alive; its receivers are the box's own
// list, shared by every action object of the same kind.
struct CheckBoxActionObject {
  RuntimeObject header;
  RuntimeObject* box;  // locked
  int32_t checked;     // 1: the box becomes checked; 0: unchecked
};
QN_ASSERT_OFFSET(CheckBoxActionObject, box, 24);
QN_ASSERT_OFFSET(CheckBoxActionObject, checked, 28);

ObjectDefinition* CheckBoxActionClassDefinition();
extern const ClassSpec kCheckBoxActionClass;
