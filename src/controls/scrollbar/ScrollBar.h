// The dialect's ScrollBar and Slider: two RectControl classes with the
// same record, properties and events over a scroller pane (ScrollerPane.h):
// a scroll bar for ScrollBar, a scale for Slider. The pane reports value
// and focus changes to the control's router (RuntimeScrollerRouter.h),
// and raises the mouse events itself.
//
// Before the pane exists the properties are plain stored integers; the
// CreatePane hooks hand them to the pane, with no ValueChanged for them.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "ui/controlbase/ControlFields.h"
#include "objects/classes/Events.h"
#include "objects/classes/ObjectDefinition.h"
#include "support/records/RecordLayout.h"

class RuntimeScrollerRouter;

struct ScrollBarObject {
  ControlObject control;
  RuntimeScrollerRouter* router;  // owned; made by CreatePane
  int32_t minimum;                // the five properties' stored values, by index
  int32_t value;
  int32_t maximum;
  int32_t lineStep;
  int32_t pageStep;
  uint8_t liveScroll;  // the widget's update policy, chosen when it is made
};
QN_ASSERT_OFFSET(ScrollBarObject, router, 100);
QN_ASSERT_OFFSET(ScrollBarObject, minimum, 104);
QN_ASSERT_OFFSET(ScrollBarObject, value, 108);
QN_ASSERT_OFFSET(ScrollBarObject, maximum, 112);
QN_ASSERT_OFFSET(ScrollBarObject, lineStep, 116);
QN_ASSERT_OFFSET(ScrollBarObject, pageStep, 120);
QN_ASSERT_OFFSET(ScrollBarObject, liveScroll, 124);
QN_ASSERT_SIZE(ScrollBarObject, 128);

inline ScrollBarObject* ScrollBarFields(RuntimeObject* control) {
  return reinterpret_cast<ScrollBarObject*>(control);
}

ObjectDefinition* ScrollBarClassDefinition();
ObjectDefinition* SliderClassDefinition();
extern const ClassSpec kScrollBarClass;
extern const ClassSpec kSliderClass;

// The events of one of the two classes, in their order.
template <ObjectDefinition* (*Definition)()>
struct ScrollerEvents {
  static inline Event<void(RuntimeObject*)> valueChanged{Definition, "ValueChanged", "", 0};
  static inline Event<void(RuntimeObject*)> gotFocus{Definition, "GotFocus", "", 0};
  static inline Event<void(RuntimeObject*)> lostFocus{Definition, "LostFocus", "", 0};
  static inline Event<bool(RuntimeObject*, int32_t, int32_t)> mouseDown{
      Definition, "MouseDown", "X As Integer, Y As Integer", 0};
  static inline Event<void(RuntimeObject*, int32_t, int32_t)> mouseDrag{
      Definition, "MouseDrag", "X As Integer, Y As Integer", 0};
  static inline Event<void(RuntimeObject*, int32_t, int32_t)> mouseUp{
      Definition, "MouseUp", "X As Integer, Y As Integer", 0};
};
using ScrollBarEvents = ScrollerEvents<ScrollBarClassDefinition>;
using SliderEvents = ScrollerEvents<SliderClassDefinition>;

extern "C" {
void ScrollBarCreatePane(RuntimeObject* control);
void SliderCreatePane(RuntimeObject* control);
void scrollBarDestructor(RuntimeObject* control);
void sliderDestructor(RuntimeObject* control);
int32_t scrollerPropGetter(RuntimeObject* control, int32_t index);
void scrollerPropSetter(RuntimeObject* control, int32_t index, int32_t value);
void ScrollerLiveScrollSetter(RuntimeObject* control, int32_t parameter, int32_t value);
void SliderLiveScrollSetter(RuntimeObject* control, int32_t parameter, int32_t value);
}
