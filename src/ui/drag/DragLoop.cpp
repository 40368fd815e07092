// The drag inside the application: outlines of the DragItem's rectangles
// follow the pointer over the application's windows, the pane under the
// pointer that accepts drops is highlighted and told of the drag (enter,
// over, exit), and the release delivers the drop to it.
#include <gtk/gtk.h>

#include <utility>
#include <vector>

#include "objects/core/ObjectRef.h"
#include "support/platform/GLibOwners.h"
#include "support/memory/GObjectRef.h"
#include "ui/drag/DragDrop.h"
#include "ui/drag/DragItem.h"
#include "ui/gtk/GTKCursor.h"
#include "ui/subpane/GTKWidgets.h"
#include "ui/input/MouseCursor.h"
#include "ui/subpane/PaneCall.h"
#include "ui/subpane/PaneRef.h"
#include "ui/subpane/WindowPane.h"

namespace {

// The four edges of one item's rectangle in one window.
struct Outline {
  PaneRef window;
  int32_t item;
  GObjectRef<GtkWidget> edges[4];  // left, top, right, bottom
};

bool gInProgress = false;
std::vector<Outline> gOutlines;
PaneRef gTarget;
PaneRef gHighlighted;
QN::Point gLast = {0, 0};

gboolean DrawEdgeSignal(GtkWidget* widget, GdkEventExpose*, gpointer edge);

void DrawWidgetEdge(GtkWidget* widget, int32_t edge) {
  GdkWindow* window = widget->window;
  if (!window) return;
  gint width = 0, height = 0;
  gdk_drawable_get_size(window, &width, &height);
  auto gc = GObjectRef<GdkGC>::Adopt(gdk_gc_new(window));
  switch (edge) {
    case 0: gdk_draw_line(window, gc.Get(), 0, 0, 0, height); break;
    case 1: gdk_draw_line(window, gc.Get(), 0, 0, width, 0); break;
    case 2: gdk_draw_line(window, gc.Get(), width - 1, 0, width - 1, height); break;
    case 3: gdk_draw_line(window, gc.Get(), 0, height - 1, width - 1, height - 1); break;
    default: break;
  }
}

gboolean DrawEdgeSignal(GtkWidget* widget, GdkEventExpose*, gpointer edge) {
  DrawWidgetEdge(widget, GPOINTER_TO_INT(edge));
  return TRUE;
}

// Where each edge of the rectangle stands: x, y, width, height.
void EdgeGeometry(const QN::Rect& r, int edge, int32_t out[4]) {
  int32_t width = r.right - r.left > 1 ? r.right - r.left : 1;
  int32_t height = r.bottom - r.top > 1 ? r.bottom - r.top : 1;
  switch (edge) {
    case 0: out[0] = r.left, out[1] = r.top, out[2] = 1, out[3] = height; break;
    case 1: out[0] = r.left, out[1] = r.top, out[2] = width, out[3] = 1; break;
    case 2: out[0] = r.left + width - 1, out[1] = r.top, out[2] = 1, out[3] = height; break;
    default: out[0] = r.left, out[1] = r.top + height - 1, out[2] = width, out[3] = 1; break;
  }
}

void AddOutline(WindowPane* window, const DragItemContents::ItemRect& r, bool show) {
  GtkWidget* fixed = window->Fixed();
  if (!fixed || !GTK_IS_FIXED(fixed)) return;
  Outline outline = {PaneRef(window), r.item, {}};
  for (int edge = 0; edge < 4; edge++) {
    GtkWidget* area = gtk_drawing_area_new();
    outline.edges[edge] = GObjectRef<GtkWidget>::Sink(area);
    int32_t g[4];
    EdgeGeometry(r.bounds, edge, g);
    gtk_widget_set_size_request(area, g[2], g[3]);
    g_signal_connect(area, "expose-event", G_CALLBACK(DrawEdgeSignal), GINT_TO_POINTER(edge));
    gtk_fixed_put(GTK_FIXED(fixed), area, g[0], g[1]);
    if (show) gtk_widget_show(area);
  }
  gOutlines.push_back(std::move(outline));
}

void DestroyOutlines() {
  for (Outline& outline : gOutlines)
    for (const GObjectRef<GtkWidget>& edge : outline.edges) gtk_widget_destroy(edge.Get());
  gOutlines.clear();  // drops the edges' references
}

// The application's window whose top-level GdkWindow holds the given one,
// or null; a closing window is skipped when asked.
WindowPane* WindowHolding(GdkWindow* any, bool skipClosing) {
  GdkWindow* top = any ? gdk_window_get_toplevel(any) : nullptr;
  if (!top) return nullptr;
  for (WindowPane* w = WindowPane::FirstWindow(); w; w = w->NextWindow())
    if (w->TopLevel() && w->TopLevel()->window == top && !(skipClosing && w->Closing())) return w;
  return nullptr;
}

// Shows the cursor (null: the default arrow) on every window.
void ShowCursor(GdkCursor* cursor) {
  for (WindowPane* w = WindowPane::FirstWindow(); w; w = w->NextWindow())
    if (w->TopLevel() && w->TopLevel()->window) gdk_window_set_cursor(w->TopLevel()->window, cursor);
}

// The application's window under the pointer, or null.
WindowPane* WindowAtPointer() { return WindowHolding(gdk_window_at_pointer(nullptr, nullptr), true); }

WindowPane* WindowOfEvent(GdkEvent* event) { return WindowHolding(event->any.window, false); }

// Where the press happened in the window's content, from the event itself:
// the pointer may have moved on before a busy application reads the press,
// and the rectangles follow the pointer from where the button went down.
QN::Point PressLocation(WindowPane* window, const GdkEventButton& press) {
  QN::Point where = {0, 0};
  GtkWidget* top = window ? window->TopLevel() : nullptr;
  if (!top || !top->window) return where;
  gint x = 0, y = 0;
  gdk_window_get_origin(top->window, &x, &y);
  where.h = (int32_t)press.x_root - x;
  where.v = (int32_t)press.y_root - y - WindowMenuBarHeight(window);
  return where;
}

void Unhighlight(RuntimeObject* item) {
  SubPane* old = gHighlighted.Get();
  gHighlighted = nullptr;
  if (!old) return;
  if (old->GetWidget()) gtk_drag_unhighlight(old->GetWidget());
  PaneCallApplication(old, [&] { old->DragExit(item); });
}

void MoveOutlines(WindowPane* window, int32_t dh, int32_t dv, RuntimeObject* item) {
  DragItemContents* contents = DragItemFields(item)->contents;
  if (!contents) return;
  if (dh || dv)
    for (DragItemContents::ItemRect& r : contents->rects) {
      r.previous = {r.bounds.top, r.bounds.left};
      r.bounds.left += dh, r.bounds.right += dh;
      r.bounds.top += dv, r.bounds.bottom += dv;
    }
  for (Outline& outline : gOutlines) {
    if (outline.window.Get() != window) continue;
    for (const DragItemContents::ItemRect& r : contents->rects) {
      if (r.item != outline.item) continue;
      for (int edge = 0; edge < 4; edge++) {
        int32_t g[4];
        EdgeGeometry(r.bounds, edge, g);
        GtkWidget* area = outline.edges[edge].Get();
        if (dh || dv) gtk_fixed_move(GTK_FIXED(window->Fixed()), area, g[0], g[1]);
        if (!GTK_WIDGET_VISIBLE(area)) gtk_widget_show(area);
      }
    }
  }
}

void HideOutlinesExcept(WindowPane* window) {
  for (Outline& outline : gOutlines)
    if (outline.window.Get() != window)
      for (const GObjectRef<GtkWidget>& edge : outline.edges)
        if (GTK_WIDGET_VISIBLE(edge.Get())) gtk_widget_hide(edge.Get());
}

// Whether the mouse button that started the drag is still down: a release
// that never reaches a window (it closed meanwhile) must not leave the
// drag running for ever.
bool ButtonStillDown(guint button) {
  GdkModifierType mask = (GdkModifierType)0;
  gdk_window_get_pointer(gdk_get_default_root_window(), nullptr, nullptr, &mask);
  if (button < 1 || button > 5) return true;
  return (mask & (GDK_BUTTON1_MASK << (button - 1))) != 0;
}

}  // namespace

void DragMotion() {
  RuntimeObject* item = CurrentDragItem();
  if (!item) return;
  WindowPane* window = WindowAtPointer();
  QN::Point where = {0, 0};
  if (window) {
    where = WindowGetMouseLocation(window);
    if (gTarget.Get() != window) {
      if (!gTarget) gLast = where;
      gTarget = window;
    }
  }
  WindowPane* target = static_cast<WindowPane*>(gTarget.Get());
  if (target) {
    SubPane* pane = target->FindDropTarget(where.h, where.v);
    if (!pane) {
      Unhighlight(item);
    } else {
      PaneRef kept(pane);
      if (gHighlighted.Get() != pane) {
        Unhighlight(item);
        if (kept) {
          gHighlighted = pane;
          if (pane->GetWidget()) gtk_drag_highlight(pane->GetWidget());
          PaneCallApplication(pane, [&] { pane->DragEnter(item); });
        }
      }
      if (kept) {
        QN::Rect b = pane->Bounds();
        PaneCallApplication(pane, [&] { pane->DragOver(where.h - b.left, where.v - b.top, item); });
      }
    }
  }
  target = static_cast<WindowPane*>(gTarget.Get());
  if (target) {
    MoveOutlines(target, where.h - gLast.h, where.v - gLast.v, item);
    gLast = where;
  }
  HideOutlinesExcept(target);
}

extern "C" {

bool DragInProgress() { return gInProgress; }
void DragEnd() { gInProgress = false; }

void DragItemDrag(RuntimeObject* item) {
  if (!item || gInProgress) return;
  GdkEventPtr event(gtk_get_current_event());
  if (!event || event->type != GDK_BUTTON_PRESS) return;
  ObjectRef held(item);
  WindowPane* pressed = WindowOfEvent(event.get());
  guint button = event->button.button;
  DragItemObject* fields = DragItemFields(item);
  if (fields->contents)
    for (WindowPane* w = WindowPane::FirstWindow(); w; w = w->NextWindow())
      for (const DragItemContents::ItemRect& r : fields->contents->rects)
        AddOutline(w, r, w == pressed);
  GTKCursor* dragCursor = MouseCursorRecord(fields->mouseCursor);
  if (dragCursor) ShowCursor(dragCursor->cursor);

  RuntimeObject* previous = CurrentDragItem();
  SetCurrentDragItem(item);
  gInProgress = true;
  gTarget = pressed;
  gLast = PressLocation(pressed, event->button);
  gHighlighted = nullptr;
  DragMotion();
  while (gInProgress) {
    if (!gtk_events_pending()) {
      if (!ButtonStillDown(button)) break;
      g_usleep(2000);
    }
    gtk_main_iteration_do(FALSE);
  }
  gInProgress = false;
  DestroyOutlines();
  // The windows show the application's cursor again.
  if (dragCursor) {
    GTKCursor* current = GTKCursorGetCurrent();
    ShowCursor(current ? current->cursor : nullptr);
  }

  if (WindowPane* window = WindowAtPointer()) {
    QN::Point where = WindowGetMouseLocation(window);
    if (SubPane* pane = window->FindDropTarget(where.h, where.v)) {
      QN::Rect b = pane->Bounds();
      fields->dropLocationValid = 1;
      fields->currentItem = 0;
      fields->originH = -b.left;
      fields->originV = -b.top;
      PaneRef kept(pane);
      DragDeliverDrop(pane, item, where.h, where.v);
      if (kept && kept->GetWidget()) gtk_drag_unhighlight(kept->GetWidget());
    }
  }
  gHighlighted = nullptr;
  gTarget = nullptr;
  SetCurrentDragItem(previous);
}

}  // extern "C"
