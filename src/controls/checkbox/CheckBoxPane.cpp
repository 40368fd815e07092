// The check box pane on GTK: a GtkCheckButton whose label child shows the
// caption. A press MouseDown did not claim is left to GTK, which toggles
// the box on the click; its "toggled" is the Action, whatever changed the
// value (SetValue is the application's change). A claimed press makes the
// pane the tracking view, so that the release comes to its MouseUp and GTK
// never sees the click.
#include <gtk/gtk.h>

#include "controls/checkbox/CheckBoxPane.h"
#include "ui/gtk/GTKToggles.h"
#include "ui/subpane/GTKWidgets.h"
#include "ui/subpane/PaneCall.h"

namespace {

class CheckBoxGTK : public CheckBox {
 public:
  CheckBoxGTK(CheckBoxDelegate* delegate, const FontSpec& font, SubPane* parent,
              int32_t panelIndex, const QN::Rect& bounds, const string& caption, bool value);
  ~CheckBoxGTK() override;

  void SetValue(bool flag) override;
  bool GetValue() const override;
  void DrawChildren(Graphics* port) override;

 private:
  static void ToggledSignal(GtkToggleButton*, gpointer pane);
};

CheckBoxGTK::CheckBoxGTK(CheckBoxDelegate* delegate, const FontSpec& font, SubPane* parent,
                         int32_t panelIndex, const QN::Rect& bounds, const string& caption,
                         bool value)
    : CheckBox(parent, panelIndex, bounds, delegate) {
  SetWidget(gtk_check_button_new_with_label(""));
  GTKPutPaneWidget(this, true);
  SetFont(font);
  SetCaption(caption);
  // Before "toggled" is connected: the first value reports nothing.
  SetValue(value);
  g_signal_connect(GetWidget(), "toggled", G_CALLBACK(ToggledSignal), this);
}

CheckBoxGTK::~CheckBoxGTK() {
  g_signal_handlers_disconnect_by_func(GetWidget(), (gpointer)ToggledSignal, this);
}

void CheckBoxGTK::SetValue(bool flag) {
  ApplicationChange change;
  gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(GetWidget()), flag);
}

bool CheckBoxGTK::GetValue() const {
  return gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(GetWidget())) != 0;
}

// Drawn into another port (a picture of the window).
void CheckBoxGTK::DrawChildren(Graphics* port) {
  GTKPaintToggleInto(port, GetWidget(), Label(), Bounds(), mFont, kGTKToggleCheck, GetValue(),
                     Enabled());
  SubPane::DrawChildren(port);
}

void CheckBoxGTK::ToggledSignal(GtkToggleButton*, gpointer data) {
  CheckBoxGTK* pane = static_cast<CheckBoxGTK*>(data);
  if (CheckBoxDelegate* shown = pane->mDelegate.UnlessClosing()) shown->ValueShown(pane);
  if (CheckBoxDelegate* delegate = pane->mDelegate.Reporting())
    PaneCallApplication(pane, [&] { delegate->Action(pane); });
}

}  // namespace

CheckBox* CheckBoxNew(CheckBoxDelegate* delegate, const FontSpec& font, SubPane* parent,
                      int32_t panelIndex, const QN::Rect& bounds, const string& caption,
                      bool value) {
  return new CheckBoxGTK(delegate, font, parent, panelIndex, bounds, caption, value);
}
