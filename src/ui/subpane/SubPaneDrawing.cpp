// SubPane: drawing, invalidation of window areas, the GDK graphics
// context, scrolling pixels and tooltips.
#include <gtk/gtk.h>

#include <vector>

#include "pane/PaneDelegate.h"
#include "pane/PanePorts.h"
#include "support/platform/GLibOwners.h"
#include "ui/subpane/GTKWidgets.h"
#include "ui/subpane/SubPane.h"
#include "ui/subpane/WindowPane.h"

namespace {

// Paints panes through a graphics port, and turns pane rectangles into GDK areas for invalidating
// and scrolling. Draw makes a port for one pane and paints it by way of DrawInto, while DrawAt and
// DrawChildren take a caller's port and walk the subtree. Bounds are in window-content
// coordinates: on the top-level GdkWindow they are shifted down by the menu bar height, and on a
// widget's own GdkWindow the pane's origin is subtracted.
GdkWindow* TopLevelGdkWindow(WindowPane* window) {
  return window && window->TopLevel() ? window->TopLevel()->window : nullptr;
}

}  // namespace

void SubPane::Draw() {
  Graphics* port = NewGraphics();
  if (!port) return;
  DrawInto(port, true);
  PanePorts().dispose(port);
}

void SubPane::DrawOnExpose() {
  // An expose can still arrive for a closed pane that a lock keeps alive; it paints nothing.
  if (!mClosing) Draw();
}

void SubPane::DrawInto(Graphics* port, bool draw) {
  if (draw) Paint(port);
}

// Paints the pane first and its children in list order, so later ones cover earlier ones, matching
// the hit tests that search from the end.
void SubPane::DrawChildren(Graphics* port) {
  PaneSavedClip saved;
  PaneSaveClip(&saved, port);
  Paint(port);
  // A child's Paint may close a sibling: only panes still among the
  // children are drawn.
  for (SubPane* child : std::vector<SubPane*>(mChildren)) {
    // The membership test must come first: Shown() would read a pane that may already be deleted.
    if (!HasDescendant(child, false) || !child->Shown()) continue;
    PanePorts().setClip(port, &child->Bounds());
    child->DrawChildren(port);
  }
  PaneRestoreClip(&saved);
}

void SubPane::OffsetSubtree(int32_t dh, int32_t dv) {
  OffsetBounds(dh, dv);
  for (SubPane* child : mChildren) child->OffsetSubtree(dh, dv);
}

void SubPane::DrawAt(Graphics* port, int32_t h, int32_t v) {
  if (!Shown()) return;
  int32_t dh = h - Left();
  int32_t dv = v - Top();
  // Bounds move only for the drawing: a pane with Left() 10 drawn at h 50 shifts its subtree by
  // 40, then by -40. Both offsets are taken beforehand because Left() and Top() change with the
  // shift.
  if (dh || dv) OffsetSubtree(dh, dv);
  if (SubPane* target = MouseTarget()) target->DrawChildren(port);
  if (dh || dv) OffsetSubtree(-dh, -dv);
}

void SubPane::InvalidateBounds(bool flag) {
  QN::Rect r = Bounds();
  AdjustInvalidRect(&r);
  PaneInvalidateRect(this, r);
}

void PaneInvalidateRect(SubPane* pane, const QN::Rect& rect) {
  QN::Rect r = rect;
  if (PaneDelegate* delegate = pane->Delegate()) delegate->AdjustRect(pane, &r);
  GtkWidget* widget = pane->GetWidget();
  if (!widget || !widget->window) return;
  WindowPane* window = SubPane::GetOwnerWindow(pane);
  int32_t mbh = WindowMenuBarHeight(window);
  GdkRectangle area;
  area.width = r.right - r.left;
  area.height = r.bottom - r.top + mbh;
  if (widget->window == TopLevelGdkWindow(window)) {
    area.x = r.left;
    area.y = r.top + mbh;
  } else {
    // With Left() 100, a rectangle starting at 110 begins at 10 in the widget's window.
    area.x = r.left - pane->Left();
    area.y = r.top - pane->Top();
  }
  gdk_window_invalidate_rect(widget->window, &area, TRUE);
}

extern "C" void PaneRefreshRect(SubPane* pane, int32_t left, int32_t top, int32_t right,
                                int32_t bottom) {
  QN::Rect r;
  QN::SetRect(&r, left, top, right, bottom);
  PaneInvalidateRect(pane, r);
}

extern "C" void PaneInvalidate(SubPane* pane) {
  if (!pane->Closing()) PaneInvalidateRect(pane, pane->Bounds());
}

void SubPane::ValidateBounds() { Validate(Bounds()); }

void SubPane::Validate(const QN::Rect&) {
  GdkWindow* window = GetGdkWindow();
  if (!window) return;
  // Taking the update area validates it; the area itself is not wanted.
  GdkRegionPtr pending(gdk_window_get_update_area(window));
}

GdkWindow* SubPane::GetGdkWindow() { return mWidget ? mWidget->window : nullptr; }

GdkGC* SubPane::GetGC() {
  // Made on first use and kept until ReleaseGC; null while the widget has no GdkWindow, so a later
  // call tries again.
  if (!mGC) {
    GdkWindow* window = GetGdkWindow();
    if (window) mGC = GObjectRef<GdkGC>::Adopt(gdk_gc_new(window));
  }
  return mGC.Get();
}

void SubPane::ReleaseGC() { mGC.Reset(); }

void SubPane::ScrollRect(const QN::Rect& rect, int32_t dx, int32_t dy) {
  GdkWindow* drawable = GetGdkWindow();
  GdkGC* gc = GetGC();
  if (!drawable || !gc) return;
  // Source and destination both stay inside the pane: the source is the
  // part of the rectangle whose moved copy still lands in the bounds.
  QN::Rect clip;
  if (!QN::SectRect(&rect, &Bounds(), &clip)) return;
  QN::Rect source = clip;
  QN::OffsetRect(&source, dx, dy);
  // For a clip from 0 to 100 and dy -10, the moved copy is -10 to 90, cut to 0 to 90; moving it
  // back gives the source, 10 to 100.
  if (!QN::SectRect(&source, &clip, &source)) return;
  QN::OffsetRect(&source, -dx, -dy);
  int32_t mbh = WindowMenuBarHeight(GetOwnerWindow(this));
  int32_t originX = 0, originY = mbh;
  if (drawable != TopLevelGdkWindow(GetOwnerWindow(this))) {
    originX = -Left();
    originY = -Top();
  }
  gdk_draw_drawable(drawable, gc, drawable, source.left + originX, source.top + originY,
                    source.left + dx + originX, source.top + dy + originY,
                    source.right - source.left, source.bottom - source.top);
  GdkRegionPtr pending(gdk_window_get_update_area(drawable));  // validated
}

void SubPane::SetHelpTag(const string& text) {
  // Empty text turns the tips off and leaves the old one set; the next non-empty text replaces it
  // and turns them on.
  if (text.IsEmpty()) {
    gtk_tooltips_disable(mTooltips.Get());
    return;
  }
  if (!mWidget) return;
  string utf8 = text.GetUTF8String();
  gtk_tooltips_set_tip(mTooltips.Get(), mWidget.Get(), utf8.CString(), nullptr);
  gtk_tooltips_enable(mTooltips.Get());
}
