// The push button's pane and the interface through which it reports. The
// pane holds a GtkButton on its window's GtkFixed and turns presses,
// releases, keyboard activation and focus changes into calls of its one
// delegate: the PushButton control's router, or a message dialog's window
// for the dialog's own buttons. The pane does not own its delegate.
//
// A click: the press asks the delegate's MouseDown (the point relative to
// the button's top left); when that claims the click, the release goes to
// MouseUp and nothing else follows; otherwise a release inside the button
// (bottom and right edges excluded) is an Action and one outside is
// nothing. A disabled button takes no press. Keyboard activation of the
// focused button, Push (and Return or Escape for the window's default or
// cancel button) is an Action too.
#pragma once
#include <stdint.h>

#include "controls/buttonpane/CaptionedButtonPane.h"
#include "controls/reports/PaneReports.h"

class PushButton;

class PushButtonDelegate {
 public:
  virtual ~PushButtonDelegate() = default;
  virtual void Action(PushButton* pane) {}
  // True claims the click.
  virtual bool MouseDown(PushButton* pane, int32_t x, int32_t y) { return false; }
  virtual bool MouseUp(PushButton* pane, int32_t x, int32_t y) { return false; }
  virtual void GotFocus(PushButton* pane) {}
  virtual void LostFocus(PushButton* pane) {}
};

class PushButton : public CaptionedButtonPane {
 public:
  PushButton(SubPane* parent, int32_t panelIndex, const QN::Rect& bounds,
             PushButtonDelegate* delegate)
      : CaptionedButtonPane(parent, panelIndex, bounds), mDelegate(this, delegate) {}

  // True makes the button the window's GTK default (it can then be
  // drawn so); False only stops it being able to be the default. Return
  // and Enter press the first enabled, shown button that is the default.
  virtual void SetDefault(bool flag) = 0;
  // Escape presses the first enabled, shown button that is the cancel one.
  virtual void SetCancel(bool flag) = 0;
  // An Action, whatever the button's state: the application's own (its
  // Push), raised while the button is not closing.
  virtual void Push() = 0;

  PushButtonDelegate* ButtonDelegate() const { return mDelegate.Get(); }
  // The delegate's owner is going: the pane reports to nobody any more.
  void ForgetDelegate() { mDelegate.Forget(); }

 protected:
  bool Reports() override { return mDelegate.Reporting() != nullptr; }
  bool AskMouseDown(int32_t x, int32_t y) override {
    return mDelegate.Get()->MouseDown(this, x, y);
  }
  void TellMouseUp(int32_t x, int32_t y) override { mDelegate.Get()->MouseUp(this, x, y); }
  void TellFocus(bool gained) override {
    if (gained) mDelegate.Get()->GotFocus(this);
    else mDelegate.Get()->LostFocus(this);
  }

  bool mCancel = false;
  bool mDefault = false;
  ReportsTo<PushButtonDelegate> mDelegate;
  bool mMouseClaimed = false;  // the delegate's answer for the press in progress
};

// A new push button pane on GTK in the parent pane (a window or a pane on
// one), at the bounds in window-content coordinates on the panel page,
// shown, with the font and caption.
PushButton* PushButtonNew(PushButtonDelegate* delegate, const FontSpec& font, SubPane* parent,
                          int32_t panelIndex, const QN::Rect& bounds, const string& caption);
