/*
 * Handlers are found in two ways here. For a live object, the hook's event number indexes the
 * object's table, after a check against its class's event count. For a class definition, the
 * lookup walks from the definition up to the class that declares the hook and matches handlers by
 * name. Installing a handler on one object replaces the table it shares with its class by a
 * private copy, so the indexed lookup then finds the new handler on that object alone.
 */
#include "objects/classes/EventHandlers.h"

#include <string.h>

#include "support/report/FailureReport.h"
#include "support/memory/Memory.h"

void* ObjectEventHandler(RuntimeObject* object, const ObjectHook* hook) {
  if (!object || !object->eventHandlers || !hook) return nullptr;
  RuntimeClass* c = object->runtimeClass;
  // A number beyond the class's table belongs to some other class's event.
  if (!c || hook->eventNumber < 0 || hook->eventNumber >= c->eventCount) return nullptr;
  return object->eventHandlers[hook->eventNumber].handler;
}

// A match found further up replaces one found lower down, so the handler nearest to the declaring
// class wins. The output flag is written only when the hook itself is met on the way.
ObjectHookInstance* FindHookInstance(const ObjectDefinition* definition, const ObjectHook* hook,
                                     bool* inStartingDefinition) {
  if (!hook) {
    QNReportAssertion(__FILE__, __LINE__, "hook");
    return nullptr;
  }
  ObjectHookInstance* found = nullptr;
  bool foundInStart = false;
  for (const ObjectDefinition* d = definition; d; d = d->super) {
    // Hooks are checked before the handlers of the same class. A class may handle its super's
    // event and declare a new one of that name: its hook clears what was found below, then its own
    // handler is taken for the super's event.
    for (ObjectHook* h = d->hooks; h; h = h->Next()) {
      if (h == hook) {
        if (inStartingDefinition) *inStartingDefinition = found && foundInStart;
        return found;
      }
      // A class that declares an event of the same name hides the one
      // looked for from the handlers below it.
      if (h->name.Compare(hook->name) == 0) found = nullptr;
    }
    for (ObjectHookInstance* i = d->hookInstances; i; i = i->Next()) {
      if (i->eventName.Compare(hook->name) == 0) {
        found = i;
        foundInStart = d == definition;
      }
    }
  }
  return nullptr;
}

extern "C" void RuntimeInstallInstanceEventHandler(RuntimeObject* target,
                                                   stringStorage* eventName, void* handler) {
  if (!target) {
    QNReportAssertion(__FILE__, __LINE__, "target");
    return;
  }
  RuntimeClass* c = target->runtimeClass;
  if (!c) {
    QNReportAssertion(__FILE__, __LINE__, "target->classPtr");
    return;
  }
  if (c->eventCount <= 0) return;
  // While the table is still the class's own, writing to it would change the handler for every
  // object sharing it. A later install on the same object reuses the copy.
  if (!target->eventHandlers || target->eventHandlers == c->eventTable) {
    size_t bytes = sizeof(EventEntry) * (size_t)c->eventCount;
    EventEntry* own = (EventEntry*)OSalloc((int32_t)bytes, kMemFullQuit);
    memcpy(own, c->eventTable, bytes);
    target->eventHandlers = own;
  }
  string name(eventName);
  // Subclass events are numbered after inherited ones, so counting down picks the most derived
  // event of a name: with the name at 0 and at 3, entry 3 is set.
  for (int32_t i = c->eventCount - 1; i >= 0; i--) {
    EventEntry& entry = target->eventHandlers[i];
    if (string(entry.name).Compare(name) != 0) continue;
    // An occupied entry is reported but still overwritten if the report returns.
    if (entry.handler) {
      string message = string("Attempting to implement an event that was already implemented. Class ") +
                       string(c->className) + string(", Event ") + name;
      QNReportAssertion(__FILE__, __LINE__, "NULL == target->eventTable[ctr].vector",
                        message.CString());
    }
    entry.handler = handler;
    return;
  }
}
