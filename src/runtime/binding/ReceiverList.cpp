// The receiver list and its walks. A walk pins the node it stands on
// while the receiver is called: removing a pinned node only marks it (the
// walk unlinks and frees it when it leaves), and clearing the list detaches
// a pinned node from it (the walk frees it and stops), so the walk never
// follows a freed node, whatever the receiver did.
#include "runtime/binding/ReceiverList.h"

#include "objects/core/ObjectRef.h"
#include "objects/classes/IntrinsicClassRegistry.h"
#include "runtime/binding/BindingInterfaces.h"
#include "support/strings/String.h"

struct ReceiverNode {
  ReceiverNode* next;
  RuntimeObject* receiver;  // locked; null once removed
  int32_t pins = 0;         // walks standing on the node
  bool removed = false;     // off the list's receivers, still linked while pinned
  bool detached = false;    // no longer on any list (cleared while pinned)
};

namespace {

ReceiverNode* FirstLive(ReceiverNode* node) {
  while (node && node->removed) node = node->next;
  return node;
}

void Unlink(ReceiverNode** head, ReceiverNode* node) {
  for (ReceiverNode** at = head; *at; at = &(*at)->next)
    if (*at == node) {
      *at = node->next;
      return;
    }
}

// The walk leaves the node: a node removed or detached meanwhile goes
// once no walk stands on it.
void Unpin(ReceiverNode** head, ReceiverNode* node) {
  if (--node->pins > 0 || !node->removed) return;
  if (!node->detached) Unlink(head, node);
  delete node;
}

void Walk(ReceiverNode** head, ObjectDefinition* (*interfaceDefinition)(), const char* name) {
  if (!head) return;
  string method(name);
  ReceiverNode* node = FirstLive(*head);
  while (node) {
    node->pins++;
    // Held for the call: the receiver may take itself off the list.
    ObjectRef receiver(node->receiver);
    if (auto call = reinterpret_cast<void (*)(RuntimeObject*)>(
            FindInterfaceMethod(receiver.Get(), interfaceDefinition(), method)))
      call(receiver.Get());
    receiver.Reset();
    ReceiverNode* next = node->detached ? nullptr : FirstLive(node->next);
    Unpin(head, node);
    node = next;
  }
}

}  // namespace

void ReceiverListAdd(ReceiverNode** head, RuntimeObject* receiver) {
  if (!head || !receiver) return;
  RuntimeLockObject(receiver);
  *head = new ReceiverNode{*head, receiver};
}

void ReceiverListRemove(ReceiverNode** head, RuntimeObject* receiver) {
  if (!head) return;
  for (ReceiverNode* node = FirstLive(*head); node; node = FirstLive(node->next)) {
    if (node->receiver != receiver) continue;
    node->removed = true;
    node->receiver = nullptr;
    if (!node->pins) {
      Unlink(head, node);
      delete node;
    }
    // Off the list before the unlock, which may run the receiver's
    // finalizer (and that may use the list).
    RuntimeUnlockObject(receiver);
    return;
  }
}

void ReceiverListClear(ReceiverNode** head) {
  if (!head) return;
  while (ReceiverNode* node = *head) {
    *head = node->next;
    RuntimeObject* receiver = node->receiver;
    node->receiver = nullptr;
    if (node->pins) {
      node->removed = node->detached = true;
      node->next = nullptr;
    } else {
      delete node;
    }
    RuntimeUnlockObject(receiver);
  }
}

int32_t ReceiverListCount(ReceiverNode* const* head) {
  int32_t count = 0;
  for (ReceiverNode* node = head ? *head : nullptr; node; node = node->next)
    if (!node->removed) count++;
  return count;
}

void ReceiverListPerformAction(ReceiverNode** head) {
  Walk(head, ActionNotificationReceiverInterfaceDefinition, "PerformAction");
}

void ReceiverListDataChanged(ReceiverNode** head) {
  Walk(head, DataNotificationReceiverInterfaceDefinition, "DataChanged");
}

void ReceiverListListDataReload(ReceiverNode** head) {
  Walk(head, ListDataNotificationReceiverInterfaceDefinition, "listDataReload");
}
