// Where a new window goes: the placement modes (Default, Parent,
// MainScreen, ParentScreen, Stagger, centred on the parent's screen), the
// screen that best holds a rectangle, and the rule that keeps a rectangle
// inside a screen's available area.
#include <gtk/gtk.h>
#include <math.h>

#include "support/report/FailureReport.h"
#include "support/platform/GLibOwners.h"
#include "ui/windows/WindowChain.h"
#include "ui/subpane/WindowPane.h"

namespace {

// Computes where a new window opens. WindowPlace finds a window in the same layer, offsets the
// rectangle by its mode and lets WindowPlacementOrigin push it into the available area of the
// screen it overlaps most. Rectangles are ordered top, left, bottom, right with 16-bit edges.
int32_t Width(const QN::Rect& r) { return r.right - r.left; }
int32_t Height(const QN::Rect& r) { return r.bottom - r.top; }

int32_t ScreenCount() {
  GdkScreen* screen = gdk_screen_get_default();
  return screen ? gdk_screen_get_n_monitors(screen) : 1;
}

// The work area the window manager announces on the root window, when it
// does.
bool WorkArea(QN::Rect* out) {
  GdkScreen* screen = gdk_screen_get_default();
  if (!screen) return false;
  GdkAtom type = GDK_NONE;
  gint format = 0, length = 0;
  guchar* filled = nullptr;
  bool got = gdk_property_get(gdk_screen_get_root_window(screen),
                              gdk_atom_intern("_NET_WORKAREA", FALSE),
                              gdk_atom_intern("CARDINAL", FALSE), 0, 4, FALSE, &type, &format,
                              &length, &filled);
  GMemoryPtr<guchar> data(filled);  // whatever the answer, the data is ours
  // GDK delivers format 32 data as C longs and counts length in bytes, so four values need four
  // times sizeof(long).
  if (!got || format != 32 || length < (gint)(4 * sizeof(long))) return false;
  const long* v = reinterpret_cast<const long*>(data.get());
  *out = QN::Rect{(int16_t)v[1], (int16_t)v[0], (int16_t)(v[1] + v[3]), (int16_t)(v[0] + v[2])};
  return true;
}

struct FrontOfLayer {
  int32_t layer;
  WindowPane* found;
};

// Returning false ends the walk, so the first match visited wins. Views that are not a WindowPane
// are passed over.
bool FindFrontOfLayer(LoopView* view, void* context) {
  FrontOfLayer* search = static_cast<FrontOfLayer*>(context);
  WindowPane* window = dynamic_cast<WindowPane*>(view);
  if (window && WindowKindLayer(window->Kind()) == search->layer) {
    search->found = window;
    return false;
  }
  return true;
}

}  // namespace

void WindowScreenBounds(int32_t screen, QN::Rect* out) {
  GdkScreen* gdk = gdk_screen_get_default();
  // Without a screen the answer is 1024 wide and 768 high.
  if (!gdk) {
    *out = QN::Rect{0, 0, 768, 1024};
    return;
  }
  if (screen < 0 || screen >= gdk_screen_get_n_monitors(gdk)) screen = 0;
  GdkRectangle r;
  gdk_screen_get_monitor_geometry(gdk, screen, &r);
  *out = QN::Rect{(int16_t)r.y, (int16_t)r.x, (int16_t)(r.y + r.height), (int16_t)(r.x + r.width)};
}

void WindowScreenAvailableBounds(int32_t screen, QN::Rect* out) {
  WindowScreenBounds(screen, out);
  QN::Rect work;
  if (WorkArea(&work)) {
    QN::Rect both;
    // A monitor that the work area does not touch keeps its full bounds.
    if (QN::SectRect(out, &work, &both)) *out = both;
  }
}

int32_t WindowScreenIndexForRect(const QN::Rect& rect) {
  int32_t best = 0;
  int64_t bestArea = 0;
  double bestDistance = -1;
  for (int32_t n = 0; n < ScreenCount(); ++n) {
    QN::Rect screen, both;
    WindowScreenBounds(n, &screen);
    if (QN::SectRect(&screen, &rect, &both)) {
      int64_t area = (int64_t)Width(both) * Height(both);
      if (area > bestArea) bestArea = area, best = n;
    } else if (!bestArea) {
      double d = hypot(screen.left - rect.left, screen.top - rect.top);
      if (bestDistance < 0 || d < bestDistance) bestDistance = d, best = n;
    }
  }
  return best;
}

void WindowPlacementOrigin(QN::Rect* r, int32_t mode) {
  QN::Rect probe = *r;
  // Modes 2 and 3 choose the screen by one corner pixel, top left or bottom left, instead of the
  // whole rectangle.
  if (mode == 2) probe = QN::Rect{r->top, r->left, (int16_t)(r->top + 1), (int16_t)(r->left + 1)};
  if (mode == 3)
    probe = QN::Rect{(int16_t)(r->bottom - 1), r->left, r->bottom, (int16_t)(r->left + 1)};
  QN::Rect a;
  WindowScreenAvailableBounds(WindowScreenIndexForRect(probe), &a);
  auto keepLeft = [&] {
    if (r->left < a.left) QN::OffsetRect(r, a.left + 2 - r->left, 0);
  };
  auto keepBottom = [&] {
    if (r->bottom > a.bottom) QN::OffsetRect(r, 0, a.bottom - 2 - r->bottom);
  };
  auto keepRight = [&] {
    if (r->right > a.right) QN::OffsetRect(r, a.right - 2 - r->right, 0);
  };
  auto keepTop = [&] {
    if (r->top < a.top + 25) QN::OffsetRect(r, 0, a.top + 25 - r->top);
  };
  switch (mode) {
    case 0:
      // Later pushes win, so a window that is too tall keeps its top. With an available height of
      // 0 to 800, a window from 200 to 900 moves up 102, to 98 and 798.
      keepLeft(), keepBottom(), keepRight(), keepTop();
      break;
    case 1:
      // Here left is pushed after right, so a window that is too wide keeps its left edge and is
      // then cut to fit.
      keepRight(), keepBottom(), keepLeft(), keepTop();
      if (r->right > a.right - 2) r->right = (int16_t)(a.right - 2);
      if (r->bottom > a.bottom - 2) r->bottom = (int16_t)(a.bottom - 2);
      break;
    case 2:
      // Modes 2 and 3 move one edge and leave the opposite one in place.
      if (r->bottom > a.bottom) r->bottom = (int16_t)(a.bottom - 2);
      break;
    case 3:
      if (r->top < a.top) r->top = (int16_t)(a.top + 2);
      break;
    default:
      break;
  }
}

void WindowPlace(QN::Rect* r, int32_t p, int32_t kind) {
  if (!r) {
    RuntimeReportFailure(kFailureDialog, kErrorFailedAssertion, "../Common/ClassLib/window",
                         __LINE__, "rBounds", nullptr);
    return;
  }
  int32_t h = Height(*r), w = Width(*r);
  FrontOfLayer search = {WindowKindLayer(kind), nullptr};
  WindowListForEach(FindFrontOfLayer, &search);
  QN::Rect c = {0, 0, 0, 0};
  if (search.found) WindowGetContentBounds(search.found, &c);
  // With no window to centre on, the main screen is used.
  if (p == 1 && !search.found) p = 2;
  switch (p) {
    case 0:
      QN::OffsetRect(r, 4, 100);
      break;
    case 1:
      // The offset adds to the rectangle's own position. Over a window 600 wide at left 100, one
      // 400 wide shifts right by 200.
      QN::OffsetRect(r, c.left + (Width(c) - w) / 2, c.top + 30);
      break;
    case 2: case 3: case 5: {
      QN::Rect s;
      WindowScreenBounds(p == 2 ? 0 : WindowScreenIndexForRect(c), &s);
      // The share of spare height left above: on a 768 high screen, a 300 high window moves down
      // 156, or 234 for mode 5.
      int32_t d = p == 5 ? 2 : 3;
      QN::OffsetRect(r, s.left + (Width(s) - w) / 2, s.top + (Height(s) - h) / d);
      break;
    }
    case 4: {
      QN::Rect a;
      WindowScreenAvailableBounds(WindowScreenIndexForRect(c), &a);
      // Staggers only if the front window's far corner, moved by 20, still fits; otherwise it
      // starts over near the corner.
      if (search.found && c.right + 20 <= a.right && c.bottom + 20 <= a.bottom)
        QN::OffsetRect(r, c.left + 20, c.top + 20);
      else
        QN::OffsetRect(r, 10, 50);
      break;
    }
    default:
      break;
  }
  WindowPlacementOrigin(r, 0);
}
