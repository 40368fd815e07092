// The dialect's menu classes: MenuItem (every menu element), MenuBar (a
// MenuItem whose element is a menu bar) and _MenuBarInstaller. A MenuItem
// object is the object header and one field, its element; compiled code
// subclasses them, so the layout is fixed.
#pragma once
#include <stdint.h>

#include "objects/core/RuntimeObject.h"
#include "objects/classes/ClassSpec.h"
#include "objects/classes/Events.h"
#include "objects/classes/ObjectDefinition.h"
#include "support/records/RecordLayout.h"
#include "support/strings/StringRecord.h"

// Forward declarations are enough here, since this header only passes pointers. XMenuGTK derives
// from Menu, which the cast in XMenuOf relies on.
class Menu;
class XMenuGTK;

struct MenuItemObject {
  RuntimeObject header;
  // Owned by the object: an initializer creates it and MenuItemFinalizer deletes it and leaves
  // null. Code outside those should read it through MenuOf, which copes with a nil object and a
  // missing element.
  Menu* mImp;
};
// The header takes 24 bytes and the pointer 4, which makes 28, so these figures hold for a build
// with 4-byte pointers. A new field or a changed header breaks them.
QN_ASSERT_OFFSET(MenuItemObject, mImp, 24);
QN_ASSERT_SIZE(MenuItemObject, 28);

// The element of a MenuItem object; null for nil or an object without one
// (reported with the condition given).
Menu* MenuOf(RuntimeObject* item, const char* condition = "self->mImp");
// As MenuOf, with the result cast to the GTK element without a run-time check.
XMenuGTK* XMenuOf(RuntimeObject* item, const char* condition = "self->mImp");
// A new MenuItem object (one reference, the caller's).
RuntimeObject* MenuItemNew();
// A failure report of the menu classes (the user may continue).
void MenuReport(int line, const char* condition, const char* path = "../Common/menubar");

// These functions also stand for the classes in the description tables, where their addresses
// serve as the types of parameters, results and events.
ObjectDefinition* MenuItemClassDefinition();
ObjectDefinition* MenuBarClassDefinition();
ObjectDefinition* MenuBarInstallerClassDefinition();
// This extern declaration matters: a constexpr object at namespace scope is otherwise private to
// its source file, and the definitions in MenuItemClass.cpp get external linkage from it.
extern const ClassSpec kMenuItemClass, kMenuBarClass, kMenuBarInstallerClass;

// Being inline, each event is one object shared by all the sources that include this header, so
// the address put in the class's event table is the one that callers use. Action answers a bool,
// EnableMenu nothing.
inline Event<bool(RuntimeObject*)> MenuItemActionEvent{MenuItemClassDefinition, "Action", "", 0};
inline Event<void(RuntimeObject*)> MenuItemEnableMenuEvent{MenuItemClassDefinition, "EnableMenu",
                                                           "", 0};

extern "C" {
// Listed as the entry point of the MenuItem class.
void MenuModuleInit();
void MenuItemInitializer(RuntimeObject* self);
// Replaces an element that is already there, so it can run after MenuItemInitializer on the same
// object.
void MenuBarInitializer(RuntimeObject* self);
void MenuItemFinalizer(RuntimeObject* self);
void MenuBarInstallClone(RuntimeObject* menuBar, RuntimeObject* installThis);

// Property accessors share one shape: the object, an integer that the definitions ignore, and for
// setters the value. Getters answer null, 0 or false when the object has no element.
stringStorage* RuntimeMenuItemNameGetter(RuntimeObject* self, int32_t parameter);
void RuntimeMenuItemNameSetter(RuntimeObject* self, int32_t parameter, stringStorage* value);
int32_t RuntimeMenuItemIndexGetter(RuntimeObject* self, int32_t parameter);
void RuntimeMenuItemIndexSetter(RuntimeObject* self, int32_t parameter, int32_t value);
// The answer carries a reference that the caller must release.
RuntimeObject* RuntimeMenuItemTagGetter(RuntimeObject* self, int32_t parameter);
void RuntimeMenuItemTagSetter(RuntimeObject* self, int32_t parameter, RuntimeObject* value);
stringStorage* RuntimeMenuItemBalloonHelpGetter(RuntimeObject* self, int32_t parameter);
void RuntimeMenuItemBalloonHelpSetter(RuntimeObject* self, int32_t parameter,
                                      stringStorage* value);
stringStorage* RuntimeMenuItemDisabledHelpGetter(RuntimeObject* self, int32_t parameter);
void RuntimeMenuItemDisabledHelpSetter(RuntimeObject* self, int32_t parameter,
                                       stringStorage* value);
stringStorage* RuntimeMenuItemTextGetter(RuntimeObject* self, int32_t parameter);
void RuntimeMenuItemTextSetter(RuntimeObject* self, int32_t parameter, stringStorage* value);
bool RuntimeMenuItemCheckedGetter(RuntimeObject* self, int32_t parameter);
void RuntimeMenuItemCheckedSetter(RuntimeObject* self, int32_t parameter, bool value);
bool RuntimeMenuItemEnabledGetter(RuntimeObject* self, int32_t parameter);
void RuntimeMenuItemEnabledSetter(RuntimeObject* self, int32_t parameter, bool value);
bool RuntimeMenuItemVisibleGetter(RuntimeObject* self, int32_t parameter);
void RuntimeMenuItemVisibleSetter(RuntimeObject* self, int32_t parameter, bool value);
// This pair serves two properties, CommandKey and KeyboardShortcut, so both names show one value.
stringStorage* RuntimeMenuItemCommandKeyGetter(RuntimeObject* self, int32_t parameter);
void RuntimeMenuItemCommandKeySetter(RuntimeObject* self, int32_t parameter, stringStorage* value);
bool RuntimeMenuItemBoldGetter(RuntimeObject* self, int32_t parameter);
void RuntimeMenuItemBoldSetter(RuntimeObject* self, int32_t parameter, bool value);
bool RuntimeMenuItemItalicsGetter(RuntimeObject* self, int32_t parameter);
void RuntimeMenuItemItalicsSetter(RuntimeObject* self, int32_t parameter, bool value);
bool RuntimeMenuItemUnderlineGetter(RuntimeObject* self, int32_t parameter);
void RuntimeMenuItemUnderlineSetter(RuntimeObject* self, int32_t parameter, bool value);
bool RuntimeMenuItemAutoEnableGetter(RuntimeObject* self, int32_t parameter);
void RuntimeMenuItemAutoEnableSetter(RuntimeObject* self, int32_t parameter, bool value);

// Same effect as setting Enabled to true.
void RuntimeEnableMenu(RuntimeObject* self);
void RuntimeCloseMenuItem(RuntimeObject* self);
RuntimeObject* RuntimeMenuItemItem(RuntimeObject* self, int32_t index);
int32_t RuntimeMenuItemCount(RuntimeObject* self);
RuntimeObject* RuntimeMenuItemChild(RuntimeObject* self, stringStorage* name);
void RuntimeMenuItemAppend(RuntimeObject* self, RuntimeObject* item);
void RuntimeMenuItemInsert(RuntimeObject* self, int32_t index, RuntimeObject* item);
// The dialect knows the next three as one overloaded Remove. Only the index form raises for a bad
// argument; a nil item or an unknown name is ignored.
void RuntimeMenuItemRemoveIndex(RuntimeObject* self, int32_t index);
void RuntimeMenuItemRemoveItem(RuntimeObject* self, RuntimeObject* item);
void RuntimeMenuItemRemoveByName(RuntimeObject* self, stringStorage* name);
RuntimeObject* RuntimeMenuItemLookup(RuntimeObject* self, stringStorage* name);
RuntimeObject* RuntimeMenuItemLookupArray(RuntimeObject* self, stringStorage* name,
                                          int32_t index);
void RuntimeMenuItemDefaultConstructor(RuntimeObject* self);
void MenuItemConstructor(RuntimeObject* self, stringStorage* text, RuntimeObject* tag);
void RuntimeMenuItemSwap(RuntimeObject* self, stringStorage* name, RuntimeObject* swapWith);
// Both forms wait in a nested GTK loop until the menu is hidden, so other events are handled
// before they return. The answer is null when nothing was chosen. The cursor form reads the
// pointer's position and calls the other.
RuntimeObject* RuntimeMenuItemPopUp(RuntimeObject* item, int32_t x, int32_t y);
RuntimeObject* RuntimeMenuItemPopUpByCursor(RuntimeObject* item);
}
