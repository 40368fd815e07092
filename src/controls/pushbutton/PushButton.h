// The dialect's PushButton: a RectControl with a caption, the default and
// cancel roles, a font group and a list of action receivers (it is an
// actionSource). Its pane (PushButtonPane.h) reports to its router
// (RuntimeButtonRouter.h), which raises the events below.
//
// Before the pane exists the setters only store their values; CreatePane
// hands the pane the caption, the font group and the two roles.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "ui/controlbase/ControlFields.h"
#include "ui/controlbase/PaneAccessors.h"
#include "objects/classes/Events.h"
#include "objects/classes/ObjectDefinition.h"
#include "runtime/binding/ReceiverList.h"
#include "support/records/RecordLayout.h"

class RuntimeButtonRouter;

struct PushButtonObject {
  ControlObject control;
  stringStorage* caption;       // Caption, locked
  RuntimeButtonRouter* router;  // owned; made by CreatePane
  uint8_t isDefault;            // Default
  uint8_t isCancel;             // Cancel
  ControlFontGroup font;        // TextFont ... Underline
  ReceiverNode* receivers;      // the action receivers
};
QN_ASSERT_OFFSET(PushButtonObject, caption, 100);
QN_ASSERT_OFFSET(PushButtonObject, router, 104);
QN_ASSERT_OFFSET(PushButtonObject, isDefault, 108);
QN_ASSERT_OFFSET(PushButtonObject, isCancel, 109);
QN_ASSERT_OFFSET(PushButtonObject, font, 112);
QN_ASSERT_OFFSET(PushButtonObject, receivers, 124);
QN_ASSERT_SIZE(PushButtonObject, 128);

inline PushButtonObject* PushButtonFields(RuntimeObject* button) {
  return reinterpret_cast<PushButtonObject*>(button);
}

ObjectDefinition* PushButtonClassDefinition();
extern const ClassSpec kPushButtonClass;

inline Event<void(RuntimeObject*)> PushButtonActionEvent{PushButtonClassDefinition, "Action", "",
                                                         0};
inline Event<bool(RuntimeObject*, int32_t, int32_t)> PushButtonMouseDownEvent{
    PushButtonClassDefinition, "MouseDown", "X As Integer, Y As Integer", 0};
inline Event<bool(RuntimeObject*, int32_t, int32_t)> PushButtonMouseUpEvent{
    PushButtonClassDefinition, "MouseUp", "X As Integer, Y As Integer", 0};
inline Event<void(RuntimeObject*)> PushButtonGotFocusEvent{PushButtonClassDefinition, "GotFocus",
                                                           "", 0};
inline Event<void(RuntimeObject*)> PushButtonLostFocusEvent{PushButtonClassDefinition,
                                                            "LostFocus", "", 0};

extern "C" {
void PushButtonCreatePane(RuntimeObject* button);
void PushButtonDestructor(RuntimeObject* button);
stringStorage* pushButtonTitleGetter(RuntimeObject* button, int32_t parameter);
void pushButtonTitleSetter(RuntimeObject* button, int32_t parameter, stringStorage* caption);
int32_t pushButtonDefaultGetter(RuntimeObject* button, int32_t parameter);
void pushButtonDefaultSetter(RuntimeObject* button, int32_t parameter, int32_t flag);
int32_t pushButtonCancelGetter(RuntimeObject* button, int32_t parameter);
void pushButtonCancelSetter(RuntimeObject* button, int32_t parameter, int32_t flag);
void pbAddActionNotificationReceiver(RuntimeObject* button, RuntimeObject* receiver);
void pbRemoveActionNotificationReceiver(RuntimeObject* button, RuntimeObject* receiver);
void pushButtonPush(RuntimeObject* button);
}
