#include "TestWindow.h"

#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>

#include "ui/subpane/GTKWidgets.h"
#include "ui/subpane/PaneCall.h"
#include "ui/subpane/WindowList.h"

namespace {

gboolean CountPress(GtkWidget*, GdkEventButton*, TestWindow* window) {
  window->topLevelPresses++;
  return FALSE;
}

gboolean CountExpose(GtkWidget*, GdkEventExpose*, TestWindow* window) {
  window->exposures++;
  return FALSE;
}

void ContentResized(GtkWidget*, GtkAllocation* allocation, TestWindow* window) {
  window->SetBoundsAndLayout(R(0, 0, allocation->width, allocation->height), true);
}

}  // namespace

TestWindow::TestWindow(int32_t width, int32_t height) : WindowPane(R(0, 0, width, height)) {
  GtkWidget* top = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  GtkWidget* fixed = gtk_fixed_new();
  gtk_container_add(GTK_CONTAINER(top), fixed);
  gtk_window_set_title(GTK_WINDOW(top), "Panes");
  gtk_window_set_default_size(GTK_WINDOW(top), width, height);
  gtk_window_move(GTK_WINDOW(top), 20, 20);
  SetWindowWidgets(top, nullptr, fixed);
  g_signal_connect(top, "button-press-event", G_CALLBACK(CountPress), this);
  g_signal_connect(top, "expose-event", G_CALLBACK(CountExpose), this);
  g_signal_connect(fixed, "size-allocate", G_CALLBACK(ContentResized), this);
  WindowListUpdate(this, kWindowListInsert);
}

TestWindow::~TestWindow() {
  g_signal_handlers_disconnect_matched(GetWidget(), G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr,
                                       this);
  g_signal_handlers_disconnect_matched(TopLevel(), G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr,
                                       this);
}

SubPane* TestWindow::PaneAt(int32_t x, int32_t y) {
  SubPane* at = this;
  for (bool deeper = true; deeper;) {
    deeper = false;
    const std::vector<SubPane*>& children = at->Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
      QN::Point p = {y, x};
      if ((*it)->Shown() && QN::PtInRect(p, &(*it)->Bounds())) {
        at = *it;
        deeper = true;
        break;
      }
    }
  }
  return at;
}

bool TestWindow::MouseDown(int32_t x, int32_t y, int32_t modifiers) {
  mouseDowns++;
  lastX = x;
  lastY = y;
  lastModifiers = modifiers;
  lastDispatchDestroyed = false;
  SubPane* target = PaneAt(x, y);
  if (target == this) return false;
  bool handled = false;
  PaneCallResult call =
      PaneCallApplication(target, [&] { handled = target->MouseDown(x, y, modifiers); });
  lastDispatchDestroyed = call == PaneCallResult::kDied;
  return handled;
}

bool TestWindow::ContextClick(int32_t x, int32_t y, int32_t modifiers) {
  contextClicks++;
  lastX = x;
  lastY = y;
  return WindowPane::ContextClick(x, y, modifiers);
}

void TestWindow::Show() {
  gtk_widget_show_all(TopLevel());
  // Mapped is what GTK asked for; the first exposure is the X server
  // showing the window, after which the pointer finds its widgets.
  PumpUntil([&] {
    return GTK_WIDGET_MAPPED(TopLevel()) && GetWidget()->allocation.width > 1 && exposures > 0;
  });
  gdk_window_process_all_updates();
  gdk_flush();
}

void TestWindow::ScreenPoint(int32_t x, int32_t y, int32_t* screenX, int32_t* screenY) {
  gint ox = 0, oy = 0;
  gdk_window_get_origin(TopLevel()->window, &ox, &oy);
  *screenX = ox + x;
  *screenY = oy + y;
}

TestPane::TestPane(SubPane* parent, const QN::Rect& bounds, Kind kind, const char* text,
                   const char* colour, int32_t panelIndex)
    : ContainerPane(parent, panelIndex, bounds) {
  GtkWidget* widget = kind == kFrame ? gtk_frame_new(text) : gtk_event_box_new();
  if (kind == kBox) {
    label = gtk_label_new(text);
    gtk_container_add(GTK_CONTAINER(widget), label);
  }
  if (colour) {
    GdkColor c;
    gdk_color_parse(colour, &c);
    gtk_widget_modify_bg(widget, GTK_STATE_NORMAL, &c);
  }
  SetWidget(widget);
  GTKPutPaneWidget(this, true);
  if (label) gtk_widget_show(label);
}

TestPane::~TestPane() {
  if (destroyed) *destroyed = true;
}

bool TestPane::MouseDown(int32_t x, int32_t y, int32_t modifiers) {
  mouseDowns++;
  if (closeInMouseDown) {
    Close();
    // Still here: the dispatch holds the pane until it unlocks.
    if (aliveAfterClose) *aliveAfterClose = Closing() && LockCount() >= 0;
  }
  return false;
}

bool TestPane::ContextClick(int32_t x, int32_t y, int32_t modifiers) {
  if (ContainerPane::ContextClick(x, y, modifiers)) return true;
  contextClicks++;
  return true;
}

bool PumpUntil(const std::function<bool()>& condition, int milliseconds) {
  // Slow machines scale every wait (QN_TIMEOUT_SCALE, as the end-to-end
  // drivers do).
  const char* scale = getenv("QN_TIMEOUT_SCALE");
  double factor = scale && g_ascii_strtod(scale, nullptr) > 0 ? g_ascii_strtod(scale, nullptr) : 1;
  gint64 deadline = g_get_monotonic_time() + (gint64)(milliseconds * factor) * 1000;
  while (!condition()) {
    if (g_get_monotonic_time() > deadline) return false;
    if (gtk_events_pending())
      gtk_main_iteration_do(FALSE);
    else
      g_usleep(2000);
  }
  return true;
}

bool RunCommand(const std::string& commandLine) {
  gint status = -1;
  GError* error = nullptr;
  gboolean ran = g_spawn_command_line_sync(commandLine.c_str(), nullptr, nullptr, &status, &error);
  if (error) g_error_free(error);
  return ran && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool PointerTo(TestWindow* window, int32_t x, int32_t y) {
  return PumpUntil([&] {
    int32_t sx = 0, sy = 0;
    window->ScreenPoint(x, y, &sx, &sy);
    char command[128];
    snprintf(command, sizeof command, "xdotool mousemove --sync %d %d", sx, sy);
    if (!RunCommand(command)) return false;
    // Asked of the X server, not of events still queued: where the pointer
    // is in the window now, wherever the window manager has put it.
    gint px = -1, py = -1;
    gdk_window_get_pointer(window->TopLevel()->window, &px, &py, nullptr);
    // And over this window: one the window manager has not mapped yet (a
    // loaded machine) answers the same position, but a click there would
    // reach the root window.
    GdkWindow* under = gdk_window_at_pointer(nullptr, nullptr);
    return px == x && py == y && under &&
           gdk_window_get_toplevel(under) == window->TopLevel()->window;
  });
}

bool ClickAt(TestWindow* window, int32_t x, int32_t y, int button) {
  if (!PointerTo(window, x, y)) return false;
  return RunCommand("xdotool click " + std::to_string(button));
}

void WaitOutDoubleClickTime() {
  gint milliseconds = 400;
  g_object_get(gtk_settings_get_default(), "gtk-double-click-time", &milliseconds, nullptr);
  gint64 end = g_get_monotonic_time() + (gint64)(milliseconds + 50) * 1000;
  PumpUntil([end] { return g_get_monotonic_time() >= end; });
}

uint32_t PixelAt(TestWindow* window, int32_t x, int32_t y) {
  // Whatever is waiting runs first, GTK's redraw included. Reading copies
  // the pixel through a graphics context that asks for exposure reports, so
  // every read leaves a NoExpose event behind: a wait that read once per
  // event handled would handle only those, and the redraw, which runs when
  // no event waits, would never come.
  for (int i = 0; i < 10000 && gtk_events_pending(); ++i) gtk_main_iteration_do(FALSE);
  GdkPixbuf* p =
      gdk_pixbuf_get_from_drawable(nullptr, window->TopLevel()->window, nullptr, x, y, 0, 0, 1, 1);
  if (!p) return 0xDEADBEEF;
  const guchar* px = gdk_pixbuf_get_pixels(p);
  uint32_t rgb = (uint32_t)px[0] << 16 | px[1] << 8 | px[2];
  g_object_unref(p);
  return rgb;
}
