/*
 * Passes a control's bind, unbind and update requests to whatever the database layer registered;
 * the default hook answers false to a bind and ignores the rest.
 */
#include "runtime/binding/DataControlLink.h"

#include "support/records/Hook.h"

namespace {

QN_HOOK(DataControlLink, gLink, "RegisterDataControlLink",
        {[](RuntimeObject*, RuntimeObject*, int32_t) { return false; },
         [](RuntimeObject*, RuntimeObject*, int32_t) {}, [](RuntimeObject*) {}});

}  // namespace

void RegisterDataControlLink(const DataControlLink& link) { gLink.Fill(link); }

// False also covers a nil data control or control, so the registered functions never see nil.
bool DataControlBindControl(RuntimeObject* dataControl, RuntimeObject* control, int32_t part) {
  return dataControl && control && gLink->bind(dataControl, control, part);
}

void DataControlUnbindControl(RuntimeObject* dataControl, RuntimeObject* control, int32_t part) {
  if (dataControl && control) gLink->unbind(dataControl, control, part);
}

void DataControlUpdateBoundControls(RuntimeObject* dataControl) {
  if (dataControl) gLink->update(dataControl);
}
