// The entry points of the dialect's stream sockets. Each forwards to the
// object's TCPSocketPosix; an object without one (nil, or not a socket)
// answers empty values.
#include "net/objects/SocketObject.h"

#include "builtins/encodings/TextEncoding.h"
#include "net/core/SocketLayer.h"
#include "net/core/SocketPollList.h"
#include "net/interfaces/NetworkInterfaces.h"
#include "net/interfaces/NetworkLookups.h"
#include "net/objects/UDPSocketObject.h"
#include "net/tcp/TCPSocketPosix.h"
#include "objects/core/ObjectRef.h"
#include "objects/classes/DefinitionQueries.h"
#include "support/strings/String.h"

namespace {

// The stream socket of a TCPSocket object; null for other sockets.
TCPSocketPosix* SocketOf(RuntimeObject* self) {
  // The cast looks at the kind of socket, not at the class of the object. It gives null for a
  // datagram socket and for no socket at all, so the stream-only entry points drop out on both.
  return dynamic_cast<TCPSocketPosix*>(SocketCoreOf(self));
}

// Tests the class of the object, where SocketOf tests its socket; the callers that need both
// conditions ask both.
bool IsTCPSocketObject(RuntimeObject* self) {
  return self && RuntimeObjectIsaDefinition(self, TCPSocketClassDefinition());
}

// Events already delivered but not yet read are served first, so that a
// socket starting over does not lose them in the reset.
void StartOver(TCPSocketPosix* socket) {
  // Poll can run handlers that release the object, and the socket with it, so callers hold an
  // ObjectRef across StartOver.
  if (socket->eventBits) socket->Poll();
  socket->Close(false);
  socket->Reset(true);
}

// The IPv4 address (network order) written as text, most significant
// byte first.
string DottedAddress(uint32_t networkOrder) {
  // Network order already puts the most significant byte first in memory, so reading byte by byte
  // needs no swap on any host.
  const uint8_t* b = reinterpret_cast<const uint8_t*>(&networkOrder);
  char text[16];
  int n = 0;
  for (int i = 0; i < 4; ++i) {
    if (i) text[n++] = '.';
    int v = b[i];
    // Leading zeros are dropped but inner ones stay: 192 gives 1, 9, 2; 105 gives 1, then 10 % 10
    // = 0, then 5; 7 gives just its last digit.
    if (v >= 100) text[n++] = (char)('0' + v / 100);
    if (v >= 10) text[n++] = (char)('0' + v / 10 % 10);
    text[n++] = (char)('0' + v % 10);
  }
  return string(text, n, kEncodingASCII);
}

bool EqualsLocalhost(const string& text) {
  static const char kName[] = "localhost";
  // The length test comes first so that the loop below can read nine characters without checking
  // for the end.
  if (text.Length() != 9) return false;
  const char* s = text.CString();
  for (int i = 0; i < 9; ++i) {
    char c = s[i];
    // Only ASCII capitals are folded, so "LocalHost" matches whatever the locale.
    if (c >= 'A' && c <= 'Z') c = (char)(c - 'A' + 'a');
    if (c != kName[i]) return false;
  }
  return true;
}

}  // namespace

// The cast in SocketFields is unchecked: an object that is not nil must have the socket layout.
SocketCore* SocketCoreOf(RuntimeObject* self) { return self ? SocketFields(self)->socket : nullptr; }

// The text is taken by value so that its storage can be handed to the caller instead of being
// released with the local string.
stringStorage* SocketMarkedText(string bytes, RuntimeObject* encoding) {
  bytes.SetEncoding(GetEncodingFromTEObject(encoding));
  return bytes.ExtractStringStorage();
}

extern "C" void RuntimeSocketConstructor(RuntimeObject* self) {
  if (!self) return;
  SocketFields(self)->socket = TCPSocketNew(self, SocketObjectOwner(), nullptr);
}

// The object holds one reference to its address and owns its socket outright; both pointers are
// cleared once given up, so nothing can reach them through the fields again.
extern "C" void RuntimeSocketDestructor(RuntimeObject* self) {
  if (!self) return;
  SocketObject* fields = SocketFields(self);
  RuntimeUnlockString(fields->address);
  fields->address = nullptr;
  delete fields->socket;
  fields->socket = nullptr;
}

extern "C" void SocketConnect(RuntimeObject* self) {
  // A datagram socket binds instead.
  if (UDPSocketObjectBind(self)) return;
  TCPSocketPosix* socket = SocketOf(self);
  if (!socket || !IsTCPSocketObject(self)) return;
  ObjectRef hold(self);  // closing lets go of the socket's own reference
  StartOver(socket);
  // Address and port are read only after StartOver, so changes made by a handler that it ran still
  // count for this connect.
  string address(SocketFields(self)->address);
  // Only the local copy is replaced; the Address property still reads "localhost" afterwards.
  if (EqualsLocalhost(address)) address = string("127.0.0.1");
  // Cleared after StartOver, which may report an old error, and before Connect, so that an error
  // Connect reports is the one that stays.
  SocketFields(self)->lastErrorCode = 0;
  socket->Connect(address, SocketFields(self)->port);
}

extern "C" void socketDirectConnect(RuntimeObject* self, stringStorage* address, int32_t port) {
  // Tested before anything is stored, so an object of another kind keeps its fields untouched.
  if (!SocketOf(self) || !IsTCPSocketObject(self)) return;
  SocketObject* fields = SocketFields(self);
  // The field takes its own reference to the new address in exchange for the one it held on the
  // old.
  RuntimeLockUnlockStrings(address, fields->address);
  fields->address = address;
  fields->port = port;
  SocketConnect(self);
}

extern "C" void SocketListen(RuntimeObject* self) {
  TCPSocketPosix* socket = SocketOf(self);
  if (!socket) return;
  ObjectRef hold(self);
  StartOver(socket);
  // The same order as in SocketConnect: errors from the old connection are wiped, while one from
  // this listen remains.
  SocketFields(self)->lastErrorCode = 0;
  socket->Listen(SocketFields(self)->port);
}

extern "C" void socketClose(RuntimeObject* self) {
  SocketCore* socket = SocketCoreOf(self);
  if (!socket) return;
  ObjectRef hold(self);
  // Unlike StartOver, this does not poll first, so events still pending are not served before the
  // reset.
  socket->Close(false);
  socket->Reset(true);
}

extern "C" void socketPoll(RuntimeObject* self) {
  SocketCore* socket = SocketCoreOf(self);
  if (!socket) return;
  ObjectRef hold(self);  // a handler inside may let the object go
  socket->Poll();
}

extern "C" void SocketPurge(RuntimeObject* self) {
  if (SocketCore* socket = SocketCoreOf(self)) socket->PurgeReceiveBuffer();
}

extern "C" void SocketDisconnect(RuntimeObject* self) {
  TCPSocketPosix* socket = SocketOf(self);
  // Without a connection there is no Error event either, so a second Disconnect in a row does
  // nothing.
  if (!socket || !socket->IsConnected()) return;
  // The reference that socketClose holds ends when it returns, yet the socket and the fields are
  // still used below.
  ObjectRef hold(self);
  socketClose(self);
  socket->lastError = kSocketErrorLostConnection;
  // Both codes are written before the event is raised, so a handler reading LastErrorCode finds
  // the lost connection.
  SocketFields(self)->lastErrorCode = kSocketErrorLostConnection;
  SocketErrorEvent.Raise(self);
}

extern "C" void SocketWrite(RuntimeObject* self, stringStorage* data) {
  TCPSocketPosix* socket = SocketOf(self);
  if (socket && IsTCPSocketObject(self)) socket->Write(string(data));
}

extern "C" stringStorage* socketRead(RuntimeObject* self, int32_t byteCount,
                                     RuntimeObject* encoding) {
  TCPSocketPosix* socket = SocketOf(self);
  return socket ? SocketMarkedText(socket->Read(byteCount), encoding) : nullptr;
}

extern "C" stringStorage* SocketReadAll(RuntimeObject* self, RuntimeObject* encoding) {
  TCPSocketPosix* socket = SocketOf(self);
  return socket ? SocketMarkedText(socket->ReadAll(), encoding) : nullptr;
}

extern "C" stringStorage* socketLookahead(RuntimeObject* self, RuntimeObject* encoding) {
  TCPSocketPosix* socket = SocketOf(self);
  return socket ? SocketMarkedText(socket->Lookahead(), encoding) : nullptr;
}

extern "C" void pluginSocketListen(RuntimeObject* self) {
  // SocketListen itself tests only for a stream socket; the class test is added here.
  if (IsTCPSocketObject(self)) SocketListen(self);
}

extern "C" stringStorage* pluginSocketRead(RuntimeObject* self, int32_t byteCount) {
  return socketRead(self, byteCount, nullptr);
}

extern "C" stringStorage* pluginSocketReadAll(RuntimeObject* self) {
  return SocketReadAll(self, nullptr);
}

extern "C" stringStorage* pluginSocketLookahead(RuntimeObject* self) {
  return socketLookahead(self, nullptr);
}

extern "C" bool TCPSocketEof(RuntimeObject* self) {
  TCPSocketPosix* socket = SocketOf(self);
  // Unread bytes put off the end: with 5 bytes left after the peer closed, this stays false until
  // they are read. A socket that never connected and holds no bytes answers true, an object
  // without a stream socket false.
  return socket && !socket->IsConnected() && socket->BytesAvailable() == 0;
}

extern "C" void TCPSocketFlush(RuntimeObject* self) {
  TCPSocketPosix* socket = SocketOf(self);
  if (!socket) return;
  // Keeps the object, and the socket it owns, alive until Flush returns.
  ObjectRef hold(self);
  socket->Flush();
}

extern "C" uint32_t socketGetEvents(RuntimeObject* self) {
  SocketCore* socket = SocketCoreOf(self);
  if (!socket) return 0;
  uint32_t bits = socket->eventBits;
  // Taking the bits also means that a StartOver right after this finds none and skips its Poll.
  socket->eventBits = 0;
  return bits;
}

extern "C" int32_t SocketPortGetter(RuntimeObject* self, int32_t) {
  SocketCore* socket = SocketCoreOf(self);
  if (!socket) return self ? SocketFields(self)->port : 0;
  int32_t live = socket->GetLocalPort();
  // A live port of -1 means the socket has none, and the stored one is shown. With 0 stored and a
  // live port of 50123, the answer is 50123.
  return live != -1 ? live : SocketFields(self)->port;
}

extern "C" void SocketPortSetter(RuntimeObject* self, int32_t, int32_t value) {
  if (self) SocketFields(self)->port = value;
}

extern "C" stringStorage* socketLocalAddressGetter(RuntimeObject* self, int32_t) {
  if (!self) return nullptr;
  int32_t index = -1;
  // The result can be ignored: without a NetworkInterface the index is left alone and stays -1.
  // ServerSocket binds this getter too, so only fields that both layouts share may be used here.
  SocketObjectInterfaceIndex(self, &index);
  return DottedAddress(NetworkInterfaceGetIPAddress(index)).ExtractStringStorage();
}

extern "C" int32_t socketLastErrorCode(RuntimeObject* self) {
  return self ? SocketFields(self)->lastErrorCode : 0;
}

extern "C" bool SocketIsConnected(RuntimeObject* self) {
  SocketCore* socket = SocketCoreOf(self);
  return socket && socket->IsConnected();
}

extern "C" int32_t SocketGetHandle(RuntimeObject* self) {
  SocketCore* socket = SocketCoreOf(self);
  return socket ? socket->GetHandle() : 0;
}

extern "C" stringStorage* socketRemoteAddressGetter(RuntimeObject* self, int32_t) {
  TCPSocketPosix* socket = SocketOf(self);
  if (!socket) return nullptr;
  ObjectRef hold(self);  // a failure raises Error
  return socket->RemoteAddress().ExtractStringStorage();
}

extern "C" int32_t SocketBytesAvailable(RuntimeObject* self) {
  TCPSocketPosix* socket = SocketOf(self);
  return socket ? socket->BytesAvailable() : 0;
}

extern "C" int32_t TCPSocketBytesLeftToSend(RuntimeObject* self) {
  TCPSocketPosix* socket = SocketOf(self);
  return socket ? socket->BytesLeftToSend() : 0;
}

// The object is not looked at in these three, so nil is accepted.
extern "C" int32_t socketPPPStatus(RuntimeObject*) { return PPPStatusImp(); }
extern "C" void socketPPPConnect(RuntimeObject*) { PPPConnectImp(); }
extern "C" void socketPPPDisconnect(RuntimeObject*) { PPPDisconnectImp(); }

extern "C" int32_t DebuggerSocketCount() {
  int32_t count = 0;
  // Sockets without an owner stand on the list too but belong to no application object, so they
  // are skipped, just as in DebuggerSocketLookup.
  for (int32_t i = 0; i < SocketPollListCount(); ++i)
    if (SocketPollListAt(i)->owner) ++count;
  return count;
}

extern "C" RuntimeObject* DebuggerSocketLookup(int32_t index) {
  for (int32_t i = 0; i < SocketPollListCount(); ++i) {
    RuntimeObject* owner = SocketPollListAt(i)->owner;
    // The index drops only at owned sockets, because the test for an owner comes first. With the
    // list A, ownerless, B and index 1, A lowers it to 0, the ownerless one leaves it, and B is
    // returned. A negative or too large index runs off the end and gives nil.
    if (owner && index-- == 0) {
      RuntimeLockObject(owner);
      return owner;
    }
  }
  return nullptr;
}
