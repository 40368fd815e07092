// The window pane: construction, destruction, the global list, showing and
// hiding, title, state, back colour, named values and the pane operations
// that route to the children.
#include "ui/subpane/WindowPane.h"

#include <gtk/gtk.h>

#include <algorithm>

#include "graphics/port/Graphics.h"
#include "pane/CurrentPane.h"
#include "pane/PaneDelegate.h"
#include "pane/PanePorts.h"
#include "runtime/loop/MainLoop.h"
#include "runtime/loop/MainLoopViews.h"
#include "support/report/FailureReport.h"
#include "ui/subpane/GTKWidgets.h"
#include "ui/subpane/PaneCall.h"
#include "ui/subpane/PaneSignals.h"
#include "ui/subpane/WindowList.h"

namespace {

WindowPane* gFirstWindow = nullptr;

// A colour 0xRRGGBB with each component widened to 16 bits.
RGBColor PortColour(uint32_t colour) {
  RGBColor c;
  c.red = (uint16_t)(((colour >> 16) & 0xFF) * 257);
  c.green = (uint16_t)(((colour >> 8) & 0xFF) * 257);
  c.blue = (uint16_t)((colour & 0xFF) * 257);
  return c;
}

}  // namespace

int32_t WindowStoredKind(int32_t kind) {
  if (kind == 11) return 8;
  if (kind == 12) return 1;
  return kind;
}

int32_t WindowKindLayer(int32_t kind) {
  switch (kind) {
    case 1: case 7: case 9: return 0;
    case 2: case 3: case 4: case 5: case 10: return 1;
    case 12: return 3;
    default: return 2;
  }
}

bool WindowKindIsGtkModal(int32_t kind) {
  switch (kind) {
    case 2: case 3: case 4: case 5: case 10: return true;
    default: return false;
  }
}

bool WindowKindDecorated(int32_t kind) { return kind != 4 && kind != 5; }

WindowPane* WindowPane::FirstWindow() { return gFirstWindow; }

void WindowPane::Link() {
  mNextWindow = gFirstWindow;
  gFirstWindow = this;
}

void WindowPane::Unlink() {
  for (WindowPane** at = &gFirstWindow; *at; at = &(*at)->mNextWindow) {
    if (*at == this) {
      *at = mNextWindow;
      break;
    }
  }
  mNextWindow = nullptr;
}

WindowPane::WindowPane(const QN::Rect& bounds) : ContainerPane(nullptr, 0, bounds) {
  mContentBounds = bounds;
  Link();
}

WindowPane::WindowPane(const string& title, const QN::Rect& bounds, int32_t kind, bool closeBox,
                       uint32_t owner, bool resizable, bool zoomBox, int32_t procId)
    : ContainerPane(nullptr, 0,
                    QN::Rect{0, 0, (int16_t)(bounds.bottom - bounds.top),
                             (int16_t)(bounds.right - bounds.left)}) {
  mTitle = title;
  mResizable = resizable;
  mContentBounds = bounds;
  mKind = WindowStoredKind(kind);
  PaneClearCurrent();
  Link();
  BuildWidgets(bounds, kind, procId);
  WindowListUpdate(this, kWindowListInsert);
}

void WindowPane::BuildWidgets(const QN::Rect& bounds, int32_t kind, int32_t procId) {
  GtkWidget* top = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  GtkWidget* box = gtk_vbox_new(FALSE, 0);
  gtk_container_add(GTK_CONTAINER(top), box);
  gtk_widget_show(box);
  GtkWidget* fixed = gtk_fixed_new();
  gtk_box_pack_end(GTK_BOX(box), fixed, TRUE, TRUE, 0);
  gtk_widget_show(fixed);
  GtkWindow* window = GTK_WINDOW(top);
  gtk_window_set_gravity(window, GDK_GRAVITY_STATIC);
  gtk_window_set_title(window, mTitle.IsEmpty() ? "" : mTitle.GetUTF8String().CString());
  gtk_window_move(window, bounds.left, bounds.top);
  // X takes no window wider or taller than kCoordinateMax.
  gtk_window_resize(window, QN::PinCoordinate(bounds.right - bounds.left, 1, QN::kCoordinateMax),
                    QN::PinCoordinate(bounds.bottom - bounds.top, 1, QN::kCoordinateMax));
  bool modal = WindowKindIsGtkModal(kind);
  gtk_window_set_modal(window, modal);
  if (modal) {
    WindowPane* front = WindowListFrontOther(this);
    if (front && front->TopLevel()) gtk_window_set_transient_for(window, GTK_WINDOW(front->TopLevel()));
  }
  if (!WindowKindDecorated(kind) || procId == kWindowProcIdUndecorated)
    gtk_window_set_decorated(window, FALSE);
  gtk_widget_add_events(top, GDK_POINTER_MOTION_MASK | GDK_BUTTON_PRESS_MASK |
                                 GDK_BUTTON_RELEASE_MASK);
  mTopLevel = GObjectRef<GtkWidget>::Sink(top);
  mContentBox = box;
  SetWidget(fixed);
}

WindowPane::~WindowPane() {
  BeginDestroying();
  // A closed window must not stay listed, however it went.
  for (int32_t n = WindowListCount(); n > 0; n = WindowListCount()) {
    WindowListUpdate(this, kWindowListRemove);
    if (WindowListCount() == n) break;
  }
  // Destroying the GtkWindow takes it off the screen and makes GTK drop its
  // own reference; the window pane's goes with it.
  if (mTopLevel) {
    PaneDisconnectSignals(mTopLevel.Get(), this);
    GTKDestroyPaneWidget(mTopLevel.Get());
  }
  mTopLevel.Reset();
  mContentBox = nullptr;
  Unlink();
  mPanes.clear();
}

void WindowPane::SetWindowWidgets(GtkWidget* topLevel, GtkWidget* box, GtkWidget* fixed) {
  mTopLevel = GObjectRef<GtkWidget>::Sink(topLevel);
  if (topLevel) PaneConnectSignals(topLevel, this, false);
  mContentBox = box;
  SetWidget(fixed);
}

void WindowPane::SetBounds(const QN::Rect& rect, bool redraw) {
  if (QN::EqualRect(&rect, &Bounds())) return;
  StoreBounds(rect);
  BoundsChanged();
}

// Showing

void WindowPane::Show() {
  if (!mWantVisible) {
    mWantVisible = true;
    return;
  }
  if (Closing()) return;
  if (mTopLevel && GTK_WIDGET_VISIBLE(mTopLevel.Get()))
    gtk_window_present(GTK_WINDOW(mTopLevel.Get()));
}

void WindowPane::Hide() {
  if (!mWantVisible) return;
  mWantVisible = false;
  if (!mTopLevel) return;
  // A GTK grab of one of its widgets ends with the window: a button
  // pressed by a key keeps its grab a moment after its Action, and would
  // take the keys typed meanwhile into the window the user is back in.
  GtkWidget* top = mTopLevel.Get();
  for (GtkWidget* grab = gtk_grab_get_current();
       grab && grab != top && gtk_widget_get_toplevel(grab) == top; grab = gtk_grab_get_current())
    gtk_grab_remove(grab);
  gtk_widget_hide(top);
}

void WindowPane::ShowWithin(WindowPane* parent, int32_t facing) {
  mFacing = facing;
  if (parent && parent->TopLevel() && mTopLevel)
    gtk_window_set_transient_for(GTK_WINDOW(mTopLevel.Get()), GTK_WINDOW(parent->TopLevel()));
  WindowShowPending();
}

bool WindowPane::FlushShow() {
  WindowShowPending();
  return true;
}

void WindowPane::SetTitle(const string& title) {
  mTitle = title;
  if (mTopLevel)
    gtk_window_set_title(GTK_WINDOW(mTopLevel.Get()),
                         title.IsEmpty() ? "" : title.GetUTF8String().CString());
}

void WindowPane::Maximize() {
  if (mMaximized) return;
  mMaximized = true;
  if (mTopLevel) gtk_window_maximize(GTK_WINDOW(mTopLevel.Get()));
}

void WindowPane::Minimize() {
  if (mMinimized) return;
  mMinimized = true;
  if (mTopLevel) gtk_window_iconify(GTK_WINDOW(mTopLevel.Get()));
}

void WindowPane::Restore() {
  GtkWindow* window = mTopLevel ? GTK_WINDOW(mTopLevel.Get()) : nullptr;
  if (mMaximized) {
    if (window) gtk_window_unmaximize(window);
    mMaximized = false;
  } else if (mMinimized) {
    if (window) gtk_window_deiconify(window);
    mMinimized = false;
  }
}

bool WindowPane::IsModal() {
  return mKind == 2 || mKind == 3 || mKind == 5 || mKind == 10;
}

bool WindowPane::LiveResize() {
  mLiveResizeQueried = true;
  return mLiveResize;
}

void WindowPane::Resizing() {
  if (LiveResize()) Resized();
}

bool WindowPane::WaitWhileVisible() {
  while (mWantVisible) {
    if (RuntimeQuitRequested()) return true;
    RuntimeDoEventsOnce(true);
  }
  return false;
}

// Colours and drawing

void WindowPane::SetBackColor(uint32_t colour) {
  if (mHasBackColor && colour == mBackColor) return;
  mHasBackColor = true;
  mBackColor = colour;
}

void WindowPane::RemoveBackColor() {
  if (!mHasBackColor) return;
  mHasBackColor = false;
  InvalidateBounds(true);
}

void WindowPane::Invalidate() { PaneInvalidate(this); }

void WindowPane::PaintBackground(Graphics* port) {
  if (!port) {
    RuntimeReportFailure(kFailureDialog, kErrorFailedAssertion, "../Common/ClassLib/window",
                         __LINE__, "gfx", nullptr);
    return;
  }
  RGBColor colour;
  if (mHasBackColor) {
    colour = PortColour(mBackColor);
  } else {
    GdkColor base = gtk_widget_get_default_style()->bg[GTK_STATE_NORMAL];
    colour.red = base.red, colour.green = base.green, colour.blue = base.blue;
  }
  port->SetForeColor(colour);
  port->FillRect(Bounds());
}

void WindowPane::Paint(Graphics* port) {
  if (mHasBackColor) {
    QN::Rect all = {0, 0, (int16_t)Height(), (int16_t)Width()};
    // Filled rather than cleared: clearing shows the GDK window's own
    // background, not the port's back colour.
    port->SetForeColor(PortColour(mBackColor));
    port->FillRect(all);
  }
  DrawContent(port);
  if (!Closing()) ContainerPane::Paint(port);
}

// Named values

void WindowPane::SetNamedValue(const string& name, int32_t value) {
  for (NamedValue& entry : mNamedValues)
    if (entry.name.Compare(name) == 0) {
      entry.value = value;
      return;
    }
  mNamedValues.push_back({name, value});
}

bool WindowPane::GetNamedValue(const string& name, int32_t* value) const {
  for (const NamedValue& entry : mNamedValues)
    if (entry.name.Compare(name) == 0) {
      *value = entry.value;
      return true;
    }
  *value = 0;
  return false;
}

bool WindowPane::ContentHasPane(SubPane* pane) const {
  return std::find(mPanes.begin(), mPanes.end(), pane) != mPanes.end();
}

// Pane operations

namespace {

// The pane's bounds as its delegate adjusts them for hit testing.
bool PaneHolds(SubPane* pane, int32_t x, int32_t y) {
  QN::Rect r = pane->Bounds();
  if (PaneDelegate* delegate = pane->Delegate()) delegate->AdjustRect(pane, &r);
  QN::Point p = {y, x};
  return QN::PtInRect(p, &r);
}

}  // namespace

bool WindowPane::MouseDown(int32_t x, int32_t y, int32_t modifiers) {
  mMouseDownPane = nullptr;
  if (Closing() || mPanes.empty()) return false;
  std::vector<SubPane*> panes = mPanes;
  for (auto it = panes.rbegin(); it != panes.rend() && !Closing(); ++it) {
    SubPane* pane = *it;
    if (!ContentHasPane(pane) || !pane->Shown() || !PaneHolds(pane, x, y)) continue;
    // The pane's handler may close it: a closed pane took the click.
    bool handled = false;
    switch (PaneCallApplication(pane, [&] { handled = pane->MouseDown(x, y, modifiers); })) {
      case PaneCallResult::kRefused: continue;
      case PaneCallResult::kDied: return true;
      case PaneCallResult::kAlive: break;
    }
    if (handled) return true;
    if (!pane->LetsClicksThrough()) {
      mMouseDownPane = pane;
      return true;
    }
  }
  return false;
}

bool WindowPane::MouseWheel(int32_t x, int32_t y, int32_t delta) {
  std::vector<SubPane*> panes = mPanes;
  for (auto it = panes.rbegin(); it != panes.rend(); ++it) {
    SubPane* pane = *it;
    if (!ContentHasPane(pane) || !pane->Shown() || !PaneHolds(pane, x, y)) continue;
    if (OfferWheel(pane, x, y, delta) || pane->MouseWheel(x, y, delta)) return true;
  }
  return false;
}

namespace {

// The window's panes, each before its children.
void CollectTree(SubPane* pane, std::vector<SubPane*>* out) {
  for (SubPane* child : pane->Children()) {
    if (child->GetParent() != pane) continue;
    out->push_back(child);
    CollectTree(child, out);
  }
}

}  // namespace

// Activation reaches every pane of the window (an embedded window hears
// its own Activate and Deactivate through its pane). A pane's notice may
// run the application, which may close panes or the window: the walk goes
// over the tree as it stood and skips what has left it. The caller holds
// the window for the call.
void WindowPane::PassActivation(bool active) {
  std::vector<SubPane*> panes;
  CollectTree(this, &panes);
  if (!active) std::reverse(panes.begin(), panes.end());
  for (SubPane* pane : panes) {
    if (EventsHeld()) return;
    if (!HasDescendant(pane, true) || pane->EventsHeld()) continue;
    if (active)
      pane->Activate();
    else
      pane->Deactivate();
  }
}

void WindowPane::Activate() {
  ContainerPane::Activate();
  PassActivation(true);
  if (EventsHeld() || !GivesFocusOnActivation()) return;
  GiveFocusBack();
}

// The keyboard leaves the window: the pane that had it hears LostFocus.
// GTK keeps the window's focus widget, and the window its focus pane, for
// the window's return; neither is cleared. A floating window gives no pane
// the keyboard when it is activated: it keeps no GTK focus widget either,
// which would take keys that no KeyDown told of.
void WindowPane::Deactivate() {
  SubPane* focus = dynamic_cast<SubPane*>(RuntimeGetFocusView());
  if (focus && SubPane::GetOwnerWindow(focus) == this) {
    if (GivesFocusOnActivation())
      PaneSetFocusView(nullptr);
    else
      WindowClearKeyboardFocus();
  }
  PassActivation(false);
  ContainerPane::Deactivate();
}

bool WindowPane::KeyDownToParent(int32_t character, int32_t modifiers, int32_t keyCode) {
  if (!RuntimeIsCancelKeystroke(character, keyCode, modifiers)) return false;
  if (SubPane* button = FindCancelButton()) button->PressButton();
  return true;
}

void WindowPane::Close() {
  // Hiding an active window takes the focus away as deactivation always
  // has (its LostFocus included, unless the window's close had begun
  // before: a view's does); a pane that still holds it afterwards (the
  // window was not active) is forgotten without an event when the pane's
  // close begins, since the window is going.
  Hide();
  ContainerPane::Close();
}

void WindowPane::SetPaneOrder(SubPane* pane, SubPane* after) {
  auto at = std::find(mPanes.begin(), mPanes.end(), pane);
  if (at == mPanes.end()) return;
  if (after) {
    auto place = std::find(mPanes.begin(), mPanes.end(), after);
    // An unknown neighbour would drop the pane from the drawing order:
    // it keeps its place instead.
    if (place == mPanes.end()) return;
  }
  mPanes.erase(at);
  if (!after) {
    mPanes.insert(mPanes.begin(), pane);
    return;
  }
  mPanes.insert(std::find(mPanes.begin(), mPanes.end(), after) + 1, pane);
}
