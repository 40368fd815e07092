// The check box's pane and the interface through which it reports. The
// pane holds a GtkCheckButton on its window's GtkFixed; the value is the
// button's active state. It reports to its one delegate (the CheckBox
// control's router), which it does not own.
//
// A press asks the delegate's MouseDown (the point relative to the box's
// top left); when that claims the click, the release goes to MouseUp and
// the box keeps its value; otherwise GTK toggles the box on its click.
// Every change of the value, by the user or by SetValue, is an Action
// (unless the pane's events are held then: see
// controls/reports/PaneReports.h); setting the value the box already has
// is nothing. The delegate learns every value the box shows, reported or
// not (ValueShown).
#pragma once
#include <stdint.h>

#include "controls/buttonpane/CaptionedButtonPane.h"
#include "controls/reports/PaneReports.h"
#include "ui/controlbase/DataSourceBinding.h"

class CheckBox;

class CheckBoxDelegate {
 public:
  virtual ~CheckBoxDelegate() = default;
  // The box shows another value: told first, whether or not the change
  // is reported (a box clicked while its window closes keeps the value
  // the user gave it).
  virtual void ValueShown(CheckBox* pane) {}
  // The value changed.
  virtual void Action(CheckBox* pane) {}
  // True claims the click.
  virtual bool MouseDown(CheckBox* pane, int32_t x, int32_t y) { return false; }
  virtual bool MouseUp(CheckBox* pane, int32_t x, int32_t y) { return false; }
  virtual void GotFocus(CheckBox* pane) {}
  virtual void LostFocus(CheckBox* pane) {}
};

class CheckBox : public CaptionedButtonPane, public DataAwarePane {
 public:
  CheckBox(SubPane* parent, int32_t panelIndex, const QN::Rect& bounds,
           CheckBoxDelegate* delegate)
      : CaptionedButtonPane(parent, panelIndex, bounds), mDelegate(this, delegate) {}

  virtual void SetValue(bool flag) = 0;
  virtual bool GetValue() const = 0;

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

  ReportsTo<CheckBoxDelegate> mDelegate;
};

// A new check box pane on GTK in the parent pane, at the bounds in
// window-content coordinates on the panel page, shown, with the font,
// caption and value (setting it reports nothing).
CheckBox* CheckBoxNew(CheckBoxDelegate* delegate, const FontSpec& font, SubPane* parent,
                      int32_t panelIndex, const QN::Rect& bounds, const string& caption,
                      bool value);
