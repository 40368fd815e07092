/*
 * Gives compiled code one set of accessors for properties held in the control, in its pane, or in
 * both. A pane getter reads the pane's field when there is a pane and the control's otherwise; a
 * pane setter writes both. The font setters work differently: they store in the control alone,
 * find the start of the font group from their own field, and give the pane a font rebuilt from the
 * whole group.
 */
#include "ui/controlbase/PaneAccessors.h"

#include "ui/controlbase/Control.h"
#include "objects/classes/PropertyAccessors.h"
#include "ui/subpane/SubPane.h"

namespace {

// The switch is on from the start; the mode byte is clear unless a
// development build sets it.
bool gAccessorSwitch = true;
uint8_t gAccessorModeByte = 0;

// PanePositions(40, 12, 16) gives 40 here; PanePosition takes 16 from the same value when the
// accessor mode is set and 12 when it is not.
int32_t ControlPosition(int32_t packed) { return packed & 0x3FF; }

int32_t PanePosition(int32_t packed) {
  // The mask matters after both shifts: it drops the higher position after the shift by 10, and
  // bits 30 and 31 after the shift by 20.
  return RuntimePaneAccessorMode() ? (packed >> 20) & 0x3FF : (packed >> 10) & 0x3FF;
}

// The pane's fields are read and written with the same accessors as the
// object's: they take a base address and a byte position.
RuntimeObject* PaneBase(SubPane* pane) { return reinterpret_cast<RuntimeObject*>(pane); }

template <typename Value, Value (*Get)(RuntimeObject*, int32_t)>
Value PaneGet(RuntimeObject* control, int32_t packed) {
  // A null control reads as 0, or as a null pointer for strings and objects.
  if (!control) return Value();
  if (SubPane* pane = ControlPane(control)) return Get(PaneBase(pane), PanePosition(packed));
  return Get(control, ControlPosition(packed));
}

template <typename Value, void (*Set)(RuntimeObject*, int32_t, Value)>
void PaneSet(RuntimeObject* control, int32_t packed, Value value) {
  if (!control) return;
  if (SubPane* pane = ControlPane(control)) {
    // The pane is written and invalidated first, but the control's own field is stored in both
    // cases, so it holds the value even without a pane.
    Set(PaneBase(pane), PanePosition(packed), value);
    pane->InvalidateBounds(true);
  }
  Set(control, ControlPosition(packed), value);
}

ControlFontGroup* Group(RuntimeObject* control, int32_t position) {
  return reinterpret_cast<ControlFontGroup*>(reinterpret_cast<uint8_t*>(control) + position);
}

// The font is read back from the control's fields, so a setter must store its new value before
// calling this.
void HandFontToPane(RuntimeObject* control, int32_t groupPosition) {
  SubPane* pane = ControlPane(control);
  if (!pane) return;
  FontSpec font;
  FontSpecFromControlFields(&font, control, groupPosition);
  pane->SetFont(font);
}

}  // namespace

void FontSpecFromControlFields(FontSpec* out, RuntimeObject* control, int32_t groupPosition) {
  FontSpecConstruct(out);
  const ControlFontGroup* g = Group(control, groupPosition);
  out->name = string(g->textFont);
  // The field is signed; the cast turns a stored -1 into 65535.
  out->size = (uint16_t)g->textSize;
  out->bold = g->bold;
  out->italic = g->italic;
  out->underline = g->underline;
}

extern "C" {

bool RuntimePaneAccessorMode() { return gAccessorSwitch && !gAccessorModeByte; }

stringStorage* paneStringGetter(RuntimeObject* c, int32_t packed) {
  return PaneGet<stringStorage*, stringGetter>(c, packed);
}
void paneStringSetter(RuntimeObject* c, int32_t packed, stringStorage* value) {
  PaneSet<stringStorage*, stringSetter>(c, packed, value);
}
int32_t paneBoolGetter(RuntimeObject* c, int32_t packed) {
  // Only the low byte decides: 0x100 gives 0 and 0x101 gives 1.
  return PaneGet<int32_t, boolGetter>(c, packed) & 0xFF ? 1 : 0;
}
void paneBoolSetter(RuntimeObject* c, int32_t packed, int32_t value) {
  // Comparing with 0 first passes 256 on as 1, where its low byte alone would be 0.
  PaneSet<int32_t, boolSetter>(c, packed, value != 0);
}
int32_t paneIntGetter(RuntimeObject* c, int32_t packed) {
  return PaneGet<int32_t, intGetter>(c, packed);
}
void paneIntSetter(RuntimeObject* c, int32_t packed, int32_t value) {
  PaneSet<int32_t, intSetter>(c, packed, value);
}
RuntimeObject* paneObjGetter(RuntimeObject* c, int32_t packed) {
  return PaneGet<RuntimeObject*, objGetter>(c, packed);
}
void paneObjSetter(RuntimeObject* c, int32_t packed, RuntimeObject* value) {
  PaneSet<RuntimeObject*, objSetter>(c, packed, value);
}
int32_t paneShortGetter(RuntimeObject* c, int32_t packed) {
  return PaneGet<int32_t, shortGetter>(c, packed);
}
void paneShortSetter(RuntimeObject* c, int32_t packed, int32_t value) {
  PaneSet<int32_t, shortSetter>(c, packed, value);
}

void ControlTextFontSetter(RuntimeObject* c, int32_t position, stringStorage* name) {
  if (!c) return;
  stringSetter(c, position, name);
  // Subtracting the field's offset gives the start of the group; for textFont that offset is 0.
  HandFontToPane(c, position - (int32_t)offsetof(ControlFontGroup, textFont));
}

void ControlTextSizeSetter(RuntimeObject* c, int32_t position, int32_t size) {
  if (!c) return;
  // Sizes are cut to 16 bits: 65537 is stored as 1, and 40000 as -25536, which the font value
  // turns back into 40000.
  shortSetter(c, position, (int16_t)size);
  HandFontToPane(c, position - (int32_t)offsetof(ControlFontGroup, textSize));
}

void ControlBoldSetter(RuntimeObject* c, int32_t position, int32_t flag) {
  if (!c) return;
  boolSetter(c, position, flag != 0);
  // With the group at 48, bold stands at 54, and 54 - 6 gives 48 again. A position belonging to
  // another field would make the pane's font from the wrong bytes.
  HandFontToPane(c, position - (int32_t)offsetof(ControlFontGroup, bold));
}

void ControlItalicSetter(RuntimeObject* c, int32_t position, int32_t flag) {
  if (!c) return;
  boolSetter(c, position, flag != 0);
  HandFontToPane(c, position - (int32_t)offsetof(ControlFontGroup, italic));
}

void ControlUnderlineSetter(RuntimeObject* c, int32_t position, int32_t flag) {
  if (!c) return;
  boolSetter(c, position, flag != 0);
  HandFontToPane(c, position - (int32_t)offsetof(ControlFontGroup, underline));
}

int32_t ControlFontFlagGetter(RuntimeObject* c, int32_t position) {
  // Answers the stored byte as it is, without reducing it to 0 or 1.
  return c ? *(reinterpret_cast<uint8_t*>(c) + position) : 0;
}

}  // extern "C"
