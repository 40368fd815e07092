// The dialect's ProgressBar: a RectControl showing Value / Maximum on a
// GTK progress bar. A Maximum below 1 makes it indeterminate: the bar
// pulses about six times a second while it is shown. Its pane raises the
// mouse events itself.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "ui/controlbase/ControlFields.h"
#include "objects/classes/Events.h"
#include "objects/classes/ObjectDefinition.h"
#include "support/records/RecordLayout.h"

struct ProgressBarObject {
  ControlObject control;
  int32_t value;    // Value, as last set
  int32_t maximum;  // Maximum, as last set
};
QN_ASSERT_OFFSET(ProgressBarObject, value, 100);
QN_ASSERT_OFFSET(ProgressBarObject, maximum, 104);
QN_ASSERT_SIZE(ProgressBarObject, 108);

inline ProgressBarObject* ProgressBarFields(RuntimeObject* control) {
  return reinterpret_cast<ProgressBarObject*>(control);
}

ObjectDefinition* ProgressBarClassDefinition();
extern const ClassSpec kProgressBarClass;

inline Event<bool(RuntimeObject*, int32_t, int32_t)> ProgressBarMouseDownEvent{
    ProgressBarClassDefinition, "MouseDown", "X As Integer, Y As Integer", 0};
inline Event<void(RuntimeObject*, int32_t, int32_t)> ProgressBarMouseDragEvent{
    ProgressBarClassDefinition, "MouseDrag", "X As Integer, Y As Integer", 0};
inline Event<void(RuntimeObject*, int32_t, int32_t)> ProgressBarMouseUpEvent{
    ProgressBarClassDefinition, "MouseUp", "X As Integer, Y As Integer", 0};

// The pane's own operations (ProgressBarPane.cpp).
class SubPane;
void ProgressPaneSetValue(SubPane* pane, int32_t value);
void ProgressPaneSetMaximum(SubPane* pane, int32_t maximum);
// The filled length of a trough of the width for value of maximum: the
// part value / maximum, limited to 0..1, of width - 4.
int32_t ProgressFilledLength(int32_t width, int32_t value, int32_t maximum);

extern "C" {
void ProgressBarCreatePane(RuntimeObject* control);
int32_t progressValueGetter(RuntimeObject* control, int32_t parameter);
void progressValueSetter(RuntimeObject* control, int32_t parameter, int32_t value);
int32_t progressMaximumGetter(RuntimeObject* control, int32_t parameter);
void progressMaximumSetter(RuntimeObject* control, int32_t parameter, int32_t maximum);
}
