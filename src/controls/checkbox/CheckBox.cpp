// The CheckBox's entry points: its pane's creation, its properties and
// methods, and its end.
//
// The box binds to the data control its DataSource names once it has a
// pane; a new DataSource or DataField leaves that data control before the
// box binds again.
#include "controls/checkbox/CheckBox.h"

#include "ui/controlbase/Control.h"
#include "controls/checkbox/CheckBoxPane.h"
#include "controls/checkbox/RuntimeCheckBoxRouter.h"
#include "objects/classes/DefinitionConverter.h"
#include "support/strings/String.h"

namespace {

CheckBox* BoxPane(RuntimeObject* box) { return dynamic_cast<CheckBox*>(ControlPane(box)); }

// Replaces a locked string field with a new reference to the value.
void ReplaceString(stringStorage** field, stringStorage* value) {
  string copy(value);
  string::Adopt(*field);
  *field = copy.ExtractStringStorage();
}

RuntimeObject* NewAction(RuntimeObject* box, int32_t checked) {
  RuntimeObject* object =
      RuntimeNewObject(DefinitionRuntimeClass(CheckBoxActionClassDefinition()));
  if (!object) return nullptr;
  CheckBoxActionObject* action = reinterpret_cast<CheckBoxActionObject*>(object);
  RuntimeLockObject(box);
  action->box = box;
  action->checked = checked;
  return object;
}

ReceiverNode** ActionList(RuntimeObject* object) {
  CheckBoxActionObject* action = reinterpret_cast<CheckBoxActionObject*>(object);
  if (!action || !action->box) return nullptr;
  CheckBoxObject* b = CheckBoxFields(action->box);
  return action->checked ? &b->checkedReceivers : &b->uncheckedReceivers;
}

}  // namespace

extern "C" {

// On no window the box has no pane.
void CheckBoxCreatePane(RuntimeObject* box) {
  if (!box) return;
  ControlPaneSite site = ControlPaneSiteOf(box);
  if (!site.window) return;
  CheckBoxObject* b = CheckBoxFields(box);
  if (!b->router) b->router = new RuntimeCheckBoxRouter(box);
  FontSpec font;
  FontSpecFromControlFields(&font, box, offsetof(CheckBoxObject, font));
  CheckBox* pane = CheckBoxNew(b->router, font, site.window, site.panelIndex, site.bounds,
                               string(b->caption), b->value != 0);
  ControlPlacePane(box, pane);
  pane->StartBinding(box, kBoundCheckBox, string(b->dataSource));
}

void checkBoxDestructor(RuntimeObject* box) {
  CheckBoxObject* b = CheckBoxFields(box);
  ReceiverListClear(&b->dataReceivers);
  ReceiverListClear(&b->checkedReceivers);
  ReceiverListClear(&b->uncheckedReceivers);
  for (stringStorage** field : {&b->font.textFont, &b->caption, &b->dataSource, &b->dataField}) {
    string::Adopt(*field);
    *field = nullptr;
  }
  // A pane that outlives its control (closed, and going once its last
  // event returns) reports to nobody.
  if (CheckBox* pane = BoxPane(box)) pane->ForgetDelegate();
  delete b->router;
  b->router = nullptr;
}

stringStorage* checkBoxTitleGetter(RuntimeObject* box, int32_t) {
  return box ? string(CheckBoxFields(box)->caption).ExtractStringStorage() : nullptr;
}

void checkBoxTitleSetter(RuntimeObject* box, int32_t, stringStorage* caption) {
  if (!box) return;
  ReplaceString(&CheckBoxFields(box)->caption, caption);
  if (CheckBox* pane = BoxPane(box)) pane->SetCaption(string(caption));
}

int32_t checkBoxValueGetter(RuntimeObject* box, int32_t) {
  return box ? CheckBoxFields(box)->value : 0;
}

// A change through the pane reports itself (its router stores the value
// first); the value is stored here as well for a box without a pane.
void checkBoxValueSetter(RuntimeObject* box, int32_t, int32_t flag) {
  if (!box) return;
  bool on = (flag & 0xFF) != 0;
  if (CheckBox* pane = BoxPane(box)) pane->SetValue(on);
  CheckBoxFields(box)->value = on;
}

stringStorage* CheckBoxDataSourceGetter(RuntimeObject* box, int32_t) {
  return box ? string(CheckBoxFields(box)->dataSource).ExtractStringStorage() : nullptr;
}

void CheckBoxDataSourceSetter(RuntimeObject* box, int32_t, stringStorage* name) {
  if (!box) return;
  ReplaceString(&CheckBoxFields(box)->dataSource, name);
  CheckBox* pane = BoxPane(box);
  if (DataSourceBinding* binding = pane ? pane->Binding() : nullptr) {
    binding->SetSourceName(string(name));
    binding->Bind();
  }
}

void CheckBoxDataFieldSetter(RuntimeObject* box, int32_t, stringStorage* name) {
  if (!box) return;
  ReplaceString(&CheckBoxFields(box)->dataField, name);
  CheckBox* pane = BoxPane(box);
  if (DataSourceBinding* binding = pane ? pane->Binding() : nullptr) binding->Bind();
}

int32_t checkBoxGetBoolean(RuntimeObject* box) { return checkBoxValueGetter(box, 0); }

void checkBoxSetBoolean(RuntimeObject* box, int32_t flag) { checkBoxValueSetter(box, 0, flag); }

void checkBoxAddDataNotificationReceiver(RuntimeObject* box, RuntimeObject* receiver) {
  if (box) ReceiverListAdd(&CheckBoxFields(box)->dataReceivers, receiver);
}

void checkBoxRemoveDataNotificationReceiver(RuntimeObject* box, RuntimeObject* receiver) {
  if (box) ReceiverListRemove(&CheckBoxFields(box)->dataReceivers, receiver);
}

RuntimeObject* checkBoxGetBoundPart(RuntimeObject* box, stringStorage* name) {
  if (!box) return nullptr;
  string part(name);
  if (part.Compare(string("getCheckedAction")) == 0) return NewAction(box, 1);
  if (part.Compare(string("getUncheckedAction")) == 0) return NewAction(box, 0);
  return nullptr;
}

void checkBoxActionDestructor(RuntimeObject* object) {
  CheckBoxActionObject* action = reinterpret_cast<CheckBoxActionObject*>(object);
  RuntimeObject* box = action->box;
  action->box = nullptr;
  if (box) RuntimeUnlockObject(box);
}

void cbaAddActionNotificationReceiver(RuntimeObject* action, RuntimeObject* receiver) {
  if (ReceiverNode** list = ActionList(action)) ReceiverListAdd(list, receiver);
}

void cbaRemoveActionNotificationReceiver(RuntimeObject* action, RuntimeObject* receiver) {
  if (ReceiverNode** list = ActionList(action)) ReceiverListRemove(list, receiver);
}

}  // extern "C"
