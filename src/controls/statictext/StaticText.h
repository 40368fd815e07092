// The dialect's StaticText: a RectControl showing a text label, with a
// font group, alignment, colour and line wrapping, mouse events, and the
// names of a data control and its field. Its pane (StaticTextPane.h)
// reports mouse events to its router (RuntimeStaticTextRouter.h).
//
// Before the pane exists the setters only store their values; CreatePane
// hands the pane all of them.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "ui/controlbase/ControlFields.h"
#include "ui/controlbase/PaneAccessors.h"
#include "objects/classes/Events.h"
#include "objects/classes/ObjectDefinition.h"
#include "support/records/RecordLayout.h"

class RuntimeStaticTextRouter;

struct StaticTextObject {
  ControlObject control;
  ControlFontGroup font;             // TextFont ... Underline
  stringStorage* text;               // Text and Caption, locked
  int16_t textAlign;                 // 0 left, 1 centre, 2 right
  int32_t textColor;                 // 0xRRGGBB
  uint8_t multiLine;                 // wrap lines
  uint8_t mouseTaken;                // the last MouseDown claimed the click
  stringStorage* dataSource;         // DataSource, locked
  stringStorage* dataField;          // DataField, locked
  RuntimeStaticTextRouter* router;   // owned; made by CreatePane
};
QN_ASSERT_OFFSET(StaticTextObject, font, 100);
QN_ASSERT_OFFSET(StaticTextObject, text, 112);
QN_ASSERT_OFFSET(StaticTextObject, textAlign, 116);
QN_ASSERT_OFFSET(StaticTextObject, textColor, 120);
QN_ASSERT_OFFSET(StaticTextObject, multiLine, 124);
QN_ASSERT_OFFSET(StaticTextObject, mouseTaken, 125);
QN_ASSERT_OFFSET(StaticTextObject, dataSource, 128);
QN_ASSERT_OFFSET(StaticTextObject, dataField, 132);
QN_ASSERT_OFFSET(StaticTextObject, router, 136);
QN_ASSERT_SIZE(StaticTextObject, 140);

inline StaticTextObject* StaticTextFields(RuntimeObject* label) {
  return reinterpret_cast<StaticTextObject*>(label);
}

ObjectDefinition* StaticTextClassDefinition();
extern const ClassSpec kStaticTextClass;

inline Event<void(RuntimeObject*)> StaticTextAcceleratorKeyEvent{StaticTextClassDefinition,
                                                                 "AcceleratorKey", "", 0};
inline Event<bool(RuntimeObject*, int32_t, int32_t)> StaticTextMouseDownEvent{
    StaticTextClassDefinition, "MouseDown", "X As Integer, Y As Integer", 0};
inline Event<void(RuntimeObject*, int32_t, int32_t)> StaticTextMouseDragEvent{
    StaticTextClassDefinition, "MouseDrag", "X As Integer, Y As Integer", 0};
inline Event<void(RuntimeObject*, int32_t, int32_t)> StaticTextMouseUpEvent{
    StaticTextClassDefinition, "MouseUp", "X As Integer, Y As Integer", 0};

extern "C" {
void StaticTextCreatePane(RuntimeObject* label);
void StaticTextDestructor(RuntimeObject* label);
void staticCaptionSetter(RuntimeObject* label, int32_t parameter, stringStorage* text);
void StaticTextSetString(RuntimeObject* label, stringStorage* text);
void staticTextAlignSetter(RuntimeObject* label, int32_t parameter, int32_t align);
void staticTextColorSetter(RuntimeObject* label, int32_t parameter, int32_t color);
void staticTextFontSetter(RuntimeObject* label, int32_t parameter, stringStorage* name);
void staticTextSizeSetter(RuntimeObject* label, int32_t parameter, int32_t size);
void staticAttributeSetter(RuntimeObject* label, int32_t parameter, int32_t flag);
void StaticTextMultilineSetter(RuntimeObject* label, int32_t parameter, int32_t flag);
stringStorage* StaticTextDataSourceGetter(RuntimeObject* label, int32_t parameter);
void StaticTextDataSourceSetter(RuntimeObject* label, int32_t parameter, stringStorage* name);
void StaticTextDataFieldSetter(RuntimeObject* label, int32_t parameter, stringStorage* name);
}
