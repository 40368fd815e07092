// A data-aware control's binding to the data control its DataSource names:
// the name, and the data control it is bound to. The data control (the
// database layer, above this one) keeps the list of its bound controls and
// fills them, through the link it registers (runtime/binding/DataControlLink.h).
//
// Binding again after DataSource or DataField changed first leaves the data
// control bound before, so that a control is never registered with a data
// control twice and never left registered with one it no longer names.
#pragma once
#include <stdint.h>

#include <memory>

#include "objects/core/ObjectRef.h"
#include "runtime/binding/DataControlLink.h"
#include "support/strings/String.h"

class DataSourceBinding {
 public:
  DataSourceBinding(RuntimeObject* owner, DataBoundPart part) : mOwner(owner), mPart(part) {}
  ~DataSourceBinding() { Unbind(); }
  DataSourceBinding(const DataSourceBinding&) = delete;
  DataSourceBinding& operator=(const DataSourceBinding&) = delete;

  // Leaves the data control bound before, then binds to the first control
  // of the owner's window named the source name (without regard to case);
  // none of that name, or an empty name, leaves the owner unbound.
  void Bind();
  void Unbind();
  // The data control emptied its list of bound controls: the binding lets
  // go of it without leaving it (it holds the owner no more).
  void Forget(RuntimeObject* dataControl) {
    if (mBound.Get() == dataControl) mBound = nullptr;
  }
  void SetSourceName(const string& name) { mSourceName = name; }
  RuntimeObject* BoundDataControl() const { return mBound.Get(); }

 private:
  RuntimeObject* mOwner;  // not locked: the owner control's pane holds this
  DataBoundPart mPart;
  string mSourceName;
  ObjectRef mBound;
};

// The part of a data-aware control's pane that keeps its binding; the
// binding starts when the pane's control is known, and the pane leaves its
// data control when it goes.
class DataAwarePane {
 public:
  // Null until StartBinding.
  DataSourceBinding* Binding() const { return mBinding.get(); }
  // Binds the owner to the data control of that name (when there is one).
  void StartBinding(RuntimeObject* owner, DataBoundPart part, const string& sourceName) {
    mBinding.reset(new DataSourceBinding(owner, part));
    mBinding->SetSourceName(sourceName);
    mBinding->Bind();
  }

 private:
  std::unique_ptr<DataSourceBinding> mBinding;
};

// The data control emptied its list: the control's pane (when it is a
// data-aware one bound to that data control) forgets it.
void DataAwarePaneForgetDataControl(RuntimeObject* control, RuntimeObject* dataControl);
