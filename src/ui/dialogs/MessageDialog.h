// The dialect's MessageDialog: a modal window with an icon, a message, an
// explanation and up to three buttons (action, cancel, alternate action),
// whose ShowModal answers the MessageDialogButton the user pressed. MsgBox
// and the runtime's own alerts run the same record.
//
// Each MessageDialogButton knows its dialog without holding it (the dialog
// holds its buttons): a button that outlives its dialog answers as if
// detached.
#pragma once
#include <stdint.h>

#include "objects/core/RuntimeObject.h"
#include "objects/classes/ClassSpec.h"
#include "support/records/RecordLayout.h"
#include "support/strings/StringRecord.h"

// Button codes: what the window reports and what the default and cancel
// fields hold (-1: none).
enum { kMessageDialogCancel = 0, kMessageDialogAction = 1, kMessageDialogAlternate = 2,
       kMessageDialogNone = -1 };

struct MessageDialogObject {
  RuntimeObject header;
  RuntimeObject* actionButton;
  RuntimeObject* cancelButton;
  RuntimeObject* alternateButton;
  int32_t icon;  // 0 to 4; -1 no icon
  stringStorage* title;
  stringStorage* message;
  stringStorage* explanation;
  uint8_t cancelVisible;
  uint8_t alternateVisible;
  stringStorage* actionCaption;
  stringStorage* cancelCaption;
  stringStorage* alternateCaption;
  int32_t defaultCode;
  int32_t cancelCode;
  int32_t layoutTheme;  // 1 centred buttons and a title; 0 right-aligned, no title
  RuntimeObject* parentWindow;
};
QN_ASSERT_OFFSET(MessageDialogObject, actionButton, 24);
QN_ASSERT_OFFSET(MessageDialogObject, icon, 36);
QN_ASSERT_OFFSET(MessageDialogObject, title, 40);
QN_ASSERT_OFFSET(MessageDialogObject, cancelVisible, 52);
QN_ASSERT_OFFSET(MessageDialogObject, actionCaption, 56);
QN_ASSERT_OFFSET(MessageDialogObject, defaultCode, 68);
QN_ASSERT_OFFSET(MessageDialogObject, layoutTheme, 76);
QN_ASSERT_OFFSET(MessageDialogObject, parentWindow, 80);
QN_ASSERT_SIZE(MessageDialogObject, 84);

struct MessageDialogButtonObject {
  RuntimeObject header;
  MessageDialogObject* dialog;  // not held; null once the dialog is gone
};
QN_ASSERT_SIZE(MessageDialogButtonObject, 28);

ObjectDefinition* MessageDialogClassDefinition();
ObjectDefinition* MessageDialogButtonClassDefinition();
ObjectDefinition* ActionButtonClassDefinition();
ObjectDefinition* CancelButtonClassDefinition();
ObjectDefinition* AlternateActionButtonClassDefinition();
extern const ClassSpec kMessageDialogButtonClass, kActionButtonClass, kCancelButtonClass,
    kAlternateActionButtonClass, kMessageDialogClass;

// A new dialog (one reference, the caller's), as the initializer sets it.
MessageDialogObject* MessageDialogNew();
// Runs the dialog modally and answers the reported code (-1 when the
// window ended without one); while the application quits, shows nothing
// and answers the cancel code.
int32_t MessageDialogRun(MessageDialogObject* dialog);
int32_t MessageDialogRunWithin(MessageDialogObject* dialog, RuntimeObject* parentWindow);
// Releases the dialog's buttons and texts.
void MessageDialogRelease(MessageDialogObject* dialog);

// The code of a button object (1 action, 0 cancel, 2 alternate).
int32_t MessageDialogButtonCode(RuntimeObject* button);

extern "C" {
void MessageDialogInitializer(RuntimeObject* self);
void MessageDialogFinalizer(RuntimeObject* self);
void MDIconSetter(RuntimeObject* self, int32_t parameter, int32_t value);
RuntimeObject* MDButtonGetter(RuntimeObject* self, int32_t code);
RuntimeObject* MessageDialogShowModal(RuntimeObject* self);
RuntimeObject* MessageDialogShowModalWithin(RuntimeObject* self, RuntimeObject* parent);
bool MDBBooleanGetter(RuntimeObject* button, int32_t which);
void MDBBooleanSetter(RuntimeObject* button, int32_t which, bool value);
stringStorage* MDBCaptionGetter(RuntimeObject* button, int32_t parameter);
void MDBCaptionSetter(RuntimeObject* button, int32_t parameter, stringStorage* caption);

void RuntimeMsgBox(stringStorage* text);
int32_t VB_RuntimeMsgBox(stringStorage* text, int32_t buttons, stringStorage* title);
}
