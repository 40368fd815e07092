// DockItem and TrayItem show nothing here but keep their values and check
// their arguments.
#include <gtest/gtest.h>

#include "FailureCapture.h"
#include "controls/dock/DockItem.h"
#include "objects/classes/DefinitionConverter.h"
#include "support/strings/String.h"

namespace {

// The tests make bare objects with this helper, call the setters and AddTrayItem directly, and
// then look at reference counts, fields and captured failure texts. A new object has one
// reference, which belongs to the caller.
RuntimeObject* NewTrayItem() {
  return RuntimeNewObject(DefinitionRuntimeClass(TrayItemClassDefinition()));
}
// Nothing checks the cast, so the object must be one made by NewTrayItem.
TrayItemInstance* Tray(RuntimeObject* o) { return reinterpret_cast<TrayItemInstance*>(o); }

TEST(TrayItem, KeepsItsIconAndHelpTagAndLetsGoOfTheOldIcon) {
  RuntimeObject* item = NewTrayItem();
  RuntimeObject* first = NewTrayItem();  // any object serves as a picture here
  RuntimeObject* second = NewTrayItem();
  TrayItemSetPicture(item, 24, first);
  // One reference is the test's, the other the item's.
  EXPECT_EQ(first->refCount, 2);
  TrayItemSetPicture(item, 24, second);
  EXPECT_EQ(first->refCount, 1);
  EXPECT_EQ(Tray(item)->icon, second);

  string tag("hint");
  TrayItemSetHelpTag(item, 28, tag.Storage());
  EXPECT_STREQ(stringStorage::CString(Tray(item)->helpTag), "hint");
  TrayItemSetHelpTag(item, 28, string().Storage());
  EXPECT_EQ(stringStorage::Length(Tray(item)->helpTag), 0);

  RuntimeUnlockObject(item);
  // The end of the item drops its hold on the current icon, taking the count from 2 back to 1.
  EXPECT_EQ(second->refCount, 1);
  RuntimeUnlockObject(first);
  RuntimeUnlockObject(second);
}

TEST(TrayItem, AddingReportsOnlyAnItemThatAlreadyHasAnID) {
  RuntimeObject* item = NewTrayItem();
  // Must exist before the calls it watches, since it gathers the failures they report.
  FailureCapture failures;
  AddTrayItem(nullptr, item);
  // The second add is accepted because the first left mID at 0; an ID is what marks an item as
  // already added. A nil item is passed over without a report.
  AddTrayItem(nullptr, item);
  AddTrayItem(nullptr, nullptr);
  EXPECT_TRUE(failures.texts().empty());
  Tray(item)->mID = 7;
  AddTrayItem(nullptr, item);
  EXPECT_EQ(failures.Count("item->mID == 0"), 1);
  EXPECT_EQ(failures.Count("Make a new TrayItem please."), 1);
  RuntimeUnlockObject(item);
}

TEST(DockItem, HasNoGraphicsAndReportsANilItem) {
  RuntimeObject* dock = RuntimeNewObject(DefinitionRuntimeClass(DockItemClassInit()));
  FailureCapture failures;
  EXPECT_EQ(DockItemIconGraphicsGetter(dock, 0), nullptr);
  EXPECT_TRUE(failures.texts().empty());
  // A nil item gives the same nil answer as a real one, so only the captured failure tells them
  // apart.
  EXPECT_EQ(DockItemIconGraphicsGetter(nullptr, 0), nullptr);
  EXPECT_EQ(failures.Count("dockItem"), 1);
  RuntimeUnlockObject(dock);
}

}  // namespace
