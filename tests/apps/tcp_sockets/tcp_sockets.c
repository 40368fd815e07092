/* TCP sockets as a console application uses them: subclasses of the
 * runtime's TCPSocket with handlers for its events, driven by DoEvents
 * from the Run handler. The command line names three loopback ports of
 * the test's peer: one that echoes what it receives, one where nobody
 * listens, and one whose peer sends a few bytes and hangs up.
 *   1. "LocalHost" at the echo port: 5 MB written, SendProgress pieces
 *      summed (how many there are depends on how fast the peer reads: on
 *      a quick machine the kernel may take it all before the first
 *      report), SendComplete, the echo read back and compared.
 *   2. The closed port: Error 103 and no Connected.
 *   3. The hanging-up peer: Error 102 with the bytes it sent still
 *      readable; the handler then drops the application's only reference
 *      to its socket.
 *   4. A socket of the application listens on a port of the system's
 *      choice; a second one connects to it; they exchange "ping" and
 *      "pong" (the listener flushing inside its handler); the client's
 *      events so far; the client disconnects; the listener, now that
 *      connection, sees it close;
 *      a later client finds nobody listening.
 *   5. Every descriptor the sockets opened is closed again. */
#include "QNSocketApps.h"
#include "objects/core/RuntimeArray.h"

QN_LIBC(int, atoi, (const char*));
QN_LIBC(int, memcmp, (const void*, const void*, unsigned));

void RuntimeLockObject(void* o);

void socketDirectConnect(void* socket, const QNString* address, int32_t port);
void SocketConnect(void* socket);
void SocketListen(void* socket);
void socketClose(void* socket);
void SocketWrite(void* socket, const QNString* data);
const QNString* SocketReadAll(void* socket, void* encoding);
const QNString* socketRead(void* socket, int32_t count, void* encoding);
const QNString* socketLookahead(void* socket, void* encoding);
uint32_t socketGetEvents(void* socket);
void SocketDisconnect(void* socket);
void TCPSocketFlush(void* socket);
int32_t socketLastErrorCode(void* socket);
int32_t SocketBytesAvailable(void* socket);
int32_t TCPSocketBytesLeftToSend(void* socket);
int32_t TCPSocketEof(void* socket);
int32_t SocketIsConnected(void* socket);
int32_t SocketGetHandle(void* socket);
const QNString* socketRemoteAddressGetter(void* socket, int32_t parameter);

#define TOTAL (5 * 1024 * 1024)

typedef const QNString* (*GetString1)(RuntimeArray*, int32_t);

static RuntimeClass* Subclass(const QNString* className) {
  return QNSubclass(RuntimeLookupClass(QN_STRING("TCPSocket")), className);
}

/* 1. The echo. */
static int gEchoConnected, gEchoPieces, gEchoComplete, gEchoAborted = -1, gEchoErrors;
static int32_t gEchoProgress;
static void EchoConnected(void* self) { ++gEchoConnected; }
static int32_t EchoSendProgress(void* self, int32_t sent, int32_t left) {
  ++gEchoPieces;
  gEchoProgress += sent;
  if (left != TCPSocketBytesLeftToSend(self)) Say("echo: bytes left %d, property %d", left,
                                                  TCPSocketBytesLeftToSend(self));
  return 0;
}
static void EchoSendComplete(void* self, int32_t aborted) {
  ++gEchoComplete;
  gEchoAborted = aborted & 0xFF;
}
static void EchoError(void* self) {
  ++gEchoErrors;
  Say("echo: error %d", socketLastErrorCode(self), 0);
}
static volatile int gEchoDone;
static void EchoDataAvailable(void* self) {
  if (SocketBytesAvailable(self) >= TOTAL && gEchoComplete) gEchoDone = 1;
}

static void Echo(int32_t port) {
  RuntimeClass* c = Subclass(QN_STRING("EchoClient"));
  QNSetEventHandler(c, "Connected", (void*)EchoConnected);
  QNSetEventHandler(c, "SendProgress", (void*)EchoSendProgress);
  QNSetEventHandler(c, "SendComplete", (void*)EchoSendComplete);
  QNSetEventHandler(c, "DataAvailable", (void*)EchoDataAvailable);
  QNSetEventHandler(c, "Error", (void*)EchoError);
  void* socket = RuntimeNewObject(c);
  SetStringProperty(socket, "Address", QN_STRING("LocalHost"));
  QNSetIntProperty(socket, "Port", port);
  SocketConnect(socket);

  QNString* payload = NewText(TOTAL);
  unsigned char* bytes = payload->mBuffer + 1;
  uint32_t state = 12345;
  for (int32_t i = 0; i < TOTAL; ++i) {
    state = state * 1103515245u + 12345u;
    bytes[i] = (unsigned char)(state >> 16);
  }
  SocketWrite(socket, payload);
  if (!Wait(&gEchoDone)) Say("echo: timed out, %d bytes back", SocketBytesAvailable(socket), 0);
  Say("echo: connected %d time(s)", gEchoConnected, 0);
  const QNString* remote = socketRemoteAddressGetter(socket, 0);
  lib_printf("echo: remote address %s\n", remote ? QN_TEXT(remote) : "");
  RuntimeUnlockString(remote);
  Say("echo: progress pieces sum to %d (at least one piece: %d)", gEchoProgress,
      gEchoPieces >= 1);
  Say("echo: send complete %d time(s), aborted %d", gEchoComplete, gEchoAborted);
  const QNString* back = SocketReadAll(socket, 0);
  int same = back && back->mLength == TOTAL && !lib_memcmp(back->mBuffer + 1, bytes, TOTAL);
  Say("echo: %d bytes back, identical %d", back ? back->mLength : 0, same);
  RuntimeUnlockString(back);
  socketClose(socket);
  Say("echo: after Close connected %d, handle %d", SocketIsConnected(socket) & 0xFF,
      SocketGetHandle(socket));
  RuntimeUnlockObject(socket);
}

/* 2. Nobody listens. */
static int gRefusedConnected;
static volatile int gRefusedDone;
static void RefusedConnected(void* self) { ++gRefusedConnected; }
static void RefusedError(void* self) {
  Say("refused: error %d, connected events %d", socketLastErrorCode(self), gRefusedConnected);
  gRefusedDone = 1;
}

static void Refused(int32_t port) {
  RuntimeClass* c = Subclass(QN_STRING("RefusedClient"));
  QNSetEventHandler(c, "Connected", (void*)RefusedConnected);
  QNSetEventHandler(c, "Error", (void*)RefusedError);
  void* socket = RuntimeNewObject(c);
  socketDirectConnect(socket, QN_STRING("127.0.0.1"), port);
  if (!Wait(&gRefusedDone)) Say("refused: timed out", 0, 0);
  Say("refused: connected %d, EOF %d", SocketIsConnected(socket) & 0xFF,
      TCPSocketEof(socket) & 0xFF);
  RuntimeUnlockObject(socket);
}

/* 3. The peer hangs up. */
static volatile int gHangUpDone;
static void HangUpError(void* self) {
  int32_t available = SocketBytesAvailable(self);
  const QNString* words = SocketReadAll(self, 0);
  lib_printf("hang-up: error %d with %d bytes readable: %s\n", (int)socketLastErrorCode(self),
             (int)available, words ? QN_TEXT(words) : "");
  RuntimeUnlockString(words);
  gHangUpDone = 1;
  /* The application's only reference: the socket and its object go once
     the event is over. */
  RuntimeUnlockObject(self);
}

static void HangUp(int32_t port) {
  RuntimeClass* c = Subclass(QN_STRING("HangUpClient"));
  QNSetEventHandler(c, "Error", (void*)HangUpError);
  void* socket = RuntimeNewObject(c);
  socketDirectConnect(socket, QN_STRING("127.0.0.1"), port);
  if (!Wait(&gHangUpDone)) Say("hang-up: timed out", 0, 0);
}

/* 4. A listener of the application's own. */
static void* gServer;
static void* gClient;
static volatile int gPong, gServerGone, gLateDone;
static void ServerConnected(void* self) {
  const QNString* remote = socketRemoteAddressGetter(self, 0);
  lib_printf("server: connected, remote address %s\n", remote ? QN_TEXT(remote) : "");
  RuntimeUnlockString(remote);
}
static void ServerDataAvailable(void* self) {
  if (SocketBytesAvailable(self) < 4) return;
  const QNString* text = socketRead(self, 4, 0);
  lib_printf("server: read %s\n", text ? QN_TEXT(text) : "");
  RuntimeUnlockString(text);
  SocketWrite(self, QN_STRING("pong"));
  TCPSocketFlush(self);
  Say("server: flushed, %d bytes left", TCPSocketBytesLeftToSend(self), 0);
}
static void ServerError(void* self) {
  Say("server: error %d", socketLastErrorCode(self), 0);
  gServerGone = 1;
}
static void ClientConnected(void* self) {
  Say("client: connected", 0, 0);
  SocketWrite(self, QN_STRING("ping"));
}
static void ClientDataAvailable(void* self) {
  const QNString* text = SocketReadAll(self, 0);
  lib_printf("client: read %s\n", text ? QN_TEXT(text) : "");
  RuntimeUnlockString(text);
  gPong = 1;
}
static void ClientError(void* self) { Say("client: error %d", socketLastErrorCode(self), 0); }
static void LateError(void* self) {
  Say("late client: error %d", socketLastErrorCode(self), 0);
  gLateDone = 1;
}

static void Listener(void) {
  RuntimeClass* server = Subclass(QN_STRING("Server"));
  QNSetEventHandler(server, "Connected", (void*)ServerConnected);
  QNSetEventHandler(server, "DataAvailable", (void*)ServerDataAvailable);
  QNSetEventHandler(server, "Error", (void*)ServerError);
  RuntimeClass* client = Subclass(QN_STRING("Client"));
  QNSetEventHandler(client, "Connected", (void*)ClientConnected);
  QNSetEventHandler(client, "DataAvailable", (void*)ClientDataAvailable);
  QNSetEventHandler(client, "Error", (void*)ClientError);

  gServer = RuntimeNewObject(server);
  QNSetIntProperty(gServer, "Port", 0);
  SocketListen(gServer);
  int32_t port = QNGetIntProperty(gServer, "Port");
  Say("server: listening on a port of its own: %d", port > 0, 0);

  gClient = RuntimeNewObject(client);
  socketDirectConnect(gClient, QN_STRING("localhost"), port);
  if (!Wait(&gPong)) Say("client: timed out", 0, 0);
  const QNString* left = socketLookahead(gClient, 0);
  Say("client: events %d, %d bytes left to read", (int32_t)socketGetEvents(gClient),
      left ? left->mLength : 0);
  RuntimeUnlockString(left);
  /* Only a connected socket disconnects (and says so). */
  SocketDisconnect(gClient);
  SocketDisconnect(gClient);
  if (!Wait(&gServerGone)) Say("server: timed out", 0, 0);

  RuntimeClass* late = Subclass(QN_STRING("LateClient"));
  QNSetEventHandler(late, "Error", (void*)LateError);
  void* third = RuntimeNewObject(late);
  socketDirectConnect(third, QN_STRING("127.0.0.1"), port);
  if (!Wait(&gLateDone)) Say("late client: timed out", 0, 0);

  RuntimeUnlockObject(third);
  RuntimeUnlockObject(gClient);
  RuntimeUnlockObject(gServer);
}

static int32_t OnRun(void* app, RuntimeArray* args) {
  if (RuntimeUBound(args) < 3) {
    Say("usage: tcp_sockets ECHO-PORT CLOSED-PORT HANG-UP-PORT", 0, 0);
    return 2;
  }
  GetString1 get = (GetString1)args->descriptor->slot[0];
  int32_t ports[3];
  for (int32_t i = 0; i < 3; ++i) {
    const QNString* s = get(args, i + 1);
    ports[i] = s ? lib_atoi(QN_TEXT(s)) : 0;
    RuntimeUnlockString(s);
  }
  RuntimeDoEvents(0, 0);
  int before = FreeDescriptor();
  Echo(ports[0]);
  Refused(ports[1]);
  HangUp(ports[2]);
  Listener();
  RuntimeDoEvents(0, 0);
  Say("descriptors left open: %d", FreeDescriptor() - before, 0);
  return 0;
}

void AppMain(void) { QNRunConsoleApp(QN_STRING("SocketsApp"), (void*)OnRun); }
