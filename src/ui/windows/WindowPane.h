// What the pane tree needs of a window: the top of a tree, owning one
// GtkWindow whose content is a GtkFixed (the window pane's own widget, on
// which the control widgets are put), optionally below a menu bar in a
// content box. The window keeps, besides its tree, the panes created
// directly on it in creation order, its focus pane, and the pane that took
// the last mouse press. The windows of the dialect derive from it.
#pragma once
#include <vector>

#include "support/GObjectRef.h"
#include "support/GtkForward.h"
#include "ui/subpane/SubPane.h"

class WindowPane : public ContainerPane {
 public:
  explicit WindowPane(const QN::Rect& bounds);
  // Leaves the window list and destroys the GtkWindow.
  ~WindowPane() override;

  bool IsWindow() override { return true; }
  // A window's bounds are its content area; GTK places its widgets, and
  // the children keep their places.
  void SetBounds(const QN::Rect& rect, bool redraw) override;

  // The GtkWindow, the box holding a menu bar above the content (or null),
  // and the content GtkFixed.
  GtkWidget* TopLevel() const { return mTopLevel.Get(); }
  GtkWidget* ContentBox() const { return mContentBox; }
  GtkWidget* Fixed() const { return GetWidget(); }
  // Whether the window shows a menu bar (its height offsets the content).
  virtual bool ShowsMenuBar() { return false; }

  std::vector<SubPane*>& Panes() { return mPanes; }
  SubPane* FocusPane() const { return mFocusPane; }
  void SetFocusPane(SubPane* pane) { mFocusPane = pane; }
  SubPane* MouseDownPane() const { return mMouseDownPane; }
  void SetMouseDownPane(SubPane* pane) { mMouseDownPane = pane; }

 protected:
  // Takes a reference to the GtkWindow and connects the generic signal
  // handlers to it (a press on the window's background reaches the window
  // there); fixed becomes the pane's widget; box may be null.
  void SetWindowWidgets(GtkWidget* topLevel, GtkWidget* box, GtkWidget* fixed);

 private:
  GObjectRef<GtkWidget> mTopLevel;
  GtkWidget* mContentBox = nullptr;
  std::vector<SubPane*> mPanes;
  SubPane* mFocusPane = nullptr;
  SubPane* mMouseDownPane = nullptr;
};
