// Small general entry points of compiled code: numeric conversions, the
// nil-object raise, references to project objects and menu items, hook
// lookup, and the string-field accessors that go through the string class.
#pragma once
#include <stdint.h>

#include "objects/core/RuntimeObject.h"

extern "C" {
// Truncated toward zero; a value outside the 32-bit range gives 0x80000000,
// as the processor's own conversion does.
int32_t FPToInt(double value);
int32_t SingleToInt(float value);
double IntToFP(int32_t value);

// Raises NilObjectException and returns.
void RuntimeNilObject();

// 0 gives null; otherwise the object stored at that index of the
// project-object table, with a reference for the caller (null when none).
RuntimeObject* RuntimeProjectObject(int32_t index);
RuntimeObject* RuntimePictureReference(int32_t index);

// The handler of event number hookId in the class or, failing that, its
// supers; null when none has one.
void* RuntimeFindHookCode(RuntimeClass* runtimeClass, int32_t hookId);

// The menu item of that name in the current window's menu bar, with a
// reference for the caller; null when there is none.
RuntimeObject* RuntimeMenuReference(stringStorage* name);

// A field holding a `string`, read and written through the string class.
stringStorage* StringToSSGetter(RuntimeObject* o, int32_t offset);
void SSToStringSetter(RuntimeObject* o, int32_t offset, stringStorage* value);
}

// The project-object table: objects that the application's project defines
// (pictures among them), stored by their loaders. Storing locks the object
// and releases the one it replaces; index 0 is never used.
void SetProjectObject(int32_t index, RuntimeObject* object);

// The window layer installs how a menu item is found by name in the current
// window's menu bar (the result carries a reference for the caller).
typedef RuntimeObject* (*MenuItemFinder)(const string& name);
void SetMenuItemFinder(MenuItemFinder finder);
