// What the ten controls share: their records, the row helpers, the shared
// behaviour slots, mouse events, and the canvas they draw on.
//
// Every control follows the same conventions. Its data is
// QUILGetControlData(instance, its record), all zero when slot 0 runs. In
// its own window (slot 2) it draws on the GDK drawable of the Graphics
// object it is given, or of the control's own one, at the widget's origin;
// into a Graphics object (slot 12) it draws at its bounds less the Graphics
// object's origin, where the runtime's own drawing on that object places
// them (a window drawn into a picture at an offset moves its origin).
// Mouse events
// reach the application with coordinates relative to the control's top
// left corner.
#pragma once
#include <stdint.h>

#include "QUILServices.h"
#include "support/memory/GObjectRef.h"

// The records, in the order they are registered.
extern QUILcontrol gBevelButtonControl;
extern QUILcontrol gChasingArrowsControl;
extern QUILcontrol gProgressWheelControl;
extern QUILcontrol gLittleArrowsControl;
extern QUILcontrol gUpDownArrowsControl;
extern QUILcontrol gPlacardControl;
extern QUILcontrol gSeparatorControl;
extern QUILcontrol gPopupArrowControl;
extern QUILcontrol gDisclosureTriangleControl;
extern QUILcontrol gImageWellControl;

// The record's version.
constexpr int32_t kControlRecordVersion = 7;

// A control record of this version. The runtime fills in the data offset
// (0 here) when it registers it; the reserved words stay 0.
QUILcontrol ControlRecord(const char* name, int32_t dataSize, uint32_t flags, int32_t toolbarPicture,
                          int32_t downPicture, int32_t width, int32_t height,
                          QUILproperty* properties, int32_t propertyCount,
                          QUILmethodDefinition* methods, int32_t methodCount, QUILevent* events,
                          int32_t eventCount, QUILcontrolBehaviour* behaviour,
                          const char* interfaceName = nullptr, const char** bindings = nullptr,
                          int32_t bindingCount = 0);

// A property accessor of all ones: the runtime reads or writes the field.
#define QUIL_DIRECT QUILautomaticAccessor

// A property row. The three words for design tools hold a reserved 0, the
// number of enumeration labels and the labels ("=#" reference strings).
QUILproperty PropertyRow(const char* group, const char* name, const char* type, uint32_t flags,
                         void* getter, void* setter, int32_t offset,
                         const char* const* labels, int32_t labelCount);
inline QUILproperty PropertyRow(const char* group, const char* name, const char* type,
                                uint32_t flags, void* getter, void* setter, int32_t offset) {
  return PropertyRow(group, name, type, flags, getter, setter, offset, nullptr, 0);
}
template <int32_t N>
QUILproperty PropertyRow(const char* group, const char* name, const char* type, uint32_t flags,
                         void* getter, void* setter, int32_t offset,
                         const char* const (&labels)[N]) {
  return PropertyRow(group, name, type, flags, getter, setter, offset, labels, N);
}

// The mouse events of the image well, the placard and the popup arrow, in
// the order of their rows.
#define QUIL_MOUSE_EVENT_ROWS                                    \
  {"MouseDown(X As Integer, Y As Integer) As Boolean", nullptr}, \
  {"MouseDrag(X As Integer, Y As Integer)", nullptr},            \
  {"MouseUp(X As Integer, Y As Integer)", nullptr}
enum MouseEventRow { kMouseDownRow = 0, kMouseDragRow = 1, kMouseUpRow = 2 };

// The control's bounds in its window (top, left, bottom, right); all zero
// when the runtime cannot tell.
QN::Rect ControlBounds(void* instance);

// The three mouse events, with window coordinates made relative to the
// control. MouseDown answers the handler's result, false without one.
bool FireMouseDown(void* instance, QUILevent* events, int32_t x, int32_t y);
void FireMouseDrag(void* instance, QUILevent* events, int32_t x, int32_t y);
void FireMouseUp(void* instance, QUILevent* events, int32_t x, int32_t y);
// An event without arguments (Action, Up, Down); nothing when the
// application does not implement it.
void FireEvent(void* instance, QUILevent* event);

extern "C" {
// Shared behaviour slots: close (slot 10) and state changed (slot 19).
void commonClose(void* instance);
void CommonControlStateChanged(void* instance, int32_t state);
// Routines no record names.
void commonCreateControl(void* instance);
void commonRedraw(void* instance);
void commonDrawOffscreen(void* instance);
void commonSetEnabled(void* instance, int32_t enabled);
}

class ControlCanvas;

// The filled triangle of an arrow in the rectangle's top left corner,
// facing 0 right, 1 left, 2 up, 3 down (8 pixels across), 4 to 7 the same
// directions at half the size; another facing draws nothing. Black when
// the control is enabled, the style's insensitive foreground otherwise.
// The rectangle is in window coordinates; the canvas is the control's own
// window, or a Graphics object (intoGraphics).
void drawNonAppearancePopupArrow(void* instance, ControlCanvas& canvas, const QN::Rect& rect,
                                 int32_t facing, bool intoGraphics);

// A 16-bit RGB colour.
struct ControlColour {
  uint16_t red, green, blue;
};
constexpr ControlColour kBlack = {0, 0, 0};
constexpr ControlColour kWhite = {65535, 65535, 65535};
constexpr ControlColour kLightGrey = {52942, 52942, 52942};
constexpr ControlColour kMidGrey = {36751, 36751, 36751};

// The states of a widget's style, as GTK numbers them.
enum class StyleState { kNormal = 0, kActive = 1, kPrelight = 2, kInsensitive = 4 };

// Where a control draws: the GDK drawable of a Graphics object, with a
// graphics context of its own (a copy of the port's, clip included) so
// that the port's colours stay as they were. Without a Graphics object it
// draws through the control's own one, released at the end.
class ControlCanvas {
 public:
  ControlCanvas(void* instance, QUILobjectStruct* graphics);
  ~ControlCanvas();
  ControlCanvas(const ControlCanvas&) = delete;
  ControlCanvas& operator=(const ControlCanvas&) = delete;

  bool Ready() const { return static_cast<bool>(mGC); }
  QUILobjectStruct* Graphics() const { return mGraphics; }
  // Where the window point x, y lies on the Graphics object (drawing into
  // it): less the object's origin.
  void MapWindowPoint(int32_t* x, int32_t* y) const;

  void SetColour(const ControlColour& colour);
  // A colour of the style of the control's widget (GTK's default style
  // without one).
  void SetStyleBackground(StyleState state);
  void SetStyleForeground(StyleState state);

  // Rectangles as GDK takes them; one of no width or height draws nothing.
  void FillRect(int32_t x, int32_t y, int32_t width, int32_t height);
  void FrameRect(int32_t x, int32_t y, int32_t width, int32_t height);
  void Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
  void Point(int32_t x, int32_t y);
  // Pango text with its top left corner at x, y.
  void DrawLayout(int32_t x, int32_t y, struct _PangoLayout* layout);
  // A filled triangle, and its outline.
  void FillTriangle(const int32_t (&points)[6]);
  void FrameTriangle(const int32_t (&points)[6]);
  // The drawable, for GTK's own painting; null when the canvas is not ready.
  GdkDrawable* Drawable() const { return mGC ? mDrawable : nullptr; }
  // The picture drawn through the Graphics object at `at` (window
  // coordinates), only where it falls within the rectangle x, y, width,
  // height of the drawable: a Graphics object of a picture clips nothing.
  void DrawPicture(QUILobjectStruct* picture, const QN::Rect& at, int32_t x, int32_t y,
                   int32_t width, int32_t height);

 private:
  void* mInstance;
  QUILobjectStruct* mGraphics;
  bool mOwnsGraphics;
  GdkDrawable* mDrawable = nullptr;
  GObjectRef<GdkGC> mGC;
};
