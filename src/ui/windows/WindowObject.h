// The dialect's Window class: the object compiled code creates (168 bytes
// with the object header), sets properties on and receives events from.
// It holds the window's design-time state; its native side is a
// RuntimeViewWindow made when the window opens. Compiled code subclasses
// it, so the instance layout is fixed.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include <map>
#include <string>
#include <vector>

#include "objects/core/ObjectRef.h"
#include "objects/core/RuntimeObject.h"
#include "objects/classes/Events.h"
#include "objects/classes/ObjectDefinition.h"
#include "support/memory/Toolbox.h"
#include "support/records/RecordLayout.h"
#include "support/strings/String.h"
#include "support/strings/StringRecord.h"
#include "ui/controlbase/WindowRecord.h"

// The class definition "Window", built once on first request.
ObjectDefinition* WindowClassDefinition();
extern const ClassSpec kWindowClass;
// The ContainerControl class, when the layer that has it registered it
// (null until then): its windows embed instead of opening.
void RegisterContainerControlClass(ObjectDefinition* (*getter)());
// Decides the route a window takes: containers are embedded and get their controls in
// RuntimeCreateWindow, the rest open natively. A null window answers false.
bool WindowIsContainerControl(RuntimeObject* window);

// The events, in declaration order.
inline Event<void(RuntimeObject*)> WindowLayoutEvent{WindowClassDefinition, "Layout", "",
                                                     kRowHidden};
// Raised by RuntimeCreateWindow for containers, after Layout and once the control and menu handler
// maps exist, so its handler can fill them.
inline Event<void(RuntimeObject*)> WindowCreateControlsEvent{WindowClassDefinition,
                                                             "CreateControls", "", kRowHidden};
// In each event signature the first object is the window receiving the event, and the text
// declares only the arguments after it; here that is one more window.
inline Event<void(RuntimeObject*, RuntimeObject*)> WindowAddMenuHandlersEvent{
    WindowClassDefinition, "AddMenuHandlers", "MenuHandlerSourceWindow as Window", kRowHidden};
// The events up to this one carry kRowHidden; those that follow pass 0.
inline Event<void(RuntimeObject*)> WindowSetupBindingsEvent{WindowClassDefinition,
                                                            "SetupBindings", "", kRowHidden};
// Raised by WindowSendOpenEvents after the window's controls have had theirs, so a handler here
// can count on controls that are already open.
inline Event<void(RuntimeObject*)> WindowOpenEvent{WindowClassDefinition, "Open", "", 0};
inline Event<void(RuntimeObject*)> WindowCloseEvent{WindowClassDefinition, "Close", "", 0};
// A bool signature means the handler answers. WindowCancelClose hands this answer back unchanged.
inline Event<bool(RuntimeObject*, bool)> WindowCancelCloseEvent{
    WindowClassDefinition, "CancelClose", "appQuitting as Boolean", 0};
// The key arrives as a string, not as a character code.
inline Event<bool(RuntimeObject*, stringStorage*)> WindowKeyDownEvent{
    WindowClassDefinition, "KeyDown", "Key As String", 0};
inline Event<void(RuntimeObject*, int32_t, int32_t)> WindowMouseMoveEvent{
    WindowClassDefinition, "MouseMove", "X As Integer, Y As Integer", 0};
inline Event<void(RuntimeObject*)> WindowMouseEnterEvent{WindowClassDefinition, "MouseEnter", "",
                                                         0};
inline Event<void(RuntimeObject*)> WindowMouseExitEvent{WindowClassDefinition, "MouseExit", "", 0};
inline Event<void(RuntimeObject*, RuntimeObject*)> WindowPaintEvent{WindowClassDefinition, "Paint",
                                                                    "g As Graphics", 0};
// The press has an answer, while the drag and the release that follow have none.
inline Event<bool(RuntimeObject*, int32_t, int32_t)> WindowMouseDownEvent{
    WindowClassDefinition, "MouseDown", "X As Integer, Y As Integer", 0};
inline Event<void(RuntimeObject*, int32_t, int32_t)> WindowMouseDragEvent{
    WindowClassDefinition, "MouseDrag", "X As Integer, Y As Integer", 0};
inline Event<void(RuntimeObject*, int32_t, int32_t)> WindowMouseUpEvent{
    WindowClassDefinition, "MouseUp", "X As Integer, Y As Integer", 0};
inline Event<void(RuntimeObject*)> WindowEnableMenuItemsEvent{WindowClassDefinition,
                                                              "EnableMenuItems", "", 0};
inline Event<void(RuntimeObject*)> WindowResizedEvent{WindowClassDefinition, "Resized", "", 0};
inline Event<void(RuntimeObject*)> WindowResizingEvent{WindowClassDefinition, "Resizing", "", 0};
inline Event<void(RuntimeObject*)> WindowMovedEvent{WindowClassDefinition, "Moved", "", 0};
inline Event<void(RuntimeObject*, RuntimeObject*)> WindowDropObjectEvent{
    WindowClassDefinition, "DropObject", "obj As DragItem", 0};
inline Event<void(RuntimeObject*)> WindowActivateEvent{WindowClassDefinition, "Activate", "", 0};
inline Event<void(RuntimeObject*)> WindowDeactivateEvent{WindowClassDefinition, "Deactivate", "",
                                                         0};
inline Event<void(RuntimeObject*)> WindowMinimizeEvent{WindowClassDefinition, "Minimize", "", 0};
inline Event<void(RuntimeObject*)> WindowMaximizeEvent{WindowClassDefinition, "Maximize", "", 0};
inline Event<void(RuntimeObject*)> WindowRestoreEvent{WindowClassDefinition, "Restore", "", 0};
// Three integers follow the window, in the order of the text: X, Y, then Delta.
inline Event<bool(RuntimeObject*, int32_t, int32_t, int32_t)> WindowMouseWheelEvent{
    WindowClassDefinition, "MouseWheel", "X As Integer, Y As Integer, Delta as Integer", 0};
inline Event<bool(RuntimeObject*, RuntimeObject*, int32_t, int32_t)>
    WindowConstructContextualMenuEvent{WindowClassDefinition, "ConstructContextualMenu",
                                       "base as MenuItem, x as Integer, y as Integer", 0};
inline Event<bool(RuntimeObject*, RuntimeObject*)> WindowContextualMenuActionEvent{
    WindowClassDefinition, "ContextualMenuAction", "hitItem as MenuItem", 0};

// The window kind (WindowPane.h) and the default placement of a Frame.
struct WindowFrameKind {
  // Handed to the native window, and to WindowPlace, which turns it into a layer to find the
  // window it places against.
  int32_t kind;
  // A mode of WindowPlace, used only when the object's own placement is 0.
  int32_t placement;
};
// Accepts any number: Frame 4 gives {4, 2}, while -1 and 11 both give {8, 4}, the same as Frame 0.
WindowFrameKind WindowKindOfFrame(int32_t frame);

// Opens the native window (the initializer does it for every window that
// is not a ContainerControl); false when none resulted.
bool WindowOpenNative(RuntimeObject* window, int32_t defaultPlacement);
// Sends Open to every control, then to the window.
void WindowSendOpenEvents(RuntimeObject* window);

extern "C" {
// Has to run before the other calls on a window, since it makes the maps. An ordinary window comes
// out of it with the opening already attempted, but its Open events wait for
// WindowDefaultConstructor.
void RuntimeCreateWindow(RuntimeObject* window);
// Gives back the references the fields hold and deletes the maps, clearing each field on the way.
// It does not free the object itself.
void RuntimeViewDestructor(RuntimeObject* window);
// Nil the first time a class is asked for. The caller then creates a window of that class and asks
// again; a window returned is locked, so the caller owes an unlock.
RuntimeObject* RuntimeGetImplicitWindow(stringStorage* className);
// Does nothing for nil. Calling it again on an open window makes no second native window, because
// WindowOpenNative returns early.
void WindowObjectOpen(RuntimeObject* window, int32_t defaultPlacement);
// Sends the Open events of an ordinary window and holds the object while the handlers run. Nil and
// containers are ignored.
void WindowDefaultConstructor(RuntimeObject* window);
// Does not open a window that has no native side; it only records the wish to be visible.
// RuntimeShowAsWindow is the call that opens.
void RuntimeShowWindow(RuntimeObject* window);
// Opens the window's native window when it has none.
void RuntimeShowAsWindow(RuntimeObject* window);
// Keeps the native window, so RuntimeShowWindow can bring the same one back.
void RuntimeHideWindow(RuntimeObject* window);
void RuntimeCloseWindow(RuntimeObject* window);
// A nil parent makes this a plain RuntimeShowWindow, in which case facing is ignored. With a
// parent, the native window is opened first when there is none, and the call ends if that fails.
void RuntimeShowWithinWindow(RuntimeObject* window, RuntimeObject* parent, int32_t facing);
// Returns only when the window is hidden or closed, handling events meanwhile, so application code
// runs inside this call. It returns at once if no native window can be opened. The parent may be
// nil.
void RuntimeShowModalWithinWindow(RuntimeObject* window, RuntimeObject* parent);
bool WindowCancelClose(RuntimeObject* window, bool appQuitting);
// Raises ConstructContextualMenu with the same arguments in the same order and returns its answer.
bool WindowConstructContextualMenu(RuntimeObject* window, RuntimeObject* base, int32_t x,
                                   int32_t y);
bool WindowContextualMenuAction(RuntimeObject* window, RuntimeObject* item);

// Properties.
int32_t WindowVisibleGetter(RuntimeObject* window, int32_t parameter);
// The accessors share one shape: the window, an integer, and for a setter the new value last.
// Declarations added here need the same order.
void WindowVisibleSetter(RuntimeObject* window, int32_t parameter, int32_t value);
// Opening overwrites the object's bounds with the placed rectangle, so a position set at design
// time does not survive in that field.
int32_t windowPosGetter(RuntimeObject* window, int32_t which);
void windowPosSetter(RuntimeObject* window, int32_t which, int32_t value);
int32_t windowPlacementGetter(RuntimeObject* window, int32_t parameter);
// The placement field is read while the native window is opened, and 0 leaves the choice to the
// frame. A value of 1 or 2 also picks placement code -1 or -3 for the view; the others give -2.
void windowPlacementSetter(RuntimeObject* window, int32_t parameter, int32_t value);
stringStorage* windowTitleGetter(RuntimeObject* window, int32_t parameter);
// The title field owns a reference that RuntimeViewDestructor drops, so whatever is stored there
// must be counted.
void windowTitleSetter(RuntimeObject* window, int32_t parameter, stringStorage* title);
int32_t windowFullScreenGetter(RuntimeObject* window, int32_t parameter);
void windowFullScreenSetter(RuntimeObject* window, int32_t parameter, int32_t value);
int32_t windowMenusVisibleGetter(RuntimeObject* window, int32_t parameter);
void windowMenusVisibleSetter(RuntimeObject* window, int32_t parameter, int32_t value);
int32_t windowCloseBoxGetter(RuntimeObject* window, int32_t parameter);
void windowCloseBoxSetter(RuntimeObject* window, int32_t parameter, int32_t value);
int32_t windowGrowIconGetter(RuntimeObject* window, int32_t parameter);
void windowGrowIconSetter(RuntimeObject* window, int32_t parameter, int32_t value);
int32_t windowZoomIconGetter(RuntimeObject* window, int32_t parameter);
void windowZoomIconSetter(RuntimeObject* window, int32_t parameter, int32_t value);
int32_t windowFrameGetter(RuntimeObject* window, int32_t parameter);
// The frame is turned into a window kind once, in WindowOpenNative. That function returns early
// for an open window, so a new value in the field alone does not change its kind there.
void windowFrameSetter(RuntimeObject* window, int32_t parameter, int32_t value);
int32_t windowLiveResizeGetter(RuntimeObject* window, int32_t parameter);
void windowLiveResizeSetter(RuntimeObject* window, int32_t parameter, int32_t value);
RuntimeObject* windowBackdropGetter(RuntimeObject* window, int32_t parameter);
// The backdrop field holds a lock on the picture, which the finalizer releases.
void windowBackdropSetter(RuntimeObject* window, int32_t parameter, RuntimeObject* picture);
RuntimeObject* windowGraphicsGetter(RuntimeObject* window, int32_t parameter);
int32_t windowHasBackColorGetter(RuntimeObject* window, int32_t parameter);
void windowHasBackColorSetter(RuntimeObject* window, int32_t parameter, int32_t value);
int32_t windowBackColorGetter(RuntimeObject* window, int32_t parameter);
void windowBackColorSetter(RuntimeObject* window, int32_t parameter, int32_t colour);
void windowBalloonHelpSetter(RuntimeObject* window, int32_t parameter, stringStorage* text);
int32_t windowMinMaxWidthHeightGetter(RuntimeObject* window, int32_t which);
void windowMinMaxWidthHeightSetter(RuntimeObject* window, int32_t which, int32_t value);
void formMouseCursorSetter(RuntimeObject* window, int32_t parameter, RuntimeObject* cursor);
int32_t windowControlCountGetter(RuntimeObject* window, int32_t parameter);
int32_t windowMouseXGetter(RuntimeObject* window, int32_t parameter);
int32_t windowMouseYGetter(RuntimeObject* window, int32_t parameter);
int32_t windowWindowPtrGetter(RuntimeObject* window, int32_t parameter);
int32_t windowHWNDGetter(RuntimeObject* window, int32_t parameter);
int32_t WindowHandleGetter(RuntimeObject* window, int32_t parameter);
RuntimeObject* WindowDockItemGetter(RuntimeObject* window, int32_t parameter);
RuntimeObject* WindowMenuBarGetter(RuntimeObject* window, int32_t parameter);
// WindowInstallMenuBar replaces the object in the menu bar field with the mirror's own, so the
// field need not still hold the bar that was set.
void WindowMenuBarSetter(RuntimeObject* window, int32_t parameter, RuntimeObject* menuBar);

// Methods.
void formRefresh(RuntimeObject* window, int32_t eraseBackground);
// Takes a corner and a size, whereas QN::Rect is ordered top, left, bottom, right: x 10, y 20,
// width 300, height 200 is the rectangle {20, 10, 220, 310}.
void formRefreshRect(RuntimeObject* window, int32_t x, int32_t y, int32_t width, int32_t height,
                     int32_t eraseBackground);
RuntimeObject* formNewDragItem(RuntimeObject* window, int32_t x, int32_t y, int32_t width,
                               int32_t height);
void formAcceptTextDrop(RuntimeObject* window);
void formAcceptPictureDrop(RuntimeObject* window);
void formAcceptFileDrop(RuntimeObject* window, stringStorage* type);
void formAcceptMacDataDrop(RuntimeObject* window, stringStorage* type);
RuntimeObject* windowControl(RuntimeObject* window, int32_t index);
// For a window: the window's own pane becomes the focus view and its GTK
// window has no focus widget.
void formSetFocus(RuntimeObject* window);
// The control the window keeps under the name (not locked, then locked),
// and the element index of the control array of that name (locked); nil
// when the window is nil, has no controls or none under that key.
RuntimeObject* RuntimeControlFetch(RuntimeObject* window, stringStorage* name);
// The caller owes an unlock for a control returned here, unlike one from RuntimeControlFetch.
RuntimeObject* RuntimeControlReference(RuntimeObject* window, stringStorage* name);
RuntimeObject* RuntimeControlArrayItemReference(RuntimeObject* window, stringStorage* name,
                                                int32_t index);
void formDrawInto(RuntimeObject* window, RuntimeObject* graphics, int32_t x, int32_t y,
                  int32_t asActive);
void formDrawBackground(RuntimeObject* window, RuntimeObject* graphics, int32_t x, int32_t y,
                        int32_t width, int32_t height, int32_t srcLeft, int32_t srcTop);
void WindowForceUpdateFrontBuffer(RuntimeObject* window);
// Needs the control map, which RuntimeCreateWindow makes after Layout and the finalizer deletes.
void WindowAddControl(RuntimeObject* window, stringStorage* name, RuntimeObject* control);
void WindowAddMenuHandler(RuntimeObject* window, stringStorage* name, void* handler);
void* WindowToWindowPtr(RuntimeObject* window);
RuntimeObject* WindowAllocateObject(RuntimeObject* window, RuntimeClass* classToCreate);
void WindowMove(RuntimeObject* window, int32_t left, int32_t top, int32_t width, int32_t height);
void WindowMaximize(RuntimeObject* window);
void WindowMinimize(RuntimeObject* window);
void WindowRestore(RuntimeObject* window);
}
