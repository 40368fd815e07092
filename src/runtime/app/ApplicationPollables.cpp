#include "runtime/app/ApplicationPollables.h"

#include <stddef.h>

#include <memory>
#include <vector>

#include "objects/classes/IntrinsicClassRegistry.h"
#include "runtime/app/ApplicationInterfaces.h"
#include "support/report/FailureReport.h"

namespace {

// Never destroyed: the entries are removed by the application, not by a
// static destructor.
std::vector<std::unique_ptr<RuntimeObjectPoll>>& Entries() {
  static auto* entries = new std::vector<std::unique_ptr<RuntimeObjectPoll>>;
  return *entries;
}

typedef void (*PollMethod)(RuntimeObject*);

void RemoveAt(size_t index) {
  std::vector<std::unique_ptr<RuntimeObjectPoll>>& entries = Entries();
  // Destroyed (its object unlocked) only once it is off both lists.
  std::unique_ptr<RuntimeObjectPoll> entry = std::move(entries[index]);
  PollableListRemove(entry.get());
  entries.erase(entries.begin() + (ptrdiff_t)index);
  if (entries.capacity() > 16 && entries.capacity() - entries.size() > 2 * entries.size())
    entries.shrink_to_fit();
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
      method(FindInterfaceMethod(object, PollableInterfaceDefinition(), string("_Poll"))) {}

void RuntimeObjectPoll::Poll() {
  if (!method) return;
  // The method may remove this entry (App.RemovePollableObject Me), which
  // destroys it and drops its reference: the object must outlive its own
  // method, and nothing of the entry is touched after the call.
  ObjectRef polled = object;
  ((PollMethod)method)(polled.Get());
}

void ApplicationRemoveAllPollableObjects(RuntimeObject* app) {
  while (!Entries().empty()) RemoveAt(Entries().size() - 1);
}

int32_t ApplicationPollableCount() { return (int32_t)Entries().size(); }

extern "C" void ApplicationAddPollableObject(RuntimeObject* self, RuntimeObject* object) {
  Missing(self, __LINE__);
  auto entry = std::make_unique<RuntimeObjectPoll>(object);
  PollableListAdd(entry.get());
  Entries().push_back(std::move(entry));
}

extern "C" void ApplicationRemovePollableObject(RuntimeObject* self, RuntimeObject* object) {
  Missing(self, __LINE__);
  // Last first: a removal moves only the entries after it.
  for (size_t i = Entries().size(); i-- > 0;)
    if (i < Entries().size() && Entries()[i]->object.Get() == object) RemoveAt(i);
}
