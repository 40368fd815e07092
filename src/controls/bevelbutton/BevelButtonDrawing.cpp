// The bevel button's drawing: a GTK button box, the caption (shortened with
// an ellipsis to fit) and the sort triangle.
#include <gtk/gtk.h>

#include "controls/bevelbutton/BevelButton.h"
#include "graphics/port/GraphicsGTK.h"
#include "objects/core/RuntimeArray.h"
#include "ui/gtk/SystemColors.h"

namespace {

// The margin is counted on both sides wherever a fit is tested, so a button 100 wide offers a
// caption 90 pixels, or 75 beside the triangle when it is right-aligned.
constexpr int32_t kTriangleRoom = 15;  // kept free right of the caption
constexpr int32_t kCaptionMargin = 5;  // on each side of the caption

// GdkColor channels are 16 bits wide, the same range the port's colours use here (white is
// 0xFFFF), so they are copied without scaling.
RGBColor SystemTextColour() {
  GdkColor c;
  SystemColorGet(2, &c, nullptr);
  return RGBColor{c.red, c.green, c.blue};
}

}  // namespace

int32_t BevelButtonCaptionLeft(int32_t alignment, int32_t offset, int32_t left, int32_t width,
                               int32_t captionWidth, bool valueOn) {
  int32_t room = valueOn ? kTriangleRoom : 0;
  int32_t x;
  switch (alignment) {
    case kBevelAlignCentre:
      // With left 10, width 100 and no offset, a caption 40 wide starts at 10 + 30 = 40. One of 95
      // fails the test against 90 and starts at the left margin, 15, so that its beginning stays
      // visible.
      x = captionWidth < width - 2 * kCaptionMargin
              ? left + offset + (width - captionWidth) / 2
              : left + offset + kCaptionMargin;
      break;
    case kBevelAlignRightNoOffset:
      offset = 0;
      [[fallthrough]];
    case kBevelAlignRight:
      // With left 0, width 100, the value on and offset 0, a caption 40 wide passes (40 < 75). The
      // offset becomes -15 and x is 40, so the caption ends at 80, short of the triangle's left
      // corner at 85. An offset already below -15 is kept.
      if (captionWidth < width - 2 * kCaptionMargin - room) {
        // The caption keeps clear of the triangle.
        if (room > 0 && offset > -room) offset = -room;
        x = left + offset + width - captionWidth - kCaptionMargin;
      } else {
        x = left + offset + kCaptionMargin;
      }
      break;
    default: x = left + offset + kCaptionMargin; break;
  }
  // A negative offset could push the start over the button's edge: left 0 with offset -10 gives
  // -5, which is raised to 1.
  return x < left + 1 ? left + 1 : x;
}

// Bounds of 0, 0, 100, 20 give corners from 85 to 95 across and a top of 15 / 2 = 7. Direction 1
// puts the base at 12 and the apex at 90, 7. Any direction other than -1 points up.
void BevelButtonTrianglePoints(const QN::Rect& bounds, int32_t direction, int32_t points[8]) {
  int32_t right = bounds.right - kCaptionMargin;  // the right corner
  int32_t left = right - 10;
  int32_t top = bounds.top + (bounds.bottom - bounds.top - 5) / 2;
  int32_t base = direction == -1 ? top : top + 5;
  int32_t apex = direction == -1 ? top + 5 : top;
  const int32_t corners[8] = {left, base, right, base, left + 5, apex, left, base};
  for (int i = 0; i < 8; ++i) points[i] = corners[i];
}

void BevelButton::Draw() {
  BevelButtonDelegate* delegate = mDelegate.Get();
  if (delegate && delegate->DrawButton(this)) return;
  SubPane::Draw();
}

void BevelButton::Paint(Graphics* port) {
  if (!port) return;
  // A button scrolled or clipped out of sight paints nothing on screen. When DrawChildren supplies
  // the port, what is visible in the window does not matter, so the test is skipped.
  if (!mDrawingInto) {
    QN::Rect visible;
    if (!GetVisibleBounds(&visible)) return;
  }
  // The font must be on the port before the caption is measured and placed. PaintButtonBox sets
  // none itself, so a direct caller has to do this first.
  port->SetTextFont(TextFont());
  port->SetTextSize(TextSize());
  port->SetTextStyle(TextStyle());
  // The box goes first because its caption pass stores mCaptionWidth, which the triangle then
  // reads. In the other order the triangle would be judged by the previous paint's caption.
  PaintButtonBox(port);
  PaintSortTriangle(port);
}

void BevelButton::PaintButtonBox(Graphics* port) {
  GtkWidget* widget = GetWidget();
  GraphicsGTK* gtkPort = dynamic_cast<GraphicsGTK*>(port);
  GdkDrawable* drawable = gtkPort ? gtkPort->GetGdkDrawable() : nullptr;
  if (widget && drawable) {
    // A widget gets its window when it is realized, and the box below needs that window. Realizing
    // waits until the parent is realized.
    if (!widget->window && widget->parent && GTK_WIDGET_REALIZED(widget->parent))
      gtk_widget_realize(widget);
  }
  if (widget && widget->window && drawable) {
    // Down wins over hover, so a button whose value is on looks pushed in even with the pointer
    // over it.
    bool down = mValue != 0 || mPressed;
    GtkStateType state = down ? GTK_STATE_ACTIVE : mHover ? GTK_STATE_PRELIGHT : GTK_STATE_NORMAL;
    GtkShadowType shadow = down ? GTK_SHADOW_IN : GTK_SHADOW_OUT;
    QN::Rect box;
    gtkPort->MapRect(Bounds(), false, &box);
    GdkRectangle area = {box.left, box.top, box.right - box.left, box.bottom - box.top};
    if (area.width > 0 && area.height > 0)
      gtk_paint_box(widget->style, drawable, state, shadow, &area, widget, nullptr, area.x,
                    area.y, area.width, area.height);
  }
  // The caption is drawn even when the box was not, for instance on a port that is not a GTK one.
  PaintCaption(port);
}

void BevelButton::PaintCaption(Graphics* port) {
  RGBColor saved = port->ForeColor();
  // What can show of a long caption is measured, not the whole: a cut one
  // is still wider than the button, which is all the placing needs.
  string caption = port->ShownPart(mCaption, Width(), false, nullptr);
  mCaptionWidth = caption.IsEmpty() ? 0 : port->StringWidth(caption);
  if (mPressed)
    port->SetForeColor(RGBColor{0xFFFF, 0xFFFF, 0xFFFF});
  else
    port->SetForeColor(SystemTextColour());
  // This centres the ascent in the height: ascent 11, height 20 and top 0 give 31 / 2 - 1 = 14.
  int32_t baseline = (port->TextAscent() + Height()) / 2 + Top() - 1;
  int32_t x = BevelButtonCaptionLeft(mAlignment, mAlignmentOffset, Left(), Width(), mCaptionWidth,
                                     mValue != 0);
  if (!mCaption.IsEmpty())
    port->DrawStringCondensed(caption, x, baseline, Width() - 2 * kCaptionMargin, string("..."));
  port->SetForeColor(saved);
}

void BevelButton::PaintSortTriangle(Graphics* port) {
  // A caption that reaches into the last 15 pixels takes precedence: at width 100, a measured
  // width of 85 or more leaves the triangle out.
  if (!mValue || mCaptionWidth >= Width() - kTriangleRoom) return;
  int32_t corners[8];
  BevelButtonTrianglePoints(Bounds(), mSortDirection, corners);
  // Polygon points are relative to the pane the port draws for.
  Pane* target = port->GetPane();
  int32_t dx = target && !target->IsWindow() ? target->Left() : 0;
  int32_t dy = target && !target->IsWindow() ? target->Top() : 0;
  // Element 0 leads; the corner pairs follow it.
  RuntimeArray* points = CreateArray(1, kArrayKindInt32, 8);
  if (!points) return;
  int32_t* values = static_cast<int32_t*>(points->data);
  values[0] = 0;
  // The corners fill elements 1 to 8, x before y, each shifted by the target pane's origin.
  for (int i = 0; i < 8; i += 2) {
    values[1 + i] = corners[i] - dx;
    values[2 + i] = corners[i + 1] - dy;
  }
  port->DrawPolygon(points, true);
  RuntimeUnlockArray(points);
}

// The flag is up only for this one Paint, so later screen paints test visibility again.
void BevelButton::DrawChildren(Graphics* port) {
  mDrawingInto = true;
  Paint(port);
  mDrawingInto = false;
}
