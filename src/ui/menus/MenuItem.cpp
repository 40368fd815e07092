// The entry points of MenuItem and MenuBar: every one works on the
// object's element, through its virtual setters so that mirrors follow.
#include "ui/menus/MenuItem.h"

#include "objects/classes/DefinitionConverter.h"
#include "objects/exceptions/ExceptionRaise.h"
#include "support/report/FailureReport.h"
#include "ui/menus/XMenuGTK.h"

namespace {

// The way in for the entry points below. A nil object raises the nil object exception, an object
// without an element is reported by MenuOf, and both give null, so each caller has to test the
// result before using it. The condition is only the text shown in the report.
Menu* Self(RuntimeObject* self, const char* condition = "obj->mImp") {
  if (!self) {
    RuntimeRaiseNilObjectException();
    return nullptr;
  }
  return MenuOf(self, condition);
}

stringStorage* Text(const string& s) { return s.ExtractStringStorage(); }

}  // namespace

void MenuReport(int line, const char* condition, const char* path) {
  RuntimeReportFailure(kFailureDialog, kErrorFailedAssertion, path, line, condition, nullptr);
}

// Unlike Self, nil passes silently here, so optional arguments can be tested with it. A missing
// element is reported and then null is returned, because the report may let the program go on.
Menu* MenuOf(RuntimeObject* item, const char* condition) {
  if (!item) return nullptr;
  Menu* element = reinterpret_cast<MenuItemObject*>(item)->mImp;
  // The line reported is this one whoever calls, so the condition text is what tells the callers
  // apart.
  if (!element) MenuReport(__LINE__, condition);
  return element;
}

// The cast is not checked at run time. It holds because both initializers below create an XMenuGTK
// as the element.
XMenuGTK* XMenuOf(RuntimeObject* item, const char* condition) {
  return static_cast<XMenuGTK*>(MenuOf(item, condition));
}

RuntimeObject* MenuItemNew() { return DefinitionNewInstance(MenuItemClassDefinition()); }

extern "C" {

void MenuItemInitializer(RuntimeObject* self) {
  if (!self) {
    MenuReport(__LINE__, "obj");
    return;
  }
  reinterpret_cast<MenuItemObject*>(self)->mImp = new XMenuGTK(false);
}

// MenuBar has MenuItem as its super class, so the object may already carry the plain element of
// MenuItemInitializer. That one is deleted before the bar element takes its place, or it would
// leak; deleting null does nothing.
void MenuBarInitializer(RuntimeObject* self) {
  if (!self) {
    MenuReport(__LINE__, "obj");
    return;
  }
  MenuItemObject* object = reinterpret_cast<MenuItemObject*>(self);
  delete object->mImp;
  object->mImp = new XMenuGTK(true);
}

void MenuItemFinalizer(RuntimeObject* self) {
  if (!self) return;
  MenuItemObject* object = reinterpret_cast<MenuItemObject*>(self);
  Menu* element = object->mImp;
  // The field is cleared before the delete, so code that reaches the object while the element is
  // being destroyed finds null and not a half-destroyed element.
  object->mImp = nullptr;
  delete element;
}

// Defines a getter and setter pair for a string property. The getter reads the field directly and
// answers null without an element; the setter goes through the element's method and does nothing
// without one. The int32_t parameter is not used.
#define QN_MENU_STRING(Getter, Setter, field, setter)                        \
  stringStorage* Getter(RuntimeObject* self, int32_t) {                      \
    Menu* m = Self(self);                                                    \
    return m ? Text(m->field) : nullptr;                                     \
  }                                                                          \
  void Setter(RuntimeObject* self, int32_t, stringStorage* value) {          \
    if (Menu* m = Self(self)) m->setter(string(value));                      \
  }
// The same pair for a flag: false without an element, and the setter hands on exactly 1 or 0.
#define QN_MENU_FLAG(Getter, Setter, field, setter)                          \
  bool Getter(RuntimeObject* self, int32_t) {                                \
    Menu* m = Self(self);                                                    \
    return m && m->field;                                                    \
  }                                                                          \
  void Setter(RuntimeObject* self, int32_t, bool value) {                    \
    if (Menu* m = Self(self)) m->setter(value ? 1 : 0);                      \
  }

QN_MENU_STRING(RuntimeMenuItemNameGetter, RuntimeMenuItemNameSetter, name, SetName)
QN_MENU_STRING(RuntimeMenuItemBalloonHelpGetter, RuntimeMenuItemBalloonHelpSetter, balloonHelp,
               SetBalloonHelp)
QN_MENU_STRING(RuntimeMenuItemDisabledHelpGetter, RuntimeMenuItemDisabledHelpSetter,
               disabledHelp, SetDisabledHelp)
QN_MENU_STRING(RuntimeMenuItemTextGetter, RuntimeMenuItemTextSetter, text, SetText)
QN_MENU_STRING(RuntimeMenuItemCommandKeyGetter, RuntimeMenuItemCommandKeySetter, commandKey,
               SetCommandKey)
QN_MENU_FLAG(RuntimeMenuItemCheckedGetter, RuntimeMenuItemCheckedSetter, checked, SetChecked)
QN_MENU_FLAG(RuntimeMenuItemVisibleGetter, RuntimeMenuItemVisibleSetter, visible, SetVisible)
QN_MENU_FLAG(RuntimeMenuItemBoldGetter, RuntimeMenuItemBoldSetter, bold, SetBold)
QN_MENU_FLAG(RuntimeMenuItemItalicsGetter, RuntimeMenuItemItalicsSetter, italic, SetItalic)
QN_MENU_FLAG(RuntimeMenuItemUnderlineGetter, RuntimeMenuItemUnderlineSetter, underline,
             SetUnderline)

int32_t RuntimeMenuItemIndexGetter(RuntimeObject* self, int32_t) {
  Menu* m = Self(self);
  return m ? m->index : 0;
}
void RuntimeMenuItemIndexSetter(RuntimeObject* self, int32_t, int32_t value) {
  if (Menu* m = Self(self)) m->SetIndex(value);
}

RuntimeObject* RuntimeMenuItemTagGetter(RuntimeObject* self, int32_t) {
  Menu* m = Self(self);
  if (!m || !m->tag) return nullptr;
  // The reference is taken for the caller; the element keeps its own, so releasing the answer does
  // not take the tag away from the menu.
  RuntimeLockObject(m->tag);
  return m->tag;
}
void RuntimeMenuItemTagSetter(RuntimeObject* self, int32_t, RuntimeObject* value) {
  if (Menu* m = Self(self)) m->SetTag(value);
}

bool RuntimeMenuItemEnabledGetter(RuntimeObject* self, int32_t) {
  Menu* m = Self(self);
  return m && m->enabled;
}
// Written out and not made with QN_MENU_FLAG, because the element has two methods for this state,
// Enable and Disable, in place of one setter with a value.
void RuntimeMenuItemEnabledSetter(RuntimeObject* self, int32_t, bool value) {
  Menu* m = Self(self);
  if (!m) return;
  if (value)
    m->Enable();
  else
    m->Disable();
}

bool RuntimeMenuItemAutoEnableGetter(RuntimeObject* self, int32_t) {
  Menu* m = Self(self);
  return m && m->autoEnable;
}
void RuntimeMenuItemAutoEnableSetter(RuntimeObject* self, int32_t, bool value) {
  // Stored straight in the field: this property has no setter call on the element.
  if (Menu* m = Self(self)) m->autoEnable = value ? 1 : 0;
}

void RuntimeEnableMenu(RuntimeObject* self) { RuntimeMenuItemEnabledSetter(self, 0, true); }

void RuntimeCloseMenuItem(RuntimeObject* self) {}

RuntimeObject* RuntimeMenuItemItem(RuntimeObject* self, int32_t index) {
  Menu* m = Self(self, "self->mImp");
  return m ? MenuChildAt(m, index) : nullptr;
}

int32_t RuntimeMenuItemCount(RuntimeObject* self) {
  Menu* m = Self(self, "self->mImp");
  return m ? m->Count() : 0;
}

RuntimeObject* RuntimeMenuItemChild(RuntimeObject* self, stringStorage* name) {
  Menu* m = Self(self, "self->mImp");
  return m ? MenuFindChild(m, string(name)) : nullptr;
}

void RuntimeMenuItemAppend(RuntimeObject* self, RuntimeObject* item) {
  Menu* m = Self(self, "self->mImp");
  // A nil item is ignored without a report; an item without an element is reported and not added.
  if (m && item && MenuOf(item, "menu->mImp")) m->Append(item);
}

void RuntimeMenuItemInsert(RuntimeObject* self, int32_t index, RuntimeObject* item) {
  Menu* m = Self(self, "self->mImp");
  if (!m) return;
  // An index equal to the count is allowed and adds at the end: with 3 children, 0 to 3 pass and 4
  // raises. The range is tested before the item, so a bad index raises even when the item is nil.
  if (index < 0 || index > m->Count()) {
    RuntimeRaiseOutOfBoundsException();
    return;
  }
  if (item && MenuOf(item, "menu->mImp")) m->Insert(item, index);
}

void RuntimeMenuItemRemoveIndex(RuntimeObject* self, int32_t index) {
  Menu* m = Self(self, "self->mImp");
  if (!m) return;
  // Here the index must name an existing child: with 3 children, 2 is the last one allowed and 3
  // raises.
  if (index < 0 || index >= m->Count()) {
    RuntimeRaiseOutOfBoundsException();
    return;
  }
  m->RemoveAt(index);
}

void RuntimeMenuItemRemoveItem(RuntimeObject* self, RuntimeObject* item) {
  Menu* m = Self(self, "self->mImp");
  if (m && item) m->Remove(item);
}

void RuntimeMenuItemRemoveByName(RuntimeObject* self, stringStorage* name) {
  Menu* m = Self(self, "self->mImp");
  if (!m) return;
  RuntimeObject* child = MenuFindChild(m, string(name));
  if (!child) return;
  m->Remove(child);
  // MenuFindChild gave a reference, which is released only after Remove has finished with the
  // child.
  RuntimeUnlockObject(child);
}

RuntimeObject* RuntimeMenuItemLookup(RuntimeObject* self, stringStorage* name) {
  Menu* m = Self(self, "self->mImp");
  // kMenuNoIndex asks by name alone; the array form below passes the caller's index to the same
  // search.
  return m ? MenuLookup(m, string(name), kMenuNoIndex) : nullptr;
}

RuntimeObject* RuntimeMenuItemLookupArray(RuntimeObject* self, stringStorage* name,
                                          int32_t index) {
  Menu* m = Self(self, "self->mImp");
  return m ? MenuLookup(m, string(name), index) : nullptr;
}

void RuntimeMenuItemDefaultConstructor(RuntimeObject* self) {}

// Sets only text and tag. The element must already be there, so the initializer has to run before
// this constructor.
void MenuItemConstructor(RuntimeObject* self, stringStorage* text, RuntimeObject* tag) {
  Menu* m = Self(self, "self->mImp");
  if (!m) return;
  m->SetText(string(text));
  m->SetTag(tag);
}

// Replaces the first child with the given name. With children A, B, C and "B" swapped for X, B is
// removed at 1 and X inserted at 1, giving A, X, C. A name that is not found changes nothing.
void RuntimeMenuItemSwap(RuntimeObject* self, stringStorage* name, RuntimeObject* swapWith) {
  Menu* m = Self(self, "self->mImp");
  if (!m) return;
  string wanted(name);
  for (int32_t i = 0; i < m->Count(); ++i) {
    Menu* child = MenuOf(m->ChildObject(i), "child->mImp");
    if (!child || child->name.Compare(wanted) != 0) continue;
    m->RemoveAt(i);
    // The old child is already gone at this point, so a nil swapWith turns the call into a plain
    // removal.
    if (swapWith && MenuOf(swapWith, "menu->mImp")) m->Insert(swapWith, i);
    // Stops at the first match: the child list has changed, and later children of the same name
    // stay.
    return;
  }
}

}  // extern "C"
