/* Sockets and timers of a console application that has taken every
 * descriptor it may open (a limit of 64, the rest held on /dev/null), as
 * one that leaks files would: its first socket objects are made only then.
 *   1. IPC Listen and Connect, TCP Listen and connect, UDP Connect and a
 *      ServerSocket's Listen each answer Error with LastErrorCode 24
 *      (EMFILE), and no socket file is left; a Timer still fires.
 *   2. Once the files are closed, the same objects work: the IPC listener
 *      takes a client and reads what it wrote, the TCP listener gets a
 *      port, and every descriptor is closed again at the end. */
#include "QNSocketApps.h"

/* OnRun drives the test in one pass. It builds subclasses with handlers, fills the descriptor
   table, uses new sockets and a timer against the full table, then closes the fillers and works
   the same objects again. Error handlers print what they get, while progress comes back through
   file-scope flags that OnRun passes to Wait. The order matters: a socket made before the table is
   full could already hold the descriptor it is meant to be refused. */
QN_LIBC(int, open, (const char*, int, ...));
QN_LIBC(int, access, (const char*, int));
QN_LIBC(unsigned, strlen, (const char*));
QN_LIBC(int, getrlimit, (int, void*));
QN_LIBC(int, setrlimit, (int, const void*));

void IPCSocketListen(void* socket);
void IPCSocketConnect(void* socket);
void IPCSocketClose(void* socket);
void IPCSocketWrite(void* socket, const QNString* data);
const QNString* IPCSocketReadAll(void* socket, void* encoding);
void socketDirectConnect(void* socket, const QNString* address, int32_t port);
void SocketConnect(void* socket);
void SocketListen(void* socket);
void socketClose(void* socket);
int32_t socketLastErrorCode(void* socket);
void ServerSocketListen(void* server);
void ServerSocketClose(void* server);

#define RLIMIT_NOFILE 7
/* Descriptors are numbered from 0, so under this limit the highest one the process can open is 63. */
#define kLimit 64

/* Handlers change these while OnRun waits on their addresses; volatile makes each read go to
   memory. */
static volatile int gBothConnected, gRead, gTicks;
static int gConnected;

static void IpcError(void* self) {
  Say("  ipc: Error, LastErrorCode %d", QNGetIntProperty(self, "LastErrorCode"), 0);
}
/* Listener and client share one class, so both ends count here. The flag is 1 at the second event
   exactly; a third would turn it back to 0. */
static void IpcConnected(void* self) { gBothConnected = ++gConnected == 2; }
static void IpcDataAvailable(void* self) {
  const QNString* text = IPCSocketReadAll(self, 0);
  lib_printf("  ipc listener read [%s]\n", text ? QN_TEXT(text) : "");
  RuntimeUnlockString(text);
  /* Set last, so that the text is already printed and released when the waiting code sees the
     flag. */
  gRead = 1;
}
static void SocketError(void* self) {
  Say("  socket: Error, LastErrorCode %d", socketLastErrorCode(self), 0);
}
static void ServerError(void* self, int32_t code) {
  Say("  server socket: Error %d", code, 0);
}
/* The class AddSocket instantiates. OnRun sets it before the server listens, since AddSocket takes
   no class of its own. */
static RuntimeClass* gPooled;
static void* AddSocket(void* self) { return RuntimeNewObject(gPooled); }
static void Tick(void* self) { ++gTicks; }

static RuntimeClass* Subclass(const char* base, const char* name) {
  return QNSubclass(RuntimeLookupClass(CopyText(base, (int32_t)lib_strlen(base))),
                    CopyText(name, (int32_t)lib_strlen(name)));
}

static void* NewIpc(RuntimeClass* c, const char* path) {
  void* socket = RuntimeNewObject(c);
  SetStringProperty(socket, "Path", CopyText(path, (int32_t)lib_strlen(path)));
  return socket;
}

static int32_t OnRun(void* app, void* args) {
  RuntimeClass* ipc = Subclass("IPCSocket", "Ipc");
  QNSetEventHandler(ipc, "Error", (void*)IpcError);
  QNSetEventHandler(ipc, "Connected", (void*)IpcConnected);
  QNSetEventHandler(ipc, "DataAvailable", (void*)IpcDataAvailable);
  RuntimeClass* tcp = Subclass("TCPSocket", "Tcp");
  QNSetEventHandler(tcp, "Error", (void*)SocketError);
  RuntimeClass* udp = Subclass("UDPSocket", "Udp");
  QNSetEventHandler(udp, "Error", (void*)SocketError);
  RuntimeClass* server = Subclass("ServerSocket", "Server");
  QNSetEventHandler(server, "Error", (void*)ServerError);
  QNSetEventHandler(server, "AddSocket", (void*)AddSocket);
  gPooled = tcp;
  RuntimeClass* timer = Subclass("Timer", "Ticker");
  QNSetEventHandler(timer, "Action", (void*)Tick);

  unsigned long limit[2];
  lib_getrlimit(RLIMIT_NOFILE, limit);
  /* The array stands for the system's rlimit structure: the soft limit first, the hard limit
     second. Lowering just the first leaves the hard limit as it was read. */
  limit[0] = kLimit;
  lib_setrlimit(RLIMIT_NOFILE, limit);
  /* The system hands out the lowest free number, so the fillers climb from first, and last ends as
     the highest one opened. The loop stops at the first open that fails. Both bounds are needed
     again for closing, and first also serves as the reference for the leak check at the end. */
  int first = FreeDescriptor(), last = -1, fd;
  while ((fd = lib_open("/dev/null", 0)) >= 0) last = fd;
  /* With a limit of 64, last has to be 63; a negative FreeDescriptor counts as none free. */
  Say("1. every descriptor taken: %d, none free: %d", last == kLimit - 1, FreeDescriptor() < 0);

  lib_printf("ipc Listen\n");
  void* listener = NewIpc(ipc, "ipc.sock");
  IPCSocketListen(listener);
  /* Mode 0 asks access just whether the file exists. A Listen that failed must not leave one, or
     the later Listen on the same path would meet it. */
  Say("  socket file made: %d", lib_access("ipc.sock", 0) == 0, 0);
  lib_printf("ipc Connect\n");
  void* client = NewIpc(ipc, "ipc.sock");
  IPCSocketConnect(client);
  lib_printf("tcp Listen\n");
  void* tcpListener = RuntimeNewObject(tcp);
  /* Port 0 lets the system choose a free port, so the test cannot collide with a service; the
     second round checks that the property then holds a real number. */
  QNSetIntProperty(tcpListener, "Port", 0);
  SocketListen(tcpListener);
  lib_printf("tcp connect\n");
  void* tcpClient = RuntimeNewObject(tcp);
  /* Whether anything answers on port 9 is beside the point: the expected failure comes earlier,
     when the socket itself cannot be made. */
  socketDirectConnect(tcpClient, QN_STRING("127.0.0.1"), 9);
  lib_printf("udp Connect\n");
  void* udpSocket = RuntimeNewObject(udp);
  SocketConnect(udpSocket);
  lib_printf("server socket Listen\n");
  void* pool = RuntimeNewObject(server);
  QNSetIntProperty(pool, "Port", 0);
  ServerSocketListen(pool);
  /* The timer is made and waited for while the table is still full, so it has to fire without a
     new descriptor. */
  void* ticker = RuntimeNewObject(timer);
  QNSetIntProperty(ticker, "Period", 10);
  QNSetIntProperty(ticker, "Mode", 1);
  Say("timer fired: %d", Wait(&gTicks), 0);

  for (fd = first; fd <= last; ++fd) lib_close(fd);
  lib_printf("2. the files closed\n");
  /* Listen comes first because the client connects through the socket file that it creates. */
  IPCSocketListen(listener);
  IPCSocketConnect(client);
  Say("ipc listener and client connected: %d", Wait(&gBothConnected), 0);
  /* Written after the wait for both Connected events, so that the data has a peer to go to. */
  IPCSocketWrite(client, QN_STRING("hello"));
  if (!Wait(&gRead)) lib_printf("  ipc listener read nothing\n");
  IPCSocketClose(client);
  IPCSocketClose(listener);
  Say("socket file left after Close: %d", lib_access("ipc.sock", 0) == 0, 0);
  SocketListen(tcpListener);
  Say("tcp listening on a port: %d", QNGetIntProperty(tcpListener, "Port") > 0, 0);
  socketClose(tcpListener);
  socketClose(tcpClient);
  socketClose(udpSocket);
  ServerSocketClose(pool);
  RuntimeUnlockObject(listener);
  RuntimeUnlockObject(client);
  RuntimeUnlockObject(tcpListener);
  RuntimeUnlockObject(tcpClient);
  RuntimeUnlockObject(udpSocket);
  RuntimeUnlockObject(pool);
  RuntimeUnlockObject(ticker);
  /* Has to follow every close and release. A descriptor still held at the number in first would
     push the lowest free one higher and make this print 0. */
  Say("every descriptor closed again: %d", FreeDescriptor() == first, 0);
  return 0;
}

void AppMain(void) { QNRunConsoleApp(QN_STRING("NoDescriptorsLeft"), (void*)OnRun); }
