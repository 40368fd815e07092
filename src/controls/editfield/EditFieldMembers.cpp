// The EditField's members that only ask its pane: the selection's styles
// and alignment, the styled text's data, scrolling and the positions of
// characters and lines. Without a pane they do nothing and answer 0,
// False or "".
#include "controls/editcontrol/EditControl.h"
#include "controls/editfield/EditField.h"
#include "support/strings/TextEncoding.h"

namespace {

// A pane's answer to a Boolean member: its low byte.
int32_t Flag(bool on) { return on ? 1 : 0; }

}  // namespace

// Widens 0xRRGGBB to 16 bits a channel. Multiplying by 257 repeats the byte, so 0xFF becomes
// 0xFFFF and 0x80 becomes 0x8080; the top byte of colour is ignored.
RGBColor EditPaneColour(uint32_t colour) {
  return RGBColor{(uint16_t)(((colour >> 16) & 0xFF) * 257), (uint16_t)(((colour >> 8) & 0xFF) * 257),
                  (uint16_t)((colour & 0xFF) * 257)};
}

// Undoes EditPaneColour exactly, since its channels are multiples of 257. Other values round down:
// 0x80FF gives 0x80.
uint32_t EditColourFromPane(const RGBColor& colour) {
  return (uint32_t)(colour.red / 257) << 16 | (uint32_t)(colour.green / 257) << 8 |
         (uint32_t)(colour.blue / 257);
}

extern "C" {

// The unnamed second argument is the one every property getter here has; this one does not need
// it. Null stands for the empty string when there is no pane.
stringStorage* editTextStyleDataGetter(RuntimeObject* field, int32_t) {
  EditControl* pane = EditFieldPane(field);
  return pane ? pane->GetTextStyleData().ExtractStringStorage() : nullptr;
}

void editSetTextAndStyle(RuntimeObject* field, stringStorage* text, stringStorage* style) {
  if (EditControl* pane = EditFieldPane(field)) pane->SetTextAndStyle(string(text), string(style));
}

int32_t EditSelAlignmentGetter(RuntimeObject* field, int32_t) {
  EditControl* pane = EditFieldPane(field);
  return pane ? pane->GetSelAlignment() : 0;
}

// The value goes straight to the pane, with no range check here and no copy in the field, so an
// assignment made before the pane exists is lost. The other setters in this file work the same
// way.
void EditSelAlignmentSetter(RuntimeObject* field, int32_t, int32_t alignment) {
  if (EditControl* pane = EditFieldPane(field)) pane->SetSelAlignment(alignment);
}

// Makes the getter and setter for one style, pasting Name into the routine names and into the
// pane's GetSel and SetSel calls. The setter looks at the low byte alone, as a Boolean may arrive
// in a wider integer: 0x100 counts as False.
#define QN_EDIT_SEL_STYLE(Name)                                             \
  int32_t editSel##Name##Getter(RuntimeObject* field, int32_t) {            \
    EditControl* pane = EditFieldPane(field);                               \
    return pane ? Flag(pane->GetSel##Name()) : 0;                           \
  }                                                                         \
  void editSel##Name##Setter(RuntimeObject* field, int32_t, int32_t flag) { \
    if (EditControl* pane = EditFieldPane(field)) pane->SetSel##Name((flag & 0xFF) != 0); \
  }
// Each name here needs its QN_SEL_STYLE_ROW in EditFieldClass.cpp and matching members in
// EditControl.
QN_EDIT_SEL_STYLE(Bold)
QN_EDIT_SEL_STYLE(Underline)
QN_EDIT_SEL_STYLE(Italic)
QN_EDIT_SEL_STYLE(Outline)
QN_EDIT_SEL_STYLE(Shadow)
QN_EDIT_SEL_STYLE(Condense)
QN_EDIT_SEL_STYLE(Extend)
QN_EDIT_SEL_STYLE(Plain)
#undef QN_EDIT_SEL_STYLE

#define QN_EDIT_TOGGLE(Name, Pane) \
  void editToggleSelection##Name(RuntimeObject* field) { \
    if (EditControl* pane = EditFieldPane(field)) pane->ToggleSel##Pane(); \
  }
QN_EDIT_TOGGLE(Bold, Bold)
QN_EDIT_TOGGLE(Underline, Underline)
QN_EDIT_TOGGLE(Italic, Italic)
QN_EDIT_TOGGLE(Shadow, Shadow)
QN_EDIT_TOGGLE(Outline, Outline)
QN_EDIT_TOGGLE(Condense, Condense)
QN_EDIT_TOGGLE(Extend, Extend)
#undef QN_EDIT_TOGGLE

stringStorage* editSelTextFontGetter(RuntimeObject* field, int32_t) {
  EditControl* pane = EditFieldPane(field);
  // The storage is taken out of the temporary string, which would otherwise be gone when the
  // routine returns.
  return pane ? pane->GetSelTextFont().ExtractStringStorage() : nullptr;
}

void editSelTextFontSetter(RuntimeObject* field, int32_t, stringStorage* name) {
  if (EditControl* pane = EditFieldPane(field)) pane->SetSelTextFont(string(name));
}

int32_t editSelTextSizeGetter(RuntimeObject* field, int32_t) {
  EditControl* pane = EditFieldPane(field);
  return pane ? pane->GetSelTextSize() : 0;
}

void editSelTextSizeSetter(RuntimeObject* field, int32_t, int32_t size) {
  if (EditControl* pane = EditFieldPane(field)) pane->SetSelTextSize(size);
}

// A selection without a colour of its own has the field's TextColor.
int32_t editSelTextColorGetter(RuntimeObject* field, int32_t) {
  EditControl* pane = EditFieldPane(field);
  if (!pane) return 0;
  // The colour is filled in before the call so that it already holds a valid answer if the pane
  // leaves it alone.
  RGBColor colour = EditPaneColour(EditFieldFields(field)->textColor);
  pane->GetSelTextColor(&colour);
  return (int32_t)EditColourFromPane(colour);
}

void editSelTextColorSetter(RuntimeObject* field, int32_t, int32_t colour) {
  // The pane works in 16-bit channels, so the packed colour is widened first; the getter narrows
  // it again.
  if (EditControl* pane = EditFieldPane(field)) pane->SetSelTextColor(EditPaneColour((uint32_t)colour));
}

// This serves a method row, not a property row, so it takes the field alone. The setter below
// likewise gets the new value right after the field.
int32_t editScrollPositionGetter(RuntimeObject* field) {
  EditControl* pane = EditFieldPane(field);
  return pane ? pane->GetScrollPosition() : 0;
}

void editScrollPositionSetter(RuntimeObject* field, int32_t line) {
  if (EditControl* pane = EditFieldPane(field)) pane->SetScrollPosition(line);
}

int32_t EditScrollPositionXGetter(RuntimeObject* field) {
  EditControl* pane = EditFieldPane(field);
  return pane ? pane->GetScrollPositionX() : 0;
}

void EditScrollPositionXSetter(RuntimeObject* field, int32_t x) {
  if (EditControl* pane = EditFieldPane(field)) pane->SetScrollPositionX(x);
}

// A 0 may mean only that there is no pane, here and in the three position lookups that follow.
int32_t editLineNumAtCharPos(RuntimeObject* field, int32_t position) {
  EditControl* pane = EditFieldPane(field);
  return pane ? pane->LineNumAtCharPos(position) : 0;
}

int32_t editCharPosAtLineNum(RuntimeObject* field, int32_t line) {
  EditControl* pane = EditFieldPane(field);
  return pane ? pane->CharPosAtLineNum(line) : 0;
}

int32_t editCharPosAtXY(RuntimeObject* field, int32_t x, int32_t y) {
  EditControl* pane = EditFieldPane(field);
  return pane ? pane->CharPosAtXY(x, y) : 0;
}

int32_t editInsertionPosAtXY(RuntimeObject* field, int32_t x, int32_t y) {
  EditControl* pane = EditFieldPane(field);
  return pane ? pane->InsertionPosAtXY(x, y) : 0;
}

// The two unnamed arguments keep the signature in step with kPrinter. The result is null without a
// pane, so a caller has to test it before use.
RuntimeObject* editStyleTextPrinter(RuntimeObject* field, RuntimeObject*, int32_t) {
  EditControl* pane = EditFieldPane(field);
  return pane ? pane->NewStyledTextPrinter() : nullptr;
}

}  // extern "C"
