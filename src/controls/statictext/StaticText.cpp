// The StaticText's entry points: its pane's creation, its properties and
// methods, and its end.
//
// The label binds to the data control its DataSource names once it has a
// pane; a new DataSource or DataField leaves that data control before the
// label binds again.
#include "controls/statictext/StaticText.h"

#include "ui/controlbase/Control.h"
#include "controls/statictext/RuntimeStaticTextRouter.h"
#include "controls/statictext/StaticTextPane.h"
#include "objects/classes/PropertyAccessors.h"
#include "support/strings/String.h"

namespace {

// Null when the label has no pane or its pane is of another type; the setters below then store
// their value and leave the rest to StaticTextCreatePane.
StaticText* LabelPane(RuntimeObject* label) {
  return dynamic_cast<StaticText*>(ControlPane(label));
}

// The copy is made before the old string is let go, so a value that is the field's own storage
// survives the exchange. Adopt takes over the field's old reference and its temporary drops it;
// ExtractStringStorage then hands the copy's reference to the field.
void ReplaceString(stringStorage** field, stringStorage* value) {
  string copy(value);
  string::Adopt(*field);
  *field = copy.ExtractStringStorage();
}

// Hands the pane the control's whole font group.
void ApplyFont(RuntimeObject* label) {
  StaticText* pane = LabelPane(label);
  if (!pane) return;
  FontSpec font;
  // Reads the group from the record, not from the caller, so a setter must store its value before
  // it calls ApplyFont.
  FontSpecFromControlFields(&font, label, offsetof(StaticTextObject, font));
  pane->SetFont(font);
}

}  // namespace

extern "C" {

// On no window the label has no pane.
void StaticTextCreatePane(RuntimeObject* label) {
  if (!label) return;
  ControlPaneSite site = ControlPaneSiteOf(label);
  if (!site.window) return;
  StaticTextObject* t = StaticTextFields(label);
  // The router comes before the pane, which takes it as its delegate. One left by an earlier call
  // is kept, so the label owns a single router.
  if (!t->router) t->router = new RuntimeStaticTextRouter(label);
  StaticText* pane = StaticTextNew(t->router, site.window, site.panelIndex, site.bounds);
  ControlPlacePane(label, pane);
  FontSpec font;
  FontSpecFromControlFields(&font, label, offsetof(StaticTextObject, font));
  pane->SetFont(font);
  pane->SetText(string(t->text));
  pane->SetColor(t->textColor);
  pane->SetMultiline(t->multiLine);
  pane->SetAlignment(t->textAlign);
  // Binding comes last, when the pane already has its font, text and colours.
  pane->StartBinding(label, kBoundStaticText, string(t->dataSource));
}

void StaticTextDestructor(RuntimeObject* label) {
  StaticTextObject* t = StaticTextFields(label);
  // The unnamed string made by Adopt ends with the statement and releases the field's reference.
  for (stringStorage** field : {&t->text, &t->font.textFont, &t->dataSource, &t->dataField}) {
    string::Adopt(*field);
    *field = nullptr;
  }
  // The pane holds a bare pointer to the router, so it must forget it before the router is
  // deleted; in the other order a late mouse report would reach freed memory.
  if (StaticText* pane = LabelPane(label)) pane->ForgetDelegate();
  delete t->router;
  t->router = nullptr;
}

void staticCaptionSetter(RuntimeObject* label, int32_t, stringStorage* text) {
  if (!label) return;
  ReplaceString(&StaticTextFields(label)->text, text);
  // The parameter is read again after the field was replaced, so the caller's reference has to
  // last through the whole call.
  if (StaticText* pane = LabelPane(label)) pane->SetText(string(text));
}

void StaticTextSetString(RuntimeObject* label, stringStorage* text) {
  staticCaptionSetter(label, 0, text);
}

void staticTextAlignSetter(RuntimeObject* label, int32_t, int32_t align) {
  if (!label) return;
  // The field and the pane get the same 16 bits: 65537 becomes 1, centre. A value outside 0 to 2
  // is stored too, but leaves the pane's present alignment showing.
  StaticTextFields(label)->textAlign = (int16_t)align;
  if (StaticText* pane = LabelPane(label)) pane->SetAlignment((int16_t)align);
}

void staticTextColorSetter(RuntimeObject* label, int32_t, int32_t color) {
  if (!label) return;
  StaticTextFields(label)->textColor = color;
  if (StaticText* pane = LabelPane(label)) pane->SetColor(color);
}

void staticTextFontSetter(RuntimeObject* label, int32_t, stringStorage* name) {
  if (!label) return;
  ReplaceString(&StaticTextFields(label)->font.textFont, name);
  ApplyFont(label);
}

void staticTextSizeSetter(RuntimeObject* label, int32_t, int32_t size) {
  if (!label) return;
  StaticTextFields(label)->font.textSize = (int16_t)size;
  ApplyFont(label);
}

// Bold, Italic and Underline: the parameter is the flag's position.
void staticAttributeSetter(RuntimeObject* label, int32_t position, int32_t flag) {
  if (!label) return;
  // The flag is written at its position in the record first, because ApplyFont reads the group
  // back from there.
  boolSetter(label, position, flag);
  ApplyFont(label);
}

void StaticTextMultilineSetter(RuntimeObject* label, int32_t, int32_t flag) {
  if (!label) return;
  // Just the low byte counts as the Boolean: 256 is False, 257 is True.
  bool on = (flag & 0xFF) != 0;
  StaticTextFields(label)->multiLine = on;
  if (StaticText* pane = LabelPane(label)) pane->SetMultiline(on);
}

stringStorage* StaticTextDataSourceGetter(RuntimeObject* label, int32_t) {
  return label ? string(StaticTextFields(label)->dataSource).ExtractStringStorage() : nullptr;
}

void StaticTextDataSourceSetter(RuntimeObject* label, int32_t, stringStorage* name) {
  if (!label) return;
  ReplaceString(&StaticTextFields(label)->dataSource, name);
  StaticText* pane = LabelPane(label);
  if (DataSourceBinding* binding = pane ? pane->Binding() : nullptr) {
    // The binding keeps a source name of its own, so it is given the new one before it binds
    // again.
    binding->SetSourceName(string(name));
    binding->Bind();
  }
}

void StaticTextDataFieldSetter(RuntimeObject* label, int32_t, stringStorage* name) {
  if (!label) return;
  ReplaceString(&StaticTextFields(label)->dataField, name);
  StaticText* pane = LabelPane(label);
  // The source stays the same here, so the binding is merely told to bind again.
  if (DataSourceBinding* binding = pane ? pane->Binding() : nullptr) binding->Bind();
}

}  // extern "C"
