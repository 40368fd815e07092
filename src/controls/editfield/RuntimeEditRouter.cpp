/*
 * Carries the pane's text, selection, focus, key, mouse and menu reports to mField and its events.
 * For a field with a format, the pane shows the raw f->text while focused: GotFocus puts it in,
 * and LostFocus writes the data source and applies the format again. textGuard and selectionGuard
 * are flags on the field that make TextChanged and SelectionChanged ignore reports arriving while
 * their own event runs. The bool answers tell the pane whether the router or a handler dealt with
 * the matter.
 */
#include "controls/editfield/RuntimeEditRouter.h"

#include "controls/editcontrol/EditControl.h"
#include "controls/editfield/EditField.h"
#include "controls/editfield/EditFieldData.h"
#include "controls/editfield/EditFieldMask.h"
#include "objects/core/ObjectRef.h"
#include "runtime/glue/RuntimeGlue.h"
#include "builtins/text/StringText.h"
#include "support/strings/TextEncoding.h"
#include "ui/clipboard/Clipboard.h"
#include "ui/desktop/DesktopFunctions.h"
#include "ui/menus/MenuItem.h"

namespace {

// Guards a flag of the field for one router call.
class Guard {
 public:
  explicit Guard(uint8_t* flag) : mFlag(flag) { *mFlag = 1; }
  // Writes 0, not the earlier value, so guards on one flag do not nest: TextChanged and
  // SelectionChanged return before making a second one.
  ~Guard() { *mFlag = 0; }

 private:
  uint8_t* mFlag;
};

// A name with no menu item is skipped. The lookup's reference is adopted by a temporary, which
// lets go of it at once.
void EnableItem(const char* name) {
  RuntimeObject* item = RuntimeMenuReference(string(name).Storage());
  if (!item) return;
  RuntimeEnableMenu(item);
  ObjectRef::Adopt(item);
}

}  // namespace

// False leaves the pane untouched, as the field has no mask. True means the masked result is
// already in the pane, even when the edit was not valid.
bool RuntimeEditRouter::AllowTextChange(EditControl* pane, int32_t start, int32_t length,
                                        int32_t insertAt, const string& text,
                                        bool selectInserted, int32_t) {
  EditFieldObject* f = EditFieldFields(mField);
  string mask(f->mask);
  if (mask.IsEmpty()) return false;
  ObjectRef hold(mField);
  MaskedEdit edit = EditFieldMaskEdit(pane->GetText(kEncodingUTF8), pane->GetSelLength(), start,
                                      length, insertAt, text, selectInserted, mask);
  // Text goes in first, because the caret and selection length are positions within it.
  pane->SetText(edit.text);
  pane->SetSelStart(edit.caret);
  pane->SetSelLength(edit.selLength);
  if (!edit.valid) {
    if (EditFieldValidationErrorEvent.IsHandled(mField))
      EditFieldValidationErrorEvent.Raise(mField, edit.candidate.Storage(), edit.errorAt);
    else
      SystemBeep();
  }
  return true;
}

void RuntimeEditRouter::TextChanged(EditControl* pane) {
  EditFieldObject* f = EditFieldFields(mField);
  if (f->textGuard) return;
  ObjectRef hold(mField);
  // Declared after hold, so it is destroyed first and clears the flag while the field is still
  // held. It also covers the data source write and the format, so text they put into the pane
  // raises no second event.
  Guard guard(&f->textGuard);
  EditFieldTextChangeEvent.Raise(mField);
  if (f->liveUpdate) EditFieldWriteDataSource(mField);
  EditFieldApplyFormat(mField, pane);
}

void RuntimeEditRouter::SelectionChanged(EditControl*) {
  EditFieldObject* f = EditFieldFields(mField);
  if (f->selectionGuard) return;
  ObjectRef hold(mField);
  Guard guard(&f->selectionGuard);
  EditFieldSelChangeEvent.Raise(mField);
}

// Saves a range for GotFocus to select, counted in the stored text and not in the formatted one: a
// stored 1234.5 shown as 1,234.50 gives 0 to 6.
bool RuntimeEditRouter::FormatSelectAll(EditControl*) {
  EditFieldObject* f = EditFieldFields(mField);
  if (string(f->format).IsEmpty()) return false;
  string raw = string(f->text).GetUTF8String();
  raw.SetEncoding(kEncodingUTF8);
  f->savedSelStart = 0;
  f->savedSelEnd = CharCount(raw, raw.Length());
  return true;
}

void RuntimeEditRouter::GotFocus(EditControl* pane) {
  EditFieldObject* f = EditFieldFields(mField);
  if (!string(f->format).IsEmpty()) {
    {
      // Keeps this swap of text from counting as a change. The inner block ends the guard before
      // the GotFocus event, so edits made by that handler are reported.
      Guard guard(&f->textGuard);
      pane->SetText(string(f->text));
    }
    pane->SetSelection(f->savedSelStart, f->savedSelEnd);
  }
  RaiseGotFocus();
}

// The event comes first, so text that its handler changes is what reaches the data source and the
// format.
void RuntimeEditRouter::LostFocus(EditControl* pane) {
  RaiseLostFocus();
  EditFieldWriteDataSource(mField);
  EditFieldApplyFormat(mField, pane);
}

void RuntimeEditRouter::RaiseGotFocus() {
  ObjectRef hold(mField);
  EditFieldGotFocusEvent.Raise(mField);
}

void RuntimeEditRouter::RaiseLostFocus() {
  ObjectRef hold(mField);
  EditFieldLostFocusEvent.Raise(mField);
}

bool RuntimeEditRouter::KeyDown(EditControl* pane, uint8_t character, uint8_t modifiers,
                                uint16_t extra) {
  // Byte 65 becomes an ASCII "A"; byte 200 is marked as unknown, since one byte of 128 or more
  // does not tell its character.
  string key((const char*)&character, 1, character < 128 ? kEncodingASCII : kEncodingUnknown);
  return KeyDownString(pane, key, modifiers, extra);
}

// The handler gets the key alone; modifiers and extra are not passed on.
bool RuntimeEditRouter::KeyDownString(EditControl*, const string& key, uint8_t, uint16_t) {
  if (!EditFieldKeyDownEvent.IsHandled(mField)) return false;
  ObjectRef hold(mField);
  return EditFieldKeyDownEvent.Raise(mField, key.Storage());
}

// A password field offers neither Cut nor Copy, but still Clear. The field's event comes last, so
// its handler finds the standard items already set.
void RuntimeEditRouter::EnableMenuItems(EditControl* pane) {
  EditFieldObject* f = EditFieldFields(mField);
  bool readOnly = pane->IsReadOnly();
  if (pane->HasSelection()) {
    if (!f->password) {
      if (!readOnly) EnableItem("EditCut");
      EnableItem("EditCopy");
    }
    if (!readOnly) EnableItem("EditClear");
  }
  if (!readOnly && ClipboardHasText()) EnableItem("EditPaste");
  EnableItem("EditSelectAll");
  ObjectRef hold(mField);
  EditFieldEnableMenuItemsEvent.Raise(mField);
}

// Tests the same conditions as EnableMenuItems again, so a command that does not fit the pane's
// present state answers false and changes nothing.
bool RuntimeEditRouter::MenuCommand(EditControl* pane, RuntimeObject* item, int32_t) {
  if (!item) return false;
  EditFieldObject* f = EditFieldFields(mField);
  string name = string::Adopt(RuntimeMenuItemNameGetter(item, 0));
  auto is = [&](const char* command) { return name.Compare(string(command)) == 0; };
  bool readOnly = pane->IsReadOnly();
  if (pane->HasSelection()) {
    if (is("EditCut") && !readOnly && !f->password) {
      pane->Cut();
      return true;
    }
    if (is("EditCopy") && !f->password) {
      pane->Copy();
      return true;
    }
    if (is("EditClear") && !readOnly) {
      pane->Clear();
      return true;
    }
  }
  if (is("EditPaste") && !readOnly) {
    if (!ClipboardHasText()) return false;
    pane->Paste();
    return true;
  }
  if (is("EditSelectAll")) {
    editSelectAll(mField);
    return true;
  }
  return false;
}

// Raises the events alone, without the text swap, data source write or format of GotFocus and
// LostFocus, and answers false for every code.
bool RuntimeEditRouter::FocusNotice(EditControl*, int32_t code) {
  if (code == 52) RaiseGotFocus();
  if (code == 53) RaiseLostFocus();
  return false;
}

bool RuntimeEditRouter::MouseDown(EditControl*, int32_t x, int32_t y) {
  if (!EditFieldMouseDownEvent.IsHandled(mField)) return false;
  ObjectRef hold(mField);
  return EditFieldMouseDownEvent.Raise(mField, x, y);
}

bool RuntimeEditRouter::MouseUp(EditControl*, int32_t x, int32_t y) {
  if (!EditFieldMouseUpEvent.IsHandled(mField)) return false;
  ObjectRef hold(mField);
  return EditFieldMouseUpEvent.Raise(mField, x, y);
}
