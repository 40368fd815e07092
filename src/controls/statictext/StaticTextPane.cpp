// The static text pane on GTK: a GtkLabel. The label has no window of its
// own; presses reach the pane through the window, which asks MouseDown.
#include <gtk/gtk.h>

#include "controls/statictext/StaticTextPane.h"
#include "runtime/loop/MainLoopViews.h"
#include "ui/gtk/GTKLabels.h"
#include "ui/subpane/GTKWidgets.h"
#include "ui/subpane/PaneCall.h"

namespace {

// A colour component of 8 bits as GTK's 16: times 255, so that 0xFF is
// 0xFE01 (kept: themes and pictures of windows already show that value).
guint16 Component(int32_t color, int shift) { return (guint16)(((color >> shift) & 0xFF) * 255); }

class StaticTextGTK : public StaticText {
 public:
  StaticTextGTK(StaticTextDelegate* delegate, SubPane* parent, int32_t panelIndex,
                const QN::Rect& bounds);
  ~StaticTextGTK() override;

  void SetAlignment(int32_t align) override;
  void SetText(const string& text) override;
  void SetMultiline(bool flag) override;
  void SetColor(int32_t color) override;
  void SetFont(const FontSpec& font) override;
  void BoundsChanged() override { ShowText(); }

  bool MouseDown(int32_t x, int32_t y, int32_t modifiers) override;
  int32_t MouseDrag(int32_t x, int32_t y) override;
  void MouseUp(int32_t x, int32_t y) override;
  void Activate() override {}
  void Deactivate() override {}

 private:
  // The label holds what its room can show of the text (wrapped when the
  // text is multiline); the pane keeps the whole.
  void ShowText() {
    GTKSetLabelShownText(GetWidget(), mText, &mFont, Width(), Height(), mMultiline);
  }
  GtkLabel* Label() const { return GTK_LABEL(GetWidget()); }
};

StaticTextGTK::StaticTextGTK(StaticTextDelegate* delegate, SubPane* parent, int32_t panelIndex,
                             const QN::Rect& bounds)
    : StaticText(parent, panelIndex, bounds, delegate) {
  SetWidget(gtk_label_new(""));
  GTKPutPaneWidget(this, true);
  gtk_misc_set_alignment(GTK_MISC(GetWidget()), 0.0, 0.5);
}

StaticTextGTK::~StaticTextGTK() {
  if (RuntimeGetTrackingView() == static_cast<LoopView*>(this)) RuntimeClearTrackingView();
}

void StaticTextGTK::SetAlignment(int32_t align) {
  mAlign = align;
  float vertical = mMultiline ? 0.0f : 0.5f;
  static const float kHorizontal[] = {0.0f, 0.5f, 1.0f};
  static const GtkJustification kJustify[] = {GTK_JUSTIFY_LEFT, GTK_JUSTIFY_CENTER,
                                              GTK_JUSTIFY_RIGHT};
  if (align < 0 || align > 2) return;
  gtk_misc_set_alignment(GTK_MISC(GetWidget()), kHorizontal[align], vertical);
  gtk_label_set_justify(Label(), kJustify[align]);
}

void StaticTextGTK::SetText(const string& text) {
  if (text.CompareWithCase(mText) == 0) return;
  mText = text;
  ShowText();
}

void StaticTextGTK::SetMultiline(bool flag) {
  mMultiline = flag;
  gtk_label_set_line_wrap(Label(), flag);
  SetAlignment(mAlign);
  ShowText();
}

void StaticTextGTK::SetColor(int32_t color) {
  if (color == mColor) return;
  mColor = color;
  GdkColor c = {0, Component(color, 16), Component(color, 8), Component(color, 0)};
  gtk_widget_modify_fg(GetWidget(), GTK_STATE_NORMAL, &c);
}

// The text is set again: it carries the mnemonic's underline, which a
// font underlined before had replaced.
void StaticTextGTK::SetFont(const FontSpec& font) {
  if (!FontSpecAssign(&mFont, &font)) return;
  GTKSetPaneFont(GetWidget(), mFont);
  ShowText();
}

bool StaticTextGTK::MouseDown(int32_t x, int32_t y, int32_t) {
  StaticTextDelegate* delegate = mDelegate.Reporting();
  if (!Enabled() || !delegate) return false;
  bool taken = false;
  switch (PaneCallApplication(
      this, [&] { taken = delegate->MouseDown(this, x - Left(), y - Top()); })) {
    case PaneCallResult::kRefused:
    case PaneCallResult::kDied: return true;
    case PaneCallResult::kAlive: break;
  }
  if (taken) RuntimeSetTrackingView(this);
  return taken;
}

int32_t StaticTextGTK::MouseDrag(int32_t x, int32_t y) {
  if (StaticTextDelegate* delegate = mDelegate.Reporting()) {
    PaneCallResult call =
        PaneCallApplication(this, [&] { delegate->MouseDrag(this, x - Left(), y - Top()); });
    if (call == PaneCallResult::kAlive) AfterMouseDrag();
  }
  return y;
}

void StaticTextGTK::MouseUp(int32_t x, int32_t y) {
  if (StaticTextDelegate* delegate = mDelegate.Reporting())
    PaneCallApplication(this, [&] { delegate->MouseUp(this, x - Left(), y - Top()); });
}

}  // namespace

StaticText* StaticTextNew(StaticTextDelegate* delegate, SubPane* parent, int32_t panelIndex,
                          const QN::Rect& bounds) {
  return new StaticTextGTK(delegate, parent, panelIndex, bounds);
}
