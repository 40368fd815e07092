// Property accessors shared by the control classes: the generic pane
// accessors (a property kept both in the control and in its pane), the
// font group of the text-bearing controls, and the font value built from
// it.
//
// A generic pane accessor's row parameter packs three 10-bit positions:
// bits 0-9 the field in the control, bits 10-19 and 20-29 two alternative
// positions of the matching field in the pane; the accessor mode picks
// bits 20-29 when set, 10-19 otherwise.
//
// The font group: five consecutive fields of a text-bearing control (see
// ControlFontGroup). Each font setter takes its own field's position as
// row parameter, stores the value, and hands the pane (when there is one)
// the whole group as a font value.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "graphics/fonts/FontSpec.h"
#include "objects/core/RuntimeObject.h"
#include "support/records/RecordLayout.h"
#include "support/strings/StringRecord.h"

struct ControlFontGroup {
  stringStorage* textFont;  // locked
  int16_t textSize;
  uint8_t bold;
  uint8_t italic;
  uint8_t underline;
};
QN_ASSERT_OFFSET(ControlFontGroup, textFont, 0);
QN_ASSERT_OFFSET(ControlFontGroup, textSize, 4);
QN_ASSERT_OFFSET(ControlFontGroup, bold, 6);
QN_ASSERT_OFFSET(ControlFontGroup, italic, 7);
QN_ASSERT_OFFSET(ControlFontGroup, underline, 8);

// Packs the three positions of a generic pane accessor's row parameter.
constexpr int32_t PanePositions(size_t control, size_t pane, size_t paneAlternative) {
  return (int32_t)(control | pane << 10 | paneAlternative << 20);
}

// The font value of the control's font group that starts at the position:
// a new value (size 12) given the group's name, size and style flags.
void FontSpecFromControlFields(FontSpec* out, RuntimeObject* control, int32_t groupPosition);

extern "C" {
// True (the pane positions of bits 20-29) unless the accessor switch is
// off or the mode byte set.
bool RuntimePaneAccessorMode();

stringStorage* paneStringGetter(RuntimeObject* control, int32_t packed);
void paneStringSetter(RuntimeObject* control, int32_t packed, stringStorage* value);
int32_t paneBoolGetter(RuntimeObject* control, int32_t packed);
void paneBoolSetter(RuntimeObject* control, int32_t packed, int32_t value);
int32_t paneIntGetter(RuntimeObject* control, int32_t packed);
void paneIntSetter(RuntimeObject* control, int32_t packed, int32_t value);
RuntimeObject* paneObjGetter(RuntimeObject* control, int32_t packed);
void paneObjSetter(RuntimeObject* control, int32_t packed, RuntimeObject* value);
int32_t paneShortGetter(RuntimeObject* control, int32_t packed);
void paneShortSetter(RuntimeObject* control, int32_t packed, int32_t value);

// The font group's setters and getters, each given its own field's
// position; the control classes name them under their own entry names.
void ControlTextFontSetter(RuntimeObject* control, int32_t position, stringStorage* name);
void ControlTextSizeSetter(RuntimeObject* control, int32_t position, int32_t size);
void ControlBoldSetter(RuntimeObject* control, int32_t position, int32_t flag);
void ControlItalicSetter(RuntimeObject* control, int32_t position, int32_t flag);
void ControlUnderlineSetter(RuntimeObject* control, int32_t position, int32_t flag);
int32_t ControlFontFlagGetter(RuntimeObject* control, int32_t position);
}
