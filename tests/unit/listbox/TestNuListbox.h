// The list box engine made concrete for tests, without a display unless a
// parent window is given: it is its own provider and delegate, logs what
// the engine tells them, and has rows of a height the test chooses (the
// default row height setting: 0 or less means the measured height).
#pragma once
#include <gtk/gtk.h>

#include <algorithm>
#include <string>
#include <vector>

#include "listbox/engine/NuListbox.h"
#include "ui/subpane/GTKWidgets.h"

class TestNuListbox : public NuListbox, public NuListboxProvider, public NuListboxDelegate {
 public:
  // With a widget it sits on a window's GtkFixed, its rows white and the
  // selected ones black.
  TestNuListbox(SubPane* parent, const QN::Rect& bounds, bool multiple, bool widget = false)
      : NuListbox(this, this, parent, 0, bounds, true, multiple) {
    if (!widget) return;
    SetWidget(gtk_fixed_new());
    GTKPutPaneWidget(this, true);
  }

  void Paint(Graphics*) override {
    GdkWindow* window = GetGdkWindow();
    GtkWidget* widget = GetWidget();
    if (!window || !widget) return;
    const QN::Rect& b = Bounds();
    gdk_draw_rectangle(window, widget->style->white_gc, TRUE, b.left, b.top, Width(), Height());
    gdk_draw_rectangle(window, widget->style->dark_gc[GTK_STATE_NORMAL], FALSE, b.left, b.top,
                       Width() - 1, Height() - 1);
    QN::Rect content = GetContentRect();
    int32_t h = CountingRowHeight();
    for (int32_t r = NuListboxTopRow(this), y = content.top;
         r < NuListboxRowCount(this) && y < content.bottom; ++r, y += h)
      if (NuListboxRowIsSelected(this, r))
        gdk_draw_rectangle(window, widget->style->black_gc, TRUE, content.left, y,
                           content.right - content.left, std::min(h, content.bottom - y));
    SetContentInvalidated(false);
  }

  // Unlike the engine, which leaves rows to its subclass, the test list
  // keeps a row count through the engine's own functions.
  void AddRows(int32_t n) { NuListboxInsertRows(this, NuListboxRowCount(this), n); }

  // CommonListbox
  void InvalidateCells(int32_t row, int32_t column) override {
    invalidations++;
    InvalidateBounds();
  }
  void InvalidateRow(int32_t row) override { InvalidateCells(row, -1); }
  void ColumnAlignmentChanged(int32_t) override {}
  void RowsChanged(int32_t) override {}
  void ColumnWidthChanged(int32_t) override {}
  int32_t RowHeight(int32_t row) override {
    return defaultRowHeight > 0 ? defaultRowHeight : MeasuredRowHeight();
  }

  // NuListboxProvider
  void EraseRect(const QN::Rect&) override {}
  void DrawRow(int32_t) override {}
  void DrawRowInto(Graphics*, int32_t) override {}
  void HeaderClick(int32_t x, int32_t y, int32_t) override {
    log.push_back("header " + std::to_string(x) + "," + std::to_string(y));
  }
  bool RowClick(int32_t row, int32_t x, int32_t y, int32_t) override {
    clicks.push_back(std::to_string(row) + "@" + std::to_string(x) + "," + std::to_string(y));
    return row == consumingRow;
  }

  // NuListboxDelegate
  void DoubleClick(NuListbox*) override { log.push_back("double"); }
  void SelectionChanging(NuListbox*) override { log.push_back("changing"); }
  void SelectionChanged(NuListbox*) override { log.push_back("changed"); }
  void ScrollBy(NuListbox*, int32_t pixels) override {
    log.push_back("scroll " + std::to_string(pixels));
  }

  // The selection as "first+count" ranges in list order.
  std::string Ranges() {
    std::string s;
    for (NuListboxRange* r = NuListboxSelectionRanges(this); r; r = r->next)
      s += (s.empty() ? "" : " ") + std::to_string(r->first) + "+" + std::to_string(r->count);
    return s;
  }

  int32_t defaultRowHeight = 16;
  int32_t consumingRow = -1;
  uint32_t now = 100000;
  int invalidations = 0;
  std::vector<std::string> log;
  std::vector<std::string> clicks;

 protected:
  // Real time with a widget, the test's own clock without.
  uint32_t ClickTime() override { return GetWidget() ? NuListbox::ClickTime() : now; }
  uint32_t DoubleClickTime() override {
    return GetWidget() ? NuListbox::DoubleClickTime() : 400;
  }
};
