// The ContextualMenu control and its record.
#include "controls/contextualmenu/ContextualMenu.h"

#include <map>

#include "objects/core/ObjectRef.h"
#include "objects/exceptions/ExceptionRaise.h"
#include "ui/menus/MenuItem.h"
#include "ui/menus/MenuPopUp.h"
#include "ui/menus/XMenuGTK.h"

namespace {

// The record of each root element, for the activation of any row.
std::map<XMenuGTK*, ContextualMenuGTK*>& Records() {
  // Since the map is never destroyed, a menu dropped while the program's static objects go down
  // can still take its entry out.
  static auto* records = new std::map<XMenuGTK*, ContextualMenuGTK*>();  // lives for the process
  return *records;
}

// Only the root carries this callback, so the chosen row's record is looked up by the element at
// the top of its tree. An element without an entry changes nothing.
RuntimeObject* ContextualMenuChosen(XMenuGTK* element) {
  auto it = Records().find(element->Top()->Primary());
  if (it != Records().end()) it->second->chosen = element;
  return nullptr;
}

ContextualMenuObject* Fields(RuntimeObject* self) {
  return reinterpret_cast<ContextualMenuObject*>(self);
}

// Makes the record when there is none, on first use as well as after DeleteAllRows. The object
// must not be null; callers check that first.
ContextualMenuGTK* Record(RuntimeObject* self) {
  ContextualMenuObject* object = Fields(self);
  if (!object->menu) object->menu = ContextualMenuGTKNew();
  return object->menu;
}

void AddRow(RuntimeObject* self, const string& text) {
  if (!self) {
    RuntimeRaiseNilObjectException();
    return;
  }
  // The reference to the new item is adopted and let go on return; from then on the row depends on
  // the root it was appended to.
  ObjectRef row = ObjectRef::Adopt(MenuItemNew());
  if (Menu* element = MenuOf(row.Get())) element->SetText(text);
  if (Menu* root = MenuOf(Record(self)->root)) root->Append(row.Get());
}

}  // namespace

ContextualMenuGTK* ContextualMenuGTKNew() {
  ContextualMenuGTK* menu = new ContextualMenuGTK{MenuItemNew(), nullptr};
  if (XMenuGTK* root = XMenuOf(menu->root)) {
    root->SetText(string("TopLevel"));
    root->SetActivationCallback(ContextualMenuChosen);
    Records()[root] = menu;
  }
  return menu;
}

// The entry is erased before the root is unlocked, because its key is found through the root. Null
// is accepted: a control never used has no record.
void ContextualMenuGTKDelete(ContextualMenuGTK* menu) {
  if (!menu) return;
  if (XMenuGTK* root = XMenuOf(menu->root)) Records().erase(root);
  RuntimeUnlockObject(menu->root);
  delete menu;
}

bool ContextualMenuPopup(ContextualMenuGTK* menu) {
  // Forgets the previous choice, so that a menu dismissed without one answers false.
  menu->chosen = nullptr;
  XMenuGTK* root = XMenuOf(menu->root);
  if (!root) return false;
  ObjectRef hold(menu->root);
  MenuPopUpAndWait(root->SubmenuWidget(), false, 0, 0);
  return menu->chosen != nullptr;
}

string ContextualMenuChosenText(ContextualMenuGTK* menu) {
  return menu && menu->chosen ? menu->chosen->text : string();
}

extern "C" {

void contextualMenuResetContent(RuntimeObject* self) {
  if (!self) {
    RuntimeRaiseNilObjectException();
    return;
  }
  ContextualMenuGTKDelete(Fields(self)->menu);
  Fields(self)->menu = nullptr;
}

void contextualMenuAddRow(RuntimeObject* self, stringStorage* text) { AddRow(self, string(text)); }

void contextualMenuAddSeparator(RuntimeObject* self) { AddRow(self, string("-")); }

void contextualMenuOpen(RuntimeObject* self) {
  if (!self) {
    RuntimeRaiseNilObjectException();
    return;
  }
  ObjectRef hold(self);
  ContextualMenuGTK* menu = Record(self);
  // The former state is put back rather than false, so a menu opened during another pop-up leaves
  // the outer one marked as active.
  bool wasActive = MenuPopUpActive();
  MenuSetPopUpActive(true);
  if (ContextualMenuPopup(menu)) {
    // The text is held here, so the Action handler may delete all rows without losing its
    // argument.
    string text = ContextualMenuChosenText(menu);
    ContextualMenuActionEvent.Raise(self, text.Storage());
  }
  MenuSetPopUpActive(wasActive);
}

void RuntimeContextualMenuDestructor(RuntimeObject* self) {
  if (!self) return;
  ContextualMenuGTKDelete(Fields(self)->menu);
  Fields(self)->menu = nullptr;
}

}  // extern "C"
