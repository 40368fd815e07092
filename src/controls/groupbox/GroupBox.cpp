// The GroupBox's entry points: its pane's creation, its caption and its
// end.
#include "controls/groupbox/GroupBox.h"

#include "ui/controlbase/Control.h"
#include "controls/groupbox/GroupBoxPane.h"
#include "support/report/FailureReport.h"
#include "support/strings/String.h"

namespace {

void ReportNoControl(int32_t line) {
  RuntimeReportFailure(kFailureDialog, kErrorFailedAssertion, "Common/GroupBox", line, "ctl",
                       nullptr);
}

GroupBox* BoxPane(RuntimeObject* box) { return dynamic_cast<GroupBox*>(ControlPane(box)); }

}  // namespace

extern "C" {

// On no window the box has no pane.
void GroupBoxCreatePane(RuntimeObject* box) {
  if (!box) return;
  ControlPaneSite site = ControlPaneSiteOf(box);
  if (!site.window) return;
  GroupBoxObject* b = GroupBoxFields(box);
  FontSpec font;
  FontSpecFromControlFields(&font, box, offsetof(GroupBoxObject, font));
  GroupBox* pane =
      GroupBoxNew(site.window, site.panelIndex, site.bounds, string(b->caption), font, box);
  ControlPlacePane(box, pane);
}

void groupBoxDestructor(RuntimeObject* box) {
  GroupBoxObject* b = GroupBoxFields(box);
  // A pane that outlives its control (closed, and going once its last
  // event returns) raises nothing more.
  if (GroupBox* pane = BoxPane(box)) pane->ForgetControl();
  string::Adopt(b->font.textFont);
  string::Adopt(b->caption);
  b->font.textFont = b->caption = nullptr;
}

stringStorage* groupCaptionGetter(RuntimeObject* box, int32_t) {
  if (!box) {
    ReportNoControl(__LINE__);
    return nullptr;
  }
  return string(GroupBoxFields(box)->caption).ExtractStringStorage();
}

void groupCaptionSetter(RuntimeObject* box, int32_t, stringStorage* caption) {
  if (!box) {
    ReportNoControl(__LINE__);
    return;
  }
  GroupBoxObject* b = GroupBoxFields(box);
  string value(caption);
  string::Adopt(b->caption);
  b->caption = value.ExtractStringStorage();
  if (GroupBox* pane = BoxPane(box)) pane->SetCaption(value);
}

}  // extern "C"
