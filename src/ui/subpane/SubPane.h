// The pane that every control and every window is built on: a pane with a
// GTK widget, children, visibility (its own Visible state combined with the
// page of a tab or page panel it sits on), enabling that follows the
// parent, the keyboard-focus rules, mouse routing to the child under the
// pointer, a cursor, invalidation of its window's area, accepted drop types
// and a lock count that defers the destruction of a pane closed while in
// use.
//
// Lifetime: a pane is created into its container and lives until Close,
// then the last Unlock, deletes it. Code that calls into the application on
// a pane's behalf makes the call through PaneCallApplication
// (ui/subpane/PaneCall.h), which brackets it with LockChain and
// UnlockChain; when UnlockChain answers true the pane (or an ancestor) was
// destroyed during the call and must not be touched again. A pane's
// children are closed when it goes, so no pane outlives its parent: a
// child that a pane makes for itself (a list's scroll bars, heading
// buttons and cell editor) is its part and stays with it; the panes of
// other controls inside a closing control's pane are handed to the
// container that holds them then (ReleaseChildren).
//
// A pane is shown on screen exactly when Visible() and PageShown() are both
// set; hit testing, enter and exit, cursor choice and the drawing of
// children consider only such children.
#pragma once
#include <stdint.h>

#include <vector>

#include "objects/core/RuntimeObject.h"
#include "pane/Pane.h"
#include "support/memory/GObjectRef.h"
#include "support/platform/GtkForward.h"
#include "support/strings/String.h"

class WindowPane;
struct GTKCursor;
struct FontSpec;

// Pane state codes of ChangeState: enabling and showing, the notice of the
// pane's control (1000), and the control's action, as if clicked (2000).
enum {
  kPaneStateEnable = 5,
  kPaneStateDisable = 6,
  kPaneStateShow = 7,
  kPaneStateHide = 8,
  kPaneStateControl = 1000,
  kPaneStateAction = 2000,
};

class SubPane : public Pane {
 public:
  // parent may be null (a window). attach is for derived classes
  // (ContainerPane passes true) and changes nothing here. A pane created on
  // a window lands in the last pane of the window's pane list that encloses
  // its rectangle on the same panel page.
  SubPane(SubPane* parent, int32_t panelIndex, const QN::Rect& bounds, bool attach = false);
  ~SubPane() override;

  // The window at the top of the pane's parent chain, or null.
  static WindowPane* GetOwnerWindow(SubPane* pane);

  // View (main loop)
  bool MouseButtonHeld(int32_t* horizontal, int32_t* vertical) override;

  // Pane
  void BecomeCurrent() override;
  void StopBeingCurrent() override;
  bool IsInWindow() override { return true; }
  void Draw() override;
  bool MouseDown(int32_t x, int32_t y, int32_t modifiers) override;
  bool ContextClick(int32_t x, int32_t y, int32_t modifiers) override;
  void MouseMove(int32_t x, int32_t y) override;
  void ValidateBounds() override;
  void Validate(const QN::Rect& rect) override;
  GdkGC* GetGC() override;
  void ReleaseGC() override;
  GdkWindow* GetGdkWindow() override;

  // Lifetime. LockChain locks the pane and its ancestors (false, locking
  // nothing, when the pane is closing); UnlockChain unlocks the very panes
  // that the matching LockChain locked, whatever parent the pane has by
  // then, and answers true when one of them was closed meanwhile (the pane
  // or an ancestor is gone, or goes when an outer lock ends).
  virtual bool LockChain();
  virtual bool UnlockChain();
  virtual void Lock() { mLockCount++; }
  // True when the pane was destroyed (the count fell below 0).
  virtual bool Unlock();
  virtual void Close();
  // Whether the pane's events are held: its close has begun, it is being
  // destroyed, or the same holds for a pane above it (its window's close
  // included). A held pane raises nothing for the application: the event
  // guard (PaneCallEvent, ui/subpane/PaneCall.h) refuses it, it never
  // becomes the focus view, and from the moment its close begins the
  // runtime's focus, tracking and mouse-down views forget it. This is the
  // one place that decides it; every event path asks here.
  bool EventsHeld();

  // Tree
  virtual SubPane* GetOwner() { return this; }
  virtual SubPane* MouseTarget() { return this; }
  virtual SubPane* GetParent();
  virtual bool HasDescendant(SubPane* pane, bool deep);
  virtual bool Encloses(SubPane* pane, bool requireVisible, bool requireSamePanel);
  virtual bool AddChild(SubPane* pane);
  virtual void RemoveChild(SubPane* pane);
  virtual void SetParent(SubPane* pane);
  virtual void FindContainer(bool requireVisible, bool requireSamePanel);
  virtual void SetPanelIndex(int32_t index);
  // The pane's control closes: the panes of other controls inside it go to
  // the container that holds them now (the pane's own container when
  // nothing nearer does); its parts stay, and close with it.
  virtual void ReleaseChildren();
  // Marks the pane as a part of its parent (made by the parent for itself,
  // not a control's pane): it closes with the parent and is never handed
  // to another container.
  void SetPartOfParent() { mPartOfParent = true; }
  bool PartOfParent() const { return mPartOfParent; }
  virtual bool IsWindow() { return false; }
  virtual bool IsPagePanel() { return false; }
  virtual bool IsTabPanel() { return false; }
  // A tab or page panel's current page, counted from 1.
  virtual int32_t CurrentPage() { return 0; }
  // Whether the child is shown when this pane's page state is show: a tab
  // or page panel shows only the children of its current page.
  virtual bool ChildPageShown(SubPane* child, bool show) { return show; }
  virtual void Broadcast(int32_t value);
  virtual bool ForEachLeaf(bool (*callback)(SubPane* pane, void* data), void* data);
  // A question a pane passes up its parent chain: the base asks the parent
  // (0 at the top). Nothing in the window layer asks it; panes that serve
  // it (the plug-in control's) override it.
  virtual int32_t ParentChainQuery(int32_t value);
  // An extra notice the pane may serve; false when it does not.
  virtual bool PaneExtraNotice() { return false; }
  // A spare yes/no question of the protocol, kept for panes made for other
  // hosts: nothing here asks it. A plain pane answers yes; a tab panel, an
  // OLE container and a canvas answer no.
  virtual bool SpareQueryD() { return true; }

  // State
  virtual void Activate();
  virtual void Deactivate() {}
  virtual void NotifyDelegate(int32_t what, int32_t value);
  virtual bool CanTakeFocus();
  virtual bool HasFocusableExcept(SubPane* pane);
  virtual void FocusByTab() {}
  virtual int32_t ChangeState(int32_t code);
  virtual void SetEnabled(bool enable, bool redraw);
  virtual void SetVisible(bool show);
  virtual void SetPageShown(bool show);
  virtual void ShowWidget(bool show);
  virtual void SetBounds(const QN::Rect& rect, bool redraw);
  virtual void BoundsChanged() {}
  virtual void SetBoundsAndLayout(const QN::Rect& rect, bool layout);
  virtual void GetBounds(QN::Rect* out) { *out = Bounds(); }
  virtual bool GetVisibleBounds(QN::Rect* out);

  // Keys and menus
  virtual bool KeyDown(int32_t character, int32_t modifiers, int32_t keyCode) { return false; }
  virtual bool KeyDownToParent(int32_t character, int32_t modifiers, int32_t keyCode);
  virtual bool KeyDownWide(int32_t character, int32_t modifiers, int32_t keyCode);
  virtual bool EnableMenuItems();
  virtual bool HandleMenuCommand(RuntimeObject* menuItem);
  virtual bool GetBaseline(int32_t* value) { return false; }
  virtual void SetBalloonHelp(const string& text) {}
  virtual void SetDisabledBalloonHelp(const string& text) {}
  virtual SubPane* FindDefaultButton();
  virtual SubPane* FindCancelButton();
  virtual void PressButton() {}

  // Mouse
  virtual bool AdjustCursor(int32_t x, int32_t y);
  virtual bool StillDownAfterDelay();
  virtual bool MouseWheel(int32_t x, int32_t y, int32_t delta);
  virtual void AfterMouseDrag() {}
  virtual bool LetsClicksThrough() { return false; }

  // Drops: the data and file types the pane takes, newest first. Adding
  // one tells whether it is new; taking a type on, which also makes the
  // widget a drop destination, is the drag code's (PaneAcceptDropType,
  // ui/drag/DragDrop.h), which builds on the panes.
  bool AddDropType(const string& type);
  bool AddFileDropType(const string& type);
  // The topmost shown child whose bounds (as its delegate adjusts them)
  // hold the point in window-content coordinates, or null.
  SubPane* ShownChildAt(int32_t x, int32_t y);
  virtual SubPane* FindDropTarget(int32_t x, int32_t y);
  virtual bool DragOver(int32_t x, int32_t y, RuntimeObject* dragItem) { return true; }
  virtual void DragEnter(RuntimeObject* dragItem) {}
  virtual void DragExit(RuntimeObject* dragItem) {}

  // Drawing
  virtual void DrawOnExpose();
  virtual void InvalidateBounds(bool flag = true);
  // May change a rectangle before it is invalidated; false when it did not.
  virtual bool AdjustInvalidRect(QN::Rect* rect) { return false; }
  virtual void DrawChildren(Graphics* port);
  virtual void DrawAt(Graphics* port, int32_t h, int32_t v);
  virtual void DrawInto(Graphics* port, bool draw);
  virtual void ScrollRect(const QN::Rect& rect, int32_t dx, int32_t dy);
  virtual void SetHelpTag(const string& text);
  // The text font of a control's pane (controls with text override it).
  virtual void SetFont(const FontSpec& font) {}

  GtkWidget* GetWidget() const { return mWidget.Get(); }
  int32_t LockCount() const { return mLockCount; }
  RuntimeObject* RunControl() const { return mRunControl; }
  // The owning control, set once (a second call is a failure report).
  void SetRunControl(RuntimeObject* control);
  int32_t PanelIndex() const { return mPanelIndex; }
  bool Visible() const { return mVisible; }
  bool PageShown() const { return mPageShown; }
  bool Shown() const { return mVisible && mPageShown; }
  bool Enabled() const { return mEnabled; }
  bool Active() const { return mActive; }
  bool Closing() const { return mClosing; }
  const std::vector<SubPane*>& Children() const { return mChildren; }
  GTKCursor* Cursor() const { return mCursor; }
  // The cursor the pane shows with the pointer at the point (window-content
  // coordinates): its own cursor by default; null for none (the window's).
  virtual GTKCursor* CursorAt(int32_t x, int32_t y) { return mCursor; }
  // The pane's cursor (not owned); it takes effect at the next AdjustCursor.
  static void SetCursor(SubPane* pane, GTKCursor* cursor);
  static bool AcceptsDropType(SubPane* pane, const string& type);
  bool HasDropTypes() const { return !mDropTypes.empty() || !mFileDropTypes.empty(); }
  GtkTooltips* Tooltips() const { return mTooltips.Get(); }

  // Gives the pane the keyboard focus in its window (when it can take it).
  static void SetFocus(SubPane* pane);

 protected:
  // The widget that shows the pane (the pane keeps a reference and
  // destroys it with itself); the generic signal handlers are connected.
  void SetWidget(GtkWidget* widget);
  // Moves the whole subtree's bounds (not the widgets) for DrawAt.
  void OffsetSubtree(int32_t dh, int32_t dv);
  // Whether this pane's own close has begun: its Close ran, or it is being
  // destroyed. A window whose close begins before its pane's (the view of a
  // dialect window) answers true from then on.
  virtual bool CloseBegun() const { return mClosing || mDestroying; }
  // Called first thing by the destructors (a derived pane's runs before
  // SubPane's, and may reach GTK): the pane's events are held from here on.
  void BeginDestroying() { mDestroying = true; }
  // The pane's close begins: the runtime's focus, tracking and mouse-down
  // views forget it and every pane below it, without an event; a GTK focus
  // widget among them is unset.
  void ForgetViews();

 private:
  bool ShownChildHolds(SubPane* child, int32_t x, int32_t y);

  int32_t mLockCount = 0;
  RuntimeObject* mRunControl = nullptr;
  int32_t mPanelIndex;
  bool mVisible = true;
  bool mPageShown = true;
  bool mEnabled = true;
  bool mActive = true;
  bool mClosing = false;
  bool mDestroying = false;
  bool mPartOfParent = false;
  GTKCursor* mCursor = nullptr;
  std::vector<string> mDropTypes;      // newest first
  std::vector<string> mFileDropTypes;  // newest first
  SubPane* mParent = nullptr;
  std::vector<SubPane*> mChildren;
  // The panes each LockChain of this pane locked, innermost last.
  std::vector<std::vector<SubPane*>> mHeldChains;
  GObjectRef<GdkGC> mGC;
  GObjectRef<GtkWidget> mWidget;
  GObjectRef<GtkTooltips> mTooltips;
};

// A SubPane that serves as a plain container of GTK controls; windows and
// the builders of canvases, check boxes and tab and page panels build on it.
class ContainerPane : public SubPane {
 public:
  ContainerPane(SubPane* parent, int32_t panelIndex, const QN::Rect& bounds)
      : SubPane(parent, panelIndex, bounds, true) {}
};

// Clears the runtime focus view and unsets the GTK focus widget of the
// window the focus view is in (without one, of the frontmost window).
void WindowClearKeyboardFocus();
// Makes the pane (null: none) the runtime focus view: the old view hears
// FocusLost and the new one FocusGained, as RuntimeSetFocusView tells them,
// but a pane whose events are held hears neither: it does not take the
// focus, and as the old view it leaves without a FocusLost. The window
// layer moves the focus only through here, and the pane that has it then
// becomes its window's focus pane (WindowPane::FocusPane).
void PaneSetFocusView(SubPane* pane);

// Invalidation of an area of the pane's window (window-content coordinates).
void PaneInvalidateRect(SubPane* pane, const QN::Rect& rect);
extern "C" void PaneRefreshRect(SubPane* pane, int32_t left, int32_t top, int32_t right,
                                int32_t bottom);
extern "C" void PaneInvalidate(SubPane* pane);
// True while mouse button 1 is down (read from the pane's window).
bool PaneIsMouseDown(SubPane* pane);
// The pointer position in the pane's owner window.
void PaneMouseLocation(SubPane* pane, QN::Point* out);
