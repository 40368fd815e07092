// The top-level pane: a ContainerPane that owns one GtkWindow (a GtkVBox
// holding an optional GtkMenuBar above the content GtkFixed, which is the
// pane's own widget) and is the root of a tree of control panes. It turns
// the GtkWindow's signals into pane operations, keeps the window's place on
// the screen and the geometry of its content area (below the menu bar),
// is shown lazily by the show pass of the main loop, and is placed by a
// placement mode. Every window is one, newest first on one global list;
// the dialect's windows derive from it (RuntimeViewWindow).
//
// The window kinds 0-12 decide modality, decoration and the layer used to
// find the front window when a new one is placed; kind 11 is kept as 8 and
// kind 12 as 1, so later tests of the kind see those.
#pragma once
#include <stdint.h>

#include <vector>

#include "support/memory/GObjectRef.h"
#include "support/platform/GtkForward.h"
#include "support/strings/String.h"
#include "ui/subpane/SubPane.h"

enum { kWindowProcIdUndecorated = 1040 };

class WindowPane : public ContainerPane {
 public:
  // A window pane without widgets of its own (tests set them with
  // SetWindowWidgets).
  explicit WindowPane(const QN::Rect& bounds);
  // Builds the GtkWindow: title, bounds in screen coordinates, kind 0-12,
  // close box, owner and zoom box (no effect), resizable, procedure id
  // (1040: undecorated). Its signals are not connected here: the handlers
  // reach the drag in progress and the menus, which build on the panes,
  // so whoever makes a window connects them first thing
  // (WindowConnectSignals, ui/windows/WindowSignals.h).
  WindowPane(const string& title, const QN::Rect& bounds, int32_t kind, bool closeBox,
             uint32_t owner, bool resizable, bool zoomBox, int32_t procId);
  // Leaves the window lists and destroys the GtkWindow.
  ~WindowPane() override;

  // The head of the global list of windows (newest first) and the link.
  static WindowPane* FirstWindow();
  WindowPane* NextWindow() const { return mNextWindow; }

  // SubPane
  bool IsWindow() override { return true; }
  void BecomeCurrent() override {}
  void StopBeingCurrent() override {}
  void Paint(Graphics* port) override;
  bool MouseDown(int32_t x, int32_t y, int32_t modifiers) override;
  void Activate() override;
  void Deactivate() override;
  bool KeyDown(int32_t character, int32_t modifiers, int32_t keyCode) override { return false; }
  bool KeyDownToParent(int32_t character, int32_t modifiers, int32_t keyCode) override;
  void DrawOnExpose() override { Draw(); }
  void Close() override;
  bool MouseWheel(int32_t x, int32_t y, int32_t delta) override;
  // A window's bounds are its content area; GTK places its widgets, and
  // the children keep their places.
  void SetBounds(const QN::Rect& rect, bool redraw) override;

  // The window's own operations.
  virtual bool ContextualMenuKey(int32_t x, int32_t y) { return false; }
  // Passes the window's activation (or deactivation) to every pane in it.
  void PassActivation(bool active);
  virtual void DrawContent(Graphics* port) {}
  // Forgets the ShowWithin parent and runs the show pass; true.
  virtual bool FlushShow();
  virtual void Invalidate();
  virtual bool IsModal();
  virtual bool IsRuntimeWindow() { return false; }
  // The dialect Window object this pane is the view of (no reference
  // added): null for the runtime's own windows, and once the view has let
  // go of its object while it closes.
  virtual RuntimeObject* RunWindow() const { return nullptr; }
  virtual void MoveContent(int32_t x, int32_t y, bool byProgram);
  virtual void ResizeContent(int32_t width, int32_t height, bool byProgram);
  virtual void Moved() {}
  virtual void Resizing();
  virtual void SetPaneOrder(SubPane* pane, SubPane* after);
  virtual void Resized() {}
  // Minimum height and width, maximum height and width as top, left,
  // bottom, right; all zero: no limits.
  virtual void GetSizeLimits(QN::Rect* limits) {}
  // True stops GTK's delete.
  virtual bool CloseRequest() { return false; }
  virtual void Minimized() { mMinimized = true; }
  virtual void Maximized() { mMaximized = true; }
  virtual void Restored() { mMaximized = mMinimized = false; }
  virtual SubPane* GetFocusPane();
  // The window is active again: its focus pane gets GTK's keyboard focus
  // where GTK does not hold it within the pane any more (caret and
  // selection as the pane had them), then the runtime's (GotFocus).
  void GiveFocusBack();
  // Whether activation gives the focus pane the keyboard: every kind but
  // the floating ones (1 and 7).
  bool GivesFocusOnActivation() const { return mKind != 1 && mKind != 7; }
  virtual bool LiveResize();
  // The menu enabling pass's step for the window itself, after its
  // controls' (the dialect's windows raise their EnableMenuItems).
  virtual void EnableWindowMenuItems() {}
  // A size GTK gives the window (its whole size, menu bar included): one
  // the program did not ask for is the user resizing it live, and the
  // window hears Resizing at once (Resized follows from the show pass).
  void UserResizeStep(int32_t width, int32_t height);
  // While the window lays its panes out for such a step: the size it lays
  // them out for, and true.
  bool LayingOutLive() const { return mLayingOutLive; }
  const QN::Rect& LiveContentSize() const { return mLiveContentSize; }

  void Show();
  void Hide();
  bool IsVisible() const { return mWantVisible; }
  void ShowWithin(WindowPane* parent, int32_t facing);
  void SetTitle(const string& title);
  const string& Title() const { return mTitle; }
  void Maximize();
  void Minimize();
  void Restore();
  void SetBackColor(uint32_t colour);
  void RemoveBackColor();
  bool HasBackColor() const { return mHasBackColor; }
  uint32_t BackColor() const { return mBackColor; }
  void PaintBackground(Graphics* port);
  // While visible, runs blocking loop iterations; true when the quit flag
  // ended the wait, false once the window is hidden.
  bool WaitWhileVisible();
  void SetNamedValue(const string& name, int32_t value);
  bool GetNamedValue(const string& name, int32_t* value) const;
  bool ContentHasPane(SubPane* pane) const;

  int32_t Kind() const { return mKind; }
  bool Resizable() const { return mResizable; }
  void SetResizable(bool on) { mResizable = on; }
  bool IsMaximized() const { return mMaximized; }
  bool IsMinimized() const { return mMinimized; }
  void SetPlacementCode(int32_t code) { mPlacementCode = code; }
  const QN::Rect& ContentBounds() const { return mContentBounds; }
  bool MenuBarSpaceAdded() const { return mMenuBarSpaceAdded; }
  void SetMenuBarSpaceAdded(bool on) { mMenuBarSpaceAdded = on; }
  void SetHasMenuBar(bool on) { mHasMenuBar = on; }

  // The GtkWindow, the box holding a menu bar above the content (or null),
  // and the content GtkFixed.
  GtkWidget* TopLevel() const { return mTopLevel.Get(); }
  GtkWidget* ContentBox() const { return mContentBox; }
  GtkWidget* Fixed() const { return GetWidget(); }
  // Whether the window shows a menu bar (its height offsets the content).
  virtual bool ShowsMenuBar() { return mHasMenuBar; }

  std::vector<SubPane*>& Panes() { return mPanes; }
  // The window's focus pane: the pane that had the keyboard last in the
  // window (the window itself when it took the keyboard without a
  // control), however it got it. The window is its one owner: every move
  // of the keyboard to a pane records it (PaneSetFocusView), GTK's own
  // moves included (FocusWidgetChanged); a pane that closes, hides or is
  // disabled is forgotten. When the window is activated again, the focus
  // pane gets the keyboard back (GiveFocusBack).
  SubPane* FocusPane() const { return mFocusPane; }
  void SetFocusPane(SubPane* pane) { mFocusPane = pane; }
  // GTK moved the window's keyboard focus to the widget (null: to none):
  // the runtime's focus follows it to the pane that shows the widget.
  void FocusWidgetChanged(GtkWidget* widget);
  // The innermost pane of the window whose widget is the widget or holds
  // it; null when none does.
  SubPane* PaneOfWidget(GtkWidget* widget);
  SubPane* MouseDownPane() const { return mMouseDownPane; }
  void SetMouseDownPane(SubPane* pane) { mMouseDownPane = pane; }

  // The show pass's work for this window (WindowShowPending runs it for
  // every window).
  void ShowPendingStep();
  // The first-show steps ("show" signal).
  void FirstShow();
  // The size-limit hints ("configure-event").
  void ApplySizeLimits();

 protected:
  // The wheel over a pane, before the pane's own MouseWheel (x, y in window
  // coordinates): true when it was taken there and the pane must not
  // scroll. The dialect's windows offer it to the pane's control.
  virtual bool OfferWheel(SubPane* pane, int32_t x, int32_t y, int32_t delta) { return false; }
  // Takes a reference to the GtkWindow and connects the generic signal
  // handlers to it (a press on the window's background reaches the window
  // there); fixed becomes the pane's widget; box may be null.
  void SetWindowWidgets(GtkWidget* topLevel, GtkWidget* box, GtkWidget* fixed);

 private:
  void Link();
  void Unlink();
  void BuildWidgets(const QN::Rect& bounds, int32_t kind, int32_t procId);

  bool mLiveResizeQueried = false;
  bool mLayingOutLive = false;
  QN::Rect mLiveContentSize = {0, 0, 0, 0};
  bool mLiveResize = false;
  bool mMaximized = false;
  bool mMinimized = false;
  WindowPane* mNextWindow = nullptr;
  int32_t mFacing = 2;
  int32_t mPlacementCode = -2;
  int32_t mKind = 8;
  bool mWantVisible = true;
  bool mResizable = true;
  bool mSizeSetByProgram = false;
  bool mMovedByProgram = false;
  bool mHasBackColor = false;
  uint32_t mBackColor = 0xFFFFFF;
  struct NamedValue {
    string name;
    int32_t value;
  };
  std::vector<NamedValue> mNamedValues;
  string mTitle;
  bool mMenuBarSpaceAdded = false;
  bool mHasMenuBar = false;
  GObjectRef<GtkWidget> mTopLevel;
  GtkWidget* mContentBox = nullptr;
  QN::Rect mContentBounds = {0, 0, 0, 0};
  std::vector<SubPane*> mPanes;
  SubPane* mFocusPane = nullptr;
  SubPane* mMouseDownPane = nullptr;
};

// The layer of a kind, for finding the front window of the same layer.
int32_t WindowKindLayer(int32_t kind);
// The kind as the window keeps it (11 as 8, 12 as 1).
int32_t WindowStoredKind(int32_t kind);
// Whether a kind makes the GtkWindow modal, and whether it has decorations.
bool WindowKindIsGtkModal(int32_t kind);
bool WindowKindDecorated(int32_t kind);

// The content area on the screen.
void WindowGetContentBounds(WindowPane* window, QN::Rect* out);
// The show pass over every window, newest first.
void WindowShowPending();
// The placement of a new window: bounds in and out, placement 0-5, kind.
void WindowPlace(QN::Rect* bounds, int32_t placement, int32_t kind);
// Keeps a rectangle on a screen (modes 0-3).
void WindowPlacementOrigin(QN::Rect* bounds, int32_t mode);
// The screen that best holds the rectangle.
int32_t WindowScreenIndexForRect(const QN::Rect& rect);
// The screen's available area (the work area), and its whole area.
void WindowScreenAvailableBounds(int32_t screen, QN::Rect* out);
void WindowScreenBounds(int32_t screen, QN::Rect* out);
