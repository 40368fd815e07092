// The group box pane on GTK: a GtkFrame whose label widget shows the
// caption. The frame has no window of its own: presses on it reach the
// pane through its window, which asks the topmost pane under the pointer
// first and goes on beneath a group box that lets the click through.
#include <gtk/gtk.h>

#include "builtins/text/CaptionAccelerators.h"
#include "controls/groupbox/GroupBox.h"
#include "controls/groupbox/GroupBoxPane.h"
#include "graphics/port/GraphicsGTK.h"
#include "runtime/loop/MainLoopViews.h"
#include "ui/gtk/GTKLabels.h"
#include "ui/subpane/GTKWidgets.h"
#include "ui/subpane/PaneCall.h"

namespace {

class GroupBoxGTK : public GroupBox {
 public:
  GroupBoxGTK(SubPane* parent, int32_t panelIndex, const QN::Rect& bounds, const string& caption,
              const FontSpec& font, RuntimeObject* control);
  ~GroupBoxGTK() override;

  string GetCaption() override;
  void SetCaption(const string& caption) override;
  void SetFont(const FontSpec& font) override;
  void BoundsChanged() override { ShowCaption(); }
  bool LetsClicksThrough() override { return true; }

  bool MouseDown(int32_t x, int32_t y, int32_t modifiers) override;
  int32_t MouseDrag(int32_t x, int32_t y) override;
  void MouseUp(int32_t x, int32_t y) override;
  void DrawChildren(Graphics* port) override;

 private:
  void ShowCaption();
  GtkWidget* Label() const { return gtk_frame_get_label_widget(GTK_FRAME(GetWidget())); }
};

GroupBoxGTK::GroupBoxGTK(SubPane* parent, int32_t panelIndex, const QN::Rect& bounds,
                         const string& caption, const FontSpec& font, RuntimeObject* control)
    : GroupBox(parent, panelIndex, bounds, control) {
  mCaption = caption;
  // The empty text still gives the frame a label widget to carry the
  // caption.
  SetWidget(gtk_frame_new(""));
  GTKPutPaneWidget(this, true);
  SetFont(font);
  SetCaption(caption);
}

GroupBoxGTK::~GroupBoxGTK() {
  if (RuntimeGetTrackingView() == static_cast<LoopView*>(this)) RuntimeClearTrackingView();
}

// The whole caption as the frame shows it (its label holds only what can
// show), in UTF-8 as GTK hands its texts out.
string GroupBoxGTK::GetCaption() {
  if (mCaption.IsEmpty()) return string();
  return CaptionStripAmpersandCopy(mCaption.GetUTF8String(), nullptr);
}

void GroupBoxGTK::SetCaption(const string& caption) {
  mCaption = caption;
  ShowCaption();
}

void GroupBoxGTK::SetFont(const FontSpec& font) {
  FontSpecAssign(&mFont, &font);
  if (GtkWidget* label = Label()) GTKSetPaneFont(label, mFont);
  ShowCaption();
}

// The label, across the top of the frame, holds what can show there.
void GroupBoxGTK::ShowCaption() {
  if (GtkWidget* label = Label())
    GTKSetLabelShownText(label, mCaption, &mFont, Width(), Height(), false);
}

bool GroupBoxGTK::MouseDown(int32_t x, int32_t y, int32_t) {
  RuntimeObject* control = mControl.Reporting();
  if (!control || !GroupBoxMouseDownEvent.IsHandled(control)) return false;
  bool claimed = false;
  switch (PaneCallApplication(this, [&] {
    claimed = GroupBoxMouseDownEvent.Raise(control, x - Left(), y - Top());
  })) {
    case PaneCallResult::kRefused: return false;
    case PaneCallResult::kDied: return true;
    case PaneCallResult::kAlive: break;
  }
  if (claimed) RuntimeSetTrackingView(this);
  return claimed;
}

int32_t GroupBoxGTK::MouseDrag(int32_t x, int32_t y) {
  RuntimeObject* control = mControl.Reporting();
  if (control && GroupBoxMouseDragEvent.IsHandled(control)) {
    PaneCallResult call = PaneCallApplication(
        this, [&] { GroupBoxMouseDragEvent.Raise(control, x - Left(), y - Top()); });
    if (call == PaneCallResult::kAlive) AfterMouseDrag();
  }
  return y;
}

void GroupBoxGTK::MouseUp(int32_t x, int32_t y) {
  RuntimeObject* control = mControl.Reporting();
  if (control && GroupBoxMouseUpEvent.IsHandled(control))
    PaneCallApplication(this,
                        [&] { GroupBoxMouseUpEvent.Raise(control, x - Left(), y - Top()); });
}

// Drawn into another port: the etched frame with a gap at the top, painted
// by GTK onto the port's drawable, and the caption in the gap, drawn by the
// port (which applies its own origin), then the controls inside.
void GroupBoxGTK::DrawChildren(Graphics* port) {
  GraphicsGTK* gtkPort = dynamic_cast<GraphicsGTK*>(port);
  GdkDrawable* drawable = gtkPort ? gtkPort->GetGdkDrawable() : nullptr;
  GtkWidget* widget = GetWidget();
  if (drawable && widget) {
    if (!widget->window) gtk_widget_realize(widget);
    RGBColor saved = port->ForeColor();
    port->SetFont(mFont);
    port->SetForeColor(RGBColor{0, 0, 0});
    string text = CaptionStripAmpersandCopy(port->ShownPart(mCaption, Width(), false, nullptr), nullptr);
    int32_t half = port->TextHeight() / 2;
    int32_t width = port->StringWidth(text);
    int32_t ascent = port->TextAscent();
    QN::Rect mapped;
    gtkPort->MapRect(Bounds(), false, &mapped);
    GdkRectangle area = {mapped.left, mapped.top + half, Width(), Height() - half};
    gtk_paint_box_gap(widget->style, drawable, (GtkStateType)GTK_WIDGET_STATE(widget),
                      GTK_SHADOW_ETCHED_IN, &area, widget, nullptr, area.x, area.y, area.width,
                      area.height, GTK_POS_TOP, 4, width + 2);
    port->DrawString(text, Left() + 5, Top() + ascent);
    port->SetForeColor(saved);
  }
  SubPane::DrawChildren(port);
}

}  // namespace

GroupBox* GroupBoxNew(SubPane* parent, int32_t panelIndex, const QN::Rect& bounds,
                      const string& caption, const FontSpec& font, RuntimeObject* control) {
  return new GroupBoxGTK(parent, panelIndex, bounds, caption, font, control);
}
