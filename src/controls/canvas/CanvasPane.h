// The Canvas's pane: a container shown by a GtkFixed without a window of
// its own (presses reach it through its window, which asks the topmost
// pane under the pointer first), which paints its backdrop and then hands
// the application a Graphics object in its Paint event, and raises the
// mouse, key, focus and menu-enabling events of its control itself. A
// press that the canvas does not claim goes on to the panes beneath it.
//
// Mouse points reach the handlers relative to the canvas's top left. Every
// call into the application stands inside PaneCallApplication: a handler
// that closes the canvas (or its window) ends the operation there, and it
// counts as handled. The pane does not keep its control alive; a control
// that goes first tells it (ForgetControl), after which it raises nothing.
//
// An EmbeddedWindowControl's pane is a subclass (controls/embedded): it
// paints its window's background colour under the backdrop and keeps the
// window's rectangle in step with its own.
#pragma once
#include <stdint.h>

#include "controls/reports/PaneReports.h"
#include "objects/core/RuntimeObject.h"
#include "ui/subpane/SubPane.h"

class Graphics;

class RuntimeCanvas : public ContainerPane {
 public:
  // control: the owning Canvas (not locked: it owns the pane); shown: its
  // Visible.
  RuntimeCanvas(SubPane* parent, int32_t panelIndex, const QN::Rect& bounds,
                RuntimeObject* control, bool shown);
  ~RuntimeCanvas() override;

  RuntimeObject* Control() const { return mControl.Get(); }
  void ForgetControl() { mControl.Forget(); }

  // The Graphics object that the control handed out draws on this pane:
  // closing takes its port away (an application that keeps the object
  // draws nowhere with it), then closes the pane.
  void Close() override;

  // The content on expose: the embedded window's colour, the backdrop, the
  // Paint event, each clipped to the part of the canvas its ancestors show.
  void Paint(Graphics* port) override;
  // Into another port (a window drawn into a picture or onto a page): the
  // backdrop and Paint at the canvas's place in the port, then the
  // children.
  void DrawChildren(Graphics* port) override;
  bool MouseDown(int32_t x, int32_t y, int32_t modifiers) override;
  // A secondary click: a child under the point takes it first, else it is
  // the canvas's MouseDown.
  bool ContextClick(int32_t x, int32_t y, int32_t modifiers) override;
  int32_t MouseDrag(int32_t x, int32_t y) override;
  void MouseUp(int32_t x, int32_t y) override;
  void FocusGained() override;
  void FocusLost() override;
  bool CanTakeFocus() override;
  bool KeyDown(int32_t character, int32_t modifiers, int32_t keyCode) override;
  bool KeyDownWide(int32_t character, int32_t modifiers, int32_t keyCode) override;
  int32_t ChangeState(int32_t code) override;
  // A closing canvas tells its delegate nothing more.
  void NotifyDelegate(int32_t what, int32_t value) override;
  bool EnableMenuItems() override;
  // Three pixels around the bounds, where a focus ring is drawn.
  bool AdjustInvalidRect(QN::Rect* rect) override;
  bool LetsClicksThrough() override { return true; }
  // No to the spare question, as the tab panel and the OLE container say.
  bool SpareQueryD() override { return false; }

  // Scrolls the pixels of the rectangle (window-content coordinates) by
  // dx, dy, repaints what was uncovered, and with moveControls moves the
  // panes inside the canvas along.
  void ScrollBy(const QN::Rect& rect, int32_t dx, int32_t dy, bool moveControls);

 protected:
  // What lies under the backdrop, painted into the clipped area: nothing
  // for a plain canvas.
  virtual void PaintBackground(Graphics* port, const QN::Rect& area) {}

 private:
  void PaintBackdrop(Graphics* port);
  bool RaiseKey(const char* bytes, int32_t length, uint32_t encoding);

  // Its events go to the control while the pane's reports reach the
  // application (Reporting); it paints for the control unless the pane
  // closes (UnlessClosing: a window whose close has begun still paints
  // until it is hidden).
  ReportsTo<RuntimeObject> mControl;
};
