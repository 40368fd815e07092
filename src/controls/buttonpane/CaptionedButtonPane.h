// The pane base of the captioned buttons: the push button, the check box
// and the radio button. Each holds a GTK button whose label child shows
// the caption (what its room can show of it), its "&" mark underlined as
// the mnemonic, in the pane's font. The base keeps one rule for all three:
// a press is offered to the delegate's MouseDown (the point relative to
// the pane's top left) through the pane guard; a claimed press makes the
// pane the tracking view, so that the release comes to MouseUp even
// outside it, and GTK never sees the click; an unclaimed one is left to
// GTK. The release and the focus changes reach the delegate through the
// guard too, and a pane without a delegate, or one whose events are held
// (controls/reports/PaneReports.h), reports nothing.
//
// A derived pane says how its delegate hears these (Reports,
// AskMouseDown, TellMouseUp, TellFocus), sets its GTK button
// (SetWidget) before its caption and font, and may keep its own rule
// for the release (PressAnswered, MouseUp).
#pragma once
#include <stdint.h>

#include "graphics/fonts/FontSpec.h"
#include "support/strings/String.h"
#include "ui/subpane/SubPane.h"

class CaptionedButtonPane : public ContainerPane {
 public:
  CaptionedButtonPane(SubPane* parent, int32_t panelIndex, const QN::Rect& bounds)
      : ContainerPane(parent, panelIndex, bounds) {}
  ~CaptionedButtonPane() override;

  // The caption with its "&" marks ("&&" one "&", "&x" the mnemonic x).
  const string& Caption() const { return mCaption; }
  virtual void SetCaption(const string& caption);
  void SetFont(const FontSpec& font) override;
  void BoundsChanged() override { ShowCaption(mCaption); }

  bool MouseDown(int32_t x, int32_t y, int32_t modifiers) override;
  void MouseUp(int32_t x, int32_t y) override;
  void FocusLost() override;
  void FocusGained() override;

 protected:
  // Whether the delegate hears the pane: it has one, and the pane's
  // reports reach the application (PaneReports).
  virtual bool Reports() = 0;
  // The delegate's MouseDown (true claims the press), MouseUp, GotFocus
  // and LostFocus; x and y relative to the pane's top left. Called only
  // while the pane reports, inside the pane guard.
  virtual bool AskMouseDown(int32_t x, int32_t y) = 0;
  virtual void TellMouseUp(int32_t x, int32_t y) = 0;
  virtual void TellFocus(bool gained) = 0;
  // The delegate answered a press (the pane lives on): a claimed press
  // makes the pane the tracking view.
  virtual void PressAnswered(bool claimed);

  // The GTK button's label child.
  GtkWidget* Label() const;
  // The label shows what its room can of the caption: the pane keeps the
  // whole, the label lays out no more than shows.
  void ShowCaption(const string& caption);

  string mCaption;
  FontSpec mFont;
};
