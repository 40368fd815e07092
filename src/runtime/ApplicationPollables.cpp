/*
 * Keeps the objects whose _Poll method the main loop calls. Each registration is an entry that
 * holds a reference to its object and sits both in this file's vector and in the general pollable
 * list. Adding puts it in both, and RemoveAt takes it out of both before deleting it.
 */
#include "runtime/ApplicationPollables.h"

#include <stddef.h>

#include <vector>

#include "objects/IntrinsicClassRegistry.h"
#include "runtime/ApplicationInterfaces.h"
#include "support/FailureReport.h"

namespace {

// Allocated once and not deleted, so the vector still exists while static objects are destroyed at
// exit.
std::vector<RuntimeObjectPoll*>& Entries() {
  static std::vector<RuntimeObjectPoll*>* entries = new std::vector<RuntimeObjectPoll*>;
  return *entries;
}

typedef void (*PollMethod)(RuntimeObject*);

void RemoveAt(size_t index) {
  std::vector<RuntimeObjectPoll*>& entries = Entries();
  RuntimeObjectPoll* entry = entries[index];
  // The entry leaves both lists before it is deleted, because the delete releases the object and
  // may run code that looks at them.
  PollableListRemove(entry);
  entries.erase(entries.begin() + (ptrdiff_t)index);
  // Gives storage back when more than two thirds is free: with capacity 32, 10 entries left shrink
  // it (22 > 20), but 11 do not (21 > 22 fails).
  if (entries.capacity() > 16 && entries.capacity() - entries.size() > 2 * entries.size())
    entries.shrink_to_fit();
  delete entry;
}

bool Missing(RuntimeObject* self, int line) {
  if (self) return false;
  RuntimeReportFailure(kFailureDialog, kErrorFailedAssertion, "application", line, "self",
                       nullptr);
  return true;
}

}  // namespace

RuntimeObjectPoll::RuntimeObjectPoll(RuntimeObject* object)
    : object(object),
      method(FindInterfaceMethod(object, PollableInterfaceDefinition(), string("_Poll"))) {
  if (object) RuntimeLockObject(object);
}

RuntimeObjectPoll::~RuntimeObjectPoll() {
  if (object) RuntimeUnlockObject(object);
}

void RuntimeObjectPoll::Poll() {
  // An object without a _Poll method stays registered, but its turn does nothing.
  if (!method) return;
  // The method may remove this entry (App.RemovePollableObject Me), which
  // destroys it and drops its reference: the object must outlive its own
  // method, and nothing of the entry is touched after the call.
  RuntimeObject* polled = object;
  RuntimeLockObject(polled);
  ((PollMethod)method)(polled);
  RuntimeUnlockObject(polled);
}

void ApplicationRemoveAllPollableObjects(RuntimeObject* app) {
  while (!Entries().empty()) RemoveAt(Entries().size() - 1);
}

int32_t ApplicationPollableCount() { return (int32_t)Entries().size(); }

extern "C" void ApplicationAddPollableObject(RuntimeObject* self, RuntimeObject* object) {
  Missing(self, __LINE__);
  // Adding the same object twice makes two entries with a reference each;
  // ApplicationRemovePollableObject takes out both.
  RuntimeObjectPoll* entry = new RuntimeObjectPoll(object);
  PollableListAdd(entry);
  Entries().push_back(entry);
}

extern "C" void ApplicationRemovePollableObject(RuntimeObject* self, RuntimeObject* object) {
  Missing(self, __LINE__);
  // Last first: a removal moves only the entries after it.
  for (size_t i = Entries().size(); i-- > 0;)
    if (i < Entries().size() && Entries()[i]->object == object) RemoveAt(i);
}
