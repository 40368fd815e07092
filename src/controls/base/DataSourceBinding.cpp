/*
 * Ties a control to the data control named as its source, found among the controls of the owner's
 * window, and undoes the tie through the same hooks.
 */
#include "controls/base/DataSourceBinding.h"

#include "controls/base/Control.h"
#include "support/records/Hook.h"
#include "ui/windows/WindowObject.h"

namespace {

// Until the data controls register, there is no data control to bind to.
QN_HOOK(DataControlBindingHooks, gDataControls, "RegisterDataControlBindingHooks",
        {[](RuntimeObject*, RuntimeObject*, int32_t) {},
         [](RuntimeObject*, RuntimeObject*, int32_t) {}, [](RuntimeObject*) {}});

}  // namespace

void RegisterDataControlBindingHooks(const DataControlBindingHooks& hooks) {
  gDataControls.Fill(hooks);
}

void DataSourceBinding::Bind() {
  Unbind();
  if (mSourceName.IsEmpty() || !mOwner) return;
  RuntimeObject* window = ControlFieldsOf(mOwner)->view;
  for (ObjectRef& object : WindowControlObjects(window)) {
    RuntimeObject* candidate = object.Get();
    // The owner is skipped, so a control that bears its own source's name does not bind to itself.
    if (candidate == mOwner || !IsControl(candidate)) continue;
    if (string(ControlFieldsOf(candidate)->name).Compare(mSourceName) != 0) continue;
    mBound = object;
    gDataControls->bindControl(candidate, mOwner, mPart);
    gDataControls->updateBoundControls(candidate);
    return;
  }
}

void DataSourceBinding::Unbind() {
  // mBound is emptied before the hook runs, so a nested Unbind finds nothing to undo a second
  // time.
  ObjectRef bound = std::move(mBound);
  mBound = nullptr;
  if (bound.Get() && mOwner) gDataControls->unbindControl(bound.Get(), mOwner, mPart);
}
