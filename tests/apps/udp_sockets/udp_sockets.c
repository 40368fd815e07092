/* UDP sockets as a console application uses them: subclasses of the
 * runtime's UDPSocket with handlers for DataAvailable and Error, bound to
 * ports of the system's choice on the loopback.
 *   1. a sends "hello" to b at "127.0.0.1:port"; b's handler reads the
 *      Datagram: the sender's address and port, the data.
 *   2. Two datagrams waiting are read in two polls, oldest first.
 *   3. A datagram of no bytes is delivered, and the one after it.
 *   4. Write on a socket that is not bound: Error 106, nothing queued.
 *   5. An address that is no IPv4 address: Error 103; b receives nothing.
 *   6. Every descriptor the sockets opened is closed again. */
#include "QNRuntime.h"
#include "QNSocketApps.h"

QN_LIBC(int, snprintf, (char*, unsigned, const char*, ...));
QN_LIBC(int, usleep, (unsigned));

void RuntimeLockObject(void* o);

void SocketConnect(void* socket);
void socketClose(void* socket);
void socketPoll(void* socket);
int32_t socketLastErrorCode(void* socket);
int32_t SocketIsConnected(void* socket);
int32_t SocketPortGetter(void* socket, int32_t parameter);
void UDPSocketWrite(void* socket, const QNString* address, const QNString* data);
void UDPSocketWriteDatagram(void* socket, void* datagram);
void* UDPReadDatagram(void* socket, void* encoding);
int32_t PacketsAvailableGetter(void* socket, int32_t parameter);
int32_t UDPSocketPacketsLeftToSend(void* socket, int32_t parameter);

static QNString* AddressOf(const char* host, int32_t port) {
  char text[64];
  int n = lib_snprintf(text, sizeof text, "%s:%d", host, (int)port);
  return CopyText(text, n);
}

static const QNString* StringProperty(void* object, const char* name) {
  PropertyEntry* p = QNFindProperty(object, name);
  return ((const QNString* (*)(void*, int32_t))p->getter)(object, p->parameter);
}

static void* gSender;

/* Reads one Datagram and says what it holds. */
static void ReadAndSay(void* socket, const char* who) {
  void* d = UDPReadDatagram(socket, 0);
  if (!d) {
    lib_printf("%s: no datagram\n", who);
    return;
  }
  const QNString* address = StringProperty(d, "Address");
  const QNString* data = StringProperty(d, "Data");
  int32_t port = QNGetIntProperty(d, "Port");
  lib_printf("%s: %d bytes '%s' from %s, the sender's port %d\n", who,
             data ? (int)data->mLength : 0, data ? QN_TEXT(data) : "",
             address ? QN_TEXT(address) : "", port == SocketPortGetter(gSender, 0));
  RuntimeUnlockString(address);
  RuntimeUnlockString(data);
  RuntimeUnlockObject(d);
}

/* Polls the socket by hand, one datagram a poll, until it holds count of
 * them (a minute at most: delivery on a loaded machine may lag). */
static void PollUntil(void* socket, int32_t count) {
  for (int i = 0; i < 60000 && PacketsAvailableGetter(socket, 0) < count; ++i) {
    socketPoll(socket);
    if (PacketsAvailableGetter(socket, 0) < count) lib_usleep(1000);
  }
}

static volatile int gHeard;
static int gReadInHandler = 1;
static void ListenerDataAvailable(void* self) {
  ++gHeard;
  if (gReadInHandler) ReadAndSay(self, "b in DataAvailable");
  else lib_printf("b: DataAvailable, %d waiting\n", (int)PacketsAvailableGetter(self, 0));
}
static void ListenerError(void* self) {
  lib_printf("b: error %d\n", (int)socketLastErrorCode(self));
}
static void SenderError(void* self) {
  lib_printf("%s: error %d, still bound %d, %d left to send\n", self == gSender ? "a" : "c",
             (int)socketLastErrorCode(self), SocketIsConnected(self) & 0xFF,
             (int)UDPSocketPacketsLeftToSend(self, 0));
}

static RuntimeClass* Subclass(const QNString* name) {
  return QNSubclass(RuntimeLookupClass(QN_STRING("UDPSocket")), name);
}

static int32_t OnRun(void* app, void* args) {
  RuntimeDoEvents(0, 0); /* the main loop's own descriptors */
  int before = FreeDescriptor();
  RuntimeClass* sender = Subclass(QN_STRING("Sender"));
  QNSetEventHandler(sender, "Error", (void*)SenderError);
  RuntimeClass* listener = Subclass(QN_STRING("Listener"));
  QNSetEventHandler(listener, "DataAvailable", (void*)ListenerDataAvailable);
  QNSetEventHandler(listener, "Error", (void*)ListenerError);

  void* a = RuntimeNewObject(sender);
  void* b = RuntimeNewObject(listener);
  gSender = a;
  lib_printf("before binding: connected %d, RouterHops %d, SendToSelf %d\n",
             SocketIsConnected(a) & 0xFF, (int)QNGetIntProperty(a, "RouterHops"),
             QNGetIntProperty(a, "SendToSelf") & 1);
  SocketConnect(a);
  SocketConnect(b);
  int32_t portB = SocketPortGetter(b, 0);
  lib_printf("bound: connected %d and %d, ports of their own %d\n", SocketIsConnected(a) & 0xFF,
             SocketIsConnected(b) & 0xFF,
             SocketPortGetter(a, 0) > 0 && portB > 0 && SocketPortGetter(a, 0) != portB);

  /* 1. */
  UDPSocketWrite(a, AddressOf("127.0.0.1", portB), QN_STRING("hello"));
  lib_printf("a: %d left to send after Write\n", (int)UDPSocketPacketsLeftToSend(a, 0));
  for (int i = 0; i < 5000 && !gHeard; ++i) RuntimeDoEvents(0, 1);

  /* 2. Polled by hand: the main loop would poll b as well. */
  gReadInHandler = 0;
  UDPSocketWrite(a, AddressOf("127.0.0.1", portB), QN_STRING("one"));
  UDPSocketWrite(a, AddressOf("127.0.0.1", portB), QN_STRING("two"));
  PollUntil(b, 2);
  ReadAndSay(b, "b");
  ReadAndSay(b, "b");
  ReadAndSay(b, "b");

  /* 3. */
  UDPSocketWrite(a, AddressOf("127.0.0.1", portB), QN_STRING(""));
  UDPSocketWrite(a, AddressOf("127.0.0.1", portB), QN_STRING("after"));
  PollUntil(b, 2);
  ReadAndSay(b, "b");
  ReadAndSay(b, "b");

  /* 4. */
  void* c = RuntimeNewObject(sender);
  UDPSocketWrite(c, AddressOf("127.0.0.1", portB), QN_STRING("lost"));

  /* 5. A Datagram whose Address names a host, not an IPv4 address. */
  void* d = RuntimeNewObject(RuntimeLookupClass(QN_STRING("Datagram")));
  SetStringProperty(d, "Address", AddressOf("localhost", portB));
  SetStringProperty(d, "Data", QN_STRING("astray"));
  UDPSocketWriteDatagram(a, d);
  RuntimeUnlockObject(d);
  /* Nothing may arrive: b is polled for a tenth of a second. */
  for (int i = 0; i < 100 && !PacketsAvailableGetter(b, 0); ++i) {
    socketPoll(b);
    lib_usleep(1000);
  }
  lib_printf("b: %d waiting after the refused address\n", (int)PacketsAvailableGetter(b, 0));

  /* 6. */
  RuntimeUnlockObject(c);
  RuntimeUnlockObject(a);
  socketClose(b);
  RuntimeUnlockObject(b);
  lib_printf("descriptors left open: %d\n", FreeDescriptor() - before);
  lib_fflush(0);
  return 0;
}

void AppMain(void) { QNRunConsoleApp(QN_STRING("UDPApp"), (void*)OnRun); }
