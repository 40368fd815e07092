#include "ui/subpane/PaneControlLink.h"

namespace {
PaneControlFields gFields = {
    [](RuntimeObject*) { return 0u; },
    [](RuntimeObject*, const QN::Rect&) {},
};
}  // namespace

void RegisterPaneControlFields(const PaneControlFields& fields) { gFields = fields; }

uint32_t PaneControlLockFlags(RuntimeObject* control) {
  return control ? gFields.lockFlags(control) : 0;
}

void PaneControlStoreBounds(RuntimeObject* control, const QN::Rect& bounds) {
  if (control) gFields.storeBounds(control, bounds);
}
