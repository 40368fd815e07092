// The shape controls: Line, Oval, Rectangle and RoundRectangle, each a
// RectControl that draws a plain figure and raises MouseDown, MouseDrag
// and MouseUp from its pane (ShapePanes.h) itself. A press the shape does
// not claim goes on to the panes beneath it.
//
// Colours are 0x00RRGGBB; widths are 16 bits, a negative border width
// drawn as its absolute value. The colour and width properties are kept
// both in the control and in its pane (the generic pane accessors); a
// Line's end points are in window coordinates, and its bounds follow them.
//
// Records (after the control base's 100 bytes):
//   Line            100 X1, 104 X2, 108 Y1, 112 Y2, 116 BorderWidth (16),
//                   120 LineColor
//   Oval            100 FillColor, 104 BorderColor, 108 BorderWidth (16)
//   Rectangle       100 FillColor, 104 TopLeftColor, 108 BottomRightColor,
//                   112 BorderWidth (16)
//   RoundRectangle  100 FillColor, 104 BorderColor, 108 BorderWidth,
//                   110 OvalWidth, 112 OvalHeight (16 each)
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "ui/controlbase/ControlFields.h"
#include "objects/classes/Events.h"
#include "objects/classes/ObjectDefinition.h"
#include "support/records/RecordLayout.h"

struct LineObject {
  ControlObject control;
  int32_t x1, x2, y1, y2;
  int16_t borderWidth;
  int32_t lineColor;
};
QN_ASSERT_OFFSET(LineObject, x1, 100);
QN_ASSERT_OFFSET(LineObject, x2, 104);
QN_ASSERT_OFFSET(LineObject, y1, 108);
QN_ASSERT_OFFSET(LineObject, y2, 112);
QN_ASSERT_OFFSET(LineObject, borderWidth, 116);
QN_ASSERT_OFFSET(LineObject, lineColor, 120);
QN_ASSERT_SIZE(LineObject, 124);

struct OvalObject {
  ControlObject control;
  int32_t fillColor, borderColor;
  int16_t borderWidth;
};
QN_ASSERT_OFFSET(OvalObject, fillColor, 100);
QN_ASSERT_OFFSET(OvalObject, borderColor, 104);
QN_ASSERT_OFFSET(OvalObject, borderWidth, 108);

struct RectangleObject {
  ControlObject control;
  int32_t fillColor, topLeftColor, bottomRightColor;
  int16_t borderWidth;
};
QN_ASSERT_OFFSET(RectangleObject, fillColor, 100);
QN_ASSERT_OFFSET(RectangleObject, topLeftColor, 104);
QN_ASSERT_OFFSET(RectangleObject, bottomRightColor, 108);
QN_ASSERT_OFFSET(RectangleObject, borderWidth, 112);

struct RoundRectangleObject {
  ControlObject control;
  int32_t fillColor, borderColor;
  int16_t borderWidth, ovalWidth, ovalHeight;
};
QN_ASSERT_OFFSET(RoundRectangleObject, fillColor, 100);
QN_ASSERT_OFFSET(RoundRectangleObject, borderColor, 104);
QN_ASSERT_OFFSET(RoundRectangleObject, borderWidth, 108);
QN_ASSERT_OFFSET(RoundRectangleObject, ovalWidth, 110);
QN_ASSERT_OFFSET(RoundRectangleObject, ovalHeight, 112);

ObjectDefinition* LineClassDefinition();
ObjectDefinition* OvalClassDefinition();
ObjectDefinition* RectangleClassDefinition();
ObjectDefinition* RoundRectangleClassDefinition();
extern const ClassSpec kLineClass;
extern const ClassSpec kOvalClass;
extern const ClassSpec kRectangleClass;
extern const ClassSpec kRoundRectangleClass;

typedef Event<bool(RuntimeObject*, int32_t, int32_t)> ShapeMouseDownEvent;
typedef Event<void(RuntimeObject*, int32_t, int32_t)> ShapeMouseEvent;

// Each class's three mouse events, in their order.
struct ShapeEvents {
  ShapeMouseDownEvent* down;
  ShapeMouseEvent* drag;
  ShapeMouseEvent* up;
};

#define QN_SHAPE_EVENTS(Shape)                                                            \
  inline ShapeMouseDownEvent Shape##MouseDownEvent{Shape##ClassDefinition, "MouseDown", \
                                                   "X As Integer, Y As Integer", 0};     \
  inline ShapeMouseEvent Shape##MouseDragEvent{Shape##ClassDefinition, "MouseDrag",     \
                                               "X As Integer, Y As Integer", 0};         \
  inline ShapeMouseEvent Shape##MouseUpEvent{Shape##ClassDefinition, "MouseUp",         \
                                             "X As Integer, Y As Integer", 0};           \
  inline constexpr ShapeEvents k##Shape##Events = {&Shape##MouseDownEvent, &Shape##MouseDragEvent, \
                                                   &Shape##MouseUpEvent};
QN_SHAPE_EVENTS(Line)
QN_SHAPE_EVENTS(Oval)
QN_SHAPE_EVENTS(Rectangle)
QN_SHAPE_EVENTS(RoundRectangle)
#undef QN_SHAPE_EVENTS

extern "C" {
void LineCreatePane(RuntimeObject* line);
void OvalCreatePane(RuntimeObject* oval);
void RectCreatePane(RuntimeObject* rectangle);
void RoundRectCreatePane(RuntimeObject* rectangle);
void linePosSetter(RuntimeObject* line, int32_t field, int32_t value);
void ShapeControlFinalizer(RuntimeObject* shape);
}
