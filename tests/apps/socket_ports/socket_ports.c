/* Ports outside 0 to 65535 are refused with Error 103, never wrapped round
 * to another port: a TCP connect to 65536 + the port of a listener of the
 * application's own (which must see no connection), Listen and UDP Bind
 * on ports out of range. Port 0 still means a port of the system's choice. */
#include "QNSocketApps.h"

void socketDirectConnect(void* socket, const QNString* address, int32_t port);
void SocketConnect(void* socket);
void SocketListen(void* socket);
void socketClose(void* socket);
int32_t socketLastErrorCode(void* socket);
int32_t SocketIsConnected(void* socket);
int32_t SocketPortGetter(void* socket, int32_t parameter);

static volatile int gErrors;
static int gServerConnected;
static void OnError(void* self) {
  ++gErrors;
  Say("error %d", socketLastErrorCode(self), 0);
}
static void ServerConnected(void* self) { ++gServerConnected; }

static RuntimeClass* Subclass(const QNString* base, const QNString* name) {
  return QNSubclass(RuntimeLookupClass(base), name);
}

static int32_t OnRun(void* app, void* args) {
  RuntimeClass* tcp = Subclass(QN_STRING("TCPSocket"), QN_STRING("Checked"));
  QNSetEventHandler(tcp, "Error", (void*)OnError);
  QNSetEventHandler(tcp, "Connected", (void*)ServerConnected);
  RuntimeClass* udp = Subclass(QN_STRING("UDPSocket"), QN_STRING("CheckedUDP"));
  QNSetEventHandler(udp, "Error", (void*)OnError);

  void* server = RuntimeNewObject(tcp);
  QNSetIntProperty(server, "Port", 0);
  SocketListen(server);
  int32_t port = QNGetIntProperty(server, "Port");
  Say("listening on a port of the system's choice: %d", port > 0, 0);

  lib_printf("connect to 65536 + that port: ");
  void* client = RuntimeNewObject(tcp);
  socketDirectConnect(client, QN_STRING("127.0.0.1"), 65536 + port);
  /* A connection wrongly made to the listener would show within this. */
  if (!Wait(&gErrors)) Say("  no error", 0, 0);
  for (int i = 0; i < 100; ++i) RuntimeDoEvents(0, 1);
  Say("  connected %d, connections seen %d", SocketIsConnected(client) & 0xFF, gServerConnected);

  static const int32_t kListenPorts[] = {105659, 65536, -1};
  for (int i = 0; i < 3; ++i) {
    lib_printf("listen on %d: ", (int)kListenPorts[i]);
    void* other = RuntimeNewObject(tcp);
    QNSetIntProperty(other, "Port", kListenPorts[i]);
    SocketListen(other);
    Say("  listening %d", SocketIsConnected(other) & 0xFF, 0);
    RuntimeUnlockObject(other);
  }

  static const int32_t kBindPorts[] = {70000, -5};
  for (int i = 0; i < 2; ++i) {
    lib_printf("udp bind on %d: ", (int)kBindPorts[i]);
    void* u = RuntimeNewObject(udp);
    QNSetIntProperty(u, "Port", kBindPorts[i]);
    SocketConnect(u);
    Say("  bound %d", SocketIsConnected(u) & 0xFF, 0);
    socketClose(u);
    RuntimeUnlockObject(u);
  }

  socketClose(client);
  socketClose(server);
  RuntimeUnlockObject(client);
  RuntimeUnlockObject(server);
  return 0;
}

void AppMain(void) { QNRunConsoleApp(QN_STRING("PortsApp"), (void*)OnRun); }
