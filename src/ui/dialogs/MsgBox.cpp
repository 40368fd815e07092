// MsgBox in its two forms, on the message dialog: the text splits at its
// first blank line into the message and the explanation; the button set,
// the default button and the icon come from the buttons argument.
#include "ui/dialogs/MessageDialog.h"

#include "builtins/text/StringFunctions.h"
#include "support/strings/String.h"

namespace {

struct ButtonSet {
  const char* action;  // null: the dialog's default caption
  int32_t actionCode;
  const char* cancel;  // null with cancelCode 0: hidden
  int32_t cancelCode;
  const char* alternate;
  int32_t alternateCode;
  // The default button for buttons & 0x300 = 0, 0x100, 0x200, 0x300;
  // kKeep leaves the dialog's own.
  int32_t defaults[4];
};

const int32_t kKeep = -2;
const int32_t kNone = kMessageDialogNone;
const int32_t A = kMessageDialogAction, C = kMessageDialogCancel, L = kMessageDialogAlternate;

const ButtonSet kSets[] = {
    {nullptr, 1, nullptr, 0, nullptr, 0, {kKeep, kNone, kNone, kNone}},       // OK
    {nullptr, 1, "", 2, nullptr, 0, {kKeep, C, kNone, kNone}},                // OK, Cancel
    {"Retry", 4, "Abort", 3, "Ignore", 5, {C, A, L, kNone}},                  // Abort, Retry, Ignore
    {"Yes", 6, "Cancel", 2, "No", 7, {A, L, C, kNone}},                       // Yes, No, Cancel
    {"Yes", 6, nullptr, 0, "No", 7, {A, L, kNone, kNone}},                    // Yes, No
    {"Retry", 4, "Cancel", 2, nullptr, 0, {A, C, kNone, kNone}},              // Retry, Cancel
};

// Splits text at its first blank line (not at the very start).
void SetTexts(MessageDialogObject* dialog, stringStorage* text) {
  string all(text);
  string separator("\n\n");
  int32_t at = all.IsEmpty() ? 0 : StringInStrB(1, all.Storage(), separator.Storage());
  string message = all, explanation;
  if (at > 1) {
    message = string::Adopt(StringLeft(all.Storage(), at - 1));
    explanation = string::Adopt(StringMid2(all.Storage(), at + separator.Length()));
  }
  dialog->message = message.ExtractStringStorage();
  dialog->explanation = explanation.ExtractStringStorage();
}

void SetCaption(stringStorage** field, const char* caption) {
  string::Adopt(*field);
  *field = caption && *caption ? string(caption).ExtractStringStorage() : nullptr;
}

}  // namespace

extern "C" {

void RuntimeMsgBox(stringStorage* text) {
  MessageDialogObject* dialog = MessageDialogNew();
  if (!dialog) return;
  SetTexts(dialog, text);
  MessageDialogRun(dialog);
  RuntimeUnlockObject(&dialog->header);
}

int32_t VB_RuntimeMsgBox(stringStorage* text, int32_t buttons, stringStorage* title) {
  MessageDialogObject* dialog = MessageDialogNew();
  int32_t set = buttons & 15;
  const ButtonSet& s = kSets[set <= 5 ? set : 0];
  if (!dialog) return s.cancelCode ? s.cancelCode : 2;
  SetTexts(dialog, text);
  dialog->title = string(title).ExtractStringStorage();
  SetCaption(&dialog->actionCaption, s.action);
  SetCaption(&dialog->cancelCaption, s.cancel);
  SetCaption(&dialog->alternateCaption, s.alternate);
  dialog->cancelVisible = s.cancelCode != 0;
  dialog->alternateVisible = s.alternateCode != 0;
  if (set <= 5) {
    int32_t chosen = s.defaults[(buttons & 0x300) >> 8];
    if (chosen != kKeep) dialog->defaultCode = chosen;
  }
  switch (buttons & 0x70) {
    case 0x00: dialog->icon = -1; break;
    case 0x10: dialog->icon = 2; break;
    case 0x20: dialog->icon = 3; break;
    case 0x30: dialog->icon = 1; break;
    case 0x40: dialog->icon = 0; break;
  }
  int32_t code = MessageDialogRun(dialog);
  RuntimeUnlockObject(&dialog->header);
  switch (code) {
    case kMessageDialogAction: return s.actionCode;
    case kMessageDialogAlternate: return s.alternateCode;
    default: return s.cancelCode ? s.cancelCode : 2;
  }
}

}  // extern "C"
