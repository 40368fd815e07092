// The four binder classes: enablingBinder (a source's Boolean enables a
// control), stringBinder (a source's text goes into a destination),
// actionBinder (a source's action makes the destination act) and
// listBinder (a list source fills a list destination). Compiled code makes
// a binder and calls its bind; the rest happens here, through the binding
// interfaces found on source and destination by name.
//
// A binder keeps source and dest without holding them: the source's
// receiver list holds the binder, and a hold back would keep both alive
// for good. Both are weak references (objects/core/WeakReferences.h): an
// object freed while bound is simply gone from the binding (nil), never
// called again.
#pragma once
#include <stdint.h>

#include "objects/core/RuntimeObject.h"
#include "objects/classes/ObjectDefinition.h"
#include "support/records/RecordLayout.h"

struct BinderObject {
  RuntimeObject header;
  RuntimeObject* source;  // weak: nil once the object is freed
  RuntimeObject* dest;    // weak: nil once the object is freed
};
QN_ASSERT_OFFSET(BinderObject, source, 24);
QN_ASSERT_OFFSET(BinderObject, dest, 28);
QN_ASSERT_SIZE(BinderObject, 32);

ObjectDefinition* EnablingBinderClassDefinition();
ObjectDefinition* ActionBinderClassDefinition();
ObjectDefinition* StringBinderClassDefinition();
ObjectDefinition* ListBinderClassDefinition();
extern const ClassSpec kEnablingBinderClass, kActionBinderClass, kStringBinderClass,
    kListBinderClass;

// What binders need of controls, which the controls layer provides: which
// objects are controls, and a control's Enabled set as its own setter sets
// it (pane and enclosed controls included).
struct BindingControlHooks {
  bool (*isControl)(RuntimeObject* object);
  void (*setEnabled)(RuntimeObject* control, bool enabled);
};
void RegisterBindingControlHooks(const BindingControlHooks& hooks);

// A control that reads its value from a data source (the EditField) takes
// the string binder's source as its own: it leaves the old source's data
// receivers and joins the new one's. Answers nothing for other objects.
typedef void (*DataSourceTaker)(RuntimeObject* dest, RuntimeObject* source);
void SetDataSourceTaker(DataSourceTaker taker);

// The interfaces and binder classes in their registration order, and
// their registration.
extern const ClassSpecList kBindingClasses;
void BindingRegisterClasses();

extern "C" {
// Every binder class's finalizer: the binder's weak slots let go.
void BinderFinalizer(RuntimeObject* binder);
void enablingBinderBind(RuntimeObject* binder, RuntimeObject* source, RuntimeObject* dest);
void enablingBinderReload(RuntimeObject* binder);
void stringBinderBind(RuntimeObject* binder, RuntimeObject* source, RuntimeObject* dest);
void stringBinderReload(RuntimeObject* binder);
void actionBinderBind(RuntimeObject* binder, RuntimeObject* source, RuntimeObject* dest);
void listBinderBind(RuntimeObject* binder, RuntimeObject* source, RuntimeObject* dest);
}
