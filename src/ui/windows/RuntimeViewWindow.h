// The window pane of a dialect Window object: it carries the object
// (locked while the view lives), turns the pane's operations into the
// object's events, creates and attaches the window's controls when it
// opens, and stands on the window chain (newest first) so that every such
// window can be closed together.
//
// Closing a view marks it closing first, so re-entrant closes and late
// events (Resized, wheel) do nothing; the object lets go of the view and
// the view lets go of the object before the pane itself closes.
#pragma once
#include <stdint.h>

#include "objects/core/RuntimeObject.h"
#include "ui/subpane/WindowPane.h"

class RuntimeViewWindow : public WindowPane {
 public:
  // Builds the window from the object's title, bounds (already placed),
  // kind and frame flags, and puts the view at the head of the chain; Open
  // then runs the opening steps that call into the application.
  RuntimeViewWindow(RuntimeObject* window, const QN::Rect& bounds, int32_t kind);
  // Unlinks the view, clears the object's native window, releases it.
  ~RuntimeViewWindow() override;

  static RuntimeViewWindow* ChainHead();
  RuntimeViewWindow* NextView() const { return mNextView; }
  RuntimeObject* Object() const { return mObject; }
  // Closing, or the pane is.
  bool ViewClosing() const { return mViewClosing || Closing(); }

  // The opening steps: menu bar, visibility, CreateControls,
  // AddMenuHandlers, attaching the controls, back colour, help, full
  // screen, SetupBindings.
  void Open();

  // Window and pane operations that become the object's events.
  bool IsRuntimeWindow() override { return true; }
  bool MouseDown(int32_t x, int32_t y, int32_t modifiers) override;
  bool ContextClick(int32_t x, int32_t y, int32_t modifiers) override;
  RuntimeObject* RunWindow() const override { return mObject; }
  // The contextual click of the control under the point, else of the
  // window (ContextualClick.cpp, with the menus it pops up).
  bool ContextualMenuKey(int32_t x, int32_t y) override;
  void MouseUp(int32_t x, int32_t y) override;
  int32_t MouseDrag(int32_t x, int32_t y) override;
  void MouseMove(int32_t x, int32_t y) override;
  void MouseEnter() override;
  // A drop on the window: the drag item goes to DropObject.
  void NotifyDelegate(int32_t what, int32_t value) override;
  void MouseExit() override;
  bool MouseWheel(int32_t x, int32_t y, int32_t delta) override;
  void Activate() override;
  void Deactivate() override;
  bool KeyDownWide(int32_t character, int32_t modifiers, int32_t keyCode) override;
  // EnableMenuItems of the window and of the embedded windows its own
  // delivery serves, innermost first.
  void EnableWindowMenuItems() override;
  void Moved() override;
  void Resizing() override;
  void Resized() override;
  void DrawContent(Graphics* port) override;
  void Minimized() override;
  void Maximized() override;
  void Restored() override;
  void GetSizeLimits(QN::Rect* limits) override;
  bool CloseRequest() override;
  void Close() override;

 protected:
  // The view's close begins before its pane's: from then on the window's
  // events are held.
  bool CloseBegun() const override { return mViewClosing || WindowPane::CloseBegun(); }
  // The wheel over a pane goes to its control's MouseWheel first (True
  // keeps the pane from scrolling); a closing view swallows it.
  bool OfferWheel(SubPane* pane, int32_t x, int32_t y, int32_t delta) override;

 private:
  RuntimeObject* mObject;
  RuntimeViewWindow* mNextView = nullptr;
  bool mViewClosing = false;
  void* mMinimizeHandler = nullptr;
  void* mMaximizeHandler = nullptr;
  void* mRestoreHandler = nullptr;
};

// The chain's hooks for the runtime.
LoopView* WindowChainHead();
void WindowCloseAll();
// Closes a dialect window: CancelClose first (true from it keeps the
// window and answers true), then its view with its controls.
bool WindowCloseWithControls(RuntimeObject* window, bool quitting);
// The object's bounds follow the view's content area.
void WindowRefreshBounds(RuntimeObject* window);
