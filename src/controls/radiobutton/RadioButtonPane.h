// The radio button's pane and the interface through which it reports. The
// pane holds a GtkCheckButton on its window's GtkFixed; the value is the
// button's active state. It reports to its one delegate (the RadioButton
// control's router), which it does not own.
//
// A press asks the delegate's MouseDown (the point relative to the box's
// top left); when that claims the click, the release goes to MouseUp and
// the box keeps its value; otherwise GTK toggles the box on its click.
// Every change of the value, by the user or by SetValue, is an Action
// (unless the pane's events are held then: see
// controls/reports/PaneReports.h); setting the value the box already has
// is nothing. The delegate learns every value the button shows, reported
// or not (ValueShown).
#pragma once
#include <stdint.h>

#include "controls/buttonpane/CaptionedButtonPane.h"
#include "controls/reports/PaneReports.h"

class RadioButton;

class RadioButtonDelegate {
 public:
  virtual ~RadioButtonDelegate() = default;
  // The button shows another value: told first, whether or not the
  // change is reported.
  virtual void ValueShown(RadioButton* pane) {}
  // The button was switched on.
  virtual void Action(RadioButton* pane) {}
  // The button was switched off.
  virtual void Deselected(RadioButton* pane) {}
  // True claims the click.
  virtual bool MouseDown(RadioButton* pane, int32_t x, int32_t y) { return false; }
  virtual bool MouseUp(RadioButton* pane, int32_t x, int32_t y) { return false; }
  virtual void GotFocus(RadioButton* pane) {}
  virtual void LostFocus(RadioButton* pane) {}
};

class RadioButton : public CaptionedButtonPane {
 public:
  RadioButton(SubPane* parent, int32_t panelIndex, const QN::Rect& bounds,
              RadioButtonDelegate* delegate)
      : CaptionedButtonPane(parent, panelIndex, bounds), mDelegate(this, delegate) {}

  // True switches the others of the group off; False on the button that is
  // on leaves the group with none on.
  virtual void SetValue(bool flag) = 0;
  virtual bool GetValue() const = 0;

  RadioButtonDelegate* ButtonDelegate() const { return mDelegate.Get(); }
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

  ReportsTo<RadioButtonDelegate> mDelegate;
};

// A new radio button pane on GTK in the parent pane's group, at the bounds
// in window-content coordinates on the panel page, shown, with the font,
// caption and value (setting it reports nothing for the new button).
RadioButton* RadioButtonNew(RadioButtonDelegate* delegate, const FontSpec& font, SubPane* parent,
                            int32_t panelIndex, const QN::Rect& bounds, const string& caption,
                            bool value);
