/* A ServerSocket and IPC sockets as a console application uses them:
 * subclasses with handlers in their event tables, driven by DoEvents from
 * the Run handler, all inside the one process (loopback and socket files in
 * the working folder).
 *   1. A ServerSocket on a port of the system's choice, with
 *      MinimumSocketsAvailable 2 and MaximumSocketsConnected 1: AddSocket
 *      fills the pool; ActiveConnections before and after a client
 *      ("LocalHost") connects; a second client is dropped while the first
 *      is connected; once the first closes, a third is accepted; its
 *      Disconnect gives Error 102.
 *   2. An echo of 10,000 lines through a pooled socket.
 *   3. StopListening: the active connection stays open and still talks; a
 *      new client finds nobody listening.
 *   4. Two IPCSockets at a socket file: Connected, text both ways, the file
 *      gone after Close; Error 103 without a listener, 106 without a Path,
 *      an error for a path too long (and no file under a shortened name);
 *      a second Listen closes the first.
 *   The events each client and each connection saw, in order.
 *   5. Every descriptor the sockets opened is closed again. */
#include "QNSocketApps.h"
#include "objects/core/RuntimeArray.h"

QN_LIBC(int, sprintf, (char*, const char*, ...));
QN_LIBC(int, memcmp, (const void*, const void*, unsigned));
QN_LIBC(void*, memcpy, (void*, const void*, unsigned));
QN_LIBC(int, access, (const char*, int));

void RuntimeLockObject(void* o);

void SocketConnect(void* socket);
void socketClose(void* socket);
void SocketWrite(void* socket, const QNString* data);
const QNString* SocketReadAll(void* socket, void* encoding);
void SocketDisconnect(void* socket);
int32_t socketLastErrorCode(void* socket);
int32_t SocketBytesAvailable(void* socket);
int32_t SocketIsConnected(void* socket);
const QNString* socketRemoteAddressGetter(void* socket, int32_t parameter);

void ServerSocketListen(void* server);
void ServerSocketClose(void* server);
RuntimeArray* ServerSocketGetActiveSockets(void* server);
int32_t serverSocketIsListening(void* server);

void IPCSocketConnect(void* socket);
void IPCSocketListen(void* socket);
void IPCSocketClose(void* socket);
void IPCSocketWrite(void* socket, const QNString* data);
const QNString* IPCSocketReadAll(void* socket, void* encoding);
int32_t IPCSocketLastErrorGetter(void* socket, int32_t parameter);
int32_t IPCSocketIsConnected(void* socket, int32_t parameter);

#define LINES 10000

static void WaitOrSay(volatile int* done, const char* what) {
  if (!Wait(done)) lib_printf("timed out waiting for %s\n", what);
}

static RuntimeClass* Subclass(const QNString* base, const QNString* className) {
  return QNSubclass(RuntimeLookupClass(base), className);
}

static int32_t ActiveUBound(void* server) {
  RuntimeArray* active = ServerSocketGetActiveSockets(server);
  int32_t ubound = RuntimeUBound(active);
  RuntimeUnlockArray(active);
  return ubound;
}

/* An event log: the events one socket saw, in order, a run of
 * DataAvailable events written once. */
typedef struct EventLog {
  char text[160];
  int32_t length;
} EventLog;
static void Log(EventLog* log, const char* event, int32_t code) {
  char entry[32];
  int n = code ? lib_sprintf(entry, " %s %d", event, (int)code) : lib_sprintf(entry, " %s", event);
  if (log->length >= n && !lib_memcmp(log->text + log->length - n, entry, (unsigned)n) &&
      !code)
    return;
  if (log->length + n < (int32_t)sizeof log->text) {
    lib_memcpy(log->text + log->length, entry, (unsigned)n + 1);
    log->length += n;
  }
}

/* The server side: pooled connections that echo what they get, each with
 * its log from the moment it is handed a connection. */
static EventLog gConnLogs[4];
static void* gConnObjects[4];
static EventLog* ConnLog(void* self) {
  for (int i = 4; i-- > 0;)
    if (gConnObjects[i] == self) return &gConnLogs[i];
  return &gConnLogs[3];
}
static int gAddSocketCalls, gConnAccepted, gConnErrors, gConnLastError;
static volatile int gConnGotError;
static void ConnConnected(void* self) {
  if (gConnAccepted < 3) gConnObjects[gConnAccepted] = self;
  ++gConnAccepted;
  Log(ConnLog(self), "Connected", 0);
}
static void ConnDataAvailable(void* self) {
  Log(ConnLog(self), "DataAvailable", 0);
  const QNString* text = SocketReadAll(self, 0);
  if (text) SocketWrite(self, text);
  RuntimeUnlockString(text);
}
static void ConnError(void* self) {
  ++gConnErrors;
  gConnLastError = socketLastErrorCode(self);
  gConnGotError = 1;
  Log(ConnLog(self), "Error", gConnLastError);
}
static RuntimeClass* gConnClass;
static void* ServerAddSocket(void* self) {
  ++gAddSocketCalls;
  return RuntimeNewObject(gConnClass);
}
static void ServerError(void* self, int32_t code) { Say("server: error %d", code, 0); }

/* The clients. Each records what it saw. */
typedef struct ClientState {
  volatile int connected, errored;
  int32_t error;
  char* received;
  int32_t receivedLength;
  EventLog log;
} ClientState;
static ClientState gClients[6];
static void* gClientObjects[6];

/* The newest first: an object freed earlier may have had the address. */
static ClientState* StateOf(void* self) {
  for (int i = 6; i-- > 0;)
    if (gClientObjects[i] == self) return &gClients[i];
  return &gClients[0];
}
static void ClientConnected(void* self) {
  StateOf(self)->connected = 1;
  Log(&StateOf(self)->log, "Connected", 0);
}
static void ClientError(void* self) {
  ClientState* state = StateOf(self);
  state->error = socketLastErrorCode(self);
  state->errored = 1;
  Log(&state->log, "Error", state->error);
}
static void ClientDataAvailable(void* self) {
  ClientState* state = StateOf(self);
  Log(&state->log, "DataAvailable", 0);
  const QNString* text = SocketReadAll(self, 0);
  if (!text) return;
  if (!state->received) state->received = (char*)lib_malloc(LINES * 16 + 16);
  if (state->receivedLength + text->mLength <= LINES * 16)
    lib_memcpy(state->received + state->receivedLength, text->mBuffer + 1,
               (unsigned)text->mLength);
  state->receivedLength += text->mLength;
  RuntimeUnlockString(text);
}
static RuntimeClass* gClientClass;

static void* NewClient(int i, int32_t port) {
  void* client = RuntimeNewObject(gClientClass);
  gClientObjects[i] = client;
  SetStringProperty(client, "Address", QN_STRING("LocalHost"));
  QNSetIntProperty(client, "Port", port);
  SocketConnect(client);
  return client;
}

static void Servers(void) {
  gConnClass = Subclass(QN_STRING("TCPSocket"), QN_STRING("Connection"));
  QNSetEventHandler(gConnClass, "Connected", (void*)ConnConnected);
  QNSetEventHandler(gConnClass, "DataAvailable", (void*)ConnDataAvailable);
  QNSetEventHandler(gConnClass, "Error", (void*)ConnError);
  gClientClass = Subclass(QN_STRING("TCPSocket"), QN_STRING("Client"));
  QNSetEventHandler(gClientClass, "Connected", (void*)ClientConnected);
  QNSetEventHandler(gClientClass, "DataAvailable", (void*)ClientDataAvailable);
  QNSetEventHandler(gClientClass, "Error", (void*)ClientError);
  RuntimeClass* serverClass = Subclass(QN_STRING("ServerSocket"), QN_STRING("Server"));
  QNSetEventHandler(serverClass, "AddSocket", (void*)ServerAddSocket);
  QNSetEventHandler(serverClass, "Error", (void*)ServerError);

  /* 1. The pool and its limit. */
  void* server = RuntimeNewObject(serverClass);
  Say("server: minimum %d, maximum %d at creation",
      QNGetIntProperty(server, "MinimumSocketsAvailable"),
      QNGetIntProperty(server, "MaximumSocketsConnected"));
  QNSetIntProperty(server, "MinimumSocketsAvailable", 2);
  QNSetIntProperty(server, "MaximumSocketsConnected", 1);
  QNSetIntProperty(server, "Port", 0);
  ServerSocketListen(server);
  int32_t port = QNGetIntProperty(server, "Port");
  Say("server: listening %d on a port of its own %d", serverSocketIsListening(server) & 0xFF,
      port > 0);
  for (int i = 0; i < 60000 && gAddSocketCalls < 12; ++i) RuntimeDoEvents(0, 1);
  RuntimeDoEvents(0, 20);
  Say("server: AddSocket fired %d times on the first fill", gAddSocketCalls, 0);
  Say("server: ActiveConnections upper bound %d", ActiveUBound(server), 0);

  void* first = NewClient(0, port);
  WaitOrSay(&gClients[0].connected, "the first client");
  for (int i = 0; i < 60000 && gConnAccepted < 1; ++i) RuntimeDoEvents(0, 1);
  const QNString* remote = socketRemoteAddressGetter(first, 0);
  lib_printf("first client: connected to %s\n", remote ? QN_TEXT(remote) : "");
  RuntimeUnlockString(remote);
  Say("server: %d accepted, ActiveConnections upper bound %d", gConnAccepted,
      ActiveUBound(server));

  void* second = NewClient(1, port);
  WaitOrSay(&gClients[1].errored, "the second client's error");
  Say("second client: dropped with error %d, accepted %d", gClients[1].error, gConnAccepted);

  socketClose(first);
  WaitOrSay(&gConnGotError, "the first connection's end");
  Say("server: first connection ended with error %d, ActiveConnections upper bound %d",
      gConnLastError, ActiveUBound(server));
  void* third = NewClient(2, port);
  WaitOrSay(&gClients[2].connected, "the third client");
  for (int i = 0; i < 60000 && gConnAccepted < 2; ++i) RuntimeDoEvents(0, 1);
  Say("third client: connected %d, accepted %d", gClients[2].connected, gConnAccepted);
  gConnGotError = 0;
  SocketDisconnect(third);
  Say("third client: Disconnect gave error %d (connected %d)", gClients[2].error,
      SocketIsConnected(third) & 0xFF);
  WaitOrSay(&gConnGotError, "the third connection's end");
  Say("server: third connection ended with error %d", gConnLastError, 0);

  /* 2. The echo. */
  void* echo = NewClient(3, port);
  WaitOrSay(&gClients[3].connected, "the echo client");
  QNString* lines = NewText(LINES * 16);
  int32_t length = 0;
  for (int32_t i = 0; i < LINES; ++i)
    length += lib_sprintf((char*)lines->mBuffer + 1 + length, "line %d\n", (int)i);
  lines->mLength = length;
  SocketWrite(echo, lines);
  for (int i = 0; i < 60000 && gClients[3].receivedLength < length; ++i) RuntimeDoEvents(0, 1);
  Say("echo: %d bytes back of %d", gClients[3].receivedLength, length);
  Say("echo: identical %d", gClients[3].receivedLength == length &&
                               !lib_memcmp(gClients[3].received, lines->mBuffer + 1,
                                           (unsigned)length), 0);

  /* 3. StopListening. */
  ServerSocketClose(server);
  Say("server: after StopListening listening %d, ActiveConnections upper bound %d",
      serverSocketIsListening(server) & 0xFF, ActiveUBound(server));
  gClients[3].receivedLength = 0;
  SocketWrite(echo, QN_STRING("still here\n"));
  for (int i = 0; i < 60000 && gClients[3].receivedLength < 11; ++i) RuntimeDoEvents(0, 1);
  Say("echo: after StopListening %d bytes back, connected %d", gClients[3].receivedLength,
      SocketIsConnected(echo) & 0xFF);
  void* late = NewClient(4, port);
  WaitOrSay(&gClients[4].errored, "the late client");
  Say("late client: error %d", gClients[4].error, 0);
  Say("server: AddSocket fired %d times in all", gAddSocketCalls, 0);

  gConnGotError = 0;
  socketClose(echo);
  WaitOrSay(&gConnGotError, "the echo connection's end");
  /* What each socket saw, in order (the dropped client may or may not see
     its connect complete before the end, so it is left out). */
  static const char* const kClients[] = {"first", "", "third", "echo", "late"};
  for (int i = 0; i < 5; ++i)
    if (i != 1) lib_printf("%s client:%s\n", kClients[i], gClients[i].log.text);
  for (int i = 0; i < 3; ++i) lib_printf("connection %d:%s\n", i + 1, gConnLogs[i].text);
  RuntimeUnlockObject(late);
  RuntimeUnlockObject(echo);
  RuntimeUnlockObject(third);
  RuntimeUnlockObject(second);
  RuntimeUnlockObject(first);
  RuntimeUnlockObject(server);
}

/* A ServerSocket whose AddSocket answers nil: each nil is a
 * NilObjectException (the application's UnhandledException handler takes
 * them); the listener goes on, drops its clients, and the polls go on. */
static int gNilAnswers, gNilExceptions;
static void* NilAddSocket(void* self) {
  ++gNilAnswers;
  return 0;
}
static int32_t OnUnhandledException(void* app, void* exception) {
  ++gNilExceptions;
  return 1;
}

static void NilServer(void) {
  RuntimeClass* c = Subclass(QN_STRING("ServerSocket"), QN_STRING("NilServer"));
  QNSetEventHandler(c, "AddSocket", (void*)NilAddSocket);
  void* server = RuntimeNewObject(c);
  QNSetIntProperty(server, "Port", 0);
  ServerSocketListen(server);
  for (int i = 0; i < 60000 && gNilAnswers < 11; ++i) RuntimeDoEvents(0, 1);
  RuntimeDoEvents(0, 20);
  Say("nil server: AddSocket answered nil %d times, %d NilObjectExceptions", gNilAnswers,
      gNilExceptions);
  void* client = NewClient(5, QNGetIntProperty(server, "Port"));
  WaitOrSay(&gClients[5].errored, "the nil server's client");
  Say("nil server: client dropped with error %d, still listening %d", gClients[5].error,
      serverSocketIsListening(server) & 0xFF);
  RuntimeUnlockObject(client);
  RuntimeUnlockObject(server);
}

/* 4. IPC sockets. */
typedef struct IPCState {
  volatile int connected, data, errored;
  int32_t errorInHandler;
} IPCState;
static IPCState gIPC[5];
static void* gIPCObjects[5];
static IPCState* IPCStateOf(void* self) {
  for (int i = 5; i-- > 0;)
    if (gIPCObjects[i] == self) return &gIPC[i];
  return &gIPC[0];
}
static void IPCConnected(void* self) { IPCStateOf(self)->connected = 1; }
static void IPCDataAvailable(void* self) {
  const QNString* text = IPCSocketReadAll(self, 0);
  lib_printf("ipc %d: read \"%s\"\n", (int)(IPCStateOf(self) - gIPC), text ? QN_TEXT(text) : "");
  RuntimeUnlockString(text);
  /* The listener answers. */
  if (IPCStateOf(self) == &gIPC[0]) IPCSocketWrite(self, QN_STRING("and back"));
  IPCStateOf(self)->data = 1;
}
static void IPCError(void* self) {
  IPCState* state = IPCStateOf(self);
  state->errorInHandler = IPCSocketLastErrorGetter(self, 0);
  state->errored = 1;
}

static void* NewIPC(RuntimeClass* c, int i, const QNString* path) {
  void* socket = RuntimeNewObject(c);
  gIPCObjects[i] = socket;
  if (path) SetStringProperty(socket, "Path", path);
  return socket;
}

static void IPCSockets(void) {
  RuntimeClass* c = Subclass(QN_STRING("IPCSocket"), QN_STRING("Pipe"));
  QNSetEventHandler(c, "Connected", (void*)IPCConnected);
  QNSetEventHandler(c, "DataAvailable", (void*)IPCDataAvailable);
  QNSetEventHandler(c, "Error", (void*)IPCError);

  void* listener = NewIPC(c, 0, QN_STRING("talk.sock"));
  void* client = NewIPC(c, 1, QN_STRING("talk.sock"));
  IPCSocketListen(listener);
  Say("ipc: socket file made by Listen %d", lib_access("talk.sock", 0) == 0, 0);
  IPCSocketConnect(client);
  WaitOrSay(&gIPC[1].connected, "the IPC client");
  WaitOrSay(&gIPC[0].connected, "the IPC listener");
  Say("ipc: both connected %d %d", IPCSocketIsConnected(listener, 0) & 0xFF,
      IPCSocketIsConnected(client, 0) & 0xFF);
  IPCSocketWrite(client, QN_STRING("over the socket file"));
  WaitOrSay(&gIPC[1].data, "the IPC answer");
  IPCSocketClose(client);
  Say("ipc: socket file after Close %d", lib_access("talk.sock", 0) == 0, 0);
  WaitOrSay(&gIPC[0].errored, "the IPC listener's end");
  Say("ipc: listener's error %d", gIPC[0].errorInHandler, 0);

  void* lonely = NewIPC(c, 2, QN_STRING("nobody.sock"));
  IPCSocketConnect(lonely);
  WaitOrSay(&gIPC[2].errored, "the error without a listener");
  Say("ipc: without a listener error %d, LastErrorCode later %d", gIPC[2].errorInHandler,
      IPCSocketLastErrorGetter(lonely, 0));

  void* pathless = NewIPC(c, 3, 0);
  IPCSocketConnect(pathless);
  Say("ipc: without a Path error %d, LastErrorCode later %d", gIPC[3].errorInHandler,
      IPCSocketLastErrorGetter(pathless, 0));

  /* More than a socket address holds. */
  const QNString* tooLong = QN_STRING(
      "a-socket-file-whose-name-is-far-too-long-for-the-address-of-a-unix-domain-socket-"
      "and-so-cannot-be-used-for-one.sock");
  void* longPath = NewIPC(c, 4, tooLong);
  IPCSocketListen(longPath);
  WaitOrSay(&gIPC[4].errored, "the long path's error");
  /* A shortened name would be one that fits an address. */
  char shortened[128];
  int found = 0;
  for (int n = 100; n < tooLong->mLength; ++n) {
    lib_memcpy(shortened, tooLong->mBuffer + 1, (unsigned)n);
    shortened[n] = 0;
    if (lib_access(shortened, 0) == 0) found = 1;
  }
  Say("ipc: a path of %d bytes gives error %d", tooLong->mLength, gIPC[4].errorInHandler);
  Say("ipc: a file under a shortened name %d", found, 0);

  /* A second Listen at another path closes the first. */
  SetStringProperty(listener, "Path", QN_STRING("first.sock"));
  IPCSocketListen(listener);
  SetStringProperty(listener, "Path", QN_STRING("second.sock"));
  IPCSocketListen(listener);
  Say("ipc: after a second Listen the first file %d, the second %d",
      lib_access("first.sock", 0) == 0, lib_access("second.sock", 0) == 0);
  IPCSocketClose(listener);
  Say("ipc: after Close the second file %d", lib_access("second.sock", 0) == 0, 0);

  RuntimeUnlockObject(longPath);
  RuntimeUnlockObject(pathless);
  RuntimeUnlockObject(lonely);
  RuntimeUnlockObject(client);
  RuntimeUnlockObject(listener);
}

static int32_t OnRun(void* app, RuntimeArray* args) {
  RuntimeDoEvents(0, 0);
  int before = FreeDescriptor();
  Servers();
  NilServer();
  IPCSockets();
  RuntimeDoEvents(0, 10);
  Say("descriptors left open: %d", FreeDescriptor() - before, 0);
  return 0;
}

void AppMain(void) {
  RuntimeInit();
  RuntimeInitExternalClasses();
  RuntimeClass* mine =
      QNSubclass(RuntimeLookupClass(QN_STRING("ConsoleApplication")), QN_STRING("SocketsApp"));
  QNSetEventHandler(mine, "Run", (void*)OnRun);
  QNSetEventHandler(mine, "UnhandledException", (void*)OnUnhandledException);
  void* app = RuntimeNewObject(mine);
  RuntimeRegisterConsoleAppObject(app, 0);
  RuntimeUnlockObject(app);
  RuntimeRun();
  RuntimeExit();
}
