// The dialect's DockItem and TrayItem. This desktop has no dock and the
// runtime shows no tray icon: both classes keep their values and check
// their arguments so that compiled code runs, and draw nothing.
#pragma once
#include <stdint.h>

#include "objects/core/RuntimeObject.h"
#include "objects/classes/Events.h"
#include "objects/classes/ObjectDefinition.h"
#include "support/records/RecordLayout.h"

struct ClassSpec;

struct DockItemInstance {
  RuntimeObject header;
  int32_t value;          // nothing in this runtime sets it
  RuntimeObject* object;  // locked; nothing in this runtime sets it
};
QN_ASSERT_OFFSET(DockItemInstance, value, 24);
QN_ASSERT_OFFSET(DockItemInstance, object, 28);

struct TrayItemInstance {
  RuntimeObject header;
  RuntimeObject* icon;     // Picture, locked
  stringStorage* helpTag;  // locked
  int32_t mID;             // a platform tray's identifier; 0 outside a tray
};
QN_ASSERT_OFFSET(TrayItemInstance, icon, 24);
QN_ASSERT_OFFSET(TrayItemInstance, helpTag, 28);
QN_ASSERT_OFFSET(TrayItemInstance, mID, 32);

ObjectDefinition* DockItemClassInit();
ObjectDefinition* TrayItemClassDefinition();
extern const ClassSpec kDockItemClass;
extern const ClassSpec kTrayItemClass;

inline Event<void(RuntimeObject*, int32_t)> TrayItemActionEvent{TrayItemClassDefinition, "Action",
                                                                "cause as Integer", 0};

extern "C" {
void DockItemInitializer(RuntimeObject* item);
void DockItemFinalizer(RuntimeObject* item);
RuntimeObject* DockItemIconGraphicsGetter(RuntimeObject* item, int32_t parameter);
void DockItemResetIcon(RuntimeObject* item);
void DockItemIconUpdate(RuntimeObject* item);

void TrayItemInitializer(RuntimeObject* item);
void TrayItemFinalizer(RuntimeObject* item);
void TrayItemSetPicture(RuntimeObject* item, int32_t parameter, RuntimeObject* picture);
void TrayItemSetHelpTag(RuntimeObject* item, int32_t parameter, stringStorage* text);
void AddTrayItem(RuntimeObject* application, RuntimeObject* item);
void RemoveTrayItem(RuntimeObject* application, RuntimeObject* item);
}
