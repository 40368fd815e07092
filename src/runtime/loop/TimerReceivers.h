// The objects a Timer notifies of its Action through the data-binding
// layer. The list holds one reference to each receiver.
#pragma once
#include <vector>

#include "objects/core/ObjectRef.h"
#include "objects/core/RuntimeObject.h"

// Oldest first; the Timer's instance keeps a pointer to it (null while
// empty), so the instance layout does not change.
struct TimerReceiverList {
  std::vector<ObjectRef> held;
};

// Adds the receiver (locked) as the newest of the list; null is ignored.
void TimerReceiverListAdd(TimerReceiverList** list, RuntimeObject* receiver);
// Takes the newest entry of that receiver off the list and unlocks it.
void TimerReceiverListRemove(TimerReceiverList** list, RuntimeObject* receiver);
// Takes every receiver off, newest first, unlocking each, and frees the list.
void TimerReceiverListClear(TimerReceiverList** list);

// The binding layer makes a receiver act (its PerformAction); until it
// registers, receivers are kept but not called.
typedef void (*ActionReceiverNotifier)(RuntimeObject* receiver);
void SetTimerActionNotifier(ActionReceiverNotifier notifier);
// Notifies every receiver of the list, newest first. The list may change
// while a receiver acts: each receiver is held while it is called.
void TimerReceiverListPerformAction(const TimerReceiverList* list);
