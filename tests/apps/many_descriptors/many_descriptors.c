/* Sockets of an application that holds 1,100 files open, so every socket
 * it makes has a descriptor above 1023 (past what select can watch):
 *   1. a TCP listener of its own echoes what a client sends;
 *   2. one UDP socket sends a datagram to another, which answers it. */
#include "QNSocketApps.h"

/* OnRun uses up the low descriptors first and then runs TcpEcho and UdpExchange in turn; both
   depend on the files it leaves open. Each exchange subclasses a runtime socket class, attaches C
   functions as event handlers, starts its sockets and then waits on a volatile flag. The handlers
   carry the conversation from there, and the one that receives the final reply sets the flag.
   Results are printed lines, most of them telling whether the socket's descriptor is above 1023. */
QN_LIBC(int, open, (const char*, int, ...));
QN_LIBC(int, getrlimit, (int, void*));
QN_LIBC(int, setrlimit, (int, const void*));
QN_LIBC(int, snprintf, (char*, unsigned, const char*, ...));

void socketDirectConnect(void* socket, const QNString* address, int32_t port);
void SocketConnect(void* socket);
void SocketListen(void* socket);
void socketClose(void* socket);
void SocketWrite(void* socket, const QNString* data);
const QNString* SocketReadAll(void* socket, void* encoding);
int32_t socketLastErrorCode(void* socket);
int32_t SocketGetHandle(void* socket);
int32_t SocketPortGetter(void* socket, int32_t parameter);
void UDPSocketWrite(void* socket, const QNString* address, const QNString* data);
void* UDPReadDatagram(void* socket, void* encoding);

#define kFiles 1100
/* Linux's number for this limit on x86 and ARM; other systems differ (macOS has 8). */
#define RLIMIT_NOFILE 7

static RuntimeClass* Subclass(const char* base, const QNString* name) {
  /* Only the first letter of base counts: "TCP" gives TCPSocket, anything not starting with T
     gives UDPSocket. */
  RuntimeClass* c = RuntimeLookupClass(base[0] == 'T' ? QN_STRING("TCPSocket")
                                                       : QN_STRING("UDPSocket"));
  return QNSubclass(c, name);
}

/* Shared by the TCP and UDP classes. It sets no flag, so an exchange that fails here still ends
   through its Wait timing out. */
static void SayError(void* self) {
  Say("error %d on descriptor above 1023: %d", socketLastErrorCode(self),
      SocketGetHandle(self) > 1023);
}

/* 1. The TCP echo. */
static volatile int gEchoed;
static void ServerDataAvailable(void* self) {
  const QNString* text = SocketReadAll(self, 0);
  SocketWrite(self, text);
  RuntimeUnlockString(text);
}
static void ClientConnected(void* self) {
  /* The last 0 only fills Say's second value, which this format does not print. */
  Say("tcp client: connected, descriptor above 1023: %d", SocketGetHandle(self) > 1023, 0);
  SocketWrite(self, QN_STRING("echo me"));
}
static void ClientDataAvailable(void* self) {
  const QNString* text = SocketReadAll(self, 0);
  lib_printf("tcp client: read back [%s]\n", text ? QN_TEXT(text) : "");
  RuntimeUnlockString(text);
  gEchoed = 1;
}

static void TcpEcho(void) {
  RuntimeClass* server = Subclass("TCP", QN_STRING("EchoServer"));
  QNSetEventHandler(server, "DataAvailable", (void*)ServerDataAvailable);
  QNSetEventHandler(server, "Error", (void*)SayError);
  RuntimeClass* client = Subclass("TCP", QN_STRING("EchoClient"));
  QNSetEventHandler(client, "Connected", (void*)ClientConnected);
  QNSetEventHandler(client, "DataAvailable", (void*)ClientDataAvailable);
  QNSetEventHandler(client, "Error", (void*)SayError);

  void* listener = RuntimeNewObject(server);
  QNSetIntProperty(listener, "Port", 0);
  SocketListen(listener);
  /* Port 0 lets the system pick a free port, so the real number has to be read back after
     SocketListen and before the client connects. */
  int32_t port = QNGetIntProperty(listener, "Port");
  Say("tcp server: listening %d, descriptor above 1023: %d", port > 0,
      SocketGetHandle(listener) > 1023);
  void* socket = RuntimeNewObject(client);
  socketDirectConnect(socket, QN_STRING("127.0.0.1"), port);
  if (!Wait(&gEchoed)) Say("tcp client: timed out", 0, 0);
  socketClose(socket);
  socketClose(listener);
  RuntimeUnlockObject(socket);
  RuntimeUnlockObject(listener);
}

/* 2. The UDP exchange. */
static volatile int gAnswered;
/* Tells the two peers apart in their shared handler, so it must be set before the first datagram
   is sent. */
static void* gAsker;
static QNString* AddressOf(int32_t port) {
  char text[32];
  int n = lib_snprintf(text, sizeof text, "127.0.0.1:%d", (int)port);
  return CopyText(text, n);
}
static const QNString* StringProperty(void* object, const char* name) {
  PropertyEntry* p = QNFindProperty(object, name);
  /* The entry is used unchecked, so name must be a property the object has. The caller unlocks the
     string. */
  return ((const QNString* (*)(void*, int32_t))p->getter)(object, p->parameter);
}
static void UdpDataAvailable(void* self) {
  void* d = UDPReadDatagram(self, 0);
  if (!d) return;
  const QNString* data = StringProperty(d, "Data");
  lib_printf("udp %s: got [%s], descriptor above 1023: %d\n", self == gAsker ? "a" : "b",
             data ? QN_TEXT(data) : "", SocketGetHandle(self) > 1023);
  /* The question reaches b, which answers to the port the datagram came from; the answer reaches
     a, which ends the wait. */
  if (self == gAsker) gAnswered = 1;
  else UDPSocketWrite(self, AddressOf(QNGetIntProperty(d, "Port")), QN_STRING("answer"));
  RuntimeUnlockString(data);
  RuntimeUnlockObject(d);
}

static void UdpExchange(void) {
  RuntimeClass* c = Subclass("UDP", QN_STRING("Peer"));
  QNSetEventHandler(c, "DataAvailable", (void*)UdpDataAvailable);
  QNSetEventHandler(c, "Error", (void*)SayError);
  void* a = RuntimeNewObject(c);
  void* b = RuntimeNewObject(c);
  gAsker = a;
  SocketConnect(a);
  SocketConnect(b);
  /* b's port is read only after SocketConnect, since no port was chosen for it here. */
  UDPSocketWrite(a, AddressOf(SocketPortGetter(b, 0)), QN_STRING("question"));
  if (!Wait(&gAnswered)) Say("udp: timed out", 0, 0);
  socketClose(a);
  socketClose(b);
  RuntimeUnlockObject(a);
  RuntimeUnlockObject(b);
}

static int32_t OnRun(void* app, void* args) {
  /* Enough descriptors for the files and the sockets, as far as allowed. */
  unsigned long limit[2];
  lib_getrlimit(RLIMIT_NOFILE, limit);
  /* limit[0] is the soft limit, limit[1] the hard one. Soft 1024 with hard 4096 becomes 2048, with
     hard 1500 it becomes 1500; a soft limit of 4096 stays. */
  if (limit[0] < 2048) limit[0] = limit[1] < 2048 ? limit[1] : 2048;
  lib_setrlimit(RLIMIT_NOFILE, limit);
  int opened = 0;
  /* The files stay open on purpose of the checks: open takes the lowest free number, so with 0 to
     2 in use they fill 3 to 1102 and the next is 1103. A failed open is just not counted. */
  for (int i = 0; i < kFiles; ++i) opened += lib_open("/dev/null", 0) >= 0;
  Say("files open: %d, next descriptor above 1023: %d", opened, FreeDescriptor() > 1023);
  TcpEcho();
  UdpExchange();
  return 0;
}

void AppMain(void) { QNRunConsoleApp(QN_STRING("ManyDescriptors"), (void*)OnRun); }
