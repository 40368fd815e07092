// The dialect's Canvas: the free-drawing control. The application paints
// it in its Paint event through a Graphics object of its own, may give it
// a backdrop picture and scroll its pixels, and hears its mouse, key,
// focus and menu-enabling events. It has no router: its pane
// (CanvasPane.h) raises the events below itself. EmbeddedWindowControl is
// a Canvas whose class implements these events by passing them on to its
// window.
//
// Record (after the control base's 100 bytes):
//   100 backdrop        Backdrop (Picture, locked), nil for none
//   104 graphics        the Graphics object the Graphics property hands
//                       out, made on first request (locked)
//   108 backdropHandle  the backdrop drawable's handle, written before it
//                       is drawn
//   112 acceptFocus, 113 acceptTabs, 114 useFocusRing, 115 eraseBackground
//       (8 bits each; ContainerControl passes its own properties of these
//       names through to them)
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "ui/controlbase/ControlFields.h"
#include "objects/classes/Events.h"
#include "objects/classes/ObjectDefinition.h"
#include "objects/core/RuntimeObject.h"
#include "support/records/RecordLayout.h"
#include "support/strings/StringRecord.h"

struct CanvasObject {
  ControlObject control;
  RuntimeObject* backdrop;
  RuntimeObject* graphics;
  int32_t backdropHandle;
  uint8_t acceptFocus;
  uint8_t acceptTabs;
  uint8_t useFocusRing;
  uint8_t eraseBackground;
};
QN_ASSERT_OFFSET(CanvasObject, backdrop, 100);
QN_ASSERT_OFFSET(CanvasObject, graphics, 104);
QN_ASSERT_OFFSET(CanvasObject, backdropHandle, 108);
QN_ASSERT_OFFSET(CanvasObject, acceptFocus, 112);
QN_ASSERT_OFFSET(CanvasObject, acceptTabs, 113);
QN_ASSERT_OFFSET(CanvasObject, useFocusRing, 114);
QN_ASSERT_OFFSET(CanvasObject, eraseBackground, 115);
QN_ASSERT_SIZE(CanvasObject, 116);

inline CanvasObject* CanvasFields(RuntimeObject* canvas) {
  return reinterpret_cast<CanvasObject*>(canvas);
}

ObjectDefinition* CanvasClassDefinition();
extern const ClassSpec kCanvasClass;

inline Event<void(RuntimeObject*, RuntimeObject*)> CanvasPaintEvent{
    CanvasClassDefinition, "Paint", "g As Graphics", 0};
inline Event<void(RuntimeObject*)> CanvasGotFocusEvent{CanvasClassDefinition, "GotFocus", "", 0};
inline Event<void(RuntimeObject*)> CanvasLostFocusEvent{CanvasClassDefinition, "LostFocus", "",
                                                        0};
inline Event<bool(RuntimeObject*, stringStorage*)> CanvasKeyDownEvent{
    CanvasClassDefinition, "KeyDown", "Key As String", 0};
inline Event<bool(RuntimeObject*, int32_t, int32_t)> CanvasMouseDownEvent{
    CanvasClassDefinition, "MouseDown", "X As Integer, Y As Integer", 0};
inline Event<void(RuntimeObject*, int32_t, int32_t)> CanvasMouseDragEvent{
    CanvasClassDefinition, "MouseDrag", "X As Integer, Y As Integer", 0};
inline Event<void(RuntimeObject*, int32_t, int32_t)> CanvasMouseUpEvent{
    CanvasClassDefinition, "MouseUp", "X As Integer, Y As Integer", 0};
inline Event<void(RuntimeObject*)> CanvasEnableMenuItemsEvent{CanvasClassDefinition,
                                                              "EnableMenuItems", "", 0};

// Scroll's omitted width and height: the canvas's own.
enum : int32_t { kCanvasWholeSize = -10000 };

extern "C" {
void CanvasCreatePane(RuntimeObject* canvas);
void RuntimeCanvasInitializer(RuntimeObject* canvas);
void RuntimeCanvasDestructor(RuntimeObject* canvas);
RuntimeObject* canvasGraphicsGetter(RuntimeObject* canvas, int32_t parameter);
void canvasBackdropSetter(RuntimeObject* canvas, int32_t parameter, RuntimeObject* picture);
void canvasScroll(RuntimeObject* canvas, int32_t dx, int32_t dy, int32_t x, int32_t y,
                  int32_t width, int32_t height, int32_t moveControls);
}
