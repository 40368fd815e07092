/*
 * Holds the one link through which this layer calls the controls built above it, answering with
 * neutral defaults until registration fills it.
 */
#include "ui/controlbase/HigherControls.h"

#include "ui/controlbase/Control.h"
#include "support/records/Hook.h"

namespace {

bool NoObject(RuntimeObject*) { return false; }
RuntimeObject* NoWindow(RuntimeObject*) { return nullptr; }
int32_t NoPage(RuntimeObject*) { return 0; }
void IgnoreWindow(RuntimeObject*) {}

// In the order of the link's fields; NoWindow serves both embeddedWindow and
// newEmbeddedWindowControl, so each gives null.
QN_HOOK(HigherControlLink, gLink, "RegisterHigherControlLink",
        {NoObject, NoWindow, NoWindow, NoPage, IgnoreWindow});

}  // namespace

void RegisterHigherControlLink(const HigherControlLink& link) { gLink.Fill(link); }
const HigherControlLink& HigherControls() { return gLink; }

bool IsEmbeddedWindowControl(RuntimeObject* object) {
  return object && gLink->isEmbeddedWindowControl(object);
}

RuntimeObject* EmbeddedWindowControlWindow(RuntimeObject* control) {
  return control ? gLink->embeddedWindow(control) : nullptr;
}
