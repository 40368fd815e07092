/*
 * Passes a pane's lock-flag reads and bounds writes to functions supplied through
 * RegisterPaneControlFields, so this layer reaches the control base without including it; null
 * controls stop here.
 */
#include "ui/subpane/PaneControlLink.h"

#include "support/records/Hook.h"

namespace {
QN_HOOK(PaneControlFields, gFields, "RegisterPaneControlFields", {
    [](RuntimeObject*) { return 0u; },
    [](RuntimeObject*, const QN::Rect&) {},
});
}  // namespace

void RegisterPaneControlFields(const PaneControlFields& fields) { gFields.Fill(fields); }

uint32_t PaneControlLockFlags(RuntimeObject* control) {
  return control ? gFields->lockFlags(control) : 0;
}

void PaneControlStoreBounds(RuntimeObject* control, const QN::Rect& bounds) {
  if (control) gFields->storeBounds(control, bounds);
}
