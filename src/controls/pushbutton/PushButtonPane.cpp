// The push button pane on GTK: a GtkButton whose label child shows the
// caption. GTK handles a press that MouseDown did not claim (the button
// shows itself pressed and grabs the pointer); the release reaches the
// pane as the tracking view, which decides on Action itself, so the
// GtkButton's own "clicked" is not used. Its "activate" (keyboard
// activation, mnemonics) is an Action.
#include <gtk/gtk.h>

#include <algorithm>

#include "builtins/text/CaptionAccelerators.h"
#include "controls/pushbutton/PushButtonPane.h"
#include "graphics/port/GraphicsGTK.h"
#include "pane/PanePorts.h"
#include "runtime/loop/MainLoopViews.h"
#include "ui/gtk/GTKLabels.h"
#include "ui/subpane/GTKWidgets.h"
#include "ui/subpane/PaneCall.h"

namespace {

class PushButtonGTK : public PushButton {
 public:
  PushButtonGTK(PushButtonDelegate* delegate, const FontSpec& font, SubPane* parent,
                int32_t panelIndex, const QN::Rect& bounds, const string& caption);
  ~PushButtonGTK() override;

  void SetDefault(bool flag) override;
  void SetCancel(bool flag) override { mCancel = flag; }
  void Push() override;
  // Pressed by the user: a key (the focused button's activation, a
  // mnemonic, Return or Escape for the default or cancel button).
  void Activated();

  void MouseUp(int32_t x, int32_t y) override;
  SubPane* FindDefaultButton() override { return mDefault && Pressable() ? this : nullptr; }
  SubPane* FindCancelButton() override { return mCancel && Pressable() ? this : nullptr; }
  void PressButton() override { Activated(); }
  void DrawChildren(Graphics* port) override;

 private:
  bool Pressable() const { return Enabled() && Shown(); }
  void PressAnswered(bool claimed) override;
  static void ActivateSignal(GtkWidget*, gpointer pane);
};

PushButtonGTK::PushButtonGTK(PushButtonDelegate* delegate, const FontSpec& font, SubPane* parent,
                             int32_t panelIndex, const QN::Rect& bounds, const string& caption)
    : PushButton(parent, panelIndex, bounds, delegate) {
  SetWidget(gtk_button_new_with_label(""));
  gtk_widget_set_can_default(GetWidget(), TRUE);
  GTKPutPaneWidget(this, true);
  SetFont(font);
  SetCaption(caption);
  g_signal_connect(GetWidget(), "activate", G_CALLBACK(ActivateSignal), this);
}

PushButtonGTK::~PushButtonGTK() {
  g_signal_handlers_disconnect_by_func(GetWidget(), (gpointer)ActivateSignal, this);
}

// Every push button may carry GTK's default frame: GTK moves it to a
// focused button (which takes Return) and back to the window's default
// button when the keyboard goes to anything else. A button that could not
// be default would leave the window without a frame while it has focus.
void PushButtonGTK::SetDefault(bool flag) {
  GtkWidget* widget = GetWidget();
  gtk_widget_set_can_default(widget, TRUE);
  GtkWidget* top = gtk_widget_get_toplevel(widget);
  GtkWindow* window = gtk_widget_is_toplevel(top) && GTK_IS_WINDOW(top) ? GTK_WINDOW(top) : nullptr;
  if (flag) {
    if (window) gtk_widget_grab_default(widget);
  } else if (window && gtk_window_get_default_widget(window) == widget) {
    gtk_window_set_default(window, nullptr);
  }
  mDefault = flag;
}

void PushButtonGTK::Push() {
  ApplicationChange change;
  Activated();
}

void PushButtonGTK::Activated() {
  if (PushButtonDelegate* delegate = mDelegate.Reporting())
    PaneCallApplication(this, [&] { delegate->Action(this); });
}

// Every press makes the button the tracking view, claimed or not: the
// release decides on Action itself.
void PushButtonGTK::PressAnswered(bool claimed) {
  mMouseClaimed = claimed;
  RuntimeSetTrackingView(this);
}

// A claimed press's release goes to MouseUp; an unclaimed one inside the
// button (bottom and right edges excluded) is an Action.
void PushButtonGTK::MouseUp(int32_t x, int32_t y) {
  bool claimed = mMouseClaimed;
  mMouseClaimed = false;
  if (claimed) {
    CaptionedButtonPane::MouseUp(x, y);
    return;
  }
  PushButtonDelegate* delegate = mDelegate.Reporting();
  QN::Point at = {(int16_t)y, (int16_t)x};
  if (delegate && QN::PtInRect(at, &Bounds()))
    PaneCallApplication(this, [&] { delegate->Action(this); });
}

// Drawn into another port (a picture of the window): the button's frame
// and its caption painted with GTK's own painters onto the port's drawable.
void PushButtonGTK::DrawChildren(Graphics* port) {
  GraphicsGTK* gtkPort = dynamic_cast<GraphicsGTK*>(port);
  GdkDrawable* drawable = gtkPort ? gtkPort->GetGdkDrawable() : nullptr;
  GtkWidget* widget = GetWidget();
  if (drawable && widget) {
    QN::Rect mapped;
    gtkPort->MapRect(Bounds(), false, &mapped);
    GdkRectangle area = {mapped.left, mapped.top, Width(), Height()};
    if (!widget->window) gtk_widget_realize(widget);
    GtkStateType state = (GtkStateType)GTK_WIDGET_STATE(widget);
    gtk_paint_box(widget->style, drawable, state, GTK_SHADOW_OUT, &area, widget, nullptr, area.x,
                  area.y, area.width, area.height);
    port->SetFont(mFont);
    string text = CaptionStripAmpersandCopy(port->ShownPart(mCaption, Width(), false, nullptr), nullptr);
    int32_t h = std::max(0, (Width() - port->StringWidth(text)) / 2);
    int32_t v = (Height() - port->TextHeight()) / 2;
    if (GtkWidget* label = Label())
      gtk_paint_layout(widget->style, drawable, state, FALSE, &area, widget, "label", area.x + h,
                       area.y + v, gtk_label_get_layout(GTK_LABEL(label)));
  }
  SubPane::DrawChildren(port);
}

void PushButtonGTK::ActivateSignal(GtkWidget*, gpointer pane) {
  static_cast<PushButtonGTK*>(pane)->Activated();
}

}  // namespace

PushButton* PushButtonNew(PushButtonDelegate* delegate, const FontSpec& font, SubPane* parent,
                          int32_t panelIndex, const QN::Rect& bounds, const string& caption) {
  return new PushButtonGTK(delegate, font, parent, panelIndex, bounds, caption);
}
