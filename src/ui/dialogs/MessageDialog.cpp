// The MessageDialog record, its buttons and the modal show.
#include "ui/dialogs/MessageDialog.h"

#include <stdio.h>

#include "objects/classes/DefinitionConverter.h"
#include "objects/classes/DefinitionQueries.h"
#include "objects/exceptions/ExceptionClasses.h"
#include "objects/exceptions/ExceptionRaise.h"
#include "runtime/loop/MainLoop.h"
#include "support/strings/String.h"
#include "ui/dialogs/MessageDialogWindow.h"

namespace {

// A plain cast, with no test of the class: it works because the record starts with its
// RuntimeObject header. Null stays null.
MessageDialogObject* Dialog(RuntimeObject* self) {
  return reinterpret_cast<MessageDialogObject*>(self);
}

MessageDialogButtonObject* Button(RuntimeObject* button) {
  return reinterpret_cast<MessageDialogButtonObject*>(button);
}

// The button gets a bare pointer back to the dialog and no lock on it, since two objects holding
// each other would never be freed.
RuntimeObject* NewButton(ObjectDefinition* definition, MessageDialogObject* dialog) {
  RuntimeObject* button = DefinitionNewInstance(definition);
  if (button) Button(button)->dialog = dialog;
  return button;
}

// Clears the back pointer before the unlock, because the unlock may free the button. A button the
// program still holds then finds a null dialog and not a freed one. An empty field is skipped, so
// a second release does nothing.
void Detach(RuntimeObject** button) {
  if (!*button) return;
  Button(*button)->dialog = nullptr;
  RuntimeUnlockObject(*button);
  *button = nullptr;
}

// The temporary string takes over the field's reference and drops it at the end of the statement.
void Clear(stringStorage** field) {
  string::Adopt(*field);
  *field = nullptr;
}

// The field of the button's caption in its dialog.
stringStorage** CaptionField(MessageDialogObject* dialog, int32_t code) {
  // The default case stands for the alternate button. Callers pass the code of a non-null button,
  // so only 0, 1 and 2 arrive here.
  switch (code) {
    case kMessageDialogAction: return &dialog->actionCaption;
    case kMessageDialogCancel: return &dialog->cancelCaption;
    default: return &dialog->alternateCaption;
  }
}

// Answers the dialog's own reference, unlocked; a caller that hands the button out passes it
// through Locked. Code -1 gives null.
RuntimeObject* ButtonOfCode(MessageDialogObject* dialog, int32_t code) {
  switch (code) {
    case kMessageDialogAction: return dialog->actionButton;
    case kMessageDialogCancel: return dialog->cancelButton;
    case kMessageDialogAlternate: return dialog->alternateButton;
    default: return nullptr;
  }
}

RuntimeObject* Locked(RuntimeObject* object) {
  if (object) RuntimeLockObject(object);
  return object;
}

}  // namespace

// Tells the role by class alone. Whatever is neither cancel nor alternate counts as action, so a
// plain MessageDialogButton answers 1 too.
int32_t MessageDialogButtonCode(RuntimeObject* button) {
  if (!button) return kMessageDialogNone;
  if (RuntimeObjectIsaDefinition(button, CancelButtonClassDefinition()))
    return kMessageDialogCancel;
  if (RuntimeObjectIsaDefinition(button, AlternateActionButtonClassDefinition()))
    return kMessageDialogAlternate;
  return kMessageDialogAction;
}

MessageDialogObject* MessageDialogNew() {
  return Dialog(DefinitionNewInstance(MessageDialogClassDefinition()));
}

// The parent is only lent for the run: the field is set before the window opens and cleared after
// it ends, so no stale parent stays in the record. The caller keeps the dialog alive meanwhile.
int32_t MessageDialogRunWithin(MessageDialogObject* dialog, RuntimeObject* parentWindow) {
  if (!dialog) return kMessageDialogNone;
  if (RuntimeQuitRequested()) return dialog->cancelCode;
  dialog->parentWindow = parentWindow;
  int32_t code = MessageDialogWindowRun(dialog);
  dialog->parentWindow = nullptr;
  return code;
}

int32_t MessageDialogRun(MessageDialogObject* dialog) {
  return MessageDialogRunWithin(dialog, nullptr);
}

void MessageDialogRelease(MessageDialogObject* dialog) {
  if (!dialog) return;
  Detach(&dialog->actionButton);
  Detach(&dialog->cancelButton);
  Detach(&dialog->alternateButton);
  Clear(&dialog->title);
  Clear(&dialog->message);
  Clear(&dialog->explanation);
  Clear(&dialog->actionCaption);
  Clear(&dialog->cancelCaption);
  Clear(&dialog->alternateCaption);
}

extern "C" {

// Each new dialog gets its three buttons at once, though cancel and alternate show only when made
// visible. The captions are not set here; the window fills in empty ones when it is shown.
void MessageDialogInitializer(RuntimeObject* self) {
  MessageDialogObject* dialog = Dialog(self);
  dialog->actionButton = NewButton(ActionButtonClassDefinition(), dialog);
  dialog->cancelButton = NewButton(CancelButtonClassDefinition(), dialog);
  dialog->alternateButton = NewButton(AlternateActionButtonClassDefinition(), dialog);
  dialog->icon = 0;
  dialog->defaultCode = kMessageDialogAction;
  dialog->cancelCode = kMessageDialogCancel;
  dialog->layoutTheme = 1;
}

void MessageDialogFinalizer(RuntimeObject* self) { MessageDialogRelease(Dialog(self)); }

void MDIconSetter(RuntimeObject* self, int32_t, int32_t value) {
  if (!self) return;
  // Values 0 to 4 are stored. With 5 the exception is raised and the old icon stays.
  if (value < 0 || value > 4) {
    char message[160];
    snprintf(message, sizeof message,
             "The integer value %d is not in the range of enumerated icons for the "
             "MessageDialog class.",
             value);
    RuntimeRaiseExceptionWithMessage(OutOfBoundsExceptionClassDefinition(), string(message), 0);
    return;
  }
  Dialog(self)->icon = value;
}

// The button is locked for the caller, who then owns a reference apart from the dialog's.
RuntimeObject* MDButtonGetter(RuntimeObject* self, int32_t code) {
  return self ? Locked(ButtonOfCode(Dialog(self), code)) : nullptr;
}

// Turns the reported code into the button object: 1 gives the action button, 0 the cancel button,
// and -1 gives null. The object is the same one the dialog's properties answer, so a program can
// compare the two.
RuntimeObject* MessageDialogShowModalWithin(RuntimeObject* self, RuntimeObject* parent) {
  if (!self) return nullptr;
  return Locked(ButtonOfCode(Dialog(self), MessageDialogRunWithin(Dialog(self), parent)));
}

RuntimeObject* MessageDialogShowModal(RuntimeObject* self) {
  return MessageDialogShowModalWithin(self, nullptr);
}

// One getter serves three properties, picked by which: 0 visible, 1 default, 2 cancel. A detached
// button answers false to each.
bool MDBBooleanGetter(RuntimeObject* button, int32_t which) {
  MessageDialogObject* dialog = button ? Button(button)->dialog : nullptr;
  if (!dialog) return false;
  int32_t code = MessageDialogButtonCode(button);
  switch (which) {
    case 0:
      // The action button has no visibility field and is always visible.
      return code == kMessageDialogAction      ? true
             : code == kMessageDialogCancel ? dialog->cancelVisible != 0
                                            : dialog->alternateVisible != 0;
    case 1: return dialog->defaultCode == code;
    case 2: return dialog->cancelCode == code;
    default: return false;
  }
}

void MDBBooleanSetter(RuntimeObject* button, int32_t which, bool value) {
  MessageDialogObject* dialog = button ? Button(button)->dialog : nullptr;
  if (!dialog) return;
  int32_t code = MessageDialogButtonCode(button);
  switch (which) {
    case 0:
      // Setting the visibility of the action button changes nothing, as neither test matches code
      // 1.
      if (code == kMessageDialogCancel) dialog->cancelVisible = value;
      if (code == kMessageDialogAlternate) dialog->alternateVisible = value;
      break;
    // The dialog keeps one code per role, so giving the role to this button takes it from the
    // button that had it.
    case 1: dialog->defaultCode = value ? code : kMessageDialogNone; break;
    case 2: dialog->cancelCode = value ? code : kMessageDialogNone; break;
  }
}

// The caption lives in the dialog, not in the button, so a detached button has none and answers
// null. The extracted storage is the caller's reference.
stringStorage* MDBCaptionGetter(RuntimeObject* button, int32_t) {
  MessageDialogObject* dialog = button ? Button(button)->dialog : nullptr;
  if (!dialog) return nullptr;
  return string(*CaptionField(dialog, MessageDialogButtonCode(button))).ExtractStringStorage();
}

void MDBCaptionSetter(RuntimeObject* button, int32_t, stringStorage* caption) {
  MessageDialogObject* dialog = button ? Button(button)->dialog : nullptr;
  if (!dialog) return;
  StoreStringField(CaptionField(dialog, MessageDialogButtonCode(button)), caption);
}

}  // extern "C"
