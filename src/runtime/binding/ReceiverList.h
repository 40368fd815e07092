// The receiver list: the objects that asked a notifying object (a push
// button, a Timer, a data source) to be told when it acts or its data
// changes. The notifying object keeps the head pointer in its instance
// record (null while the list is empty); the list owns its nodes and holds
// one reference to each receiver.
//
// The newest receiver is notified first. A notification calls out to the
// application, whose handler may add or remove receivers of the same list,
// notify it again, or release the notifying object itself (whose finalizer
// clears the list). A walk survives all of that: the node it stands on
// stays allocated until the walk leaves it, a receiver removed during the
// walk is not notified afterwards, and one added during it is notified
// from the next walk on.
#pragma once
#include <stdint.h>

#include "objects/core/RuntimeObject.h"

struct ReceiverNode;

// Pushes the receiver (locked) at the head. The same receiver added twice
// is there twice; null is ignored.
void ReceiverListAdd(ReceiverNode** head, RuntimeObject* receiver);
// Takes the newest entry of the receiver off the list and unlocks it; an
// absent receiver changes nothing.
void ReceiverListRemove(ReceiverNode** head, RuntimeObject* receiver);
// Takes every receiver off, newest first, each unlocked. Owners call it
// from their finalizers.
void ReceiverListClear(ReceiverNode** head);
// The number of receivers on the list.
int32_t ReceiverListCount(ReceiverNode* const* head);

// The walks: each receiver's operation of that name, found through its
// class's interface (actionNotificationReceiver.PerformAction,
// dataNotificationReceiver.DataChanged,
// listDataNotificationReceiver.listDataReload), is called with the
// receiver alone; a receiver without it is passed over.
void ReceiverListPerformAction(ReceiverNode** head);
void ReceiverListDataChanged(ReceiverNode** head);
void ReceiverListListDataReload(ReceiverNode** head);
