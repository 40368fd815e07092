// PopupArrow: a filled triangle in one of eight directions and two sizes.
#include <stddef.h>

#include "ControlKit.h"

namespace {

// Paints one triangle, chosen by the stored facing, and passes mouse input on as events. Redraw
// and draw-into both end in drawNonAppearancePopupArrow, which places the triangle at the top left
// corner of the rectangle it is given and differs between them only in how it finds that corner.
// That function stands outside the unnamed namespaces, so other code can draw the same arrow
// within a rectangle of its own.
struct PopupArrowData {
  int32_t reserved;
  int32_t facing;  // 0-7
  int32_t reserved2;
};
static_assert(sizeof(PopupArrowData) == 12, "the popup arrow's data");
static_assert(offsetof(PopupArrowData, facing) == 4, "the popup arrow's data");

PopupArrowData* Data(void* instance) {
  return static_cast<PopupArrowData*>(QUILGetControlData(instance, &gPopupArrowControl));
}

// The triangles' corners as offsets from the rectangle's top left corner.
constexpr int32_t kTriangles[8][6] = {
    {0, 0, 4, 4, 0, 8},  // right
    {4, 0, 0, 4, 4, 8},  // left
    {0, 4, 4, 0, 8, 4},  // up
    {0, 0, 8, 0, 4, 4},  // down
    {0, 0, 2, 2, 0, 4},  // right, small
    {2, 0, 0, 2, 2, 4},  // left, small
    {0, 2, 2, 0, 4, 2},  // up, small
    {0, 0, 4, 0, 2, 2},  // down, small
};

}  // namespace

void drawNonAppearancePopupArrow(void* instance, ControlCanvas& canvas, const QN::Rect& rect,
                                 int32_t facing, bool intoGraphics) {
  // facing indexes kTriangles, which has eight rows, so a value outside 0 to 7 draws nothing
  // instead of reading past the table.
  if (!canvas.Ready() || facing < 0 || facing > 7) return;
  int32_t d = rect.left, e = rect.top;
  if (intoGraphics) {
    canvas.MapWindowPoint(&d, &e);
  } else {
    // In the control's own window the origin is the control's corner, so the bounds are taken off.
    // With bounds at 20, 30 and a rectangle at 25, 33 the triangle starts at 5, 3;
    // PopupArrowRedraw passes the bounds themselves and gets 0, 0.
    QN::Rect bounds = ControlBounds(instance);
    d -= bounds.left, e -= bounds.top;
  }
  int32_t points[6];
  for (int i = 0; i < 6; i += 2) {
    // Even entries are x and odd ones y. Facing 3 from 5, 3 gives the corners 5, 3 then 13, 3 then
    // 9, 7. The rectangle's width and height play no part, so the triangle is neither scaled nor
    // centred.
    points[i] = d + kTriangles[facing][i];
    points[i + 1] = e + kTriangles[facing][i + 1];
  }
  if (QUILGetControlEnabled(instance))
    canvas.SetColour(kBlack);
  else
    canvas.SetStyleForeground(StyleState::kInsensitive);
  canvas.FillTriangle(points);
}

namespace {

void PopupArrowRedraw(void* instance, void* graphics) {
  ControlCanvas canvas(instance, static_cast<QUILobjectStruct*>(graphics));
  drawNonAppearancePopupArrow(instance, canvas, ControlBounds(instance), Data(instance)->facing,
                              false);
}

void PopupArrowDrawInto(void* instance, void* graphics) {
  if (!graphics) return;
  ControlCanvas canvas(instance, static_cast<QUILobjectStruct*>(graphics));
  drawNonAppearancePopupArrow(instance, canvas, ControlBounds(instance), Data(instance)->facing,
                              true);
}

QUILevent gEvents[] = {QUIL_MOUSE_EVENT_ROWS};

unsigned char PopupArrowMouseDown(void* instance, int32_t x, int32_t y, int32_t) {
  return FireMouseDown(instance, gEvents, x, y);
}

void PopupArrowMouseDrag(void* instance, int32_t x, int32_t y) {
  FireMouseDrag(instance, gEvents, x, y);
}

void PopupArrowMouseUp(void* instance, int32_t x, int32_t y) {
  FireMouseUp(instance, gEvents, x, y);
}

void PopupArrowOpen(void*) {}

void* PopupArrowGetControlHandle(void*) { return nullptr; }

// There are as many entries as kTriangles has rows. Another direction needs a row there, an entry
// here and a wider range check in drawNonAppearancePopupArrow.
const char* const kFacingLabels[] = {"=#499", "=#500", "=#501", "=#502",
                                     "=#503", "=#504", "=#505", "=#506"};

// Unlike the other property rows in this library's controls, this one names no setter function, so
// the range of facing is checked when drawing.
QUILproperty gProperties[] = {
    PropertyRow("Appearance", "Facing", "Integer", 1, QUIL_DIRECT, QUIL_DIRECT,
                offsetof(PopupArrowData, facing), kFacingLabels),
};

QUILcontrolBehaviour gBehaviour = [] {
  // The entries not set stay null. There is no constructor or destructor, as the data is plain
  // integers and owns nothing.
  QUILcontrolBehaviour b = {};
  b.redraw = PopupArrowRedraw;
  b.mouseDown = PopupArrowMouseDown;
  b.mouseDrag = PopupArrowMouseDrag;
  b.mouseUp = PopupArrowMouseUp;
  b.open = PopupArrowOpen;
  b.close = commonClose;
  b.drawInto = PopupArrowDrawInto;
  b.stateChanged = CommonControlStateChanged;
  b.controlHandle = PopupArrowGetControlHandle;
  return b;
}();

}  // namespace

// The data size is taken from the struct, but the counts 1 and 3 are written by hand and must
// follow gProperties and gEvents.
QUILcontrol gPopupArrowControl = ControlRecord(
    "PopupArrow", sizeof(PopupArrowData), 0xD0, 184, 185, 10, 10,
    gProperties, 1, nullptr, 0, gEvents, 3, &gBehaviour);
