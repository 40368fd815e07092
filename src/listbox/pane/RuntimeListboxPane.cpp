// The list box pane on GTK: its widget, and a plain drawing of the rows
// (background, selection, the cells' texts, folders' triangles and the
// drag-reorder marker) that the full cell drawing builds on.
#include <gtk/gtk.h>

#include "graphics/port/Graphics.h"
#include "listbox/pane/RuntimeListbox.h"
#include "ui/subpane/GTKWidgets.h"

namespace {

const RGBColor kWhite = {0xFFFF, 0xFFFF, 0xFFFF};
const RGBColor kBlack = {0, 0, 0};
const RGBColor kSelected = {0x3333, 0x6666, 0xCCCC};

// Indentation per level, and where a hierarchical row's text starts.
constexpr int32_t kIndent = 12;
constexpr int32_t kFolderContent = 20;

}  // namespace

void RuntimeListbox::MakeWidget() {
  SetWidget(gtk_fixed_new());
  GTKPutPaneWidget(this, true);
  if (GtkWidget* widget = GetWidget())
    gtk_widget_add_events(widget, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK);
}

void RuntimeListbox::ClearWidgetFocus() {
  GtkWidget* widget = GetWidget();
  GtkWidget* top = widget ? gtk_widget_get_toplevel(widget) : nullptr;
  if (top && GTK_IS_WINDOW(top)) gtk_window_set_focus(GTK_WINDOW(top), nullptr);
}

void RuntimeListbox::Paint(Graphics* port) {
  if (!port) return;
  QN::Rect content = GetContentRect();
  port->SetForeColor(kWhite);
  port->FillRect(Bounds());
  port->SetTextFont(TextFont());
  port->SetTextSize(TextSize());
  port->SetTextStyle(TextStyle());
  int32_t ascent = port->TextAscent();
  for (int32_t r = NuListboxTopRow(this); r < RowCount(); ++r) {
    QN::Rect rows, row;
    if (!NuListboxRowsRect(this, r, 1, &rows, &row)) break;
    bool selected = NuListboxRowIsSelected(this, r);
    if (selected) {
      port->SetForeColor(kSelected);
      port->FillRect(row);
    }
    port->SetForeColor(selected ? kWhite : kBlack);
    int32_t baseline = rows.top + (rows.bottom - rows.top + ascent) / 2 - 1;
    RowEntry* entry = RowEntryAt(r);
    for (int32_t c = 0; c < ColumnCount(); ++c) {
      int32_t x = Column(c).left + 4;
      if (c == 0 && mHierarchical && entry) {
        int32_t box = Column(0).left + kIndent * entry->depth + 4;
        x = Column(0).left + kIndent * entry->depth + kFolderContent;
        if (entry->IsFolder()) {
          int32_t y = rows.top + (rows.bottom - rows.top - 10) / 2;
          // A small filled block: wide when expanded, tall when not.
          QN::Rect mark = entry->folder == kRowExpanded
                              ? QN::Rect{(int16_t)(y + 3), (int16_t)box, (int16_t)(y + 7),
                                         (int16_t)(box + 10)}
                              : QN::Rect{(int16_t)y, (int16_t)(box + 1), (int16_t)(y + 10),
                                         (int16_t)(box + 5)};
          port->FillRect(mark);
        }
      }
      string text = GetCellText(true, r, c);
      if (!text.IsEmpty() && x < content.right) port->DrawString(text, x, baseline);
    }
  }
  if (mDragReorder && mDropRow >= 0) DrawDropMarker(port);
  SetContentInvalidated(false);
}

void RuntimeListbox::DrawDropMarker(Graphics* given) {
  Graphics* port = given ? given : GraphicsNewForPane(this);
  if (!port) return;
  QN::Rect content = GetContentRect();
  int32_t y = content.top;
  QN::Rect rows, visible;
  if (mDropRow < RowCount() && NuListboxRowsRect(this, mDropRow, 1, &rows, &visible))
    y = rows.top;
  else if (RowCount() > 0 && NuListboxRowsRect(this, RowCount() - 1, 1, &rows, &visible))
    y = rows.bottom;
  int32_t x = Column(0).left + (mHierarchical ? kIndent * mDropDepth + kFolderContent : 4);
  port->SetClipRect(content);
  port->SetForeColor(kBlack);
  port->FillRect(QN::Rect{(int16_t)(y - 1), (int16_t)x, (int16_t)(y + 1),
                          (int16_t)(content.right - 2)});
  if (!given) DisposeGraphics(port);
}

void RuntimeListbox::EraseRect(const QN::Rect& rect) { PaneInvalidateRect(this, rect); }

void RuntimeListbox::DrawRow(int32_t row) { InvalidateRow(row); }

void RuntimeListbox::DrawRowInto(Graphics*, int32_t) {}
