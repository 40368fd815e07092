#include "net/udp/UDPSocket.h"

#include "net/core/SocketLayer.h"
#include "net/core/SocketOwner.h"
#include "objects/core/ObjectRef.h"

namespace {

void FreeAll(SimpleVector<DatagramRecord*>& records) {
  for (uint32_t i = 0; i < records.Count(); ++i) delete records[i];
  records.Clear();
}

}  // namespace

UDPSocket::UDPSocket(RuntimeObject* owner, SocketOwner* ownerInterface)
    : SocketCore(owner, ownerInterface) {}

UDPSocket::~UDPSocket() {
  FreeAll(received);
  FreeAll(outgoing);
}

void UDPSocket::PurgeReceiveBuffer() {
  FreeAll(received);
  receivedBytes = 0;
}

void UDPSocket::PurgeSendBuffer() { FreeAll(outgoing); }

void UDPSocket::Reset(bool full) {
  SocketCore::Reset(full);
  routerHops = 0;
  sendToSelf = true;
  if (full) {
    FreeAll(received);
    receivedBytes = 0;
  }
  FreeAll(outgoing);
}

void UDPSocket::Write(DatagramRecord* record) { outgoing.Append(record); }

bool UDPSocket::QueueReceived(DatagramRecord* record) {
  uint32_t n = (uint32_t)record->data.Length();
  if (received.Count() >= kUDPReceiveQueueDatagrams || n > kUDPReceiveQueueBytes - receivedBytes) {
    delete record;
    droppedDatagrams++;
    return false;
  }
  received.Append(record);
  receivedBytes += n;
  return true;
}

DatagramRecord* UDPSocket::ReadDatagram() {
  if (received.Count() == 0) return nullptr;
  DatagramRecord* oldest = received[0];
  received.RemoveAt(0);
  receivedBytes -= (uint32_t)oldest->data.Length();
  return oldest;
}

void UDPSocket::HandleEvents() {
  // Held to the end, so that a handler that lets the owner go cannot
  // destroy it (and this socket) under us.
  ObjectRef hold(owner);
  SocketLifeGuard guard(this);
  if (!owner || SocketEventsHeld()) return;
  if (eventBits & kSocketEventDataAvailable) {
    eventBits &= ~kSocketEventDataAvailable;
    ownerInterface->DataAvailable(owner);
  } else if (eventBits & kSocketEventError) {
    eventBits &= ~kSocketEventError;
    connected = false;
    ownerInterface->SetLastErrorCode(owner, lastError);
    ownerInterface->Error(owner);
    if (guard.SocketDestroyed()) return;
    // The error ends the binding: the socket closes, and is made ready for
    // reuse when someone beside our own hold keeps the owner.
    Close(false);
    if (owner->refCount > 2) Reset(false);
  } else if (eventBits & kSocketEventSendComplete) {
    eventBits &= ~kSocketEventSendComplete;
    ownerInterface->SendComplete(owner, false);
  }
}
