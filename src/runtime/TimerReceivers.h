// The objects a Timer notifies of its Action through the data-binding
// layer. The list holds one reference to each receiver.
#pragma once
#include "objects/RuntimeObject.h"

struct TimerReceiverNode {
  TimerReceiverNode* next;
  RuntimeObject* receiver;
};

// Pushes the receiver (locked) on the list; null is ignored.
void TimerReceiverListAdd(TimerReceiverNode** list, RuntimeObject* receiver);
// Unlinks the first node of that receiver and unlocks it.
void TimerReceiverListRemove(TimerReceiverNode** list, RuntimeObject* receiver);
// Unlinks and unlocks every receiver.
void TimerReceiverListClear(TimerReceiverNode** list);

// The binding layer makes a receiver act (its PerformAction); until it
// registers, receivers are kept but not called.
typedef void (*ActionReceiverNotifier)(RuntimeObject* receiver);
void SetTimerActionNotifier(ActionReceiverNotifier notifier);
// Notifies every receiver of the list, in list order. The list may change
// while a receiver acts: each receiver is held while it is called.
void TimerReceiverListPerformAction(TimerReceiverNode* list);
