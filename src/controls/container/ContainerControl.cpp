/*
 * Lets code that holds an embedded window work with the properties of the control that embeds it.
 * Each routine but the InitialParent setter first looks up that control; without one, getters give
 * zero or null and setters do nothing. Plain fields are then read or written in place by byte
 * offset, once FieldOf has accepted the offset, while properties that need more than a store go to
 * the control's own accessors.
 */
#include "controls/container/ContainerControl.h"

#include "ui/controlbase/Control.h"

#include <string.h>

#include "support/strings/String.h"
#include "ui/windows/WindowObject.h"

namespace {

// The embedding control of the window, or null.
RuntimeObject* Embedding(RuntimeObject* window) {
  // A null window is accepted here, so callers pass theirs on unchecked and test only the result.
  RuntimeObject* control = window ? WindowFields(window)->embeddingControl : nullptr;
  return control && IsControl(control) ? control : nullptr;
}

// A field of the control the row names: one of the control base's, or
// one of the four flags of the Canvas that an EmbeddedWindowControl is.
bool FieldOf(RuntimeObject* control, int32_t field, int32_t size) {
  // Offsets inside the object header are refused. The cast keeps the comparison signed; unsigned,
  // a negative offset would become a huge number and pass this test.
  if (field < (int32_t)sizeof(RuntimeObject)) return false;
  // The whole value has to fit: a four-byte field at QN_CONTROL_SIZE - 4 passes, one at
  // QN_CONTROL_SIZE - 3 does not.
  if (field + size <= QN_CONTROL_SIZE) return true;
  // Beyond the base each control class lays out its own data, so these offsets mean the flags only
  // in an EmbeddedWindowControl.
  return field >= kEmbeddedAcceptFocus && field + size <= kEmbeddedEraseBackground + 1 &&
         IsEmbeddedWindowControl(control);
}

uint8_t* FieldAt(RuntimeObject* control, int32_t field) {
  return reinterpret_cast<uint8_t*>(control) + field;
}

}  // namespace

extern "C" {

void eWindowInitialParentSetter(RuntimeObject* window, int32_t, stringStorage* name) {
  if (!window) return;
  // Kept on the window itself, so the name can be set before a control embeds it.
  StoreStringField(&WindowFields(window)->initialParent, name);
}

void eWindowTabPanelIndexSetter(RuntimeObject* window, int32_t, int32_t value) {
  if (RuntimeObject* control = Embedding(window)) ControlTabPanelIndexSetter(control, 0, value);
}

// The field parameter is a byte offset into the control, not into the window. A refused offset
// reads as 0, just like a stored zero.
int32_t eWindowIntPassThroughGetter(RuntimeObject* window, int32_t field) {
  RuntimeObject* control = Embedding(window);
  if (!control || !FieldOf(control, field, 4)) return 0;
  int32_t value;
  memcpy(&value, FieldAt(control, field), sizeof value);
  return value;
}

int32_t eWindowBoolPassThroughGetter(RuntimeObject* window, int32_t field) {
  RuntimeObject* control = Embedding(window);
  return control && FieldOf(control, field, 1) ? *FieldAt(control, field) != 0 : 0;
}

// Writes the byte without running any setter of the control. Storing 0 in the accept-focus flag
// sets servedByHost to 1, and a nonzero value clears it.
void eWindowBoolPassThroughSetter(RuntimeObject* window, int32_t field, int32_t value) {
  RuntimeObject* control = Embedding(window);
  if (!control || !FieldOf(control, field, 1)) return;
  *FieldAt(control, field) = value ? 1 : 0;
  // A control that takes no keyboard leaves the window's keys to its host.
  if (field == kEmbeddedAcceptFocus) WindowFields(window)->servedByHost = value ? 0 : 1;
}

stringStorage* eWindowStringPassThroughGetter(RuntimeObject* window, int32_t field) {
  RuntimeObject* control = Embedding(window);
  if (!control || !FieldOf(control, field, 4)) return nullptr;
  stringStorage* text;
  memcpy(&text, FieldAt(control, field), sizeof text);
  // The caller gets a reference of its own; the control keeps the one in its field.
  return string(text).ExtractStringStorage();
}

RuntimeObject* eWindowParentGetter(RuntimeObject* window, int32_t) {
  RuntimeObject* control = Embedding(window);
  return control ? ControlParentGetter(control, 0) : nullptr;
}

void eWindowParentSetter(RuntimeObject* window, int32_t, RuntimeObject* parent) {
  if (RuntimeObject* control = Embedding(window)) ControlParentSetter(control, 0, parent);
}

RuntimeObject* eWindowContainingWindowGettter(RuntimeObject* window, int32_t) {
  RuntimeObject* control = Embedding(window);
  return control ? controlWindowGetter(control, 0) : nullptr;
}

RuntimeObject* eWindowControlGetter(RuntimeObject* window, int32_t) {
  RuntimeObject* control = Embedding(window);
  // The control is handed out with a lock for the caller, since Embedding only borrows the pointer
  // from the window.
  RuntimeLockObject(control);
  return control;
}

// This and the setters below call the control's setter instead of writing the field, so whatever
// it does besides storing happens here too.
void eWindowEnabledSetter(RuntimeObject* window, int32_t, int32_t value) {
  if (RuntimeObject* control = Embedding(window)) controlEnabledSetter(control, 0, value);
}

void eWindowAutoDeactivateSetter(RuntimeObject* window, int32_t, int32_t value) {
  if (RuntimeObject* control = Embedding(window)) controlAutoDeactivateSetter(control, 0, value);
}

void eWindowHelpTagSetter(RuntimeObject* window, int32_t, stringStorage* text) {
  if (RuntimeObject* control = Embedding(window)) controlHelpTagSetter(control, 0, text);
}

void eWindowDisabledBalloonHelpSetter(RuntimeObject* window, int32_t, stringStorage* text) {
  if (RuntimeObject* control = Embedding(window))
    controlDisabledBalloonHelpSetter(control, 0, text);
}

}  // extern "C"
