// The class descriptions of Line, Oval, Rectangle and RoundRectangle.
#include "ui/controlbase/Control.h"
#include "ui/controlbase/PaneAccessors.h"
#include "controls/shapes/ShapePanes.h"
#include "controls/shapes/Shapes.h"
#include "objects/classes/ClassSpec.h"

// The generic pane accessors address a pane's field by its byte position
// in the pane object; the shape panes derive singly from SubPane, so the
// compiler's offsets hold.
#pragma GCC diagnostic ignored "-Winvalid-offsetof"

namespace {

// A property kept in the control's field and in the pane's.
template <typename Value>
constexpr PropertySpec Kept(const char* name, TypeRef type, size_t control, size_t pane) {
  // Only the two field sizes that have accessor pairs compile. The offsets carry no type, so
  // nothing checks Value against the declared field: it must match the width of both the control's
  // field and the pane's.
  static_assert(sizeof(Value) == 4 || sizeof(Value) == 2, "32 or 16 bits");
  // The size picks the pair while compiling: int32_t colours take the Int accessors, int16_t
  // widths the Short ones.
  if constexpr (sizeof(Value) == 4)
    return Property(name, type, QN_ROUTINE(paneIntGetter), QN_ROUTINE(paneIntSetter))
        .Parameter(PanePositions(control, pane, pane));
  else
    return Property(name, type, QN_ROUTINE(paneShortGetter), QN_ROUTINE(paneShortSetter))
        .Parameter(PanePositions(control, pane, pane));
}

// Adds the place of the fields struct in the pane to the member's place inside that struct. For
// borderWidth of EditOval, after two 4-byte colours, that is the offset of fields plus 8.
#define QN_PANE_FIELD(Pane, member) (offsetof(Pane, fields) + offsetof(decltype(Pane::fields), member))
// An offset inside a pane is below its size, so it is at most 1023, the largest 10-bit number. A
// pane class that grows past that stops the build here.
static_assert(sizeof(EditLine) < 1024 && sizeof(EditRect) < 1024 && sizeof(EditOval) < 1024 &&
                  sizeof(EditRoundRect) < 1024,
              "pane positions are 10 bits");

// The pane raises its events through the ShapeEvents its constructor is given (kLineEvents here),
// not through this table.
EventDecl* const kLineEventRows[] = {&LineMouseDownEvent, &LineMouseDragEvent, &LineMouseUpEvent};
EventDecl* const kOvalEventRows[] = {&OvalMouseDownEvent, &OvalMouseDragEvent, &OvalMouseUpEvent};
EventDecl* const kRectangleEventRows[] = {&RectangleMouseDownEvent, &RectangleMouseDragEvent,
                                          &RectangleMouseUpEvent};
EventDecl* const kRoundRectangleEventRows[] = {
    &RoundRectangleMouseDownEvent, &RoundRectangleMouseDragEvent, &RoundRectangleMouseUpEvent};

// The field's byte offset tells linePosSetter which end point to store; an offset it does not know
// changes nothing. An end point needs its own setter because the bounds depend on all four: with
// X1 10, X2 50 and BorderWidth 3, left becomes 10 - 1 = 9 and right 50 + 2 = 52.
constexpr PropertySpec Endpoint(const char* name, size_t field) {
  return Property(name, gIntegerType, QN_ROUTINE(intGetter), QN_ROUTINE(linePosSetter))
      .Parameter((int32_t)field);
}

// EditLine::Paint may swap the pane's end points to run left to right, while the control's stay as
// they were set, so the two copies can differ in order.
constexpr PropertySpec kLineProperties[] = {
    Endpoint("X1", offsetof(LineObject, x1)),
    Endpoint("X2", offsetof(LineObject, x2)),
    Endpoint("Y1", offsetof(LineObject, y1)),
    Endpoint("Y2", offsetof(LineObject, y2)),
    Kept<int16_t>("BorderWidth", gIntegerType, offsetof(LineObject, borderWidth),
                  QN_PANE_FIELD(EditLine, borderWidth)),
    Kept<int32_t>("LineColor", gColorType, offsetof(LineObject, lineColor),
                  QN_PANE_FIELD(EditLine, lineColor)),
};

// The sign of BorderWidth is dropped when painting, so -3 draws like 3, and 0 draws no border. A
// property added here also needs a pane field and a copy in OvalCreatePane.
constexpr PropertySpec kOvalProperties[] = {
    Kept<int32_t>("FillColor", gColorType, offsetof(OvalObject, fillColor),
                  QN_PANE_FIELD(EditOval, fillColor)),
    Kept<int16_t>("BorderWidth", gIntegerType, offsetof(OvalObject, borderWidth),
                  QN_PANE_FIELD(EditOval, borderWidth)),
    Kept<int32_t>("BorderColor", gColorType, offsetof(OvalObject, borderColor),
                  QN_PANE_FIELD(EditOval, borderColor)),
};

// BorderWidth also shrinks the fill: a 10-pixel-wide rectangle with a border of 5 has no fill
// left, and the paint skips it.
constexpr PropertySpec kRectangleProperties[] = {
    Kept<int32_t>("FillColor", gColorType, offsetof(RectangleObject, fillColor),
                  QN_PANE_FIELD(EditRect, fillColor)),
    Kept<int16_t>("BorderWidth", gIntegerType, offsetof(RectangleObject, borderWidth),
                  QN_PANE_FIELD(EditRect, borderWidth)),
    Kept<int32_t>("TopLeftColor", gColorType, offsetof(RectangleObject, topLeftColor),
                  QN_PANE_FIELD(EditRect, topLeftColor)),
    Kept<int32_t>("BottomRightColor", gColorType, offsetof(RectangleObject, bottomRightColor),
                  QN_PANE_FIELD(EditRect, bottomRightColor)),
};

// OvalWidth and OvalHeight shape both the fill and the border, so the two share the same corners.
constexpr PropertySpec kRoundRectangleProperties[] = {
    Kept<int32_t>("FillColor", gColorType, offsetof(RoundRectangleObject, fillColor),
                  QN_PANE_FIELD(EditRoundRect, fillColor)),
    Kept<int16_t>("BorderWidth", gIntegerType, offsetof(RoundRectangleObject, borderWidth),
                  QN_PANE_FIELD(EditRoundRect, borderWidth)),
    Kept<int32_t>("BorderColor", gColorType, offsetof(RoundRectangleObject, borderColor),
                  QN_PANE_FIELD(EditRoundRect, borderColor)),
    Kept<int16_t>("OvalWidth", gIntegerType, offsetof(RoundRectangleObject, ovalWidth),
                  QN_PANE_FIELD(EditRoundRect, ovalWidth)),
    Kept<int16_t>("OvalHeight", gIntegerType, offsetof(RoundRectangleObject, ovalHeight),
                  QN_PANE_FIELD(EditRoundRect, ovalHeight)),
};
#undef QN_PANE_FIELD

// Unlike the other three hooks, LineCreatePane first stores bounds worked out from the end points,
// since MakePane reads the control's site to place the pane.
constexpr HookInstanceSpec kLineHooks[] = {HookInstance("CreatePane", QN_ROUTINE(LineCreatePane))};
// The pane starts with zeroed fields and gets the control's values once it is placed. A control on
// no window gets no pane, and its values stay in its own fields.
constexpr HookInstanceSpec kOvalHooks[] = {HookInstance("CreatePane", QN_ROUTINE(OvalCreatePane))};
constexpr HookInstanceSpec kRectangleHooks[] = {
    HookInstance("CreatePane", QN_ROUTINE(RectCreatePane))};
constexpr HookInstanceSpec kRoundRectangleHooks[] = {
    HookInstance("CreatePane", QN_ROUTINE(RoundRectCreatePane))};

}  // namespace

// The definitions are named as functions and not called, which keeps the spec constant and lets it
// refer to the function below that is built from it.
constexpr ClassSpec kLineClass = ClassSpec("Line", LineClassDefinition, sizeof(LineObject))
                                     .Super(RectControlClassDefinition)
                                     .Finalizer(QN_ROUTINE(ShapeControlFinalizer))
        .Finalizer(QN_ROUTINE(ShapeControlFinalizer))
                                     .Properties(kLineProperties)
                                     .Events(kLineEventRows)
                                     .HookInstances(kLineHooks);
constexpr ClassSpec kOvalClass = ClassSpec("Oval", OvalClassDefinition, sizeof(OvalObject))
                                     .Super(RectControlClassDefinition)
                                     .Finalizer(QN_ROUTINE(ShapeControlFinalizer))
        .Finalizer(QN_ROUTINE(ShapeControlFinalizer))
                                     .Properties(kOvalProperties)
                                     .Events(kOvalEventRows)
                                     .HookInstances(kOvalHooks);
// The pane refers to its control without keeping it alive, so the finalizer must cut that link. It
// does nothing when the control has no shape pane.
constexpr ClassSpec kRectangleClass =
    ClassSpec("Rectangle", RectangleClassDefinition, sizeof(RectangleObject))
        .Super(RectControlClassDefinition)
        .Finalizer(QN_ROUTINE(ShapeControlFinalizer))
        .Properties(kRectangleProperties)
        .Events(kRectangleEventRows)
        .HookInstances(kRectangleHooks);
constexpr ClassSpec kRoundRectangleClass =
    ClassSpec("RoundRectangle", RoundRectangleClassDefinition, sizeof(RoundRectangleObject))
        .Super(RectControlClassDefinition)
        .Finalizer(QN_ROUTINE(ShapeControlFinalizer))
        .Properties(kRoundRectangleProperties)
        .Events(kRoundRectangleEventRows)
        .HookInstances(kRoundRectangleHooks);

// The spec is a template argument, so it must stay a compile-time constant, along with the tables
// it names.
ObjectDefinition* LineClassDefinition() { return DefinitionOf<kLineClass>(); }
ObjectDefinition* OvalClassDefinition() { return DefinitionOf<kOvalClass>(); }
ObjectDefinition* RectangleClassDefinition() { return DefinitionOf<kRectangleClass>(); }
ObjectDefinition* RoundRectangleClassDefinition() { return DefinitionOf<kRoundRectangleClass>(); }
