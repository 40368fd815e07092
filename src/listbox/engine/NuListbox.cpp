// The list box engine: construction, the row geometry, scrolling and the
// pane operations other than the mouse and the keys.
#include "listbox/engine/NuListbox.h"

#include <gtk/gtk.h>

#include "graphics/port/Graphics.h"
#include "listbox/engine/NuListboxAccess.h"
#include "pane/PanePorts.h"
#include "support/report/FailureReport.h"

namespace {

const char kSource[] = "../Common/NuListbox";

// The height of the row as the geometry walks it; a height of 0 or less
// counts as the fallback, so that every walk moves on.
int32_t WalkHeight(NuListbox* list, int32_t row) {
  int32_t h = list->ConstantRowHeight() ? list->RowHeight(-1) : list->RowHeight(row);
  return h > 0 ? h : kListboxFallbackRowHeight;
}

// The bounds less borders and header.
QN::Rect ListRect(NuListbox* list) {
  QN::Rect r = list->Bounds();
  list->InsetListRect(&r, true, true);
  return r;
}

bool ParentShown(SubPane* pane) {
  SubPane* parent = pane->GetParent();
  return !parent || parent->Shown();
}

}  // namespace

NuListbox::NuListbox(NuListboxDelegate* delegate, NuListboxProvider* provider, SubPane* parent,
                     int32_t panelIndex, const QN::Rect& bounds, bool constantRowHeight,
                     bool multipleSelection)
    : ScrollingListbox(parent, panelIndex, bounds) {
  m.mDelegate = delegate;
  m.mProvider = provider;
  m.mConstantRowHeight = constantRowHeight;
  m.mMultipleSelection = multipleSelection;
  if (!provider)
    RuntimeReportFailure(kFailureDialog, kErrorFailedAssertion, kSource, __LINE__, "mProvider",
                         nullptr);
}

NuListbox::~NuListbox() {
  // The flag is raised before the selection is freed, so that it is in force for the whole of that
  // call.
  m.mSuppressRowInvalidation = true;
  NuListboxFreeSelection(this);
}

int32_t NuListboxTopRow(NuListbox* list) { return NuFields(list).mTopRow; }

int32_t NuListboxLastVisibleRow(NuListbox* list) {
  if (!list->ConstantRowHeight())
    RuntimeReportFailure(kFailureDialog, kErrorFailedAssertion, kSource, __LINE__,
                         "mConstantRowHeight", nullptr);
  QN::Rect r = ListRect(list);
  // Counts whole rows, so one cut off at the bottom is left out: 110 pixels of 20-pixel rows from
  // top row 5 give 5 + 5 - 1 = 9. The result is not limited to the row count.
  return (r.bottom - r.top) / list->CountingRowHeight() + NuFields(list).mTopRow - 1;
}

// The three results are written only when a row is found; on false they keep what the caller had
// in them.
bool NuListboxRowAt(NuListbox* list, int32_t x, int32_t y, int32_t* row, int32_t* xInRow,
                    int32_t* yInRow) {
  QN::Rect area = ListRect(list);
  // The hit area is as wide as the whole bounds, borders included, and xInRow counts from that
  // outer left edge.
  area.left = list->Bounds().left;
  area.right = list->Bounds().right;
  if (x < area.left || x >= area.right || y < area.top) return false;
  int32_t rows = NuFields(list).mRowCount;
  int32_t bottom = list->Bounds().bottom;
  int32_t r = NuFields(list).mTopRow;
  int32_t top = area.top;
  if (list->ConstantRowHeight()) {
    // Every row alike: the row is found without walking.
    int32_t h = WalkHeight(list, -1);
    // y is at or below area.top here, so skip is not negative. With top 30, height 20 and y 75,
    // skip is 2, top becomes 70 and yInRow 5.
    int32_t skip = (y - top) / h;
    r += skip;
    top += skip * h;
    if (r >= rows || top >= bottom) return false;
  } else {
    for (;; ++r) {
      if (r >= rows || top >= bottom) return false;
      int32_t h = WalkHeight(list, r);
      if (y < top + h) break;
      top += h;
    }
  }
  *row = r;
  *xInRow = x - area.left;
  *yInRow = y - top;
  return true;
}

// Finds the rectangle of the rows from first on, up to count of them, by walking down from the top
// row, and its part within the content area. A run that starts above the top row gives false, as
// does a hidden list or parent.
bool NuListboxRowsRect(NuListbox* list, int32_t first, int32_t count, QN::Rect* rows,
                       QN::Rect* visible) {
  NuListbox::Fields& f = NuFields(list);
  if (!list->Shown() || !ParentShown(list) || first < f.mTopRow) return false;
  QN::Rect content = list->GetContentRect();
  int32_t bottom = list->Bounds().bottom;
  int32_t y = content.top;
  int32_t r = f.mTopRow;
  bool walked = false;
  int32_t runTop = 0, runBottom = 0;
  if (list->ConstantRowHeight() && first > r) {
    // Rows above the run all have one height: step over them at once.
    int32_t h = WalkHeight(list, -1);
    int32_t skip = first - r;
    // Rounded up, so that a partly visible row counts: 90 pixels of 20-pixel rows give 5. Limiting
    // skip to this puts a run far below the list at or past the bottom, where the loop ends at
    // once.
    int32_t fit = (bottom - y + h - 1) / h;
    if (skip > fit) skip = fit;
    r += skip;
    y += skip * h;
  }
  for (; r < f.mRowCount && r < first + count && y < bottom; ++r) {
    int32_t h = WalkHeight(list, r);
    if (r >= first) {
      if (!walked) runTop = y;
      walked = true;
      runBottom = y + h;
    }
    y += h;
  }
  if (!walked) return false;
  QN::SetRect(rows, content.left, runTop, content.right, runBottom);
  // The run may reach below the content area, so rows can be taller than visible. An empty
  // intersection gives false although rows is already set.
  return QN::SectRect(rows, &content, visible);
}

// Both copies of the top row, the engine's field and the scrolling base's, are stored here
// together and must stay equal. A negative row becomes 0, but there is no upper limit.
void NuListboxSetTopRow(NuListbox* list, int32_t oldTop, int32_t newTop) {
  NuListbox::Fields& f = NuFields(list);
  if (newTop < 0) newTop = 0;
  f.mTopRow = newTop;
  list->StoreScrollTopRow(newTop);
  if (list->ConstantRowHeight()) {
    // While the flag is still set the content is already due for redrawing, so further scrolls do
    // not invalidate it again.
    if (!f.mContentInvalidated) {
      f.mContentInvalidated = true;
      PaneInvalidateRect(list, list->GetContentRect());
    }
    // The distance is in pixels, negative when the rows move up: from row 3 to row 5 at height 20
    // it is -40. Rows of varying height have no such single product, so the other branch only
    // redraws.
    if (f.mDelegate) f.mDelegate->ScrollBy(list, (oldTop - newTop) * list->RowHeight(-1));
  } else {
    f.mContentInvalidated = true;
    PaneInvalidateRect(list, list->GetContentRect());
  }
  list->SetLayoutChanged(true);
}

void NuListboxScrollToRow(NuListbox* list, int32_t row) {
  if (Scroller* bar = list->VScrollBar()) {
    // The bar is brought up to date before it takes the value. The top row then follows through
    // ScrollerValueChanged, which calls NuListboxSetTopRow.
    list->UpdateVScrollBar();
    bar->SetValue(row);
  } else {
    NuListboxSetTopRow(list, NuFields(list).mTopRow, row);
  }
}

// Scrolls no further than needed: a row above the top becomes the top row, one below the view
// becomes the last that shows in full, and one already in full view moves nothing.
void NuListboxScrollRowIntoView(NuListbox* list, int32_t r) {
  NuListbox::Fields& f = NuFields(list);
  list->UpdateVScrollBar();
  if (r < 0 || r >= f.mRowCount) return;
  if (r < f.mTopRow) {
    NuListboxScrollToRow(list, r);
    return;
  }
  QN::Rect content = list->GetContentRect();
  int32_t height = content.bottom - content.top;
  // The highest row from which r still shows in full (r itself at least).
  int32_t topmost = r;
  if (list->ConstantRowHeight()) {
    int32_t fit = height / WalkHeight(list, -1);
    // With room for 5 rows, row 12 needs row 8 on top, so that 8 to 12 show. When one row or none
    // fits, r itself goes on top.
    if (fit > 1) topmost = r - fit + 1;
  } else {
    int32_t used = WalkHeight(list, r);
    // Adds rows above r while they still fit. Reaching the current top row ends the walk, since r
    // then shows without scrolling.
    while (topmost > f.mTopRow && used + WalkHeight(list, topmost - 1) <= height)
      used += WalkHeight(list, --topmost);
  }
  if (topmost <= f.mTopRow) return;
  NuListboxScrollToRow(list, topmost);
}

void NuListbox::ScrollerValueChanged(Scroller* bar, int32_t oldValue, int32_t newValue) {
  if (oldValue == newValue) return;
  int32_t caret = m.mCaret;
  // No row is the caret while the scroll runs. The old value is put back afterwards, replacing any
  // caret set in the meantime.
  m.mCaret = -1;
  if (bar == VScrollBar())
    NuListboxSetTopRow(this, oldValue, newValue);
  else if (bar == HScrollBar())
    HScrollChanged(newValue);
  m.mCaret = caret;
}

void NuListbox::SetTextSize(int32_t size) {
  ScrollingListbox::SetTextSize(size);
  InvalidateRowHeight();
}

void NuListbox::FocusGained() {
  m.mFocused = true;
  // The focus is drawn at once rather than by invalidating; without a port only the flag changes.
  if (Graphics* port = GraphicsNewForPane(this)) {
    DrawFocus(port);
    DisposeGraphics(port);
  }
}

void NuListbox::FocusLost() {
  m.mFocused = false;
  InvalidateRow(NuListboxFirstSelectedRow(this));
}

bool NuListbox::CanTakeFocus() { return Enabled() && Shown() && ParentShown(this); }

void NuListbox::SetBounds(const QN::Rect& rect, bool redraw) {
  // The base takes the new bounds first, because the bar rectangles below are worked out after
  // them. Each bar is placed before it is updated.
  ScrollingListbox::SetBounds(rect, redraw);
  SetLayoutChanged(true);
  SetHeaderChanged(true);
  if (Scroller* bar = VScrollBar()) {
    bar->SetBounds(VBarRect(), redraw);
    UpdateVScrollBar();
  }
  if (Scroller* bar = HScrollBar()) {
    bar->SetBounds(HBarRect(), redraw);
    UpdateHScrollBar();
  }
}

int32_t NuListbox::ChangeState(int32_t code) {
  if (code == kPaneStateEnable || code == kPaneStateDisable || code == kPaneStateControl ||
      code == kPaneStateControl + 1)
    InvalidateCells(-1, -1);
  return ScrollingListbox::ChangeState(code);
}

void NuListbox::DrawChildren(Graphics* port) {
  if (GtkWidget* widget = GetWidget()) gtk_widget_realize(widget);
  // Drawing the children may change the port's clip, so it is saved and put back for whatever
  // draws next.
  PaneSavedClip saved;
  PaneSaveClip(&saved, port);
  ScrollingListbox::DrawChildren(port);
  PaneRestoreClip(&saved);
}

bool NuListbox::MouseWheel(int32_t x, int32_t y, int32_t rows) {
  if (!Enabled()) return true;
  int32_t last = RowCount() - VisibleRowCount();
  int32_t row = m.mTopRow + rows;
  // The upper limit comes before the lower one: 3 rows in a list with room for 10 give last = -7,
  // which the next line raises to 0.
  if (row > last) row = last;
  NuListboxScrollToRow(this, row < 0 ? 0 : row);
  return true;
}

bool NuListbox::AdjustInvalidRect(QN::Rect* rect) {
  // Negative insets enlarge the rectangle by 4 pixels on each side.
  QN::InsetRect(rect, -4, -4);
  return true;
}

uint32_t NuListbox::ClickTime() {
  uint32_t time = gtk_get_current_event_time();
  // Outside an event GTK has no time to give, so the monotonic clock stands in, taken from
  // microseconds to milliseconds and cut to 32 bits.
  return time != GDK_CURRENT_TIME ? time : (uint32_t)(g_get_monotonic_time() / 1000);
}

uint32_t NuListbox::DoubleClickTime() {
  // Stays in force when there is no display, as the GTK settings are then not asked.
  gint ms = 250;
  if (gdk_display_get_default())
    g_object_get(gtk_settings_get_default(), "gtk-double-click-time", &ms, NULL);
  return (uint32_t)ms;
}
