// The window's content geometry: where the content area is on the screen,
// moves and resizes of it by the program, the show pass that notices the
// user's moves and resizes (Moved before Resized) and shows windows marked
// visible, the first show and the size-limit hints.
#include <gtk/gtk.h>

#include <algorithm>

#include "ui/subpane/GTKWidgets.h"
#include "ui/subpane/WindowPane.h"

namespace {

// X takes 16-bit positions, and no window wider or taller than
// kCoordinateMax (beyond it the server refuses the window's pixmaps, and
// an X error ends the process): what reaches the top-level window is
// pinned there, whatever the caller passed.
int32_t XPosition(int64_t v) { return QN::PinCoordinate(v); }
int32_t XSize(int64_t v) { return QN::PinCoordinate(v, 1, QN::kCoordinateMax); }

}  // namespace

void WindowGetContentBounds(WindowPane* window, QN::Rect* out) {
  GtkWidget* top = window->TopLevel();
  if (!top || !top->window) {
    *out = window->Bounds();
    return;
  }
  int32_t bar = WindowMenuBarHeight(window);
  gint x = 0, y = 0;
  gdk_window_get_origin(top->window, &x, &y);
  int32_t width = window->Width(), height = window->Height();
  if (GTK_WIDGET_VISIBLE(top)) {
    width = top->allocation.width;
    height = top->allocation.height - bar;
  }
  *out = QN::RectFromSize(x, y + bar, width, height);
}

void WindowPane::MoveContent(int32_t x, int32_t y, bool byProgram) {
  GtkWidget* top = TopLevel();
  if (top && top->window) {
    int32_t bar = WindowMenuBarHeight(this);
    gtk_window_move(GTK_WINDOW(top), XPosition(x), XPosition((int64_t)y - bar));
    QN::Rect now;
    WindowGetContentBounds(this, &now);
    mContentBounds = now;
  } else if (top) {
    gtk_window_move(GTK_WINDOW(top), XPosition(x), XPosition(y));
  }
  QN::OffsetRect(&mContentBounds, x - mContentBounds.left, y - mContentBounds.top);
  if (byProgram) mMovedByProgram = true;
}

void WindowPane::ResizeContent(int32_t width, int32_t height, bool byProgram) {
  GtkWidget* top = TopLevel();
  int32_t bar = top && top->window ? WindowMenuBarHeight(this) : 0;
  width = std::min(width, QN::kCoordinateMax);
  height = std::min(height, QN::kCoordinateMax - bar);
  QN::Rect bounds = QN::RectFromSize(0, 0, width, height);
  if (top && top->window) {
    gint x = 0, y = 0;
    gdk_window_get_origin(top->window, &x, &y);
    if (!mResizable) {
      GdkGeometry hints = {};
      hints.min_width = hints.max_width = XSize(width);
      hints.min_height = hints.max_height = XSize(height + bar);
      gtk_window_set_geometry_hints(GTK_WINDOW(top), mContentBox,
                                    &hints, (GdkWindowHints)(GDK_HINT_MIN_SIZE | GDK_HINT_MAX_SIZE));
    }
    gtk_window_resize(GTK_WINDOW(top), XSize(width), XSize(height + bar));
    SetBoundsAndLayout(bounds, true);
  } else {
    mContentBounds = Bounds();
    StoreBounds(bounds);
  }
  StoreBounds(bounds);
  if (byProgram) mSizeSetByProgram = true;
}

void WindowPane::UserResizeStep(int32_t width, int32_t height) {
  GtkWidget* top = TopLevel();
  if (Closing() || !top || !GTK_WIDGET_VISIBLE(top) || mLayingOutLive) return;
  height -= WindowMenuBarHeight(this);
  if (width <= 0 || height <= 0 || (width == Width() && height == Height())) return;
  mLiveContentSize = QN::RectFromSize(0, 0, width, height);
  mLayingOutLive = true;
  Resizing();
  mLayingOutLive = false;
}

void WindowPane::ShowPendingStep() {
  QN::Rect now;
  WindowGetContentBounds(this, &now);
  bool moved = now.top != mContentBounds.top || now.left != mContentBounds.left;
  bool resized = (now.right - now.left) != (mContentBounds.right - mContentBounds.left) ||
                 (now.bottom - now.top) != (mContentBounds.bottom - mContentBounds.top);
  if (moved || resized) {
    if (LiveResize()) WindowGetContentBounds(this, &now);
    mContentBounds = now;
  }
  if (moved) {
    Moved();
    mMovedByProgram = false;
  }
  if (resized) {
    Resized();
    mSizeSetByProgram = false;
  }
  GtkWidget* top = TopLevel();
  if (top && !GTK_WIDGET_VISIBLE(top) && mWantVisible && !Closing()) gtk_widget_show(top);
}

void WindowShowPending() {
  // A window's event may close windows: the walk keeps each window alive
  // while it works on it and goes on from the list as it then stands.
  std::vector<WindowPane*> windows;
  for (WindowPane* w = WindowPane::FirstWindow(); w; w = w->NextWindow()) windows.push_back(w);
  for (WindowPane* w : windows) {
    bool listed = false;
    for (WindowPane* x = WindowPane::FirstWindow(); x && !listed; x = x->NextWindow())
      listed = x == w;
    if (!listed || w->Closing() || !w->TopLevel()) continue;
    if (!w->LockChain()) continue;
    w->ShowPendingStep();
    w->UnlockChain();
  }
}

void WindowPane::FirstShow() {
  if (ShowsMenuBar() && !mMenuBarSpaceAdded) mMenuBarSpaceAdded = true;
  ResizeContent(Width(), Height(), true);
  // A pane given the focus before the window was shown (a dialog's default
  // button, a control focused in Open) keeps it; else the first that can
  // take it gets it.
  if (mFocusPane && mFocusPane->CanTakeFocus()) {
    SubPane::SetFocus(mFocusPane);
    return;
  }
  for (SubPane* pane : mPanes)
    if (pane->CanTakeFocus()) {
      SubPane::SetFocus(pane);
      break;
    }
}

void WindowPane::ApplySizeLimits() {
  QN::Rect limits = {0, 0, 0, 0};
  GetSizeLimits(&limits);
  if (!limits.top && !limits.left && !limits.bottom && !limits.right) return;
  GdkGeometry hints = {};
  if (mResizable) {
    hints.min_height = limits.top, hints.min_width = limits.left;
    hints.max_height = limits.bottom, hints.max_width = limits.right;
  } else {
    hints.min_height = hints.max_height = Height();
    hints.min_width = hints.max_width = Width();
  }
  if (ShowsMenuBar()) {
    int32_t bar = WindowMenuBarHeight(this);
    hints.min_height += bar;
    hints.max_height += bar;
  }
  // GTK sizes the window within these: they must be sizes X takes.
  hints.min_width = QN::PinCoordinate(hints.min_width, 0, QN::kCoordinateMax);
  hints.max_width = QN::PinCoordinate(hints.max_width, 0, QN::kCoordinateMax);
  hints.min_height = QN::PinCoordinate(hints.min_height, 0, QN::kCoordinateMax);
  hints.max_height = QN::PinCoordinate(hints.max_height, 0, QN::kCoordinateMax);
  gtk_window_set_geometry_hints(GTK_WINDOW(TopLevel()), mContentBox, &hints,
                                (GdkWindowHints)(GDK_HINT_MIN_SIZE | GDK_HINT_MAX_SIZE));
}
