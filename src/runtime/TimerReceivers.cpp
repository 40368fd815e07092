/*
 * Keeps linked lists of reference-counted receivers and passes a timer's action to them through
 * one process-wide notifier. Each node owns one lock on its receiver, taken on adding and given
 * back on removal or clearing. The caller owns the head pointer, which must start as null.
 */
#include "runtime/TimerReceivers.h"

#include <vector>

namespace {
ActionReceiverNotifier gNotifier = nullptr;
}

// Replaces the earlier notifier; null switches notification off.
void SetTimerActionNotifier(ActionReceiverNotifier notifier) { gNotifier = notifier; }

// There is no check for duplicates: a receiver added twice has two nodes and two locks, is
// notified twice and needs two removals.
void TimerReceiverListAdd(TimerReceiverNode** list, RuntimeObject* receiver) {
  if (!receiver) return;
  RuntimeLockObject(receiver);
  *list = new TimerReceiverNode{*list, receiver};
}

void TimerReceiverListRemove(TimerReceiverNode** list, RuntimeObject* receiver) {
  // link points at the pointer that leads to the node, so the head is unlinked in the same way as
  // a later node.
  for (TimerReceiverNode** link = list; *link; link = &(*link)->next) {
    if ((*link)->receiver != receiver) continue;
    TimerReceiverNode* node = *link;
    *link = node->next;
    RuntimeUnlockObject(node->receiver);
    delete node;
    return;
  }
}

void TimerReceiverListClear(TimerReceiverNode** list) {
  while (TimerReceiverNode* node = *list) {
    *list = node->next;
    // The node is already off the list here, so code run by the unlock meets a consistent list.
    RuntimeUnlockObject(node->receiver);
    delete node;
  }
}

void TimerReceiverListPerformAction(TimerReceiverNode* list) {
  if (!gNotifier) return;
  // A receiver may remove itself or others while it acts: work on a held
  // copy of the list.
  std::vector<RuntimeObject*> receivers;
  // All receivers are locked before the first one is called. If the first removes the second, the
  // second is still alive and is still notified in this round.
  for (TimerReceiverNode* node = list; node; node = node->next) {
    RuntimeLockObject(node->receiver);
    receivers.push_back(node->receiver);
  }
  for (RuntimeObject* receiver : receivers) {
    gNotifier(receiver);
    RuntimeUnlockObject(receiver);
  }
}
