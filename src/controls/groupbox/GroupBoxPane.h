// The group box's pane: a titled frame that is a container, so that the
// radio buttons placed in it form a group of their own. It raises its
// control's mouse events itself (GroupBox.h); a press that finds no
// MouseDown handler, or one that answers False, goes on to the panes
// beneath the frame. The pane does not keep its control alive.
#pragma once
#include <stdint.h>

#include "controls/reports/PaneReports.h"
#include "graphics/fonts/FontSpec.h"
#include "objects/core/RuntimeObject.h"
#include "support/strings/String.h"
#include "ui/subpane/SubPane.h"

class GroupBox : public ContainerPane {
 public:
  GroupBox(SubPane* parent, int32_t panelIndex, const QN::Rect& bounds, RuntimeObject* control)
      : ContainerPane(parent, panelIndex, bounds), mControl(this, control) {}

  // The caption as the frame shows it (the "&" marks taken out), UTF-8.
  virtual string GetCaption() = 0;
  // The caption with its "&" marks ("&&" one "&", "&x" the mnemonic x).
  virtual void SetCaption(const string& caption) = 0;

  const string& Caption() const { return mCaption; }
  RuntimeObject* Control() const { return mControl.Get(); }
  // The control is going: the pane raises no more events.
  void ForgetControl() { mControl.Forget(); }

 protected:
  string mCaption;
  FontSpec mFont;
  ReportsTo<RuntimeObject> mControl;  // not locked
};

// A new group box pane on GTK in the parent pane (or the pane of the
// window that encloses its bounds), at the bounds in window-content
// coordinates on the panel page, shown, with the caption and font.
GroupBox* GroupBoxNew(SubPane* parent, int32_t panelIndex, const QN::Rect& bounds,
                      const string& caption, const FontSpec& font, RuntimeObject* control);
