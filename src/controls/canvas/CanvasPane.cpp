// The Canvas's pane on GTK: drawing, the mouse, keys, focus and scrolling.
#include "controls/canvas/CanvasPane.h"

#include <glib.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <vector>

#include "controls/canvas/Canvas.h"
#include "graphics/pictures/RuntimeGraphics.h"
#include "graphics/port/Graphics.h"
#include "graphics/port/GraphicsState.h"
#include "graphics/port/PictureObject.h"
#include "pane/PanePorts.h"
#include "runtime/loop/MainLoopViews.h"
#include "support/strings/TextEncoding.h"
#include "ui/subpane/GTKWidgets.h"
#include "ui/subpane/PaneCall.h"
#include "ui/subpane/WindowPane.h"

RuntimeCanvas::RuntimeCanvas(SubPane* parent, int32_t panelIndex, const QN::Rect& bounds,
                             RuntimeObject* control, bool shown)
    : ContainerPane(parent, panelIndex, bounds), mControl(this, control) {
  // SetWidget connects the generic handlers, the expose handler among them.
  SetWidget(gtk_fixed_new());
  // The widget has to be set before it can be put in place.
  GTKPutPaneWidget(this, shown);
  if (control) {
    // The backdrop may have been set before there was a pane, since its setter stores the picture
    // either way.
    PictureObject* backdrop = reinterpret_cast<PictureObject*>(CanvasFields(control)->backdrop);
    if (backdrop && backdrop->drawable) backdrop->drawable->SpareDrawableHook();
  }
}

RuntimeCanvas::~RuntimeCanvas() {
  // A claimed press may have left this pane as the tracking view, and the main loop must not keep
  // a pointer to it.
  if (RuntimeGetTrackingView() == static_cast<LoopView*>(this)) RuntimeClearTrackingView();
}

// The application may still hold the Graphics object, so the object is parted from its port before
// the port is disposed of. It then lives on without a port instead of pointing to a freed one. All
// this comes before the base closes the pane the port was made for.
void RuntimeCanvas::Close() {
  if (RuntimeObject* control = mControl.Get()) {
    CanvasObject* c = CanvasFields(control);
    if (RuntimeObject* graphics = c->graphics) {
      c->graphics = nullptr;
      Graphics* port = GraphicsObjectPort(graphics);
      GraphicsObjectDetachPort(graphics);
      if (port) DisposeGraphics(port);
      RuntimeUnlockObject(graphics);
    }
  }
  ContainerPane::Close();
}

// Drawing

void RuntimeCanvas::PaintBackdrop(Graphics* port) {
  RuntimeObject* control = mControl.Get();
  PictureObject* picture =
      control ? reinterpret_cast<PictureObject*>(CanvasFields(control)->backdrop) : nullptr;
  if (!picture || !picture->drawable) return;
  CanvasFields(control)->backdropHandle = picture->drawable->SpareDrawableQuery();
  int32_t width = 0, height = 0;
  picture->drawable->GetSize(&width, &height);
  // A backdrop larger than the canvas is cut to it.
  width = std::min(width, Width());
  height = std::min(height, Height());
  if (width <= 0 || height <= 0) return;
  port->DrawPictureScaled(Left(), Top(), width, height, picture->drawable, 0, 0,
                          picture->transparent != 0);
}

void RuntimeCanvas::Paint(Graphics* port) {
  if (!port || !Shown()) return;
  QN::Rect visible, area;
  // Only the visible part of the canvas is painted. With nothing visible, the Paint event is not
  // raised either.
  if (!GetVisibleBounds(&visible) || !QN::SectRect(&visible, &Bounds(), &area)) return;
  GraphicsSetClipRect(port, &area);
  PaintBackground(port, area);
  PaintBackdrop(port);
  RuntimeObject* control = mControl.UnlessClosing();
  // Background and backdrop are already painted by now, so a canvas without a Paint handler still
  // shows them.
  if (!control || !CanvasPaintEvent.IsHandled(control)) return;
  // Each Paint gets a Graphics object of its own, on a port of its own.
  RuntimeObject* g = GraphicsObjectNew(GraphicsNewForPane(this));
  Graphics* own = GraphicsObjectPort(g);
  if (!own) {
    if (g) RuntimeUnlockObject(g);
    return;
  }
  // The clip set above belongs to the caller's port; this new port needs the same one.
  GraphicsSetClipRect(own, &area);
  GraphicsClipRecord saved;
  SaveGraphicsClip(&saved, own);
  CanvasPaintEvent.Raise(control, g);
  // The clip is restored before the unlock, since releasing the object may end the port that the
  // saved record refers to.
  RestoreGraphicsClip(&saved);
  RuntimeUnlockObject(g);
}

void RuntimeCanvas::DrawChildren(Graphics* port) {
  if (!port || !Shown()) return;
  PaneSavedClip saved;
  PaneSaveClip(&saved, port);
  PaintBackdrop(port);
  RuntimeObject* control = mControl.UnlessClosing();
  if (control && CanvasPaintEvent.IsHandled(control)) {
    GraphicsClipRecord clip;
    SaveGraphicsClip(&clip, port);
    // The clip is set while the origin is still the caller's, because Bounds() is in those
    // coordinates. A canvas at 30, 40 in a port with origin 0, 0 then gets the origin -30, -40.
    GraphicsSetClipRect(port, &Bounds());
    // The handler draws in the canvas's own coordinates wherever the
    // canvas lands in the port.
    int32_t originX = port->OriginX(), originY = port->OriginY();
    port->SetOrigin(originX - Left(), originY - Top());
    if (RuntimeObject* g = GraphicsObjectOnBorrowedPort(port)) {
      CanvasPaintEvent.Raise(control, g);
      GraphicsObjectDetachPort(g);  // the port stays the caller's
      RuntimeUnlockObject(g);
    }
    // The steps are undone in reverse, so the clip comes back under the origin it was saved with.
    port->SetOrigin(originX, originY);
    RestoreGraphicsClip(&clip);
  }
  // The children, each clipped to its bounds (the content is drawn).
  for (SubPane* child : std::vector<SubPane*>(Children())) {
    // The loop runs over a copy of the list, because a child's Paint handler may close panes.
    // HasDescendant is asked before the child is touched, as its pointer may be stale by then.
    if (!HasDescendant(child, false) || !child->Shown()) continue;
    PanePorts().setClip(port, &child->Bounds());
    child->DrawChildren(port);
  }
  PaneRestoreClip(&saved);
}

bool RuntimeCanvas::AdjustInvalidRect(QN::Rect* rect) {
  // Negative insets enlarge the rectangle: 10, 10, 50, 50 becomes 7, 7, 53, 53.
  QN::InsetRect(rect, -3, -3);
  return true;
}

int32_t RuntimeCanvas::ChangeState(int32_t code) {
  bool shown = Shown();
  int32_t result = ContainerPane::ChangeState(code);
  // The base call may change visibility, so the state from before is compared with the one after
  // it. A repaint is asked for only on a real change, and not while closing.
  if (Shown() != shown && !Closing()) InvalidateBounds();
  return result;
}

// A drop is an event of the pane.
void RuntimeCanvas::NotifyDelegate(int32_t what, int32_t value) {
  if (PaneReports(this)) ContainerPane::NotifyDelegate(what, value);
}

void RuntimeCanvas::ScrollBy(const QN::Rect& rect, int32_t dx, int32_t dy, bool moveControls) {
  if (!dx && !dy) return;
  ScrollRect(rect, dx, dy);
  // What the moved pixels uncovered is painted again.
  QN::Rect area;
  if (QN::SectRect(&rect, &Bounds(), &area)) {
    QN::Rect strip = area;
    // In an area from 0 to 100, dx 10 uncovers 0 to 10 and dx -10 uncovers 90 to 100. The min and
    // max keep the strip inside the area when the distance exceeds its width. A diagonal scroll
    // invalidates two strips, one for each direction.
    if (dx > 0) strip.right = (int16_t)std::min<int32_t>(area.right, area.left + dx);
    if (dx < 0) strip.left = (int16_t)std::max<int32_t>(area.left, area.right + dx);
    if (dx) PaneInvalidateRect(this, strip);
    strip = area;
    if (dy > 0) strip.bottom = (int16_t)std::min<int32_t>(area.bottom, area.top + dy);
    if (dy < 0) strip.top = (int16_t)std::max<int32_t>(area.top, area.bottom + dy);
    if (dy) PaneInvalidateRect(this, strip);
  }
  if (!moveControls) return;
  // Every child moves, including those outside the scrolled rectangle. The list is copied and
  // membership checked again, so a change to the children during the loop does no harm.
  for (SubPane* child : std::vector<SubPane*>(Children())) {
    if (!HasDescendant(child, false)) continue;
    QN::Rect moved = child->Bounds();
    QN::OffsetRectPinned(&moved, dx, dy);
    child->SetBounds(moved, false);
    // The child's own pixels were scrolled with the canvas's; it is drawn
    // again at its new place all the same (a widget of its own moves).
    child->InvalidateBounds();
  }
}

// Mouse

bool RuntimeCanvas::MouseDown(int32_t x, int32_t y, int32_t) {
  RuntimeObject* control = mControl.Reporting();
  if (!control || !Enabled() || !CanvasMouseDownEvent.IsHandled(control)) return false;
  bool claimed = false;
  // Both a refused call and a dead pane report the press as claimed without making the pane the
  // tracking view. After kDied no member may be touched, so the function returns at once.
  switch (PaneCallApplication(
      this, [&] { claimed = CanvasMouseDownEvent.Raise(control, x - Left(), y - Top()); })) {
    case PaneCallResult::kRefused:
    case PaneCallResult::kDied: return true;
    case PaneCallResult::kAlive: break;
  }
  if (claimed) RuntimeSetTrackingView(this);
  return claimed;
}

bool RuntimeCanvas::ContextClick(int32_t x, int32_t y, int32_t modifiers) {
  // The base gets the first chance at a context click. One it does not take reaches the
  // application as an ordinary MouseDown.
  if (ContainerPane::ContextClick(x, y, modifiers)) return true;
  return MouseDown(x, y, modifiers);
}

int32_t RuntimeCanvas::MouseDrag(int32_t x, int32_t y) {
  RuntimeObject* control = mControl.Reporting();
  if (control && CanvasMouseDragEvent.IsHandled(control)) {
    PaneCallResult call = PaneCallApplication(
        this, [&] { CanvasMouseDragEvent.Raise(control, x - Left(), y - Top()); });
    // AfterMouseDrag is a call on this pane, so it is made only if the handler left the pane
    // alive. Returning the parameter y touches no member and is fine either way.
    if (call == PaneCallResult::kAlive) AfterMouseDrag();
  }
  return y;
}

void RuntimeCanvas::MouseUp(int32_t x, int32_t y) {
  RuntimeObject* control = mControl.Reporting();
  if (control && CanvasMouseUpEvent.IsHandled(control))
    PaneCallApplication(this, [&] { CanvasMouseUpEvent.Raise(control, x - Left(), y - Top()); });
}

// Focus, keys and menus

bool RuntimeCanvas::CanTakeFocus() {
  return Control() && CanvasFields(Control())->acceptFocus && Enabled() && Shown();
}

void RuntimeCanvas::FocusGained() {
  // Keys go to the runtime's own focus handling, not to a GTK widget.
  if (WindowPane* window = GetOwnerWindow(this))
    if (GtkWidget* top = window->TopLevel()) gtk_window_set_focus(GTK_WINDOW(top), nullptr);
  RuntimeObject* control = mControl.Reporting();
  if (control && CanvasGotFocusEvent.IsHandled(control))
    PaneCallApplication(this, [&] { CanvasGotFocusEvent.Raise(control); });
}

void RuntimeCanvas::FocusLost() {
  RuntimeObject* control = mControl.Reporting();
  if (control && CanvasLostFocusEvent.IsHandled(control))
    PaneCallApplication(this, [&] { CanvasLostFocusEvent.Raise(control); });
}

bool RuntimeCanvas::RaiseKey(const char* bytes, int32_t length, uint32_t encoding) {
  RuntimeObject* control = mControl.Reporting();
  if (!control || !CanvasKeyDownEvent.IsHandled(control)) return false;
  string key(bytes, length, encoding);
  bool handled = false;
  // A refused key goes back as unhandled, unlike a refused press. A dead pane reports the key as
  // handled, so the caller does not go on with it here.
  switch (PaneCallApplication(this,
                              [&] { handled = CanvasKeyDownEvent.Raise(control, key.Storage()); })) {
    case PaneCallResult::kRefused: return false;
    case PaneCallResult::kDied: return true;
    case PaneCallResult::kAlive: break;
  }
  // A key the handler declined still counts as handled while the pane's events are held.
  return handled || EventsHeld();
}

bool RuntimeCanvas::KeyDown(int32_t character, int32_t, int32_t) {
  // Tab moves the focus unless the canvas takes it as a key.
  if (character == 9 && !(Control() && CanvasFields(Control())->acceptTabs)) return false;
  char byte = (char)character;
  // The single byte is labelled with the system encoding; wider characters take the UTF-8 way in
  // KeyDownWide.
  return RaiseKey(&byte, 1, GetSystemEncoding());
}

bool RuntimeCanvas::KeyDownWide(int32_t character, int32_t modifiers, int32_t keyCode) {
  // ASCII takes the narrow path, so the Tab rule applies here too. Character 233 becomes the two
  // bytes C3 A9 and is raised as UTF-8. The conversion writes at most six bytes and no terminator,
  // so the length is passed along.
  if (character <= 127) return KeyDown(character, modifiers, keyCode);
  char utf8[8];
  int32_t n = g_unichar_to_utf8((gunichar)character, utf8);
  return RaiseKey(utf8, n, kEncodingUTF8);
}

bool RuntimeCanvas::EnableMenuItems() {
  RuntimeObject* control = mControl.Reporting();
  if (control && CanvasEnableMenuItemsEvent.IsHandled(control)) {
    // The application enables its items first and the base follows. If the handler closed the
    // pane, the base must not be called on it.
    if (PaneCallApplication(this, [&] { CanvasEnableMenuItemsEvent.Raise(control); }) ==
        PaneCallResult::kDied)
      return false;
  }
  return ContainerPane::EnableMenuItems();
}
