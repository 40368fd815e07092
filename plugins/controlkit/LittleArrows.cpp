// LittleArrows and UpDownArrows: one pair of small up and down buttons
// under two names, sharing every table. A press fires Up or Down at once;
// held on the part it was pressed on, the event repeats every other tick
// after a quarter of a second.
#include <gtk/gtk.h>
#include <stddef.h>

#include "ControlKit.h"
#include "support/memory/Toolbox.h"

namespace {

// Turns mouse input on a fixed area of 13 by 23 pixels into Up and Down events and paints the two
// buttons with the GTK theme. Mouse down, drag and up keep pressedPart, drawnPart and pressTime in
// the instance's data, while move and exit keep hoverPart; StateOf turns these fields into a GTK
// state for each button. The mouse handlers repaint at once through Redraw instead of invalidating
// the control. A drag does nothing unless a mouse down has recorded a part, and repeats come only
// from drag calls, since no timer runs here.
enum Part : int32_t { kNoPart = 0, kUpPart = 1, kDownPart = 2 };

// pressedPart stays set for the whole press, while drawnPart drops to kNoPart when the pointer
// leaves that part and returns with it. Comparing the two spares a repaint on drags that change
// nothing.
struct LittleArrowsData {
  int32_t reserved;
  int32_t pressedPart;
  int32_t drawnPart;  // the part last drawn pressed
  int32_t pressTime;  // ticks
  int32_t hoverPart;
};
static_assert(sizeof(LittleArrowsData) == 20, "the arrows' data");

// Both classes share this record's data offset, as every control does.
LittleArrowsData* Data(void* instance) {
  return static_cast<LittleArrowsData*>(QUILGetControlData(instance, &gLittleArrowsControl));
}

// Each button is 11 rows high with one row between them: the upper takes rows 0 to 10, the gap is
// row 11, and the lower takes rows 12 to 22.
constexpr int32_t kWidth = 13, kHeight = 23, kPartHeight = 11, kDownTop = 12;
// Ticks a press is held before it repeats, and between repeats.
constexpr uint32_t kRepeatDelay = 15, kRepeatInterval = 1;

// Fire picks its row by position, so Up has to stay first.
QUILevent gEvents[] = {{"Up", nullptr}, {"Down", nullptr}};

// When each direction last repeated, shared by all instances.
uint32_t gLastRepeat[3];

// The part under a window point.
Part PartAt(void* instance, int32_t x, int32_t y) {
  QN::Rect bounds = ControlBounds(instance);
  x -= bounds.left, y -= bounds.top;
  // The far limits are exclusive, so y = 23 is outside. The gap counts as the upper part: y = 11
  // gives kUpPart and y = 12 gives kDownPart.
  if (x < 0 || x >= kWidth || y < 0 || y >= kHeight) return kNoPart;
  return y < kDownTop ? kUpPart : kDownPart;
}

void Fire(void* instance, int32_t part) { FireEvent(instance, &gEvents[part == kUpPart ? 0 : 1]); }

GtkStateType StateOf(void* instance, int32_t part) {
  if (!QUILGetControlEnabled(instance)) return GTK_STATE_INSENSITIVE;
  LittleArrowsData* data = Data(instance);
  // The pressed look needs hoverPart on this part as well as drawnPart. A hovered part that is not
  // drawn pressed gets the prelight look.
  if (data->hoverPart != part) return GTK_STATE_NORMAL;
  return data->drawnPart == part ? GTK_STATE_ACTIVE : GTK_STATE_PRELIGHT;
}

void DrawPart(void* instance, ControlCanvas& canvas, int32_t part, int32_t x, int32_t y) {
  GtkWidget* widget = QUILGetControlHandle(instance);
  GtkStyle* style = widget ? gtk_widget_get_style(widget) : nullptr;
  // The GTK paint calls need a style, so the default one stands in when there is no widget or the
  // widget has none.
  if (!style) style = gtk_widget_get_default_style();
  GtkStateType state = StateOf(instance, part);
  if (part == kDownPart) y += kDownTop;
  GdkRectangle area = {x, y, kWidth, kPartHeight};
  gtk_paint_box(style, canvas.Drawable(), state, GTK_SHADOW_OUT, &area, widget, "button", x, y,
                kWidth, kPartHeight);
  // A 6 pixel arrow in the 13 by 11 box leaves 4 pixels on its left and 3 on its right, 3 above
  // and 2 below.
  gtk_paint_arrow(style, canvas.Drawable(), state, GTK_SHADOW_NONE, &area, widget, "arrow",
                  part == kUpPart ? GTK_ARROW_UP : GTK_ARROW_DOWN, TRUE, x + 4, y + 3, 6, 6);
}

void Draw(void* instance, ControlCanvas& canvas, int32_t x, int32_t y) {
  if (!canvas.Drawable()) return;
  DrawPart(instance, canvas, kUpPart, x, y);
  DrawPart(instance, canvas, kDownPart, x, y);
}

// In the control's own window, whose origin is the control's corner.
void LittleArrowsDraw(void* instance, void* graphics) {
  ControlCanvas canvas(instance, static_cast<QUILobjectStruct*>(graphics));
  Draw(instance, canvas, 0, 0);
}

void LittleArrowsDrawInto(void* instance, void* graphics) {
  if (!graphics) return;
  ControlCanvas canvas(instance, static_cast<QUILobjectStruct*>(graphics));
  QN::Rect bounds = ControlBounds(instance);
  int32_t x = bounds.left, y = bounds.top;
  canvas.MapWindowPoint(&x, &y);
  Draw(instance, canvas, x, y);
}

void Redraw(void* instance) { LittleArrowsDraw(instance, nullptr); }

void LittleArrowsSetUp(void* instance) { Data(instance)->hoverPart = kNoPart; }

void LittleArrowsNothing(void*) {}

unsigned char LittleArrowsMouseDown(void* instance, int32_t x, int32_t y, int32_t) {
  Part part = PartAt(instance, x, y);
  if (!QUILGetControlEnabled(instance) || part == kNoPart) return 0;
  LittleArrowsData* data = Data(instance);
  // The time is taken before the event fires, so time spent in the event's handler counts towards
  // the repeat delay. pressedPart is recorded only after Fire returns.
  data->pressTime = (int32_t)QN::TickCount();
  Fire(instance, part);
  data->pressedPart = part;
  data->drawnPart = part;
  Redraw(instance);
  return 1;
}

void LittleArrowsMouseDrag(void* instance, int32_t x, int32_t y) {
  LittleArrowsData* data = Data(instance);
  if (data->pressedPart == kNoPart) return;
  // Away from the pressed part the button is drawn released and repeats stop. pressedPart and
  // pressTime are kept, so coming back resumes the same press without a new delay.
  if (PartAt(instance, x, y) != data->pressedPart) {
    if (data->drawnPart != kNoPart) {
      data->drawnPart = kNoPart;
      Redraw(instance);
    }
    return;
  }
  if (data->drawnPart != data->pressedPart) {
    data->drawnPart = data->pressedPart;
    Redraw(instance);
  }
  uint32_t now = QN::TickCount();
  uint32_t& last = gLastRepeat[data->pressedPart];
  // Both tests are strict. For a press at tick 100 with no recent repeat, a drag at 115 fires
  // nothing and one at 116 fires; 117 is then too soon and 118 fires again. The unsigned
  // differences stay right when the tick count wraps round to zero.
  if (now - (uint32_t)data->pressTime > kRepeatDelay && now - last > kRepeatInterval) {
    // Stored before Fire, so the interval runs from the start of the event's handler and not from
    // its end.
    last = now;
    Fire(instance, data->pressedPart);
  }
}

void LittleArrowsMouseUp(void* instance, int32_t, int32_t) {
  LittleArrowsData* data = Data(instance);
  // Release fires no event, because the press has already fired its own. hoverPart is left alone,
  // so a part still hovered goes back to the prelight look.
  data->pressedPart = kNoPart;
  data->drawnPart = kNoPart;
  Redraw(instance);
}

void SetHover(void* instance, int32_t part) {
  LittleArrowsData* data = Data(instance);
  // Moves within one part end here, so only a change of part repaints.
  if (data->hoverPart == part) return;
  data->hoverPart = part;
  Redraw(instance);
}

void LittleArrowsMouseExit(void* instance) { SetHover(instance, kNoPart); }

void LittleArrowsMouseMove(void* instance, int32_t x, int32_t y) {
  SetHover(instance, PartAt(instance, x, y));
}

void* LittleArrowsGetControlHandle(void*) { return nullptr; }

QUILcontrolBehaviour gBehaviour = [] {
  QUILcontrolBehaviour b = {};
  b.constructor = LittleArrowsSetUp;
  // The data holds only integers, so there is nothing to give back when an instance goes.
  b.destructor = LittleArrowsNothing;
  b.redraw = LittleArrowsDraw;
  b.mouseDown = LittleArrowsMouseDown;
  b.mouseDrag = LittleArrowsMouseDrag;
  b.mouseUp = LittleArrowsMouseUp;
  b.open = LittleArrowsNothing;
  b.close = commonClose;
  b.drawInto = LittleArrowsDrawInto;
  b.mouseExit = LittleArrowsMouseExit;
  b.mouseMove = LittleArrowsMouseMove;
  b.stateChanged = CommonControlStateChanged;
  b.controlHandle = LittleArrowsGetControlHandle;
  return b;
}();

}  // namespace

QUILcontrol gLittleArrowsControl = ControlRecord(
    "LittleArrows", sizeof(LittleArrowsData), 0xD0, 176, 177, 13, 23,
    nullptr, 0, nullptr, 0, gEvents, 2, &gBehaviour);

// Only the name differs from the record above. A change to the data size, the events or the
// behaviour has to be made in both records, because the same functions serve both.
QUILcontrol gUpDownArrowsControl = ControlRecord(
    "UpDownArrows", sizeof(LittleArrowsData), 0xD0, 176, 177, 13, 23,
    nullptr, 0, nullptr, 0, gEvents, 2, &gBehaviour);
