// The drawing of the list box: rows, cell backgrounds and borders,
// disclosure triangles, check boxes, row pictures and cell text, the
// CellBackgroundPaint and CellTextPaint events with a Graphics object
// confined to the cell, the focus ring, the drag-reorder marker and the
// list's frame. Colours of the selection, frame and check boxes come from
// the widget's GTK style.
#include <gtk/gtk.h>

#include <algorithm>
#include <string>

#include "builtins/text/NumberText.h"
#include "graphics/pictures/RuntimeGraphics.h"
#include "graphics/port/GraphicsGTK.h"
#include "graphics/port/GraphicsState.h"
#include "graphics/port/PictureObject.h"
#include "listbox/pane/RuntimeListbox.h"
#include "runtime/image/ResourceManagerVersion.h"
#include "ui/subpane/GTKWidgets.h"
#include "ui/subpane/PaneCall.h"

namespace {

// The channels are 16 bits wide, so full intensity is 0xFFFF, not 0xFF.
const RGBColor kWhite = {0xFFFF, 0xFFFF, 0xFFFF};
const RGBColor kBlack = {0, 0, 0};

// Pixels per level of depth, and also the height by which the folder triangle is centred. With
// kFolderContent, a row at depth 2 starts its content at 12 * 2 + 20 = 44 from the cell's left.
constexpr int32_t kIndent = 12;
constexpr int32_t kFolderContent = 20;
// From this version of the application on, a selected cell of a
// hierarchical list is painted selected again after its
// CellBackgroundPaint handler declined.
constexpr int32_t kRepaintSelectionVersion = 4144;

using BackgroundHandler = bool (*)(RuntimeObject *, RuntimeObject *, int32_t,
                                   int32_t);
using TextHandler = bool (*)(RuntimeObject *, RuntimeObject *, int32_t, int32_t,
                             int32_t, int32_t);

// GdkColor channels are 16 bits as well, so they are copied without scaling.
RGBColor FromGdk(const GdkColor &c) { return RGBColor{c.red, c.green, c.blue}; }

// The order is top, left, bottom, right. Each value is narrowed to 16 bits, so callers must stay
// within that range.
QN::Rect MakeRect(int32_t top, int32_t left, int32_t bottom, int32_t right) {
  return QN::Rect{(int16_t)top, (int16_t)left, (int16_t)bottom, (int16_t)right};
}

// Rectangles that do not meet give one of zero width or height, never a negative size, so Empty
// can test the result and it can serve as a clip.
QN::Rect Intersect(const QN::Rect &a, const QN::Rect &b) {
  QN::Rect r =
      MakeRect(std::max(a.top, b.top), std::max(a.left, b.left),
               std::min(a.bottom, b.bottom), std::min(a.right, b.right));
  if (r.bottom < r.top)
    r.bottom = r.top;
  if (r.right < r.left)
    r.right = r.left;
  return r;
}

bool Empty(const QN::Rect &r) { return r.right <= r.left || r.bottom <= r.top; }

// The paint events' handlers may close the list or its window: the list is
// held while it draws, and once it or a pane holding it is closing the
// drawing stops and no handler is called again.
bool DrawingEnded(SubPane *pane) {
  for (; pane; pane = pane->GetParent())
    if (pane->Closing())
      return true;
  return false;
}

// Rounding half to even, as the border offsets do.
int32_t BorderInset(int32_t weight) {
  // Weights 0 to 3 give insets of 1, 1, 2 and 2: weight 2 makes 1.5, which goes to the even 2, and
  // weight 0 makes 0.5, which goes to 0 and is raised to 1.
  double v = weight * 0.5 + 0.5;
  int32_t n = (int32_t)v;
  if (v - n > 0.5 || (v - n == 0.5 && (n & 1)))
    ++n;
  return std::max(1, n);
}

// A GDK rectangle of the list's drawable from a window-content one.
GdkRectangle ToGdk(GraphicsGTK *port, const QN::Rect &rect) {
  QN::Rect out;
  // The port maps window content coordinates to its drawable; GDK wants a width and height, hence
  // the differences.
  port->MapRect(rect, false, &out);
  GdkRectangle g = {out.left, out.top, out.right - out.left,
                    out.bottom - out.top};
  return g;
}

} // namespace

// The drawing of one cell's handler: the port confined to the cell, its
// origin at the cell's top left, and a Graphics object over it that draws
// nothing once the handler returned.
class ListboxCellDrawing {
public:
  ListboxCellDrawing(RuntimeListbox *list, Graphics *port, const QN::Rect &cell,
                     const QN::Rect &content)
      : mList(list) {
    // The clip and the state are saved before anything is changed, because the destructor puts
    // back exactly these records.
    SaveGraphicsClip(&mClip, port);
    GraphicsStateSave(&mState, port);
    // Limiting the cell to the content keeps a handler from painting over the scroll bars or the
    // frame when the cell is partly scrolled out.
    QN::Rect clip = Intersect(cell, content);
    GraphicsSetClipRect(port, &clip);
    // The Graphics object draws relative to its pane: for the handler the
    // list is the cell.
    mBounds = list->ExchangeBoundsForDrawing(cell);
    mGraphics = GraphicsObjectOnBorrowedPort(port);
  }
  // Undoes the constructor so that the next cell starts from the list's own bounds, state and
  // clip. The Graphics object is detached before its lock is released: a handler may have stored
  // it, and it must not reach the port afterwards.
  ~ListboxCellDrawing() {
    mList->ExchangeBoundsForDrawing(mBounds);
    if (mGraphics) {
      GraphicsObjectDetachPort(mGraphics);
      RuntimeUnlockObject(mGraphics);
    }
    GraphicsStateRestore(&mState);
    RestoreGraphicsClip(&mClip);
  }
  // May be null; both callers test it before they call a handler.
  RuntimeObject *Object() const { return mGraphics; }

private:
  RuntimeListbox *mList;
  QN::Rect mBounds;
  GraphicsClipRecord mClip;
  GraphicsStateRecord mState;
  RuntimeObject *mGraphics = nullptr;
};

// Calls come in pairs, the second handing back what the first returned. In between, whatever reads
// Bounds() sees the cell, so the list's content rectangle has to be fetched beforehand.
QN::Rect RuntimeListbox::ExchangeBoundsForDrawing(const QN::Rect &bounds) {
  QN::Rect old = Bounds();
  StoreBounds(bounds);
  return old;
}

// Null for a list without a widget. Callers then use white or leave out the part that needs the
// style.
GtkStyle *RuntimeListbox::Style() {
  GtkWidget *widget = GetWidget();
  return widget ? gtk_widget_get_style(widget) : nullptr;
}

// A caller disposes of the result only when it differs from the port it passed in; the given port
// stays its owner's.
Graphics *RuntimeListbox::GetDrawingContext(Graphics *given) {
  return given ? given : GraphicsNewForPane(this);
}

// Paints at once and keeps the port's colour, unlike the overload without a port, which only asks
// for a later redraw.
void RuntimeListbox::EraseRect(Graphics *port, const QN::Rect &rect) {
  RGBColor saved = port->ForeColor();
  port->SetForeColor(kWhite);
  port->FillRect(rect);
  port->SetForeColor(saved);
}

void RuntimeListbox::Paint(Graphics *port) {
  if (!port || !Shown())
    return;
  // Paint handlers run inside this call and may close the list; the hold keeps its memory valid
  // until the return, and DrawingEnded tells when to stop.
  ListboxHold hold(this);
  if (DrawingEnded(this))
    return;
  QN::Rect content = GetContentRect();
  port->SetTextFont(TextFont());
  port->SetTextSize(TextSize());
  GraphicsClipRecord clip;
  // The rows are clipped to the content, since the first and last visible cells may stick out. The
  // frame lies just outside the content and is therefore drawn after the clip is restored.
  SaveGraphicsClip(&clip, port);
  GraphicsSetClipRect(port, &content);
  DrawRows(port, content);
  RestoreGraphicsClip(&clip);
  if (DrawingEnded(this))
    return;
  DrawFocusRing(port, content);
  // Placed after the rows because drawing them has just recorded the cells' current text areas.
  PlaceEditor();
  if (mDragReorder && mDropRow >= 0)
    DrawDropMarker(port);
  DrawCorner(port);
  // Reached only when the drawing ran to its end; the early returns above leave the mark as it is.
  SetContentInvalidated(false);
}

void RuntimeListbox::DrawRows(Graphics *port, const QN::Rect &content) {
  EraseRect(port, content);
  // The height has to be positive, as the loop below advances by it and would otherwise never
  // reach the bottom.
  int32_t height = RowHeight(-1);
  if (height <= 0)
    height = kListboxFallbackRowHeight;
  int32_t top = content.top;
  // Runs by height and not by row count, so the bands continue below the last row. With content
  // from 1 to 100 and a height of 18 the bands start at 1, 19, 37, 55, 73 and 91, the last one cut
  // by the clip.
  for (int32_t row = NuListboxTopRow(this); top < content.bottom;
       ++row, top += height) {
    QN::Rect area = MakeRect(top, content.left, top + height, content.right);
    if (row < RowCount()) {
      DrawRowTo(row, port, area, NuListboxRowIsSelected(this, row));
      if (DrawingEnded(this))
        return;
      continue;
    }
    // Below the last row the cells' grid goes on.
    for (int32_t c = 0; c <= ColumnCount(); ++c) {
      QN::Rect cell = CellRect(c, area, content);
      if (Empty(cell))
        continue;
      EraseRect(port, cell);
      DrawCellBorders(port, row, c, cell);
    }
  }
}

// With the last column ending at 150 and the content at 200, the column count gives the strip from
// 150 to 200. If the columns reach 250 the strip is empty, which callers skip. With no columns it
// covers the whole content width.
QN::Rect RuntimeListbox::CellRect(int32_t column, const QN::Rect &row,
                                  const QN::Rect &content) {
  int32_t n = ColumnCount();
  int32_t left = column < n ? Column(column).left
                            : (n > 0 ? Column(n - 1).right : content.left);
  int32_t right = column < n ? Column(column).right
                             : std::max<int32_t>(content.right, left);
  return MakeRect(row.top, left, row.bottom, right);
}

void RuntimeListbox::DrawRowInto(Graphics *given, int32_t row) {
  ListboxHold hold(this);
  if (DrawingEnded(this))
    return;
  Graphics *port = GetDrawingContext(given);
  if (!port)
    return;
  // Only a port made here needs the list's font; a given one keeps the settings of its owner.
  if (port != given) {
    port->SetTextFont(TextFont());
    port->SetTextSize(TextSize());
    port->SetTextStyle(TextStyle());
  }
  // A row out of range or not on view draws nothing, yet the code still runs on to dispose of a
  // port made above.
  QN::Rect rows, visible;
  if (row >= 0 && row < RowCount() &&
      NuListboxRowsRect(this, row, 1, &rows, &visible))
    DrawRowTo(row, port, rows, NuListboxRowIsSelected(this, row));
  if (port != given)
    DisposeGraphics(port);
}

// A hierarchical list keeps its rows white when selected, because DrawCellText marks the selection
// behind the text of column 0 instead. The fill colour stays set on the port, so whoever draws
// next must set its own.
void RuntimeListbox::FillRowBackground(Graphics *port, const QN::Rect &rect,
                                       bool selected) {
  GtkStyle *style = Style();
  if (selected && !mHierarchical && Enabled() && style)
    port->SetForeColor(FromGdk(style->bg[GTK_STATE_SELECTED]));
  else
    port->SetForeColor(kWhite);
  port->FillRect(rect);
}

void RuntimeListbox::DrawRowTo(int32_t row, Graphics *port,
                               const QN::Rect &area, bool selected) {
  QN::Rect content = GetContentRect();
  int32_t n = ColumnCount();
  int32_t right = n > 0 ? Column(n - 1).right : area.left;
  FillRowBackground(port, MakeRect(area.top, area.left, area.bottom, right),
                    selected);
  // Goes one past the last column to cover the strip at the right, which gets a background and
  // borders but no content and is never drawn as selected.
  for (int32_t c = 0; c <= n; ++c) {
    QN::Rect cell = CellRect(c, area, content);
    // Columns scrolled out of the area are skipped, so their paint handlers are not called.
    if (Empty(cell) || cell.right <= area.left || cell.left >= area.right)
      continue;
    // Background, borders, content is a fixed order: the background fills the whole cell and would
    // cover the other two. Both the background and the content may run handlers, hence a check
    // after each.
    DrawCellBackground(port, row, c, cell, content, selected && c < n);
    if (DrawingEnded(this))
      return;
    DrawCellBorders(port, row, c, cell);
    if (c < n)
      DrawCellContent(port, row, c, cell, content, selected);
    if (DrawingEnded(this))
      return;
  }
}

void RuntimeListbox::DrawCellBackground(Graphics *port, int32_t row,
                                        int32_t column, const QN::Rect &cell,
                                        const QN::Rect &content,
                                        bool selected) {
  // The default fill comes first, so a handler draws over a clean background, and a cell without a
  // handler is finished here.
  FillRowBackground(port, cell, selected);
  auto handler =
      reinterpret_cast<BackgroundHandler>(Handler(kListboxCellBackgroundPaint));
  // The strip right of the last column has no cell behind it and raises no event.
  if (!handler || column >= ColumnCount() || DrawingEnded(this))
    return;
  bool handled = false;
  {
    // The block ends the confinement before the code goes on: the repaint below has to work with
    // the list's own bounds and clip.
    ListboxCellDrawing drawing(this, port, cell, content);
    if (!drawing.Object())
      return;
    PaneCallApplication(this, [&] {
      handled = handler(mOwnerObject, drawing.Object(), row, column);
    });
  }
  // A handler that declines an unselected cell keeps whatever it drew; only a selected one may be
  // filled again.
  if (handled || !selected || DrawingEnded(this))
    return;
  if (mHierarchical && RuntimeApplicationVersion() < kRepaintSelectionVersion)
    return;
  FillRowBackground(port, cell, selected);
}

// Lines are placed so that two cells sharing an edge hit the same pixels: a bottom at 100 with
// weight 1 is drawn at 99, and the next cell, whose top is 100, draws its top line at 99 too.
// Weight 3 has inset 2 and covers 98 to 100, across the edge.
void RuntimeListbox::DrawCellBorders(Graphics *port, int32_t row,
                                     int32_t column, const QN::Rect &cell) {
  int32_t value[4], inset[4];
  for (int32_t side = 0; side < 4; ++side) {
    value[side] = CellBorder(side, row, column, true);
    inset[side] = BorderInset(CellBorderWeight(side, row, column));
  }
  QN::Rect b = MakeRect(
      cell.top - inset[kBorderTop], cell.left - inset[kBorderLeft],
      cell.bottom - inset[kBorderBottom], cell.right - inset[kBorderRight]);
  // Colour and pen are saved here and put back at the end, since the caller goes on drawing with
  // this port.
  RGBColor savedColour = port->ForeColor();
  int32_t penW = port->PenWidth(), penH = port->PenHeight();
  port->SetForeColor(kBlack);
  auto line = [&](int32_t v, bool vertical, int32_t at, int32_t from,
                  int32_t to) {
    // Style 0 is unset and 1 is an explicit "no line"; neither draws.
    if (v <= 1)
      return;
    // The pattern offset follows the parity of the line's position, so a line at 99 uses offset 1
    // and one at 100 uses offset 0.
    port->SetPatternOffset(vertical ? (at & 1) : 0, vertical ? 0 : (at & 1));
    static const GraphicsPattern kGrey = {0x55, 0xAA, 0x55, 0xAA,
                                          0x55, 0xAA, 0x55, 0xAA};
    int32_t thickness = 1;
    switch (v) {
    case 2:
      port->SetPattern(kGrey);
      break;
    case 3:
      port->SetStandardPattern(0);
      break;
    case 4:
      port->SetStandardPattern(0);
      thickness = 2;
      break;
    default:
      port->SetStandardPattern(vertical ? 3 : 2);
      thickness = 3;
      break;
    }
    // The end is inclusive, so a horizontal and a vertical line meet in the corner without a gap.
    QN::Rect r = vertical ? MakeRect(from, at, to + 1, at + thickness)
                          : MakeRect(at, from, at + thickness, to + 1);
    port->FillRect(r);
  };
  // The first column's left line is left out while the scroll offset is not negative, and row 0
  // never draws its top line.
  if (!(column == 0 && HScrollOffset() >= 0))
    line(value[kBorderLeft], true, b.left, b.top, b.bottom);
  line(value[kBorderRight], true, b.right, b.top, b.bottom);
  if (row != 0)
    line(value[kBorderTop], false, b.top, b.left, b.right);
  line(value[kBorderBottom], false, b.bottom, b.left, b.right);
  // Later drawing on this port expects standard pattern 0 with no offset; without the reset, text
  // and fills could pick up a border's pattern.
  port->SetPatternOffset(0, 0);
  port->SetStandardPattern(0);
  port->SetPenSize(penW, penH);
  port->SetForeColor(savedColour);
}

void RuntimeListbox::DrawCellContent(Graphics *port, int32_t row,
                                     int32_t column, const QN::Rect &cell,
                                     const QN::Rect &content, bool selected) {
  // start moves right past each item in front of the text. A row at depth 1 of a hierarchical list
  // with a check box and a picture puts its text at 12 + 20 + 20 + 20 = 72 from the cell's left.
  int32_t start = cell.left + 4;
  RowEntry *entry = RowEntryAt(row);
  if (mHierarchical && column == 0) {
    // A bound list has no RowEntry, so its rows count as depth 0 and show no triangle.
    int32_t depth = entry ? entry->depth : 0;
    int32_t indent = kIndent * depth;
    port->SetForeColor(kBlack);
    if (entry && entry->IsFolder())
      DrawTriangle(port, cell.left + indent + 4,
                   cell.top + (cell.bottom - cell.top - kIndent) / 2,
                   entry->folder == kRowExpanded);
    start = cell.left + indent + kFolderContent;
  }
  CellEntry *cellEntry = FindCell(row, column, false);
  if (CellType(row, column) == kCellTypeCheckBox) {
    DrawCheckBox(port, cell, content, start,
                 cellEntry && cellEntry->check == 1);
    start += 20;
  }
  if (column == 0)
    if (RuntimeObject *picture = RowPicture(row)) {
      if (Drawable *drawable = PictureGetDrawable(picture)) {
        PictureObject *p = reinterpret_cast<PictureObject *>(picture);
        // The picture is centred on a point 8 pixels into its slot and on the middle of the row.
        // The slot stays 20 wide whatever the picture's size, and is taken even when the picture
        // has no drawable.
        int32_t cx = start + 8, cy = (cell.top + cell.bottom) / 2;
        port->DrawPicture(cx - p->width / 2, cy - p->height / 2, p->width,
                          p->height, drawable, 0, 0, p->width, p->height, true);
      }
      start += 20;
    }
  QN::Rect area = MakeRect(cell.top, start, cell.bottom, cell.right);
  // Stored as top, left, bottom, right in window content coordinates, and renewed each time the
  // cell is drawn. A cell without a record has nowhere to keep it.
  if (cellEntry) {
    cellEntry->textArea[0] = area.top;
    cellEntry->textArea[1] = area.left;
    cellEntry->textArea[2] = area.bottom;
    cellEntry->textArea[3] = area.right;
  }
  // The open editor shows this cell's text, so it is not drawn underneath. The text area above is
  // still recorded for it.
  if (row == mEditRow && column == mEditColumn)
    return;
  DrawCellText(port, row, column, area, content, selected);
}

// Draws through GDK directly, using the colour the caller set on the port. Without a GTK port or a
// target nothing is drawn.
void RuntimeListbox::DrawTriangle(Graphics *port, int32_t x, int32_t y,
                                  bool expanded) {
  GraphicsGTK *gtkPort = dynamic_cast<GraphicsGTK *>(port);
  GdkDrawable *drawable = nullptr;
  GdkGC *gc = nullptr;
  if (!gtkPort || !gtkPort->Target(&drawable, &gc))
    return;
  QN::Rect at;
  // MapRect maps rectangles, so a one-pixel rectangle carries the corner point to the drawable's
  // coordinates.
  gtkPort->MapRect(MakeRect(y, x, y + 1, x + 1), false, &at);
  GdkPoint points[3];
  if (expanded) {
    // Open folders point down, 10 wide and 5 high; closed ones point right, 5 wide and 10 high.
    // Both lie within the same small square, so toggling does not shift the mark.
    points[0] = {at.left, at.top + 3};
    points[1] = {at.left + 10, at.top + 3};
    points[2] = {at.left + 5, at.top + 8};
  } else {
    points[0] = {at.left + 1, at.top};
    points[1] = {at.left + 6, at.top + 5};
    points[2] = {at.left + 1, at.top + 10};
  }
  gdk_draw_polygon(drawable, gc, TRUE, points, 3);
}

void RuntimeListbox::DrawCheckBox(Graphics *port, const QN::Rect &cell,
                                  const QN::Rect &content, int32_t start,
                                  bool checked) {
  GraphicsGTK *gtkPort = dynamic_cast<GraphicsGTK *>(port);
  GtkStyle *style = Style();
  GdkDrawable *drawable = gtkPort ? gtkPort->GetGdkDrawable() : nullptr;
  if (!style || !drawable)
    return;
  int32_t height = cell.bottom - cell.top;
  // The 13-pixel box is centred by way of a square of at most 20. A height of 18 puts its top 3
  // pixels below the cell's; a height of 30 gives a square 5 down and the box 5 + 10 - 6 = 9 down.
  int32_t side = std::min(20, height);
  int32_t squareTop = cell.top + (height - side) / 2;
  int32_t top = squareTop + side / 2 - 6;
  QN::Rect box = MakeRect(top, start, top + 13, start + 13);
  QN::Rect visible = Intersect(Intersect(box, content), cell);
  if (Empty(visible))
    return;
  // The full box gives the position and size, while the visible part only limits the painting, so
  // a half-hidden box is cut and not squeezed.
  GdkRectangle b = ToGdk(gtkPort, box);
  // A box that sticks out of the list is drawn only where the list is.
  GdkRectangle area = ToGdk(gtkPort, visible);
  gtk_paint_check(style, drawable, GTK_STATE_NORMAL,
                  checked ? GTK_SHADOW_IN : GTK_SHADOW_OUT, &area, GetWidget(),
                  "cellcheck", b.x, b.y, 13, 13);
}

void RuntimeListbox::DrawCellText(Graphics *port, int32_t row, int32_t column,
                                  const QN::Rect &r, const QN::Rect &content,
                                  bool selected) {
  port->SetTextFont(TextFont());
  port->SetTextSize(CellTextSize(row, column));
  // For a bound list this is the one shared cell, which the next BoundCell call refills; its style
  // and text are read before then.
  CellEntry *cellEntry =
      Bound() ? BoundCell(row, column) : FindCell(row, column, false);
  // The styles are combined bit by bit, so a cell can add to the list's style but not take a part
  // of it away.
  port->SetTextStyle((cellEntry ? cellEntry->style : 0) | TextStyle());
  // White needs a dark ground: the whole row in a plain list, but only column 0 in a hierarchical
  // one. The cell being edited stays black.
  bool white = selected && !(row == mEditRow && column == mEditColumn) &&
               (column == 0 || !mHierarchical);
  port->SetForeColor(white ? kWhite : kBlack);
  // Only the start of the first line can show, from at most 4 pixels left
  // of the cell (the least offset) to its right edge: the rest is never
  // measured, however long the cell's text.
  string text = port->ShownPart(Bound() && cellEntry ? cellEntry->text
                                                    : GetCellText(true, row, column),
                                r.right - r.left + 4, true, nullptr);
  int32_t alignment = CellAlignment(row, column);
  int32_t width = r.right - r.left - 5;
  int32_t offset = 0, baseline = 0;
  bool decimalFits = false;
  // Works out baseline and offset together. It runs once to give the handler its position and
  // again after a handler declined, which picks up an alignment offset the handler changed; the
  // alignment itself was read before.
  auto place = [&]() {
    int32_t height = port->TextHeight();
    baseline = r.top + (r.bottom - r.top - height) / 2 + port->TextAscent();
    offset = CellAlignmentOffset(row, column);
    // Measured only where the alignment needs it: a left-aligned cell's
    // text is laid out once more only to be drawn.
    int32_t textWidth =
        alignment >= 2 && alignment <= 4 ? port->StringWidth(text) : 0;
    // For a text area 100 wide, width is 95: a text of 35 is moved by 30 when centred and by 60
    // when right-aligned. The cell's own offset is added in each case.
    switch (alignment) {
    case 2:
      offset += (width - textWidth) / 2;
      break;
    case 3:
      offset += width - textWidth;
      break;
    case 4: {
      string thousands, decimal, date, time;
      GetLocaleSeparators(&thousands, &decimal, &date, &time);
      std::string all =
          text.IsEmpty() ? std::string() : text.GetUTF8String().CString();
      std::string sep =
          decimal.IsEmpty() ? "." : decimal.GetUTF8String().CString();
      size_t at = all.find(sep);
      // A number without a separator is right-aligned, so its end lines up with the separators of
      // the other rows.
      if (at == std::string::npos) {
        offset += width - textWidth;
      } else {
        int32_t before =
            port->StringWidth(string(all.data(), (int32_t)at, kEncodingUTF8));
        // The separator goes to the right margin plus the cell's offset. With width 95, an offset
        // of -20 and 12 pixels before the separator, the text starts at 63; if it is 24 wide it
        // ends at 87, within the 100 of the area, and decimalFits is true.
        offset += width - before;
        decimalFits = r.left + offset + textWidth <= r.right;
      }
      break;
    }
    default:
      break;
    }
    // This limit matches the 4 extra pixels allowed when the text was cut to its shown part; a
    // smaller offset could bring up text that was cut away.
    if (offset < -4)
      offset = -4;
  };
  place();
  if (auto handler =
          reinterpret_cast<TextHandler>(Handler(kListboxCellTextPaint))) {
    if (DrawingEnded(this))
      return;
    // The handler's cell starts at the column's left edge, so it includes the indent, check box
    // and picture that r leaves out.
    QN::Rect cell =
        MakeRect(r.top, column < ColumnCount() ? Column(column).left : r.left,
                 r.bottom, r.right);
    bool handled = false;
    {
      ListboxCellDrawing drawing(this, port, cell, content);
      if (drawing.Object())
        PaneCallApplication(this, [&] {
          handled = handler(mOwnerObject, drawing.Object(), row, column,
                            offset, baseline - r.top);
        });
    }
    if (DrawingEnded(this))
      return;
    // A handler that drew the text itself ends the work here, but the list's style still has to be
    // put back for the next cell.
    if (handled) {
      port->SetTextStyle(TextStyle());
      return;
    }
    place();
  }
  if (!text.IsEmpty()) {
    const string &line = text;
    GtkStyle *style = Style();
    if (mHierarchical && selected && column == 0 && style) {
      // The selection mark reaches 3 pixels past the text on both sides: text at 44 with a width
      // of 30 gets a strip from 41 to 77. It is filled before the text, which is then drawn over
      // it in white.
      int32_t x = r.left + offset - 3;
      port->SetForeColor(FromGdk(style->bg[GTK_STATE_SELECTED]));
      port->FillRect(
          MakeRect(r.top, x, r.bottom, x + port->StringWidth(line) + 6));
      port->SetForeColor(kWhite);
    }
    int32_t x = r.left + offset;
    port->DrawStringCondensed(line, x, baseline, r.right - x,
                              alignment == 4 && decimalFits ? string()
                                                            : string("..."));
  }
  port->SetTextStyle(TextStyle());
}

void RuntimeListbox::DrawFocusRing(Graphics *port, const QN::Rect &content) {
  // A hierarchical list marks its selection on the text and draws no ring around the row; a caret
  // below 0 means there is no row to mark.
  if (!Focused() || mHierarchical || Caret() < 0)
    return;
  GraphicsGTK *gtkPort = dynamic_cast<GraphicsGTK *>(port);
  GtkStyle *style = Style();
  GdkDrawable *drawable = gtkPort ? gtkPort->GetGdkDrawable() : nullptr;
  QN::Rect rows, visible;
  if (!style || !drawable ||
      !NuListboxRowsRect(this, Caret(), 1, &rows, &visible))
    return;
  GraphicsClipRecord clip;
  SaveGraphicsClip(&clip, port);
  // The ring takes the full row rectangle and area only limits the painting, so a row partly out
  // of view shows an open ring instead of a smaller one.
  GdkRectangle area = ToGdk(gtkPort, Intersect(rows, content));
  GdkRectangle ring = ToGdk(gtkPort, rows);
  gtk_paint_focus(style, GDK_WINDOW(drawable), GTK_STATE_NORMAL, &area,
                  GetWidget(), nullptr, ring.x, ring.y, ring.width,
                  ring.height);
  RestoreGraphicsClip(&clip);
}

void RuntimeListbox::DrawCorner(Graphics *port) {
  GtkStyle *style = Style();
  if (!style)
    return;
  QN::Rect content = GetContentRect();
  QN::Rect bounds = Bounds();
  // Runs from the list's top left to one pixel past the content, which leaves scroll bars right of
  // or below the content outside the frame.
  QN::Rect frame =
      MakeRect(bounds.top, bounds.left, content.bottom + 1, content.right + 1);
  RGBColor saved = port->ForeColor();
  port->SetForeColor(FromGdk(style->fg[GTK_STATE_INSENSITIVE]));
  port->DrawRect(frame);
  // The right and bottom edges are painted over in the light colour, which gives the frame its
  // sunken look. This has to follow DrawRect, which draws all four sides dark.
  port->SetForeColor(FromGdk(style->light[GTK_STATE_NORMAL]));
  port->FillRect(
      MakeRect(frame.top, frame.right - 1, frame.bottom, frame.right));
  port->FillRect(
      MakeRect(frame.bottom - 1, frame.left, frame.bottom, frame.right));
  port->SetForeColor(saved);
}

void RuntimeListbox::DrawDropMarker(Graphics *given) {
  Graphics *port = GetDrawingContext(given);
  if (!port)
    return;
  QN::Rect content = GetContentRect();
  // The marker goes to the top of the drop row if that is on view, else to the bottom of the last
  // row, which covers a drop after the end. If neither is on view, as in an empty list, it stays
  // at the top of the content.
  int32_t y = content.top;
  QN::Rect rows, visible;
  if (mDropRow < RowCount() &&
      NuListboxRowsRect(this, mDropRow, 1, &rows, &visible))
    y = rows.top;
  else if (RowCount() > 0 &&
           NuListboxRowsRect(this, RowCount() - 1, 1, &rows, &visible))
    y = rows.bottom;
  // In a hierarchical list the left end shows the depth of the drop: depth 2 starts at 24 + 20 =
  // 44, where the text of a row at that depth begins.
  int32_t x = Column(0).left +
              (mHierarchical ? kIndent * mDropDepth + kFolderContent : 4);
  // The marker ends short of the list's edge, or of the vertical scroll bar when one is visible.
  int32_t right = Bounds().right - 2;
  if (HasVisibleVScrollBar())
    right = Bounds().right - ScrollBarWidth() - InsetRight() - 2;
  port->SetForeColor(kBlack);
  // A one-pixel column with both ends included. Two of them of falling height at each end give the
  // line its tapered tips.
  auto v = [&](int32_t x0, int32_t y0, int32_t y1) {
    port->FillRect(MakeRect(y0, x0, y1 + 1, x0 + 1));
  };
  v(x, y - 2, y + 3);
  v(x + 1, y - 1, y + 2);
  port->FillRect(MakeRect(y, x, y + 1, right - 3));
  v(right, y - 2, y + 3);
  v(right - 1, y - 1, y + 2);
  port->FillRect(MakeRect(y, right - 3, y + 1, right + 1));
  if (port != given)
    DisposeGraphics(port);
}

// Paints nothing itself: the area is marked invalid and redrawn later by way of Paint.
void RuntimeListbox::EraseRect(const QN::Rect &rect) {
  PaneInvalidateRect(this, rect);
}

// Also only asks for a redraw, of all the row's columns; DrawRowInto is the one that draws at
// once.
void RuntimeListbox::DrawRow(int32_t row) { InvalidateRow(row); }
