#include "runtime/loop/TimerReceivers.h"

#include "support/records/Hook.h"

namespace {
QN_HOOK(ActionReceiverNotifier, gNotifier, "SetTimerActionNotifier");
}

void SetTimerActionNotifier(ActionReceiverNotifier notifier) { gNotifier.Set(notifier); }

void TimerReceiverListAdd(TimerReceiverList** list, RuntimeObject* receiver) {
  if (!receiver) return;
  if (!*list) *list = new TimerReceiverList;
  (*list)->held.push_back(ObjectRef(receiver));
}

void TimerReceiverListRemove(TimerReceiverList** list, RuntimeObject* receiver) {
  if (!*list) return;
  std::vector<ObjectRef>& held = (*list)->held;
  for (size_t i = held.size(); i-- > 0;) {
    if (held[i].Get() != receiver) continue;
    // Off the list before the unlock, which may run the receiver's destructor.
    ObjectRef removed = std::move(held[i]);
    held.erase(held.begin() + (long)i);
    return;
  }
}

void TimerReceiverListClear(TimerReceiverList** list) {
  while (*list && !(*list)->held.empty()) {
    ObjectRef removed = std::move((*list)->held.back());
    (*list)->held.pop_back();
  }
  delete *list;
  *list = nullptr;
}

void TimerReceiverListPerformAction(const TimerReceiverList* list) {
  if (!gNotifier || !list) return;
  // A receiver may remove itself or others while it acts: work on a held
  // copy of the list.
  std::vector<ObjectRef> receivers(list->held.rbegin(), list->held.rend());
  for (ObjectRef& receiver : receivers) {
    gNotifier(receiver.Get());
    receiver.Reset();
  }
}
