// The dialect's GroupBox: a titled frame that other controls are placed
// in, with a caption, a font group and mouse events. Its pane
// (GroupBoxPane.h) raises the events itself; a press it does not claim
// goes on to the panes beneath it, so the frame never hides a control.
//
// Before the pane exists the setters only store their values; CreatePane
// hands the pane the caption and the font group.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "ui/controlbase/ControlFields.h"
#include "ui/controlbase/PaneAccessors.h"
#include "objects/classes/Events.h"
#include "objects/classes/ObjectDefinition.h"
#include "support/records/RecordLayout.h"

struct GroupBoxObject {
  ControlObject control;
  ControlFontGroup font;  // TextFont ... Underline
  stringStorage* caption;  // Caption, locked
};
QN_ASSERT_OFFSET(GroupBoxObject, font, 100);
QN_ASSERT_OFFSET(GroupBoxObject, caption, 112);
QN_ASSERT_SIZE(GroupBoxObject, 116);

inline GroupBoxObject* GroupBoxFields(RuntimeObject* box) {
  return reinterpret_cast<GroupBoxObject*>(box);
}

ObjectDefinition* GroupBoxClassDefinition();
extern const ClassSpec kGroupBoxClass;

inline Event<bool(RuntimeObject*, int32_t, int32_t)> GroupBoxMouseDownEvent{
    GroupBoxClassDefinition, "MouseDown", "X As Integer, Y As Integer", 0};
inline Event<void(RuntimeObject*, int32_t, int32_t)> GroupBoxMouseDragEvent{
    GroupBoxClassDefinition, "MouseDrag", "X As Integer, Y As Integer", 0};
inline Event<void(RuntimeObject*, int32_t, int32_t)> GroupBoxMouseUpEvent{
    GroupBoxClassDefinition, "MouseUp", "X As Integer, Y As Integer", 0};

extern "C" {
void GroupBoxCreatePane(RuntimeObject* box);
void groupBoxDestructor(RuntimeObject* box);
stringStorage* groupCaptionGetter(RuntimeObject* box, int32_t parameter);
void groupCaptionSetter(RuntimeObject* box, int32_t parameter, stringStorage* caption);
}
