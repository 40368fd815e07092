/*
 * Turns what happens to a window's pane into events of the Window object it carries. The
 * constructor links the view, the object and the chain together; Open then creates and attaches
 * the controls, and the pane operations raise events until Close breaks the links again. Handlers
 * may close the window from inside an event, so ViewClosing is asked before an event and often
 * again after one, and the object is not touched once the close has let it go. Window and control
 * references are held while handlers run over them.
 */
#include "ui/windows/RuntimeViewWindow.h"

#include <glib.h>

#include <vector>

#include "graphics/port/Graphics.h"
#include "graphics/pictures/Picture.h"
#include "graphics/pictures/RuntimeGraphics.h"
#include "objects/core/ObjectRef.h"
#include "pane/PanePorts.h"
#include "runtime/loop/MainLoopViews.h"
#include "support/report/FailureReport.h"
#include "ui/drag/DragDrop.h"
#include "ui/menus/MenuPopUp.h"
#include "ui/windows/MenuBarHiding.h"
#include "ui/subpane/PaneCall.h"
#include "ui/subpane/PaneRef.h"
#include "ui/controlbase/Control.h"
#include "ui/controlbase/ControlForWindow.h"
#include "ui/controlbase/HigherControls.h"
#include "ui/windows/WindowEmbedding.h"
#include "ui/windows/WindowObject.h"
#include "ui/windows/WindowObjectInternal.h"
#include "ui/windows/WindowSignals.h"

namespace {

// Linked through mNextView. The constructor pushes here and only the destructor unlinks, so a view
// that is closed but not yet destroyed can still be met on the chain.
RuntimeViewWindow* gChainHead = nullptr;

// Moves a rectangle to the origin, in the order top, left, bottom, right: top 50, left 20, bottom
// 350, right 420 gives 0, 0, 300, 400.
QN::Rect ContentSize(const QN::Rect& r) {
  return QN::Rect{0, 0, (int16_t)(r.bottom - r.top), (int16_t)(r.right - r.left)};
}

// The controls of the window and, after each embedding control, those of
// the window it stands for, in the map's order, each held for the walk.
void CollectInto(RuntimeObject* window, std::vector<ObjectRef>* controls, int depth, bool inner) {
  WindowControlMap* map = window ? WindowFields(window)->controls : nullptr;
  // Windows that embed one another in a ring would recurse without end; the walk stops below level
  // 64. A window embedding itself directly is already refused by the test before the recursive
  // call.
  if (!map || depth > 64) return;
  for (auto& entry : *map) {
    if (!IsControl(entry.second)) continue;
    controls->emplace_back(entry.second);
    RuntimeObject* embedded = inner ? EmbeddedWindowControlWindow(entry.second) : nullptr;
    if (embedded && embedded != window) CollectInto(embedded, controls, depth + 1, true);
  }
}

// With inner false the walk stays with the window's own controls, as Open wants when it attaches
// them; mouse moves and the close take the embedded ones too.
std::vector<ObjectRef> CollectControls(RuntimeObject* window, bool inner = true) {
  std::vector<ObjectRef> controls;
  CollectInto(window, &controls, 0, inner);
  return controls;
}

}  // namespace

RuntimeViewWindow::RuntimeViewWindow(RuntimeObject* window, const QN::Rect& bounds, int32_t kind)
    : WindowPane(string(WindowFields(window)->title), bounds, kind, WindowFields(window)->closeBox,
                 0, WindowFields(window)->resizeable, WindowFields(window)->zoomBox,
                 WindowFields(window)->macProcId),
      mObject(window) {
  WindowConnectSignals(this);
  // WindowPaneIsRuntimeViewWindow recognises the view by this named value, so the name must stay
  // the same in both places.
  SetNamedValue(string("RuntimeViewWindow"), 1);
  mNextView = gChainHead;
  gChainHead = this;
  // This hold is given back once, by Close or else by the destructor; a null mObject tells the
  // destructor that Close has already done it.
  RuntimeLockObject(window);
  // The three handlers are looked up once, here. Minimized, Maximized and Restored raise nothing
  // when the one found was null.
  mMinimizeHandler = WindowMinimizeEvent.HandlerOf(window);
  mMaximizeHandler = WindowMaximizeEvent.HandlerOf(window);
  mRestoreHandler = WindowRestoreEvent.HandlerOf(window);
  WindowFields(window)->nativeWindow = this;
}

RuntimeViewWindow::~RuntimeViewWindow() {
  // Walking by the address of each link lets the head and a view further down be unlinked in the
  // same way.
  for (RuntimeViewWindow** at = &gChainHead; *at; at = &(*at)->mNextView)
    if (*at == this) {
      *at = mNextView;
      break;
    }
  if (RuntimeObject* window = mObject) {
    mObject = nullptr;
    // The object may point to another view by now, and that link must survive.
    if (WindowFields(window)->nativeWindow == this) WindowFields(window)->nativeWindow = nullptr;
    RuntimeUnlockObject(window);
  }
}

RuntimeViewWindow* RuntimeViewWindow::ChainHead() { return gChainHead; }

void RuntimeViewWindow::Open() {
  RuntimeObject* window = mObject;
  WindowObject* w = WindowFields(window);
  if (w->menuBar) WindowInstallMenuBar(window);
  if (!w->visible) Hide();
  // The flag lives in the object, so CreateControls is raised once for it. Resizing and Resized
  // also wait for the flag, as there is nothing to lay out before.
  if (!w->controlsCreated) {
    WindowCreateControlsEvent.Raise(window);
    w->controlsCreated = 1;
  }
  WindowAddMenuHandlersEvent.Raise(window, window);
  for (ObjectRef& control : CollectControls(window, false)) {
    // Attaching a control can end in the window being closed; the remaining controls must then
    // stay unattached.
    if (ViewClosing()) return;
    if (ControlPane(control.Get())) continue;
    ControlSetWindow(control.Get(), window, this);
    ControlAttach(control.Get());
  }
  if (w->hasBackColor) SetBackColor((uint32_t)w->backColor);
  if (w->balloonHelp) SetBalloonHelp(string(w->balloonHelp));
  if (w->fullScreen || w->fullScreenPending) {
    // The flag is cleared first so that the setter starts from a window that is not marked full
    // screen and is asked to make it so.
    w->fullScreen = 0;
    windowFullScreenSetter(window, 0, 1);
  }
  WindowSetupBindingsEvent.Raise(window);
}

// Mouse

bool RuntimeViewWindow::MouseDown(int32_t x, int32_t y, int32_t modifiers) {
  if (WindowPane::MouseDown(x, y, modifiers)) return true;
  // A pane's handler may have closed the window; the click then counts as taken and no MouseDown
  // follows.
  if (ViewClosing()) return true;
  if (!WindowMouseDownEvent.Raise(mObject, x, y)) return false;
  // The view becomes the tracking view only when MouseDown answered True and its handler left the
  // window open.
  if (!ViewClosing()) RuntimeSetTrackingView(this);
  return true;
}

void RuntimeViewWindow::MouseUp(int32_t x, int32_t y) {
  if (!ViewClosing()) WindowMouseUpEvent.Raise(mObject, x, y);
}

int32_t RuntimeViewWindow::MouseDrag(int32_t x, int32_t y) {
  if (!ViewClosing()) {
    PaneCallApplication(this, [&] { WindowMouseDragEvent.Raise(mObject, x, y); });
  }
  return y;
}

void RuntimeViewWindow::MouseMove(int32_t x, int32_t y) {
  if (ViewClosing()) return;
  // Two passes over the same held list: every exit is sent before the first enter, so moving from
  // one control to its neighbour gives MouseExit, then MouseEnter. Both passes run from the last
  // control to the first.
  std::vector<ObjectRef> controls = CollectControls(mObject);
  QN::Point p = {y, x};
  auto inside = [&](SubPane* pane) { return pane && pane->Shown() && QN::PtInRect(p, &pane->Bounds()); };
  for (auto it = controls.rbegin(); it != controls.rend() && !ViewClosing(); ++it) {
    SubPane* pane = ControlPane(it->Get());
    // A control that has lost its pane counts as outside, so it still hears the MouseExit that is
    // due.
    if (inside(pane) || !ControlMouseInside(it->Get())) continue;
    if (pane) {
      pane->SetMouseInside(false);
      pane->MouseExit();
    }
    ControlMouseExit(it->Get());
  }
  for (auto it = controls.rbegin(); it != controls.rend() && !ViewClosing(); ++it) {
    PaneRef pane(ControlPane(it->Get()));
    if (!inside(pane.Get())) continue;
    QN::Rect bounds = pane->Bounds();
    if (!ControlMouseInside(it->Get())) {
      pane->SetMouseInside(true);
      pane->MouseEnter();
      ControlMouseEnter(it->Get());
      // The enter handlers may have closed the window or removed the pane, so both are tested
      // before the pane is used again.
      if (ViewClosing() || !pane) continue;
    }
    // Panes and controls get the point relative to their own corner: x 130, y 75 over a pane at
    // left 100, top 50 arrives as 30, 25.
    pane->MouseMove(x - bounds.left, y - bounds.top);
    ControlMouseMove(it->Get(), x - bounds.left, y - bounds.top);
  }
  if (!ViewClosing()) WindowMouseMoveEvent.Raise(mObject, x, y);
}

void RuntimeViewWindow::NotifyDelegate(int32_t, int32_t) {
  RuntimeObject* item = CurrentDragItem();
  if (item && !ViewClosing()) WindowDropObjectEvent.Raise(mObject, item);
}

void RuntimeViewWindow::MouseEnter() {
  if (!ViewClosing()) WindowMouseEnterEvent.Raise(mObject);
}

void RuntimeViewWindow::MouseExit() {
  if (!ViewClosing()) WindowMouseExitEvent.Raise(mObject);
}

bool RuntimeViewWindow::OfferWheel(SubPane* pane, int32_t x, int32_t y, int32_t delta) {
  // The second test catches a MouseWheel handler that closed the window; the true answer keeps the
  // pane from scrolling afterwards.
  return ViewClosing() || ControlOfferWheel(pane, x, y, delta) || ViewClosing();
}

bool RuntimeViewWindow::MouseWheel(int32_t x, int32_t y, int32_t delta) {
  if (ViewClosing()) return true;
  if (WindowPane::MouseWheel(x, y, delta)) return true;
  if (ViewClosing()) return true;
  return WindowMouseWheelEvent.Raise(mObject, x, y, delta);
}

// Activation and keys

// A contextual click that showed the application's menu took the click,
// whatever the user chose from it (nothing, or an item no handler took):
// the widget under it shows no menu of its own after it (a text field's
// Cut, Copy, Paste). Without one, the widget's own menu is the one menu.
bool RuntimeViewWindow::ContextClick(int32_t x, int32_t y, int32_t modifiers) {
  // The count is taken before the pane sees the click, so a menu shown at any step below makes it
  // differ.
  uint32_t shown = MenuPopUpsShown();
  if (WindowPane::ContextClick(x, y, modifiers)) return true;
  return ContextualMenuKey(x, y) || MenuPopUpsShown() != shown;
}

void RuntimeViewWindow::Activate() {
  WindowPane::Activate();
  if (ViewClosing()) return;
  if (WindowFields(mObject)->menuBarVisible)
    ClearMenuBarHiddenFlag();
  else
    SetMenuBarHiddenFlag();
  WindowActivateEvent.Raise(mObject);
}

void RuntimeViewWindow::Deactivate() {
  WindowPane::Deactivate();
  if (!ViewClosing()) WindowDeactivateEvent.Raise(mObject);
}

bool RuntimeViewWindow::KeyDownWide(int32_t character, int32_t modifiers, int32_t keyCode) {
  if (ViewClosing()) return false;
  string key;
  if (character <= 127) {
    char byte = (char)character;
    key = string(&byte, 1, kEncodingASCII);
  } else {
    gunichar c = (gunichar)character;
    // g_unichar_to_utf8 writes at most six bytes and no terminator, hence the length passed on.
    // Character 233 becomes the two bytes C3 A9.
    char utf8[8];
    int n = g_unichar_to_utf8(c, utf8);
    key = string(utf8, n, kEncodingUTF8);
  }
  // The window and the embedded windows it serves, innermost first; the
  // first that takes the key ends the walk.
  std::vector<ObjectRef> targets;
  WindowCollectEventTargets(mObject, &targets);
  for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
    if (WindowKeyDownEvent.Raise(it->Get(), key.Storage())) return true;
    if (ViewClosing()) return false;
  }
  return WindowPane::KeyDownWide(character, modifiers, keyCode);
}

void RuntimeViewWindow::EnableWindowMenuItems() {
  if (ViewClosing()) return;
  std::vector<ObjectRef> targets;
  WindowCollectEventTargets(mObject, &targets);
  for (auto it = targets.rbegin(); it != targets.rend() && !ViewClosing(); ++it)
    WindowEnableMenuItemsEvent.Raise(it->Get());
}

// Geometry

void RuntimeViewWindow::Moved() {
  if (ViewClosing()) return;
  WindowRefreshBounds(mObject);
  WindowMovedEvent.Raise(mObject);
}

void RuntimeViewWindow::Resizing() {
  if (ViewClosing() || !WindowFields(mObject)->controlsCreated) return;
  // The event comes before the layout here, while Resized lays out and refreshes the bounds first,
  // so that its handler finds the final geometry. The handler may close the window, hence the
  // second test.
  WindowResizingEvent.Raise(mObject);
  if (ViewClosing()) return;
  SetBoundsAndLayout(LayingOutLive() ? LiveContentSize() : ContentSize(ContentBounds()), true);
}

void RuntimeViewWindow::Resized() {
  if (ViewClosing() || !WindowFields(mObject)->controlsCreated) return;
  SetBoundsAndLayout(ContentSize(ContentBounds()), true);
  WindowRefreshBounds(mObject);
  WindowResizedEvent.Raise(mObject);
}

void RuntimeViewWindow::GetSizeLimits(QN::Rect* limits) {
  WindowPane::GetSizeLimits(limits);
  WindowObject* w = WindowFields(mObject);
  // Top and left carry the minimums, bottom and right the maximums. A zero leaves the pane's own
  // limit: with only minWidth set to 200, just left changes.
  if (w->minHeight) limits->top = w->minHeight;
  if (w->minWidth) limits->left = w->minWidth;
  if (w->maxHeight) limits->bottom = w->maxHeight;
  if (w->maxWidth) limits->right = w->maxWidth;
}

void RuntimeViewWindow::Minimized() {
  WindowPane::Minimized();
  if (mMinimizeHandler && !ViewClosing()) WindowMinimizeEvent.Raise(mObject);
}

void RuntimeViewWindow::Maximized() {
  WindowPane::Maximized();
  if (mMaximizeHandler && !ViewClosing()) WindowMaximizeEvent.Raise(mObject);
}

void RuntimeViewWindow::Restored() {
  WindowPane::Restored();
  if (mRestoreHandler && !ViewClosing()) WindowRestoreEvent.Raise(mObject);
}

// Drawing

void RuntimeViewWindow::DrawContent(Graphics* port) {
  if (!port || !port->GetPane()) {
    RuntimeReportFailure(kFailureDialog, kErrorFailedAssertion, "../Common/RuntimeWindow",
                         __LINE__, "thePane", nullptr);
    return;
  }
  WindowObject* w = WindowFields(mObject);
  // The backdrop goes first, so that what the Paint handler draws lies over it.
  if (w->backdrop) {
    PictureObject* picture = reinterpret_cast<PictureObject*>(w->backdrop);
    if (picture->drawable)
      port->DrawPictureScaled(Left(), Top(), picture->width, picture->height, picture->drawable,
                              0, 0, picture->transparent != 0);
  }
  // Without a Paint handler no Graphics object is made for the drawing.
  if (!WindowPaintEvent.IsHandled(mObject)) return;
  RuntimeObject* g = GraphicsObjectOnBorrowedPort(port);
  if (!g) return;
  WindowPaintEvent.Raise(mObject, g);
  // The port is only borrowed for this call. It is detached before the object is released, because
  // the handler may have kept a reference to the object.
  GraphicsObjectDetachPort(g);
  RuntimeUnlockObject(g);
}

// Closing

bool RuntimeViewWindow::CloseRequest() {
  if (!mObject) return false;
  // Whether the close was cancelled or went ahead, GTK has nothing left to
  // delete: a closed view destroys its own GtkWindow.
  WindowCloseWithControls(mObject, false);
  return true;
}

void RuntimeViewWindow::Close() {
  if (mViewClosing) return;
  // Holds the view while the handlers below run; each way out of the method gives the hold back.
  Lock();
  // The keyboard focus leaves the window before its close begins: the
  // control that held it hears LostFocus (and a field writes its bound
  // source then) while the window still stands, before any Close. Its
  // handler may close the window itself, which is then closed.
  SubPane* focus = dynamic_cast<SubPane*>(RuntimeGetFocusView());
  if (focus && GetOwnerWindow(focus) == this) WindowClearKeyboardFocus();
  if (mViewClosing) {
    Unlock();
    return;
  }
  // From here on the window's panes raise no event (their Close excepted),
  // and a focus the LostFocus handler gave one of them is forgotten.
  mViewClosing = true;
  ForgetViews();
  RuntimeObject* window = mObject;
  {
    ObjectRef hold(window);
    // Collected before any Close runs, so a handler that changes the control map does not disturb
    // the walk. Controls close last to first, those of embedded windows included, and the window's
    // own Close comes after them.
    std::vector<ObjectRef> controls = CollectControls(window);
    for (auto it = controls.rbegin(); it != controls.rend(); ++it) ControlSendClose(it->Get());
    WindowCloseEvent.Raise(window);
  }
  // No member may be touched after a true answer; WindowCloseWithControls heeds the same answer
  // before it calls Close.
  if (Unlock()) return;
  WindowForgetImplicit(window);
  WindowReleaseControls(window);
  WindowObject* w = WindowFields(window);
  if (w->menuHandlers) w->menuHandlers->clear();
  WindowReleaseMenuBar(window);
  // Cleared ahead of the release so that the destructor does not release the object a second time.
  // The hold itself lasts until the unlock below, which keeps w usable in between.
  mObject = nullptr;
  if (w->nativeWindow == this) w->nativeWindow = nullptr;
  // The Graphics object may outlive the window in application code: its
  // port draws on this pane, so it is taken out and disposed of here, and
  // the object draws nowhere afterwards.
  if (w->graphics) {
    Graphics* port = GraphicsObjectPort(w->graphics);
    GraphicsObjectDetachPort(w->graphics);
    if (port) DisposeGraphics(port);
    RuntimeUnlockObject(w->graphics);
    w->graphics = nullptr;
  }
  // This may free the object, so neither window nor w is used after it.
  RuntimeUnlockObject(window);
  WindowPane::Close();
}

// The chain

LoopView* WindowChainHead() { return RuntimeViewWindow::ChainHead(); }

void WindowCloseAll() {
  // The head is read afresh each time, since a close can remove other windows as well. A head
  // still in place after its Close ends the loop, which would otherwise never finish. CancelClose
  // is not asked on this path.
  while (RuntimeViewWindow* head = RuntimeViewWindow::ChainHead()) {
    head->Close();
    if (RuntimeViewWindow::ChainHead() == head) break;
  }
}

bool WindowCloseWithControls(RuntimeObject* window, bool quitting) {
  if (!window) return false;
  RuntimeViewWindow* view = WindowFields(window)->nativeWindow;
  if (!view) return false;
  // Closing the view drops its hold on the object, whose fields are still written afterwards.
  ObjectRef hold(window);
  // Keeps the view across CancelClose, whose handler may itself close the window.
  view->Lock();
  if (WindowCancelClose(window, quitting)) {
    view->Unlock();
    return true;
  }
  if (!view->Unlock()) view->Close();
  WindowFields(window)->nativeWindow = nullptr;
  // The hidden flag follows the newest window left open.
  RuntimeViewWindow* newest = RuntimeViewWindow::ChainHead();
  while (newest && newest->ViewClosing()) newest = newest->NextView();
  // The loop above has passed over views that are closing but still linked. With no window left
  // the flag is cleared.
  if (newest && newest->Object() && !WindowFields(newest->Object())->menuBarVisible)
    SetMenuBarHiddenFlag();
  else
    ClearMenuBarHiddenFlag();
  return false;
}

void WindowRefreshBounds(RuntimeObject* window) {
  RuntimeViewWindow* view = WindowFields(window)->nativeWindow;
  // Without a view the stored bounds stay as they were.
  if (view) WindowFields(window)->bounds = view->ContentBounds();
}
