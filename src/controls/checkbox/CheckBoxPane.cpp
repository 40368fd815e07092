// The check box pane on GTK: a GtkCheckButton whose label child shows the
// caption. A press MouseDown did not claim is left to GTK, which toggles
// the box on the click; its "toggled" is the Action, whatever changed the
// value. A claimed press makes the pane the tracking view, so that the
// release comes to its MouseUp and GTK never sees the click.
#include <gtk/gtk.h>

#include "controls/checkbox/CheckBoxPane.h"
#include "runtime/loop/MainLoopViews.h"
#include "ui/gtk/GTKLabels.h"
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
  void SetCaption(const string& caption) override;
  void SetFont(const FontSpec& font) override;
  void BoundsChanged() override { ShowCaption(mCaption); }

  bool MouseDown(int32_t x, int32_t y, int32_t modifiers) override;
  void MouseUp(int32_t x, int32_t y) override;
  void FocusLost() override;
  void FocusGained() override;
  void DrawChildren(Graphics* port) override;

 private:
  // The label shows what its room can of the caption: the pane keeps the
  // whole, the label lays out no more than shows.
  void ShowCaption(const string& caption) {
    GTKSetLabelShownText(Label(), caption, &mFont, Width(), Height(), false);
  }
  // The delegate, unless there is none or the pane is closing.
  CheckBoxDelegate* Reporting() const { return Closing() ? nullptr : mDelegate; }
  GtkWidget* Label() const { return gtk_bin_get_child(GTK_BIN(GetWidget())); }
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
  if (RuntimeGetTrackingView() == static_cast<LoopView*>(this)) RuntimeClearTrackingView();
}

void CheckBoxGTK::SetValue(bool flag) {
  gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(GetWidget()), flag);
}

bool CheckBoxGTK::GetValue() const {
  return gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(GetWidget())) != 0;
}

void CheckBoxGTK::SetCaption(const string& caption) {
  ShowCaption(caption);
  mCaption = caption;
}

// The caption is set again: it carries the mnemonic's underline, which a
// font underlined before had replaced.
void CheckBoxGTK::SetFont(const FontSpec& font) {
  mFont = font;
  GTKSetPaneFont(Label(), font);
  ShowCaption(mCaption);
}

bool CheckBoxGTK::MouseDown(int32_t x, int32_t y, int32_t) {
  CheckBoxDelegate* delegate = Reporting();
  if (!Enabled() || !delegate) return false;
  bool claimed = false;
  PaneCallResult call =
      PaneCallApplication(this, [&] { claimed = delegate->MouseDown(this, x - Left(), y - Top()); });
  // A pane its handler closed is gone: GTK must not go on with the press.
  if (call == PaneCallResult::kDied) return true;
  if (claimed) RuntimeSetTrackingView(this);
  return claimed;
}

void CheckBoxGTK::MouseUp(int32_t x, int32_t y) {
  if (CheckBoxDelegate* delegate = Reporting())
    PaneCallApplication(this, [&] { delegate->MouseUp(this, x - Left(), y - Top()); });
}

void CheckBoxGTK::FocusLost() {
  if (CheckBoxDelegate* delegate = Reporting())
    PaneCallApplication(this, [&] { delegate->LostFocus(this); });
}

void CheckBoxGTK::FocusGained() {
  if (CheckBoxDelegate* delegate = Reporting())
    PaneCallApplication(this, [&] { delegate->GotFocus(this); });
}

// Drawn into another port (a picture of the window).
void CheckBoxGTK::DrawChildren(Graphics* port) {
  GTKPaintToggleInto(port, GetWidget(), Label(), Bounds(), mFont, kGTKToggleCheck, GetValue(),
                     Enabled());
  SubPane::DrawChildren(port);
}

void CheckBoxGTK::ToggledSignal(GtkToggleButton*, gpointer data) {
  CheckBoxGTK* pane = static_cast<CheckBoxGTK*>(data);
  if (CheckBoxDelegate* delegate = pane->Reporting())
    PaneCallApplication(pane, [&] { delegate->Action(pane); });
}

}  // namespace

CheckBox* CheckBoxNew(CheckBoxDelegate* delegate, const FontSpec& font, SubPane* parent,
                      int32_t panelIndex, const QN::Rect& bounds, const string& caption,
                      bool value) {
  return new CheckBoxGTK(delegate, font, parent, panelIndex, bounds, caption, value);
}
