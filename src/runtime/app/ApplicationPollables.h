// The application's pollable objects: objects whose _Poll method the main
// loop calls on every iteration.
#pragma once
#include "objects/core/ObjectRef.h"
#include "objects/core/RuntimeObject.h"
#include "runtime/loop/Pollable.h"

// The loop's entry for one object: holds a reference to it and calls its
// _Poll method, when its class implements one.
class RuntimeObjectPoll : public Pollable {
 public:
  explicit RuntimeObjectPoll(RuntimeObject* object);
  void Poll() override;

  ObjectRef object;
  void* method;  // the object's _Poll, or null
};

// Removes (and destroys) every entry that the application holds.
void ApplicationRemoveAllPollableObjects(RuntimeObject* app);
int32_t ApplicationPollableCount();

extern "C" {
void ApplicationAddPollableObject(RuntimeObject* self, RuntimeObject* object);
void ApplicationRemovePollableObject(RuntimeObject* self, RuntimeObject* object);
}
