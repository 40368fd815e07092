/*
 * Finds an event's handler on an object, first building the declaring class when the hook is
 * unset.
 */
#include "objects/classes/Events.h"

#include "objects/classes/EventHandlers.h"

const ObjectHook* EventDecl::Hook() {
  if (!hook && owner) owner();
  return hook;
}

void* EventDecl::HandlerOf(RuntimeObject* object) {
  if (!object) return nullptr;
  return ObjectEventHandler(object, Hook());
}
