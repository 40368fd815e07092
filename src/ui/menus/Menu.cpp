// The toolkit-neutral menu element: its children and tag held locked, the
// child queries and the depth-first lookup.
#include "ui/menus/Menu.h"

#include "objects/exceptions/ExceptionRaise.h"
#include "ui/menus/MenuItem.h"

// Gives back the one lock per entry that Append and Insert took; an item listed twice is unlocked
// twice.
Menu::~Menu() {
  for (uint32_t i = 0; i < children.Count(); ++i) RuntimeUnlockObject(children[i]);
  children.Clear();
  if (tag) RuntimeUnlockObject(tag);
  tag = nullptr;
}

// The new tag is locked before the old one is unlocked, so setting the same object again cannot
// free it in between.
void Menu::SetTag(RuntimeObject* value) {
  if (value) RuntimeLockObject(value);
  RuntimeObject* old = tag;
  tag = value;
  if (old) RuntimeUnlockObject(old);
}

void Menu::Append(RuntimeObject* item) {
  RuntimeLockObject(item);
  children.Append(item);
}

void Menu::Insert(RuntimeObject* item, int32_t at) {
  // Positions out of range are clamped, not raised as in RemoveAt: with three children, -2 becomes
  // 0 and 9 becomes 3.
  if (at < 0) at = 0;
  if (at > Count()) at = Count();
  RuntimeLockObject(item);
  children.InsertAt((uint32_t)at, item);
}

void Menu::Remove(RuntimeObject* item) {
  // Counting down keeps the remaining indexes valid, since a removal shifts only entries already
  // visited.
  for (int32_t i = Count() - 1; i >= 0; --i) {
    if (children[(uint32_t)i] != item) continue;
    children.RemoveAt((uint32_t)i);
    RuntimeUnlockObject(item);
  }
}

void Menu::RemoveAt(int32_t at) {
  if (at < 0 || at >= Count()) {
    RuntimeRaiseOutOfBoundsException();
    return;
  }
  // Read before the removal, after which the slot holds the next child or nothing. The unlock
  // comes last because it may free the item.
  RuntimeObject* item = children[(uint32_t)at];
  children.RemoveAt((uint32_t)at);
  RuntimeUnlockObject(item);
}

RuntimeObject* MenuChildAt(Menu* menu, int32_t at) {
  if (at < 0 || at >= menu->Count()) {
    RuntimeRaiseOutOfBoundsException();
    return nullptr;
  }
  RuntimeObject* child = menu->ChildObject(at);
  RuntimeLockObject(child);
  return child;
}

RuntimeObject* MenuFindChild(Menu* menu, const string& name) {
  for (int32_t i = 0; i < menu->Count(); ++i) {
    RuntimeObject* child = menu->ChildObject(i);
    Menu* element = MenuOf(child, "child->mImp");
    // The index is not compared, so among array items sharing a name the first in display order is
    // found.
    if (element && element->name.Compare(name) == 0) {
      RuntimeLockObject(child);
      return child;
    }
  }
  return nullptr;
}

RuntimeObject* MenuLookup(Menu* menu, const string& name, int32_t index) {
  for (int32_t i = 0; i < menu->Count(); ++i) {
    RuntimeObject* child = menu->ChildObject(i);
    Menu* element = MenuOf(child, "child->mImp");
    if (!element) continue;
    if (element->index == index && element->name.Compare(name) == 0) {
      RuntimeLockObject(child);
      return child;
    }
    // The inner call has already locked its find, so it is passed up without a second lock.
    if (RuntimeObject* found = MenuLookup(element, name, index)) return found;
  }
  return nullptr;
}
