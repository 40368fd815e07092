// DisclosureTriangle: a triangle the user clicks to open (pointing down)
// or close (pointing right, or left). Every change fires Action. It lives
// on a GtkFixed of its own, which has no window: it draws on its parent's
// window at the fixed's allocation.
#include <gtk/gtk.h>
#include <stddef.h>

#include "ControlKit.h"

namespace {

// Keeps an open or closed flag, draws it as a triangle and lets a click flip it. A press and the
// drag after it change only the pressed look, drawn at once; the release inside the bounds flips
// the value, asks for a redraw and fires Action. Setting the Value property also ends in Action.
// The state lives in the control's data, which the runtime reaches by field offset, and the widget
// made on opening supplies the position for drawing in the window.
struct DisclosureData {
  int32_t reserved;
  uint8_t value;  // open
  int32_t facing;  // closed: 0 right, 1 left
  int32_t reserved2;
  uint8_t pressed;
  GtkWidget* fixed;
};
// The property rows and the runtime use these offsets. A size of 24 with the widget at 20 holds
// only with 4-byte pointers.
static_assert(sizeof(DisclosureData) == 24, "the triangle's data");
static_assert(offsetof(DisclosureData, value) == 4, "the triangle's data");
static_assert(offsetof(DisclosureData, facing) == 8, "the triangle's data");
static_assert(offsetof(DisclosureData, pressed) == 16, "the triangle's data");
static_assert(offsetof(DisclosureData, fixed) == 20, "the triangle's data");

DisclosureData* Data(void* instance) {
  return static_cast<DisclosureData*>(QUILGetControlData(instance, &gDisclosureTriangleControl));
}

QUILevent gEvents[] = {{"Action", nullptr}};

void FireAction(void* instance) { FireEvent(instance, &gEvents[0]); }

// The triangle at the origin x, y of a control h pixels high.
void Draw(void* instance, ControlCanvas& canvas, int32_t x, int32_t y) {
  if (!canvas.Ready()) return;
  DisclosureData* data = Data(instance);
  QN::Rect bounds = ControlBounds(instance);
  int32_t half = (bounds.bottom - bounds.top) / 2;
  int32_t points[6];
  if (data->value) {
    // For a control 12 high, half is 6: the open triangle has its flat edge at y + 4 and its tip
    // at y + 9. One under 8 high starts from the top instead of going above it.
    int32_t y1 = half < 4 ? y : y + half - 4;
    const int32_t open[6] = {x, y1 + 2, x + 10, y1 + 2, x + 5, y1 + 7};
    for (int i = 0; i < 6; i++) points[i] = open[i];
  } else {
    // At the same height of 12 the closed triangle runs from y + 1 to y + 11, with its tip at y +
    // 6.
    int32_t y0 = half < 5 ? y : y + half - 5;
    // Any facing other than 1 points right. Tip and base swap places, so both directions fill the
    // same columns, x + 2 to x + 7.
    int32_t tip = data->facing == 1 ? x + 2 : x + 7;
    int32_t base = data->facing == 1 ? x + 7 : x + 2;
    const int32_t closed[6] = {base, y0, tip, y0 + 5, base, y0 + 10};
    for (int i = 0; i < 6; i++) points[i] = closed[i];
  }
  if (!QUILGetControlEnabled(instance))
    canvas.SetStyleForeground(StyleState::kInsensitive);
  else
    canvas.SetStyleBackground(data->pressed ? StyleState::kActive : StyleState::kNormal);
  canvas.FillTriangle(points);
  canvas.SetColour(kBlack);
  // The outline follows the fill so that the black edge stays on top.
  canvas.FrameTriangle(points);
}

void DisclosureDraw(void* instance, void* graphics) {
  GtkWidget* fixed = Data(instance)->fixed;
  // There is no place to draw at until the open slot has made the widget.
  if (!fixed) return;
  ControlCanvas canvas(instance, static_cast<QUILobjectStruct*>(graphics));
  Draw(instance, canvas, fixed->allocation.x, fixed->allocation.y);
}

void DisclosureDrawInto(void* instance, void* graphics) {
  if (!graphics) return;
  ControlCanvas canvas(instance, static_cast<QUILobjectStruct*>(graphics));
  QN::Rect bounds = ControlBounds(instance);
  int32_t x = bounds.left, y = bounds.top;
  canvas.MapWindowPoint(&x, &y);
  Draw(instance, canvas, x, y);
}

bool Inside(void* instance, int32_t x, int32_t y) {
  QN::Rect bounds = ControlBounds(instance);
  // The point takes its vertical part first. The bounds are in window coordinates, so x and y must
  // be too.
  return QN::PtInRect(QN::Point{y, x}, &bounds);
}

void DisclosureValueSetter(void* instance, int32_t, int32_t value) {
  // Any nonzero value is stored as 1. There is no comparison with the old value, so setting the
  // same one fires Action as well.
  Data(instance)->value = (uint8_t)(value != 0);
  FireAction(instance);
  QUILInvalidateControl(instance);
}

void DisclosureSetUp(void* instance) { Data(instance)->pressed = 0; }

// The widget is floating until the host pane takes it as its own.
void DisclosureOpen(void* instance) { Data(instance)->fixed = gtk_fixed_new(); }

unsigned char DisclosureMouseDown(void* instance, int32_t x, int32_t y, int32_t) {
  // A disabled triangle answers 1 without looking pressed, while a point outside answers 0.
  if (!QUILGetControlEnabled(instance)) return 1;
  if (!Inside(instance, x, y)) return 0;
  Data(instance)->pressed = 1;
  DisclosureDraw(instance, nullptr);
  return 1;
}

void DisclosureMouseDrag(void* instance, int32_t x, int32_t y) {
  if (!QUILGetControlEnabled(instance)) return;
  uint8_t pressed = Inside(instance, x, y) ? 1 : 0;
  // Redraws only when the pointer crosses the edge, not on each movement.
  if (pressed == Data(instance)->pressed) return;
  Data(instance)->pressed = pressed;
  DisclosureDraw(instance, nullptr);
}

// A release outside leaves the value as it was, but the triangle must not
// stay drawn pressed when no drag took the pointer out first.
void DisclosureMouseUp(void* instance, int32_t x, int32_t y) {
  if (!QUILGetControlEnabled(instance)) return;
  DisclosureData* data = Data(instance);
  bool wasPressed = data->pressed != 0;
  data->pressed = 0;
  if (!Inside(instance, x, y)) {
    if (wasPressed) QUILInvalidateControl(instance);
    return;
  }
  // Flipped before Action fires, so a handler that reads Value sees the new state.
  data->value = !data->value;
  QUILInvalidateControl(instance);
  FireAction(instance);
}

// Fires the event alone; the value stays as it is.
void DisclosureAction(void* instance, int32_t) { FireAction(instance); }

void* DisclosureGetControlHandle(void* instance) { return Data(instance)->fixed; }

// The position in the list is the number stored in facing: the first label is 0, the second 1.
const char* const kFacingLabels[] = {"=#497", "=#498"};

// Value is read straight from its field but written through the setter, which brings Action and a
// redraw. Facing is read and written directly, so no code here runs when it changes.
QUILproperty gProperties[] = {
    PropertyRow("Initial State", "Value", "Boolean", 0, QUIL_DIRECT,
                (void*)&DisclosureValueSetter, offsetof(DisclosureData, value)),
    PropertyRow("Appearance", "Facing", "Integer", 1, QUIL_DIRECT, QUIL_DIRECT,
                offsetof(DisclosureData, facing), kFacingLabels),
};

QUILcontrolBehaviour gBehaviour = [] {
  // Slots not set below stay null.
  QUILcontrolBehaviour b = {};
  b.constructor = DisclosureSetUp;
  b.redraw = DisclosureDraw;
  b.mouseDown = DisclosureMouseDown;
  b.mouseDrag = DisclosureMouseDrag;
  b.mouseUp = DisclosureMouseUp;
  b.open = DisclosureOpen;
  b.close = commonClose;
  b.drawInto = DisclosureDrawInto;
  b.stateChanged = CommonControlStateChanged;
  b.action = DisclosureAction;
  b.controlHandle = DisclosureGetControlHandle;
  return b;
}();

}  // namespace

// The counts 2 and 1 must be kept in step with gProperties and gEvents.
QUILcontrol gDisclosureTriangleControl = ControlRecord(
    "DisclosureTriangle", sizeof(DisclosureData), 0xD0, 174, 175, 12, 12,
    gProperties, 2, nullptr, 0, gEvents, 1, &gBehaviour);
