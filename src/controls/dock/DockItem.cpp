/*
 * Sets up, fills and releases the records of DockItem and TrayItem objects, which it reaches by
 * casting the object pointer. The initializers empty the fields, the TrayItem setters exchange the
 * references held there, and the finalizers let go of what remains, so an initializer has to run
 * before any setter or finalizer.
 */
#include "controls/dock/DockItem.h"

#include "support/report/FailureReport.h"
#include "support/strings/String.h"

namespace {

DockItemInstance* Dock(RuntimeObject* o) { return reinterpret_cast<DockItemInstance*>(o); }
TrayItemInstance* Tray(RuntimeObject* o) { return reinterpret_cast<TrayItemInstance*>(o); }

// Callers pass their own __LINE__; taken in here, it would name this line for every report.
void Report(int line, const char* condition, const char* message = nullptr) {
  RuntimeReportFailure(kFailureDialog, kErrorFailedAssertion, "../Common/TrayItem", line,
                       condition, message);
}

}  // namespace

extern "C" {

void DockItemInitializer(RuntimeObject* item) {
  Dock(item)->value = 0;
  Dock(item)->object = nullptr;
}

void DockItemFinalizer(RuntimeObject* item) {
  RuntimeObject* object = Dock(item)->object;
  // The field is emptied before the unlock, so nothing run by the release can reach the object
  // through it.
  Dock(item)->object = nullptr;
  RuntimeUnlockObject(object);
}

RuntimeObject* DockItemIconGraphicsGetter(RuntimeObject* item, int32_t) {
  if (!item) Report(__LINE__, "dockItem");
  return nullptr;
}

void DockItemResetIcon(RuntimeObject*) {}
void DockItemIconUpdate(RuntimeObject*) {}

void TrayItemInitializer(RuntimeObject* item) {
  Tray(item)->icon = nullptr;
  Tray(item)->helpTag = nullptr;
  Tray(item)->mID = 0;
}

void TrayItemFinalizer(RuntimeObject* item) {
  // Takes over the field's reference without adding one; it is released when tag goes out of
  // scope.
  string tag = string::Adopt(Tray(item)->helpTag);
  RuntimeObject* icon = Tray(item)->icon;
  Tray(item)->helpTag = nullptr;
  Tray(item)->icon = nullptr;
  RuntimeUnlockObject(icon);
}

void TrayItemSetPicture(RuntimeObject* item, int32_t, RuntimeObject* picture) {
  if (!item) return;
  RuntimeLockUnlockObjects(picture, Tray(item)->icon);
  Tray(item)->icon = picture;
}

void TrayItemSetHelpTag(RuntimeObject* item, int32_t, stringStorage* text) {
  if (!item) return;
  StoreStringField(&Tray(item)->helpTag, text);
}

void AddTrayItem(RuntimeObject*, RuntimeObject* item) {
  if (!item) return;
  if (Tray(item)->mID != 0)
    Report(__LINE__, "item->mID == 0",
           "You are trying to add an icon with the same ID, which will wreak havoc with the "
           "system!  Make a new TrayItem please.");
}

void RemoveTrayItem(RuntimeObject*, RuntimeObject*) {}

}  // extern "C"
