// The panes of the shape controls: each an empty GtkFixed without a window
// of its own on which the pane paints its figure, raising its control's
// mouse events itself. The figure's values live in the pane's fields
// (kept in step with the control's by the generic pane accessors, which
// address them by byte position: ShapeClasses.cpp takes the positions
// from these classes). The pane does not keep its control alive.
#pragma once
#include <stdint.h>

#include "controls/reports/PaneReports.h"
#include "controls/shapes/Shapes.h"
#include "objects/core/RuntimeObject.h"
#include "ui/subpane/SubPane.h"

class Graphics;

class ShapePane : public SubPane {
 public:
  ShapePane(SubPane* parent, int32_t panelIndex, const QN::Rect& bounds, RuntimeObject* control,
            const ShapeEvents& events, bool shown);
  ~ShapePane() override;

  RuntimeObject* Control() const { return mControl.Get(); }
  void ForgetControl() { mControl.Forget(); }

  bool MouseDown(int32_t x, int32_t y, int32_t modifiers) override;
  int32_t MouseDrag(int32_t x, int32_t y) override;
  void MouseUp(int32_t x, int32_t y) override;
  bool LetsClicksThrough() override { return true; }

 protected:
  // Whether a press at the point (window-content coordinates) is the
  // shape's to take: by default, while the pane is enabled.
  virtual bool Takes(int32_t x, int32_t y) { return Enabled(); }

 private:
  ReportsTo<RuntimeObject> mControl;  // not locked
  ShapeEvents mEvents;
};

struct OvalPaneFields {
  int32_t fillColor, borderColor;
  int16_t borderWidth;
};

class EditOval : public ShapePane {
 public:
  EditOval(SubPane* parent, int32_t panelIndex, const QN::Rect& bounds, RuntimeObject* control,
           bool shown)
      : ShapePane(parent, panelIndex, bounds, control, kOvalEvents, shown) {}
  void Paint(Graphics* port) override;
  OvalPaneFields fields = {};
};

struct RectPaneFields {
  int32_t fillColor, topLeftColor, bottomRightColor;
  int16_t borderWidth;
};

class EditRect : public ShapePane {
 public:
  EditRect(SubPane* parent, int32_t panelIndex, const QN::Rect& bounds, RuntimeObject* control,
           bool shown)
      : ShapePane(parent, panelIndex, bounds, control, kRectangleEvents, shown) {}
  void Paint(Graphics* port) override;
  RectPaneFields fields = {};
};

struct RoundRectPaneFields {
  int32_t fillColor, borderColor;
  int16_t borderWidth, ovalWidth, ovalHeight;
};

class EditRoundRect : public ShapePane {
 public:
  EditRoundRect(SubPane* parent, int32_t panelIndex, const QN::Rect& bounds,
                RuntimeObject* control, bool shown)
      : ShapePane(parent, panelIndex, bounds, control, kRoundRectangleEvents, shown) {}
  void Paint(Graphics* port) override;
  RoundRectPaneFields fields = {};
};

struct LinePaneFields {
  int32_t x1, y1, x2, y2;
  int32_t lineColor;
  int16_t borderWidth;
};

// A line's pane: its end points in window coordinates. Its bounds are the
// box of the end points; the line may be thicker than that, and what it
// covers is drawn and invalidated (the widget follows when it paints).
class EditLine : public ShapePane {
 public:
  EditLine(SubPane* parent, int32_t panelIndex, const QN::Rect& bounds, RuntimeObject* control,
           bool shown)
      : ShapePane(parent, panelIndex, bounds, control, kLineEvents, shown), mWidgetArea(bounds) {}
  void Paint(Graphics* port) override;
  void InvalidateBounds(bool flag = true) override;
  void SetBounds(const QN::Rect& rect, bool redraw) override;
  void DrawAt(Graphics* port, int32_t h, int32_t v) override;
  // What the line covers: the box of the end points widened by the width
  // (half before, the rest after).
  QN::Rect Area() const;
  LinePaneFields fields = {};

 protected:
  // On the line, enabled or not (a disabled line still takes presses).
  bool Takes(int32_t x, int32_t y) override;

 private:
  QN::Rect mWidgetArea;  // where the widget was last put (window content)
};
