// The EditField's entry points: its pane's creation, its properties and
// methods, the display format, and its end.
#include "controls/editfield/EditField.h"

#include "builtins/text/NumberText.h"
#include "ui/controlbase/Control.h"
#include "controls/editcontrol/EditControlGTK.h"
#include "controls/editfield/RuntimeEditRouter.h"
#include "objects/core/WeakReferences.h"
#include "runtime/loop/MainLoopViews.h"
#include "support/strings/String.h"
#include "support/strings/TextEncoding.h"

namespace {

// Replaces a locked string field by a new value.
void StoreString(stringStorage** field, const string& value) {
  // The temporary made by Adopt takes over the old storage's lock and gives it up at the end of
  // the statement. The field then owns the storage taken out of value, so the slot must hold
  // either null or a lock of its own.
  string::Adopt(*field);
  *field = value.ExtractStringStorage();
}

}  // namespace

EditControl* EditFieldPane(RuntimeObject* field) {
  // A null field, or a pane of another type, gives null. Callers that need only the pane rely on
  // this and do not test the field themselves.
  return field ? dynamic_cast<EditControl*>(ControlPane(field)) : nullptr;
}

void EditFieldApplyFormat(RuntimeObject* field, EditControl* pane) {
  EditFieldObject* f = EditFieldFields(field);
  string format(f->format);
  if (format.IsEmpty() || !pane) return;
  // A focused field always shows its raw text.
  if (RuntimeGetFocusView() == static_cast<LoopView*>(pane)) return;
  // The earlier guard value is put back at the end rather than cleared, so a call made while the
  // guard is already up does not lower it too soon.
  uint8_t wasGuarded = f->textGuard;
  f->textGuard = 1;
  f->savedSelStart = pane->GetSelStart();
  f->savedSelEnd = pane->GetSelEnd();
  // The raw text has to be read before SetText replaces it with the formatted one; the selection
  // is saved above for the same reason.
  string raw = pane->GetText(kEncodingUTF8);
  string shown = string::Adopt(StringFormat(StringVal(raw.Storage()), format.Storage()));
  StoreString(&f->formattedText, shown);
  pane->SetText(shown);
  // Written after SetText, so f->text ends up holding the raw text whatever happened to it while
  // the shown text went in.
  StoreString(&f->text, raw);
  f->textGuard = wasGuarded;
}

void EditFieldForgetDataControl(RuntimeObject* field, RuntimeObject* dataControl) {
  EditControl* pane = EditFieldPane(field);
  // A pane that has since been bound to another data control keeps that binding.
  if (pane && pane->boundDataControl == dataControl) pane->boundDataControl = nullptr;
}

extern "C" {

// On no window the field has no pane.
void EditCreatePane(RuntimeObject* field) {
  if (!field) return;
  ControlPaneSite site = ControlPaneSiteOf(field);
  if (!site.window) return;
  EditFieldObject* f = EditFieldFields(field);
  // The router belongs to the field, not the pane: a later pane reuses it, and only the destructor
  // deletes it.
  if (!f->router) f->router = new RuntimeEditRouter(field);
  FontSpec font;
  FontSpecFromControlFields(&font, field, offsetof(EditFieldObject, font));
  EditPaneKind kind;
  kind.multiline = f->multiLine;
  kind.styled = f->styled;
  // A one-line field gets no scroll bars, whatever its stored flags say.
  kind.verticalScrollBar = f->multiLine && f->scrollBarVertical;
  kind.horizontalScrollBar = f->multiLine && f->scrollBarHorizontal;
  EditControlGTK* pane = EditControlGTKCreate(f->router, site.window, site.panelIndex,
                                              site.bounds, f->border, font, kind);
  ControlPlacePane(field, pane);
  EditFieldAttachStyledText(field, pane);
  pane->SetOwnerControl(field, EditFieldReleaseStyledText);
  pane->SetAlignment(f->alignment);
  pane->SetReadOnly(f->readOnly);
  pane->SetBackColor(EditPaneColour(f->backColor));
  pane->SetTextColor(EditPaneColour(f->textColor));
  pane->SetFocusRing(f->useFocusRing != 0);
  pane->SetRefusesFocus(false);
  // Both guards are up while the stored text goes in, so that filling a new pane is not taken for
  // a change of text or selection. They come down before the data control is bound, because its
  // text is a real change.
  f->textGuard = f->selectionGuard = 1;
  pane->SetText(string(f->text));
  pane->SetLimitText(f->limitText);
  f->textGuard = f->selectionGuard = 0;
  pane->SetPassword(f->password);
  pane->SetAcceptTabs(f->acceptTabs);
  pane->dataFieldName = string(f->dataSource);
  // The data control gives the field its record at once: TextChange may
  // close the field.
  pane->BindDataControl();
  // If the field was closed during the binding, the pane may no longer be its own, and formatting
  // must not touch it.
  if (!ControlPaneStands(field, pane)) return;
  EditFieldApplyFormat(field, pane);
}

void RuntimeEditDestructor(RuntimeObject* field) {
  EditFieldObject* f = EditFieldFields(field);
  // A pane that outlives its field (closed, and going once its last event
  // returns) reports to nobody.
  if (EditControl* pane = EditFieldPane(field)) pane->SetEditDelegate(nullptr);
  EditFieldDropStyledText(field);
  // boundSource is a weak slot, which the runtime sets to null when the source goes, so it is
  // cleared through the runtime and not by plain assignment.
  RuntimeWeakSet(&f->boundSource, nullptr);
  // Each temporary gives up the lock the field held, and the null keeps a later release from
  // giving it up twice.
  for (stringStorage** s : {&f->text, &f->font.textFont, &f->dataSource, &f->dataField,
                            &f->format, &f->formattedText, &f->mask}) {
    string::Adopt(*s);
    *s = nullptr;
  }
  // The pane was given this router as its delegate, so the router may go only after the pane has
  // been detached above. Deleting a null router, when no pane was ever made, does nothing.
  delete f->router;
  f->router = nullptr;
}

stringStorage* editTextGetter(RuntimeObject* field, int32_t) {
  if (!field) return nullptr;
  // The pane's text comes first, since the user may have typed since f->text was stored; the
  // stored copy answers only while there is no pane. The storage is extracted, so its lock passes
  // to the caller.
  if (EditControl* pane = EditFieldPane(field)) return pane->GetText(kEncodingUTF8).ExtractStringStorage();
  return string(EditFieldFields(field)->text).ExtractStringStorage();
}

void editTextSetter(RuntimeObject* field, int32_t, stringStorage* text) {
  if (!field) return;
  // Stored before the pane is told, so code that runs during SetText already finds the new value
  // in the field.
  StoreString(&EditFieldFields(field)->text, string(text));
  if (EditControl* pane = EditFieldPane(field)) pane->SetText(string(text));
}

void editSetString(RuntimeObject* field, stringStorage* text) {
  if (!field) return;
  // The reverse order of editTextSetter: the pane changes first, and f->text gets the given text
  // last, whatever SetText left in it.
  if (EditControl* pane = EditFieldPane(field)) pane->SetText(string(text));
  StoreString(&EditFieldFields(field)->text, string(text));
}

// Makes a getter and a setter for one flag byte. Only the low byte of the argument counts, so 1 is
// on and 256 is off. The apply expression may use on and pane, and runs only when there is a pane;
// without one the stored flag waits for EditCreatePane.
#define QN_EDIT_FLAG(name, member, apply)                                   \
  int32_t name##Getter(RuntimeObject* field, int32_t) {                     \
    return field ? EditFieldFields(field)->member : 0;                      \
  }                                                                         \
  void name##Setter(RuntimeObject* field, int32_t, int32_t flag) {          \
    if (!field) return;                                                     \
    bool on = (flag & 0xFF) != 0;                                           \
    EditFieldFields(field)->member = on;                                    \
    EditControl* pane = EditFieldPane(field);                               \
    if (pane) apply;                                                        \
  }

QN_EDIT_FLAG(editReadOnly, readOnly, pane->SetReadOnly(on))
QN_EDIT_FLAG(editPassword, password, pane->SetPassword(on))
// These three take effect when the next pane is made.
QN_EDIT_FLAG(editBorder, border, (void)0)
QN_EDIT_FLAG(editMultiLine, multiLine, (void)0)
QN_EDIT_FLAG(editScrollBar, scrollBarVertical, (void)0)
#undef QN_EDIT_FLAG

// A one-line field takes no more by typing than its entry holds: a larger
// limit reads back as that capacity, not as if the field could hold it
// (the limit asked for is kept, and holds again should the field become
// multiline). A Text set by the application may still be longer: the
// field keeps it whole.
int32_t editLimitTextGetter(RuntimeObject* field, int32_t) {
  if (!field) return 0;
  EditFieldObject* f = EditFieldFields(field);
  // Only a limit above the capacity is replaced; smaller ones, 0 included, come back as stored.
  if (!f->multiLine && f->limitText > kOneLineFieldCapacity) return kOneLineFieldCapacity;
  return f->limitText;
}

void editLimitTextSetter(RuntimeObject* field, int32_t, int32_t limit) {
  if (!field) return;
  EditFieldFields(field)->limitText = limit;
  // The pane is given the limit as asked for, not the capacity that the getter may report instead.
  if (EditControl* pane = EditFieldPane(field)) pane->SetLimitText(limit);
}

void editTextColorSetter(RuntimeObject* field, int32_t, int32_t colour) {
  if (!field) return;
  EditFieldFields(field)->textColor = (uint32_t)colour;
  // The field keeps the packed colour for the next pane, and this pane gets it widened: 0x00FF8000
  // becomes 65535, 32896 and 0.
  if (EditControl* pane = EditFieldPane(field)) pane->SetTextColor(EditPaneColour((uint32_t)colour));
}

void editBackColorSetter(RuntimeObject* field, int32_t, int32_t colour) {
  if (!field) return;
  EditFieldFields(field)->backColor = (uint32_t)colour;
  if (EditControl* pane = EditFieldPane(field)) pane->SetBackColor(EditPaneColour((uint32_t)colour));
}

void EditAlignmentSetter(RuntimeObject* field, int32_t, int32_t alignment) {
  if (!field) return;
  EditFieldFields(field)->alignment = alignment;
  if (EditControl* pane = EditFieldPane(field)) pane->SetAlignment(alignment);
}

int32_t editSelStartGetter(RuntimeObject* field, int32_t) {
  // A null field needs no test here, as EditFieldPane answers null for it; the position then reads
  // as 0.
  EditControl* pane = EditFieldPane(field);
  return pane ? pane->GetSelStart() : 0;
}

void editSelStartSetter(RuntimeObject* field, int32_t, int32_t position) {
  // The field stores no selection of its own here, so without a pane the call has no effect and a
  // later pane does not learn of it.
  if (EditControl* pane = EditFieldPane(field)) pane->SetSelStart(position);
}

int32_t editSelLengthGetter(RuntimeObject* field, int32_t) {
  EditControl* pane = EditFieldPane(field);
  return pane ? pane->GetSelLength() : 0;
}

void editSelLengthSetter(RuntimeObject* field, int32_t, int32_t length) {
  if (EditControl* pane = EditFieldPane(field)) pane->SetSelLength(length);
}

stringStorage* editSelTextGetter(RuntimeObject* field, int32_t) {
  EditControl* pane = EditFieldPane(field);
  return pane ? pane->GetSelText(kEncodingUTF8).ExtractStringStorage() : nullptr;
}

void editSelTextSetter(RuntimeObject* field, int32_t, stringStorage* text) {
  if (EditControl* pane = EditFieldPane(field)) pane->SetSelText(string(text));
}

// The present text goes through the new mask at once.
void EditMaskSetter(RuntimeObject* field, int32_t, stringStorage* mask) {
  if (!field) return;
  EditFieldObject* f = EditFieldFields(field);
  StoreString(&f->mask, string(mask));
  EditControl* pane = EditFieldPane(field);
  // The router is made along with the first pane, so before that the mask is only stored. The call
  // passes an empty string at the present selection start, and its answer is not used.
  if (f->router && pane) f->router->AllowTextChange(pane, 0, 0, pane->GetSelStart(), string(), false, 0);
}

stringStorage* EditDataSourceGetter(RuntimeObject* field, int32_t) {
  return field ? string(EditFieldFields(field)->dataSource).ExtractStringStorage() : nullptr;
}

// The pane leaves its data control before it looks for the one named now
// (BindDataControl), so it is never bound twice.
void EditDataSourceSetter(RuntimeObject* field, int32_t, stringStorage* name) {
  if (!field) return;
  StoreString(&EditFieldFields(field)->dataSource, string(name));
  if (EditControl* pane = EditFieldPane(field)) {
    // The pane leaves while dataFieldName still holds the old name; the new name must be in place
    // before the pane binds again.
    pane->UnbindDataControl();
    pane->dataFieldName = string(name);
    // Kept last because binding can raise TextChange, which may close the field: nothing after it
    // touches the field or the pane.
    pane->BindDataControl();
  }
}

void EditDataFieldSetter(RuntimeObject* field, int32_t, stringStorage* name) {
  if (!field) return;
  StoreString(&EditFieldFields(field)->dataField, string(name));
  if (EditControl* pane = EditFieldPane(field)) pane->BindDataControl();
}

void editSelectAll(RuntimeObject* field) {
  // Counted from 0, the text's length is also its end.
  if (EditControl* pane = EditFieldPane(field)) pane->SetSelection(0, pane->GetTextLength());
}

void editCopyToClipboard(RuntimeObject* field) {
  if (EditControl* pane = EditFieldPane(field)) pane->Copy();
}

void editPasteFromClipboard(RuntimeObject* field) {
  // The pasted text is not copied to f->text here; editTextGetter sees it because it asks the pane
  // first.
  if (EditControl* pane = EditFieldPane(field)) pane->Paste();
}

}  // extern "C"
