/*
 * Keeps the whole caption and the font, while the GTK label gets a version fitted to the pane, so
 * a new caption, font or size goes through ShowCaption again. Presses, releases and focus changes
 * are passed on inside PaneCallApplication, because a handler may close the pane. A claimed press
 * registers the pane as the tracking view, and the destructor withdraws that registration.
 */
#include "controls/buttonpane/CaptionedButtonPane.h"

#include <gtk/gtk.h>

#include "runtime/loop/MainLoopViews.h"
#include "ui/gtk/GTKLabels.h"
#include "ui/subpane/GTKWidgets.h"
#include "ui/subpane/PaneCall.h"

CaptionedButtonPane::~CaptionedButtonPane() {
  // The main loop would otherwise keep a pointer to a destroyed view. Another view's tracking is
  // left alone.
  if (RuntimeGetTrackingView() == static_cast<LoopView*>(this)) RuntimeClearTrackingView();
}

GtkWidget* CaptionedButtonPane::Label() const { return gtk_bin_get_child(GTK_BIN(GetWidget())); }

void CaptionedButtonPane::ShowCaption(const string& caption) {
  GTKSetLabelShownText(Label(), caption, &mFont, Width(), Height(), false);
}

void CaptionedButtonPane::SetCaption(const string& caption) {
  ShowCaption(caption);
  mCaption = caption;
}

// The caption is set again: it carries the mnemonic's underline, which a
// font underlined before had replaced.
void CaptionedButtonPane::SetFont(const FontSpec& font) {
  mFont = font;
  GTKSetPaneFont(Label(), font);
  ShowCaption(mCaption);
}

bool CaptionedButtonPane::MouseDown(int32_t x, int32_t y, int32_t) {
  if (!Enabled() || !Reports()) return false;
  bool claimed = false;
  PaneCallResult call =
      PaneCallApplication(this, [&] { claimed = AskMouseDown(x - Left(), y - Top()); });
  // A pane its handler closed is gone: GTK must not go on with the press.
  if (call == PaneCallResult::kDied) return true;
  // The claim starts out false, so a call that never ran the handler counts as unclaimed.
  PressAnswered(claimed);
  return claimed;
}

void CaptionedButtonPane::PressAnswered(bool claimed) {
  if (claimed) RuntimeSetTrackingView(this);
}

void CaptionedButtonPane::MouseUp(int32_t x, int32_t y) {
  // A release outside the pane gives coordinates outside its size: x 15 on a pane at 20 is told as
  // -5.
  if (Reports()) PaneCallApplication(this, [&] { TellMouseUp(x - Left(), y - Top()); });
}

void CaptionedButtonPane::FocusLost() {
  if (Reports()) PaneCallApplication(this, [&] { TellFocus(false); });
}

void CaptionedButtonPane::FocusGained() {
  if (Reports()) PaneCallApplication(this, [&] { TellFocus(true); });
}
