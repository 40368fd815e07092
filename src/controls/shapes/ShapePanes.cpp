// The shape panes on GTK: the mouse, and painting each figure through the
// drawing port.
#include "controls/shapes/ShapePanes.h"

#include <gtk/gtk.h>
#include <stdlib.h>

#include <algorithm>
#include <vector>

#include "controls/shapes/ShapeGeometry.h"
#include "graphics/pictures/RuntimeGraphics.h"
#include "graphics/port/Graphics.h"
#include "graphics/port/GraphicsState.h"
#include "graphics/shapes/ShapePlotter.h"
#include "pane/PanePorts.h"
#include "runtime/loop/MainLoopViews.h"
#include "ui/subpane/GTKWidgets.h"
#include "ui/subpane/PaneCall.h"
#include "ui/subpane/WindowPane.h"

namespace {

// The port's fore colour, put back when the painting ends.
class KeepForeColor {
 public:
  explicit KeepForeColor(Graphics* port) : mPort(port), mSaved(port->ForeColor()) {}
  ~KeepForeColor() { mPort->SetForeColor(mSaved); }

 private:
  Graphics* mPort;
  RGBColor mSaved;
};

int32_t Width16(int16_t width) { return abs((int32_t)width); }

}  // namespace

ShapePane::ShapePane(SubPane* parent, int32_t panelIndex, const QN::Rect& bounds,
                     RuntimeObject* control, const ShapeEvents& events, bool shown)
    : SubPane(parent, panelIndex, bounds), mControl(this, control), mEvents(events) {
  // SetWidget connects the generic handlers, the expose handler among them.
  SetWidget(gtk_fixed_new());
  GTKPutPaneWidget(this, shown);
}

ShapePane::~ShapePane() {
  if (RuntimeGetTrackingView() == static_cast<LoopView*>(this)) RuntimeClearTrackingView();
}

bool ShapePane::MouseDown(int32_t x, int32_t y, int32_t) {
  RuntimeObject* control = mControl.Reporting();
  if (!control || !Takes(x, y) || !mEvents.down->IsHandled(control)) return false;
  bool claimed = false;
  switch (PaneCallApplication(
      this, [&] { claimed = mEvents.down->Raise(control, x - Left(), y - Top()); })) {
    case PaneCallResult::kRefused: return false;
    case PaneCallResult::kDied: return true;
    case PaneCallResult::kAlive: break;
  }
  if (claimed) RuntimeSetTrackingView(this);
  return claimed;
}

int32_t ShapePane::MouseDrag(int32_t x, int32_t y) {
  RuntimeObject* control = mControl.Reporting();
  if (control && mEvents.drag->IsHandled(control))
    PaneCallApplication(this, [&] { mEvents.drag->Raise(control, x - Left(), y - Top()); });
  return y;
}

void ShapePane::MouseUp(int32_t x, int32_t y) {
  RuntimeObject* control = mControl.Reporting();
  if (control && mEvents.up->IsHandled(control))
    PaneCallApplication(this, [&] { mEvents.up->Raise(control, x - Left(), y - Top()); });
}

void EditOval::Paint(Graphics* port) {
  if (!port || !Shown()) return;
  KeepForeColor keep(port);
  port->SetForeColor(GraphicsColorFromRGB(fields.fillColor));
  port->FillOval(Bounds());
  if (int32_t b = Width16(fields.borderWidth)) {
    port->SetForeColor(GraphicsColorFromRGB(fields.borderColor));
    port->SetPenSize(b, b);
    port->DrawOval(Bounds());
    port->PenNormal();
  }
}

void EditRoundRect::Paint(Graphics* port) {
  if (!port || !Shown()) return;
  KeepForeColor keep(port);
  port->SetForeColor(GraphicsColorFromRGB(fields.fillColor));
  PlotRoundRect(port, Bounds(), fields.ovalWidth, fields.ovalHeight, true);
  if (int32_t b = Width16(fields.borderWidth)) {
    port->SetForeColor(GraphicsColorFromRGB(fields.borderColor));
    port->SetPenSize(b, b);
    PlotRoundRect(port, Bounds(), fields.ovalWidth, fields.ovalHeight, false);
    port->PenNormal();
  }
}

// The fill inset by the border width, then that many nested one-pixel
// frames: the top and left sides in one colour, the bottom and right in
// the other.
void EditRect::Paint(Graphics* port) {
  if (!port || !Shown()) return;
  KeepForeColor keep(port);
  int32_t b = Width16(fields.borderWidth);
  QN::Rect r = Bounds();
  QN::Rect fill = r;
  QN::InsetRect(&fill, b, b);
  port->SetForeColor(GraphicsColorFromRGB(fields.fillColor));
  if (fill.left < fill.right && fill.top < fill.bottom) port->FillRect(fill);
  if (!b) return;
  port->PenNormal();
  port->SetForeColor(GraphicsColorFromRGB(fields.topLeftColor));
  for (int32_t i = 0; i < b; ++i) {
    port->MoveTo(r.left + i, r.bottom - i - 1);
    port->LineTo(r.left + i, r.top + i);
    port->LineTo(r.right - i - 1, r.top + i);
  }
  port->SetForeColor(GraphicsColorFromRGB(fields.bottomRightColor));
  for (int32_t i = 0; i < b; ++i) {
    port->MoveTo(r.left + i + 1, r.bottom - i - 1);
    port->LineTo(r.right - i - 1, r.bottom - i - 1);
    port->LineTo(r.right - i - 1, r.top + i + 1);
  }
}

// Line

QN::Rect EditLine::Area() const {
  int32_t w = Width16(fields.borderWidth);
  QN::Rect r;
  int64_t margin = w + 2;
  r.left = (int16_t)QN::PinCoordinate((int64_t)std::min(fields.x1, fields.x2) - margin);
  r.top = (int16_t)QN::PinCoordinate((int64_t)std::min(fields.y1, fields.y2) - margin);
  r.right = (int16_t)QN::PinCoordinate((int64_t)std::max(fields.x1, fields.x2) + 1 + margin);
  r.bottom = (int16_t)QN::PinCoordinate((int64_t)std::max(fields.y1, fields.y2) + 1 + margin);
  return r;
}

bool EditLine::Takes(int32_t x, int32_t y) {
  return LineHit(fields.x1, fields.y1, fields.x2, fields.y2, x, y);
}

void EditLine::InvalidateBounds(bool) { PaneInvalidateRect(this, Area()); }

void EditLine::SetBounds(const QN::Rect& rect, bool redraw) {
  if (redraw && Shown()) InvalidateBounds();
  ShapePane::SetBounds(rect, redraw);
  mWidgetArea = Bounds();  // the widget went with the bounds
}

void EditLine::Paint(Graphics* port) {
  if (!port || !Shown()) return;
  int32_t w = Width16(fields.borderWidth);
  QN::Rect area = Area();
  // The widget covers what the line needs, so that exposes of that area
  // reach the pane.
  GtkWidget* widget = GetWidget();
  WindowPane* window = GetOwnerWindow(this);
  if (widget && window && widget->parent == window->Fixed() &&
      !QN::EqualRect(&area, &mWidgetArea)) {
    // Compared with where it was put, not with its allocation (which a
    // menu bar may offset): moving it queues a new layout and expose.
    mWidgetArea = area;
    gtk_fixed_move(GTK_FIXED(window->Fixed()), widget, area.left, area.top);
    gtk_widget_set_size_request(widget, std::max(0, area.right - area.left),
                                std::max(0, area.bottom - area.top));
  }
  GraphicsSetClipRect(port, &area);
  KeepForeColor keep(port);
  port->SetPenSize(w, w);
  port->SetForeColor(GraphicsColorFromRGB(fields.lineColor));
  // Drawn from left to right: the pane keeps the end points in that order.
  if (fields.x1 > fields.x2) {
    std::swap(fields.x1, fields.x2);
    std::swap(fields.y1, fields.y2);
  }
  int32_t x1 = fields.x1, y1 = fields.y1, x2 = fields.x2, y2 = fields.y2;
  if (w <= 1) {
    if (y1 == y2) {
      port->MoveTo(x1, y1);
      port->LineTo(x2 + 1, y1);
    } else if (x1 == x2) {
      port->MoveTo(x1, std::min(y1, y2));
      port->LineTo(x1, std::max(y1, y2) + 1);
    } else {
      port->MoveTo(x1, y1);
      port->LineTo(x2 + 1, y2 > y1 ? y2 + 1 : y2 - 1);
    }
  } else {
    std::vector<QN::Point> squares;
    LineSquares(x1, y1, x2, y2, &squares);
    for (const QN::Point& p : squares) {
      QN::Rect square;
      QN::SetRect(&square, p.h, p.v, p.h + w, p.v + w);
      port->FillRect(square);
    }
  }
  port->PenNormal();
}

// Drawn at another place: the end points move along with the bounds.
void EditLine::DrawAt(Graphics* port, int32_t h, int32_t v) {
  int32_t dh = h - Left(), dv = v - Top();
  fields.x1 += dh, fields.x2 += dh, fields.y1 += dv, fields.y2 += dv;
  ShapePane::DrawAt(port, h, v);
  fields.x1 -= dh, fields.x2 -= dh, fields.y1 -= dv, fields.y2 -= dv;
}
