// The static text's pane and the interface through which it reports. The
// pane holds a GtkLabel on its window's GtkFixed. A press asks the
// delegate's MouseDown (the point relative to the label's top left); only
// when that claims the click does the pane track the mouse, reporting
// MouseDrag and MouseUp. The pane does not own its delegate.
#pragma once
#include <stdint.h>

#include "controls/reports/PaneReports.h"
#include "graphics/fonts/FontSpec.h"
#include "support/strings/String.h"
#include "ui/controlbase/DataSourceBinding.h"
#include "ui/subpane/SubPane.h"

class StaticText;

class StaticTextDelegate {
 public:
  virtual ~StaticTextDelegate() = default;
  // True claims the click.
  virtual bool MouseDown(StaticText* pane, int32_t x, int32_t y) { return false; }
  virtual void MouseDrag(StaticText* pane, int32_t x, int32_t y) {}
  virtual void MouseUp(StaticText* pane, int32_t x, int32_t y) {}
};

class StaticText : public ContainerPane, public DataAwarePane {
 public:
  StaticText(SubPane* parent, int32_t panelIndex, const QN::Rect& bounds,
             StaticTextDelegate* delegate)
      : ContainerPane(parent, panelIndex, bounds), mDelegate(this, delegate) {}

  // 0 left, 1 centre, 2 right; another value is only kept.
  virtual void SetAlignment(int32_t align) = 0;
  // The text with its "&" marks ("&&" one "&", "&x" the mnemonic x).
  virtual void SetText(const string& text) = 0;
  virtual void SetMultiline(bool flag) = 0;
  // 0xRRGGBB.
  virtual void SetColor(int32_t color) = 0;

  const string& Text() const { return mText; }
  // The delegate's owner is going: the pane reports to nobody any more.
  void ForgetDelegate() { mDelegate.Forget(); }

 protected:
  string mText;
  int32_t mAlign = 0;
  int32_t mColor = 0;
  bool mMultiline = false;
  FontSpec mFont;
  ReportsTo<StaticTextDelegate> mDelegate;
};

// A new static text pane on GTK in the parent pane, at the bounds in
// window-content coordinates on the panel page, shown and empty.
StaticText* StaticTextNew(StaticTextDelegate* delegate, SubPane* parent, int32_t panelIndex,
                          const QN::Rect& bounds);
