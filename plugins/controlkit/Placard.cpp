// Placard: a raised panel, pressed while its Value is true, flat and
// without bevel when disabled. It lives on a GtkFixed of its own, which has
// no window: it draws on its parent's window at the fixed's allocation.
#include <gtk/gtk.h>
#include <stddef.h>

#include "ControlKit.h"

namespace {

// Draws a bevelled panel whose look follows one stored byte and the control's enabled state, and
// passes mouse input on as events. The constructor makes the GtkFixed, which is then handed out as
// the control's handle and gives the drawing position. Setting Value stores the byte and
// invalidates the control, and the next redraw reads it back in Draw. Clicks do not touch Value,
// so the pressed look changes only when the property is set.
struct PlacardData {
  int32_t reserved;
  GtkWidget* fixed;
  uint8_t value;
};
// These sizes hold only where pointers take four bytes: two fields of four bytes, one byte for
// value and three of padding make 12.
static_assert(sizeof(PlacardData) == 12, "the placard's data");
static_assert(offsetof(PlacardData, fixed) == 4, "the placard's data");
static_assert(offsetof(PlacardData, value) == 8, "the placard's data");

PlacardData* Data(void* instance) {
  return static_cast<PlacardData*>(QUILGetControlData(instance, &gPlacardControl));
}

// The widget is floating until the host pane takes it as its own.
void PlacardCreate(void* instance) { Data(instance)->fixed = gtk_fixed_new(); }

void PlacardValueSetter(void* instance, int32_t, int32_t value) {
  // Only the low byte is kept, and Draw takes any nonzero byte as pressed.
  Data(instance)->value = (uint8_t)value;
  QUILInvalidateControl(instance);
}

void Draw(void* instance, ControlCanvas& canvas, int32_t ox, int32_t oy) {
  if (!canvas.Ready()) return;
  QN::Rect bounds = ControlBounds(instance);
  int32_t w = bounds.right - bounds.left, h = bounds.bottom - bounds.top;
  bool pressed = Data(instance)->value != 0;
  bool enabled = QUILGetControlEnabled(instance) != 0;
  // The pressed state is looked at only while the control is enabled, so a disabled placard looks
  // the same whatever its Value.
  if (enabled)
    canvas.SetStyleBackground(pressed ? StyleState::kActive : StyleState::kNormal);
  else
    canvas.SetStyleForeground(StyleState::kInsensitive);
  canvas.FillRect(ox, oy, w - 1, h - 1);
  canvas.SetColour(kBlack);
  canvas.FrameRect(ox, oy, w - 1, h - 1);
  if (!enabled) return;
  // Swapping the two colours makes the panel look sunken. On a 64 by 64 panel at 0, 0 the first
  // pair of lines runs from 1, 1 to 62, 1 and to 1, 62. The second pair starts at 62, 2 and 2, 62,
  // so it does not paint over the far ends of the first.
  canvas.SetColour(pressed ? kLightGrey : kWhite);
  canvas.Line(ox + 1, oy + 1, ox + w - 2, oy + 1);
  canvas.Line(ox + 1, oy + 1, ox + 1, oy + h - 2);
  canvas.SetColour(pressed ? kWhite : kLightGrey);
  canvas.Line(ox + w - 2, oy + 2, ox + w - 2, oy + h - 2);
  canvas.Line(ox + 2, oy + h - 2, ox + w - 2, oy + h - 2);
}

void PlacardRedraw(void* instance, void* graphics) {
  GtkWidget* fixed = Data(instance)->fixed;
  // Without the widget there is no allocation to read, so nothing is drawn.
  if (!fixed) return;
  ControlCanvas canvas(instance, static_cast<QUILobjectStruct*>(graphics));
  Draw(instance, canvas, fixed->allocation.x, fixed->allocation.y);
}

void PlacardDrawInto(void* instance, void* graphics) {
  if (!graphics) return;
  ControlCanvas canvas(instance, static_cast<QUILobjectStruct*>(graphics));
  QN::Rect bounds = ControlBounds(instance);
  // A Graphics object has its own coordinates, so the corner comes from the control's bounds and
  // is mapped, where PlacardRedraw uses the widget's allocation.
  int32_t x = bounds.left, y = bounds.top;
  canvas.MapWindowPoint(&x, &y);
  Draw(instance, canvas, x, y);
}

QUILevent gEvents[] = {QUIL_MOUSE_EVENT_ROWS};

unsigned char PlacardMouseDown(void* instance, int32_t x, int32_t y, int32_t) {
  return FireMouseDown(instance, gEvents, x, y);
}

void PlacardMouseDrag(void* instance, int32_t x, int32_t y) {
  FireMouseDrag(instance, gEvents, x, y);
}

void PlacardMouseUp(void* instance, int32_t x, int32_t y) { FireMouseUp(instance, gEvents, x, y); }

void PlacardNotice(void*) {}

void* PlacardGetControlHandle(void* instance) { return Data(instance)->fixed; }

// The row goes through PlacardValueSetter because a changed Value has to invalidate the control;
// the offset must stay that of the value field.
QUILproperty gProperties[] = {
    PropertyRow("Initial State", "Value", "Boolean", 1, QUIL_DIRECT, (void*)&PlacardValueSetter,
                offsetof(PlacardData, value)),
};

QUILcontrolBehaviour gBehaviour = [] {
  // Starting from an empty record leaves the entries not named here null, among them the
  // destructor: the host pane owns the widget once it has taken it.
  QUILcontrolBehaviour b = {};
  b.constructor = PlacardCreate;
  b.redraw = PlacardRedraw;
  b.mouseDown = PlacardMouseDown;
  b.mouseDrag = PlacardMouseDrag;
  b.mouseUp = PlacardMouseUp;
  b.close = commonClose;
  b.drawInto = PlacardDrawInto;
  b.extraNotice = PlacardNotice;
  b.stateChanged = CommonControlStateChanged;
  b.controlHandle = PlacardGetControlHandle;
  return b;
}();

}  // namespace

// The counts 1 and 3 belong to gProperties and gEvents and have to change with those tables.
QUILcontrol gPlacardControl = ControlRecord(
    "Placard", sizeof(PlacardData), 0x158, 186, 187, 64, 64,
    gProperties, 1, nullptr, 0, gEvents, 3, &gBehaviour);
