// A list box core made concrete for tests: the row area is the bounds less
// the borders (and less the header when the list has one, as the scrolling
// list box lays it out), without scroll bars. It logs what the core asks of
// the classes above it, and hands the header the mouse in the header's area
// as the list box pane does. With a widget it sits on a window's GtkFixed,
// painted white with a line at each column's right edge.
#pragma once
#include <gtk/gtk.h>

#include <functional>
#include <string>
#include <vector>

#include "listbox/core/CommonListbox.h"
#include "listbox/core/CommonListboxHeader.h"
#include "pane/PanePorts.h"
#include "ui/subpane/GTKWidgets.h"

class TestListbox : public CommonListbox {
 public:
  TestListbox(SubPane* parent, const QN::Rect& bounds, bool widget = false)
      : CommonListbox(parent, 0, bounds) {
    if (!widget) return;
    SetWidget(gtk_fixed_new());
    GTKPutPaneWidget(this, true);
  }

  QN::Rect GetContentRect() override {
    QN::Rect r = Bounds();
    r.top = (int16_t)(r.top + InsetTop() + (HasHeading() ? kListboxHeaderHeight - 1 : 0));
    r.left = (int16_t)(r.left + InsetLeft());
    r.bottom = (int16_t)(r.bottom - InsetBottom());
    r.right = (int16_t)(r.right - InsetRight());
    return r;
  }
  QN::Rect GetHeaderRect() override {
    QN::Rect r = {0, 0, 0, 0};
    if (!HasHeading()) return r;
    r = Bounds();
    r.top = (int16_t)(r.top + InsetTop());
    r.left = (int16_t)(r.left + InsetLeft());
    r.right = (int16_t)(r.right - InsetRight());
    r.bottom = (int16_t)(r.top + kListboxHeaderHeight - 1);
    return r;
  }
  void UpdateHScrollBar() override { SetHeaderChanged(false); }
  void InvalidateCells(int32_t row, int32_t column) override { InvalidateBounds(); }
  void InvalidateRow(int32_t row) override { InvalidateCells(row, -1); }
  void ColumnAlignmentChanged(int32_t column) override {
    log.push_back("alignment " + std::to_string(column));
  }
  void RowsChanged(int32_t firstRow) override {}
  void ColumnWidthChanged(int32_t column) override {
    log.push_back("width " + std::to_string(column));
    InvalidateBounds();
  }
  void HeaderPressed(int32_t column) override {
    log.push_back("pressed " + std::to_string(column));
    pressed.push_back(column);
    if (onHeaderPressed) onHeaderPressed(column);
  }

  // The mouse as the list box pane routes it: presses above the rows and
  // divider drags to the header, moves over the header to it.
  bool MouseDown(int32_t x, int32_t y, int32_t modifiers) override {
    if (!FirstHeader() || y >= GetContentRect().top) return false;
    return CommonListboxHeaderMouseDown(FirstHeader(), x, y, modifiers);
  }
  int32_t MouseDrag(int32_t x, int32_t y) override {
    if (HeaderTracking()) CommonListboxHeaderMouseDrag(FirstHeader(), x, y);
    return y;
  }
  void MouseUp(int32_t x, int32_t y) override {
    if (HeaderTracking()) CommonListboxHeaderMouseUp(FirstHeader(), x, y);
  }
  void MouseMove(int32_t x, int32_t y) override {
    if (!FirstHeader()) return;
    if (y <= kListboxHeaderHeight)
      CommonListboxHeaderMouseMove(FirstHeader(), x + Left(), y + Top());
    else
      CommonListboxHeaderMouseExit(FirstHeader());
  }
  void MouseExit() override {
    if (FirstHeader()) CommonListboxHeaderMouseExit(FirstHeader());
  }

  void Paint(Graphics* port) override {
    GdkWindow* window = GetGdkWindow();
    GtkWidget* widget = GetWidget();
    if (!window || !widget) return;
    GdkGC* gc = widget->style->white_gc;
    const QN::Rect& b = Bounds();
    gdk_draw_rectangle(window, gc, TRUE, b.left, b.top, Width(), Height());
    GdkGC* line = widget->style->dark_gc[GTK_STATE_NORMAL];
    gdk_draw_rectangle(window, line, FALSE, b.left, b.top, Width() - 1, Height() - 1);
    QN::Rect content = GetContentRect();
    for (int32_t c = 0; c < ColumnCount(); ++c)
      gdk_draw_line(window, line, Column(c).right - 1, content.top, Column(c).right - 1,
                    content.bottom - 1);
  }

  // The number of header buttons.
  int32_t ButtonCount() const {
    int32_t n = 0;
    for (CommonListboxHeader* node = FirstHeader(); node; node = node->Next()) n += node->Button() != nullptr;
    return n;
  }
  BevelButton* HeadingButton(int32_t c) {
    CommonListboxHeader* node = CommonListboxHeaderNodeFor(this, c);
    return node ? node->Button() : nullptr;
  }

  std::vector<std::string> log;
  std::vector<int32_t> pressed;
  // What the application's HeaderPressed handler does besides.
  std::function<void(int32_t)> onHeaderPressed;
};
