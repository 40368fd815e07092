/*
 * Ties a data-aware control to the data control its source name picks out, searching the owner's
 * window in list order and stopping at the first match. Both sides record the link, so binding and
 * unbinding tell the data control as well as change mBound.
 */
#include "ui/controlbase/DataSourceBinding.h"

#include "ui/controlbase/Control.h"
#include "ui/subpane/SubPane.h"
#include "ui/controlbase/WindowRecord.h"

void DataSourceBinding::Bind() {
  Unbind();
  if (mSourceName.IsEmpty() || !mOwner) return;
  RuntimeObject* window = ControlFieldsOf(mOwner)->view;
  for (ObjectRef& object : WindowControlObjects(window)) {
    RuntimeObject* candidate = object.Get();
    if (candidate == mOwner || !IsControl(candidate)) continue;
    if (string(ControlFieldsOf(candidate)->name).Compare(mSourceName) != 0) continue;
    // A control of that name that is no data control leaves the owner unbound.
    if (!DataControlBindControl(candidate, mOwner, mPart)) return;
    mBound = object;
    DataControlUpdateBoundControls(candidate);
    return;
  }
}

void DataSourceBinding::Unbind() {
  // Emptied before the data control is told, so a call back into this binding finds nothing bound.
  ObjectRef bound = std::move(mBound);
  mBound = nullptr;
  if (bound.Get() && mOwner) DataControlUnbindControl(bound.Get(), mOwner, mPart);
}

void DataAwarePaneForgetDataControl(RuntimeObject* control, RuntimeObject* dataControl) {
  SubPane* pane = control ? ControlPane(control) : nullptr;
  DataAwarePane* aware = dynamic_cast<DataAwarePane*>(pane);
  if (aware && aware->Binding()) aware->Binding()->Forget(dataControl);
}
