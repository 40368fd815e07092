// The Window object's properties: while the window is closed the setters
// store their values in the object, and the opener hands them to the
// native window; while it is open they reach the native window at once.
#include <gtk/gtk.h>


#include "graphics/port/Graphics.h"
#include "graphics/pictures/RuntimeGraphics.h"
#include "pane/PanePorts.h"
#include "runtime/core/ApplicationObject.h"
#include "runtime/loop/MainLoopViews.h"
#include "ui/drag/DragDrop.h"
#include "ui/drag/DragItem.h"
#include "ui/windows/MenuBarHiding.h"
#include "ui/input/MouseCursor.h"
#include "ui/windows/RuntimeViewWindow.h"
#include "ui/controlbase/Control.h"
#include "ui/controlbase/ControlForWindow.h"
#include "ui/controlbase/HigherControls.h"
#include "ui/windows/WindowEmbedding.h"
#include "ui/subpane/WindowList.h"
#include "ui/windows/WindowObject.h"
#include "ui/windows/WindowObjectInternal.h"

namespace {

// The result is null both for a missing window and for one with no native window, so one test
// covers both cases. A caller that goes on to WindowFields after a null result must still test
// window itself.
RuntimeViewWindow* View(RuntimeObject* window) {
  return window ? WindowFields(window)->nativeWindow : nullptr;
}

// The field holds a reference of its own to the object it names. The old value is read from the
// field for the exchange of references, so the assignment has to come last.
void StoreObject(RuntimeObject** field, RuntimeObject* value) {
  RuntimeLockUnlockObjects(value, *field);
  *field = value;
}

}  // namespace

extern "C" {

int32_t WindowVisibleGetter(RuntimeObject* window, int32_t) {
  if (!window) {
    WindowReport(__LINE__, "view");
    return 0;
  }
  RuntimeViewWindow* view = View(window);
  // While a native window exists its own state is the answer; the stored flag serves only a window
  // without one.
  return view ? view->IsVisible() : WindowFields(window)->visible;
}

void WindowVisibleSetter(RuntimeObject* window, int32_t, int32_t value) {
  if (!window) {
    WindowReport(__LINE__, "view");
    return;
  }
  WindowObject* w = WindowFields(window);
  // The flag is kept in every case, so a window that is neither open nor embedded still has the
  // wish on record. Any nonzero value counts as true.
  w->visible = value != 0;
  if (RuntimeViewWindow* view = View(window)) value ? view->Show() : view->Hide();
  else if (w->embeddingControl && w->parentWindow)
    ControlSetVisible(w->embeddingControl, value != 0);
}

// The parts are numbered 0 left, 1 top, 2 width and 3 height, as WindowMove passes them. A window
// that is neither open nor embedded answers 0 for each of them.
int32_t windowPosGetter(RuntimeObject* window, int32_t which) {
  if (!window) return 0;
  WindowObject* w = WindowFields(window);
  QN::Rect r = w->bounds;
  if (!View(window)) {
    // Embedded: where the embedding control stands.
    if (!w->embeddingControl || !w->parentWindow) return 0;
    r = ControlBoundsOf(w->embeddingControl);
    QN::Point origin = WindowEmbeddedOrigin(w->parentWindow);
    // Takes the control's place back to the coordinates the host sees: with a control at left 130
    // and an origin of 100, the left reported is 30.
    QN::OffsetRect(&r, -origin.h, -origin.v);
  }
  return WindowRectPart(r, which);
}

void windowPosSetter(RuntimeObject* window, int32_t which, int32_t value) {
  if (!window) {
    WindowReport(__LINE__, "view");
    return;
  }
  WindowObject* w = WindowFields(window);
  // A full-screen window ignores the call altogether, so its bounds keep the values they had
  // before.
  if (w->fullScreen) return;
  // This is a reference into the object, so the change below is stored even when there is no
  // native window to tell.
  QN::Rect& r = w->bounds;
  RuntimeViewWindow* view = View(window);
  // Has to come before the rectangle is touched, since the code below treats any part under 2 as a
  // position and the rest as a size.
  if (which < 0 || which > 3) return;
  WindowSetRectPart(&r, which, value);
  if (view) {
    // Parts 0 and 1 move the content and parts 2 and 3 resize it. The native calls take both
    // values of a pair, so the one that was not given comes from the stored bounds.
    if (which < 2)
      view->MoveContent(r.left, r.top, true);
    else
      view->ResizeContent(r.right - r.left, r.bottom - r.top, true);
  }
  if (view || !w->embeddingControl || !w->parentWindow) return;
  // Embedded: the first width and height given are remembered, and the
  // embedding control takes the place.
  if (which == 2 && !w->embeddedWidthSet)
    w->embeddedWidth = WindowRectPart(r, 2), w->embeddedWidthSet = 1;
  // Width and height have separate flags, so the first width given does not use up the first
  // height. Later values still move the control but leave the remembered ones alone.
  if (which == 3 && !w->embeddedHeightSet)
    w->embeddedHeight = WindowRectPart(r, 3), w->embeddedHeightSet = 1;
  QN::Rect c;
  // The control's current rectangle is the starting point, not the window's bounds, so the three
  // parts not being set stay where the control has them.
  c = ControlBoundsOf(w->embeddingControl);
  QN::Point origin = WindowEmbeddedOrigin(w->parentWindow);
  // The part is set as the host sees it.
  QN::OffsetRect(&c, -origin.h, -origin.v);
  // For example, with an origin of 100 and a control at left 130, the host sees 30; setting the
  // left to 40 here gives 140 once the origin is added back.
  WindowSetRectPart(&c, which, value);
  QN::OffsetRect(&c, origin.h, origin.v);
  ControlMoveTo(w->embeddingControl, c);
}

// Each part goes through the setter by itself, so an open window gets two moves and then two
// resizes, and the setter's full-screen and embedding rules hold for each step.
void WindowMove(RuntimeObject* window, int32_t left, int32_t top, int32_t width, int32_t height) {
  windowPosSetter(window, 0, left);
  windowPosSetter(window, 1, top);
  windowPosSetter(window, 2, width);
  windowPosSetter(window, 3, height);
}

int32_t windowPlacementGetter(RuntimeObject* window, int32_t) {
  return window ? WindowFields(window)->placement : 0;
}
// The value is only stored; an open native window is not told.
void windowPlacementSetter(RuntimeObject* window, int32_t, int32_t value) {
  if (window) WindowFields(window)->placement = value;
}

stringStorage* windowTitleGetter(RuntimeObject* window, int32_t) {
  return window ? string(WindowFields(window)->title).ExtractStringStorage() : nullptr;
}

void windowTitleSetter(RuntimeObject* window, int32_t, stringStorage* title) {
  if (!window) {
    WindowReport(__LINE__, "view", "Trying to set the window's title, but there was no window");
    return;
  }
  // The title is stored whether or not the window is open, because the getter reads the object and
  // never the native window.
  StoreStringField(&WindowFields(window)->title, title);
  if (RuntimeViewWindow* view = View(window)) view->SetTitle(string(title));
}

// Tells only the state that was applied. A request made while there is no native window sits in
// fullScreenPending and does not show here.
int32_t windowFullScreenGetter(RuntimeObject* window, int32_t) {
  return window ? WindowFields(window)->fullScreen : 0;
}

void windowFullScreenSetter(RuntimeObject* window, int32_t, int32_t value) {
  if (!window) return;
  WindowObject* w = WindowFields(window);
  RuntimeViewWindow* view = View(window);
  if (!view) {
    // Kept apart from fullScreen, which would otherwise make windowPosSetter refuse positions and
    // sizes for a window that is not yet open.
    w->fullScreenPending = value != 0;
    return;
  }
  // Both sides are reduced to true or false, so 1 followed by 5 is no change and GTK is not asked
  // again.
  if ((w->fullScreen != 0) == (value != 0)) return;
  // Set before the GTK calls, since handlers can run in the loop iterations below; they then
  // already find the new state, and windowPosSetter ignores them.
  w->fullScreen = value != 0;
  GtkWindow* top = GTK_WINDOW(view->TopLevel());
  if (value) {
    // Window managers may refuse full screen to a window of fixed size, so it is made resizable
    // first. The resizeable field is left alone, because the way back reads it.
    if (!view->Resizable()) {
      gtk_window_set_resizable(top, TRUE);
      view->SetResizable(true);
    }
    // Lets GTK work through pending events, such as those of the change just made, before full
    // screen is requested. With FALSE an iteration returns at once when nothing is waiting, so the
    // loop cannot hang.
    for (int i = 0; i < 5; ++i) gtk_main_iteration_do(FALSE);
    gtk_window_fullscreen(top);
  } else {
    // Restores what the property says now, so a value set by windowGrowIconSetter during full
    // screen takes effect here.
    view->SetResizable(w->resizeable != 0);
    gtk_window_set_resizable(top, w->resizeable != 0);
    gtk_window_unfullscreen(top);
  }
}

int32_t windowMenusVisibleGetter(RuntimeObject* window, int32_t) {
  return window ? WindowFields(window)->menuBarVisible : 0;
}
void windowMenusVisibleSetter(RuntimeObject* window, int32_t, int32_t value) {
  if (!window || WindowFields(window)->menuBarVisible == (value != 0)) return;
  WindowFields(window)->menuBarVisible = value != 0;
  RuntimeViewWindow* view = View(window);
  // The hidden flag is not kept per window, so only the front window may change it; a window
  // further back just stores its wish.
  if (!view || WindowListFront() != view) return;
  if (value)
    ClearMenuBarHiddenFlag();
  else
    SetMenuBarHiddenFlag();
}

int32_t windowCloseBoxGetter(RuntimeObject* window, int32_t) {
  return window ? WindowFields(window)->closeBox : 0;
}
// Only stored, like the grow icon, zoom icon and frame below: none of these setters changes a
// native window that is already open.
void windowCloseBoxSetter(RuntimeObject* window, int32_t, int32_t value) {
  if (window) WindowFields(window)->closeBox = value != 0;
}
int32_t windowGrowIconGetter(RuntimeObject* window, int32_t) {
  return window ? WindowFields(window)->resizeable : 0;
}
void windowGrowIconSetter(RuntimeObject* window, int32_t, int32_t value) {
  if (window) WindowFields(window)->resizeable = value != 0;
}
int32_t windowZoomIconGetter(RuntimeObject* window, int32_t) {
  return window ? WindowFields(window)->zoomBox : 0;
}
void windowZoomIconSetter(RuntimeObject* window, int32_t, int32_t value) {
  if (window) WindowFields(window)->zoomBox = value != 0;
}
int32_t windowFrameGetter(RuntimeObject* window, int32_t) {
  return window ? WindowFields(window)->frame : 0;
}
void windowFrameSetter(RuntimeObject* window, int32_t, int32_t value) {
  // Kept as the number given, not reduced to 0 or 1 like the flags above.
  if (window) WindowFields(window)->frame = value;
}

int32_t windowLiveResizeGetter(RuntimeObject* window, int32_t) {
  if (!window) return 0;
  RuntimeViewWindow* view = View(window);
  return view ? view->LiveResize() : WindowFields(window)->liveResize;
}
void windowLiveResizeSetter(RuntimeObject* window, int32_t, int32_t value) {
  // Ignored while a native window exists, since the getter then answers from that window and not
  // from this field.
  if (window && !View(window)) WindowFields(window)->liveResize = value != 0;
}

RuntimeObject* windowBackdropGetter(RuntimeObject* window, int32_t) {
  RuntimeObject* picture = window ? WindowFields(window)->backdrop : nullptr;
  // The caller gets a reference of its own to release; the window keeps the one in its field.
  if (picture) RuntimeLockObject(picture);
  return picture;
}

void windowBackdropSetter(RuntimeObject* window, int32_t, RuntimeObject* picture) {
  if (!window) return;
  StoreObject(&WindowFields(window)->backdrop, picture);
  // The whole content is redrawn with its background erased, so nothing of the former picture
  // stays on screen.
  if (RuntimeViewWindow* view = View(window)) view->InvalidateBounds(true);
}

RuntimeObject* windowGraphicsGetter(RuntimeObject* window, int32_t) {
  RuntimeViewWindow* view = View(window);
  if (!view) return nullptr;
  WindowObject* w = WindowFields(window);
  // Made at the first request and kept, so later calls return the same object. If no port can be
  // had the field stays empty and the next call tries again.
  if (!w->graphics) {
    if (Graphics* port = view->NewGraphics()) w->graphics = GraphicsObjectOnBorrowedPort(port);
  }
  // This reference is for the caller, on top of the one the window keeps in its field.
  if (w->graphics) RuntimeLockObject(w->graphics);
  return w->graphics;
}

int32_t windowHasBackColorGetter(RuntimeObject* window, int32_t) {
  return window ? WindowFields(window)->hasBackColor : 0;
}

void windowHasBackColorSetter(RuntimeObject* window, int32_t, int32_t value) {
  if (!window) return;
  WindowObject* w = WindowFields(window);
  w->hasBackColor = value != 0;
  if (RuntimeViewWindow* view = View(window)) {
    // Uses the colour stored earlier, so the colour and this switch can be set in either order
    // with the same result.
    if (value) view->SetBackColor((uint32_t)w->backColor);
    else view->RemoveBackColor();
  }
}

int32_t windowBackColorGetter(RuntimeObject* window, int32_t) {
  return window ? WindowFields(window)->backColor : 0;
}

void windowBackColorSetter(RuntimeObject* window, int32_t, int32_t colour) {
  if (!window) return;
  WindowObject* w = WindowFields(window);
  w->backColor = colour;
  RuntimeViewWindow* view = View(window);
  // With the switch off the colour is only stored, and windowHasBackColorSetter applies it when it
  // is turned on.
  if (w->hasBackColor && view) view->SetBackColor((uint32_t)colour);
}

void windowBalloonHelpSetter(RuntimeObject* window, int32_t, stringStorage* text) {
  if (!window) return;
  StoreStringField(&WindowFields(window)->balloonHelp, text);
  if (RuntimeViewWindow* view = View(window)) view->SetBalloonHelp(string(text));
}

int32_t windowMinMaxWidthHeightGetter(RuntimeObject* window, int32_t which) {
  if (!window) {
    WindowReport(__LINE__, "window");
    return 0;
  }
  WindowObject* w = WindowFields(window);
  // The order is minimum width, minimum height, maximum width, maximum height. The setter's table
  // must keep the same order, or a value would read back under another number.
  const int16_t values[] = {w->minWidth, w->minHeight, w->maxWidth, w->maxHeight};
  return which >= 0 && which < 4 ? values[which] : 0;
}

void windowMinMaxWidthHeightSetter(RuntimeObject* window, int32_t which, int32_t value) {
  if (!window) {
    WindowReport(__LINE__, "window");
    return;
  }
  WindowObject* w = WindowFields(window);
  int16_t* fields[] = {&w->minWidth, &w->minHeight, &w->maxWidth, &w->maxHeight};
  // The fields are 16 bits wide, so values from -32768 to 32767 read back as given. Other part
  // numbers are ignored.
  if (which >= 0 && which < 4) *fields[which] = (int16_t)value;
}

void formMouseCursorSetter(RuntimeObject* window, int32_t, RuntimeObject* cursor) {
  if (!window) return;
  StoreObject(&WindowFields(window)->mouseCursor, cursor);
  if (RuntimeViewWindow* view = View(window))
    SubPane::SetCursor(view, cursor ? MouseCursorRecord(cursor) : nullptr);
}

int32_t windowMouseXGetter(RuntimeObject* window, int32_t) {
  RuntimeViewWindow* view = View(window);
  if (!view) return 0;
  QN::Point where;
  PaneMouseLocation(view, &where);
  return where.h;
}

int32_t windowMouseYGetter(RuntimeObject* window, int32_t) {
  RuntimeViewWindow* view = View(window);
  if (!view) return 0;
  QN::Point where;
  PaneMouseLocation(view, &where);
  return where.v;
}

int32_t windowWindowPtrGetter(RuntimeObject*, int32_t) { return 0; }
int32_t windowHWNDGetter(RuntimeObject*, int32_t) { return 0; }

int32_t WindowHandleGetter(RuntimeObject* window, int32_t) {
  RuntimeViewWindow* view = View(window);
  // The top-level widget's pointer as a 32-bit integer; WindowToWindowPtr hands out the same
  // pointer unconverted.
  return view ? (int32_t)(intptr_t)view->TopLevel() : 0;
}

void* WindowToWindowPtr(RuntimeObject* window) {
  RuntimeViewWindow* view = View(window);
  return view ? view->TopLevel() : nullptr;
}

// The answer is null with or without a window; only a missing window is reported.
RuntimeObject* WindowDockItemGetter(RuntimeObject* window, int32_t) {
  if (!window) WindowReport(__LINE__, "win");
  return nullptr;
}

RuntimeObject* WindowMenuBarGetter(RuntimeObject* window, int32_t) {
  RuntimeObject* bar = window ? WindowFields(window)->menuBar : nullptr;
  if (bar) RuntimeLockObject(bar);
  return bar;
}

void WindowMenuBarSetter(RuntimeObject* window, int32_t, RuntimeObject* menuBar) {
  if (!window) return;
  // There is no return after this report, so the menu bar is still stored.
  if (!ApplicationObject())
    WindowReport(__LINE__, "gApplicationObject",
                 "You don't have an application object and we're expecting one");
  StoreObject(&WindowFields(window)->menuBar, menuBar);
  // Cleared before the install below, so that the new bar does not pass for one already installed.
  // Without a native window it stays cleared.
  WindowFields(window)->menuBarInstalled = 0;
  if (View(window)) WindowInstallMenuBar(window);
}

// Methods

void formRefresh(RuntimeObject* window, int32_t eraseBackground) {
  if (RuntimeViewWindow* view = View(window)) {
    view->InvalidateBounds(eraseBackground != 0);
    // Invalidating only marks the area; this call has GDK deliver the pending exposes now, so the
    // redraw does not wait for the main loop.
    gdk_window_process_all_updates();
  }
}

void formRefreshRect(RuntimeObject* window, int32_t x, int32_t y, int32_t width, int32_t height,
                     int32_t eraseBackground) {
  if (RuntimeViewWindow* view = View(window)) {
    // The pane takes edges, not a size: x 10, y 20, width 30 and height 40 become 10, 20, 40, 60.
    PaneRefreshRect(view, x, y, x + width, y + height);
    gdk_window_process_all_updates();
  }
}

RuntimeObject* formNewDragItem(RuntimeObject* window, int32_t x, int32_t y, int32_t width,
                               int32_t height) {
  QN::Point origin = WindowDragOrigin(window);
  // Only the position is shifted by the window's drag origin; width and height pass unchanged.
  // With an origin of 100 across, x 10 becomes 110.
  return DragItemNew(x + origin.h, y + origin.v, width, height);
}

// Nothing is stored in the object by this or the three methods below, so a call made before the
// native window exists has no effect.
void formAcceptTextDrop(RuntimeObject* window) {
  if (RuntimeViewWindow* view = View(window)) PaneAcceptTextDropTypes(view);
}

void formAcceptPictureDrop(RuntimeObject* window) {
  if (RuntimeViewWindow* view = View(window)) PaneAcceptDropType(view, string("PICT"));
}

void formAcceptFileDrop(RuntimeObject* window, stringStorage* type) {
  if (RuntimeViewWindow* view = View(window)) PaneAcceptFileDropType(view, string(type));
}

void formAcceptMacDataDrop(RuntimeObject* window, stringStorage* type) {
  if (RuntimeViewWindow* view = View(window)) PaneAcceptDropType(view, string(type));
}

void formSetFocus(RuntimeObject* window) {
  // Compiled code calls this for controls too: their focus belongs to the
  // control base.
  if (window && IsControl(window)) {
    RuntimeSetFocus(window);
    return;
  }
  RuntimeViewWindow* view = View(window);
  if (!view) return;
  PaneSetFocusView(view);
  // Null leaves the GtkWindow without a focus widget, so no control keeps GTK's focus beside the
  // pane's own. It also raises "set-focus", which WindowSignals.cpp passes on to the pane.
  if (view->TopLevel()) gtk_window_set_focus(GTK_WINDOW(view->TopLevel()), nullptr);
}

void formDrawInto(RuntimeObject* window, RuntimeObject* graphics, int32_t x, int32_t y,
                  int32_t) {
  RuntimeViewWindow* view = View(window);
  // Needs the window test as well, because a null view may also mean that there is no window to
  // read the fields from.
  if (!view && window && WindowFields(window)->embeddingControl &&
      WindowFields(window)->parentWindow) {
    // Embedded: the embedding control draws.
    RuntimeControlDrawInto(WindowFields(window)->embeddingControl, graphics, x, y);
    return;
  }
  if (!view || !graphics) return;
  Graphics* port = GraphicsObjectPort(graphics);
  if (!port) return;
  PanePorts().setOrigin(port, -x, -y);
  view->DrawChildren(port);
  // The port belongs to the caller's graphics object, which may be drawn on afterwards. The origin
  // returns to 0, 0, not to whatever it was before the call.
  PanePorts().setOrigin(port, 0, 0);
}

void formDrawBackground(RuntimeObject* window, RuntimeObject* graphics, int32_t, int32_t,
                        int32_t, int32_t, int32_t srcLeft, int32_t srcTop) {
  RuntimeViewWindow* view = View(window);
  Graphics* port = GraphicsObjectPort(graphics);
  if (!view || !port) return;
  PanePorts().setOrigin(port, -srcLeft, -srcTop);
  // The background goes first, as it would otherwise cover the content. Unlike formDrawInto, this
  // has no path for embedded windows, which therefore draw nothing here.
  view->PaintBackground(port);
  view->DrawContent(port);
  PanePorts().setOrigin(port, 0, 0);
}

void WindowForceUpdateFrontBuffer(RuntimeObject*) {}

void WindowMaximize(RuntimeObject* window) {
  // Without a native window the request is dropped, not kept for the opening; the same goes for
  // the two methods below.
  if (RuntimeViewWindow* view = View(window)) view->Maximize();
}
void WindowMinimize(RuntimeObject* window) {
  if (RuntimeViewWindow* view = View(window)) view->Minimize();
}
void WindowRestore(RuntimeObject* window) {
  if (RuntimeViewWindow* view = View(window)) view->Restore();
}

}  // extern "C"
