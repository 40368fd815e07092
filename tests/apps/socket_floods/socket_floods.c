/* A console application that takes nothing of what comes in, for the flood
 * tests (tests/e2e/test_socket_floods.py): a UDPSocket, a TCPSocket or an
 * IPCSocket that listens, or a Serial port on the pseudo-terminal the
 * driver names, whose DataAvailable handlers read nothing, as in a busy
 * application. It writes "ready" (with its port for UDP and TCP), then
 * serves its sockets while it waits for a letter on its standard input:
 *   h  it writes "held N": what waits unread (bytes; datagrams for UDP);
 *   q  it reads all that waits, writes "read N bytes, in order K" (K is 1
 *      when the bytes are the driver's from their start: for the streams
 *      byte i is i % 251, for UDP each datagram begins with its number,
 *      0, 1, ... without a gap) and ends.
 * An Error event writes "error CODE".
 *   socket_floods udp | tcp | ipc PATH | serial PATH */
#include "QNSocketApps.h"
#include "objects/core/RuntimeArray.h"

QN_LIBC(int, poll, (void*, unsigned, int));
QN_LIBC(int, read, (int, void*, unsigned));
QN_LIBC(int, strlen, (const char*));

void SocketConnect(void* socket);
void SocketListen(void* socket);
int32_t socketLastErrorCode(void* socket);
int32_t SocketBytesAvailable(void* socket);
const QNString* SocketReadAll(void* socket, void* encoding);
int32_t SocketPortGetter(void* socket, int32_t parameter);
int32_t PacketsAvailableGetter(void* socket, int32_t parameter);
void* UDPReadDatagram(void* socket, void* encoding);
void IPCSocketListen(void* socket);
const QNString* IPCSocketReadAll(void* socket, void* encoding);
const QNString* IPCSocketLookahead(void* socket, void* encoding);
int32_t IPCSocketLastErrorGetter(void* socket, int32_t parameter);
void* getSerialPortByPath(void* system, const QNString* path);
int32_t serialOpen(void* serial);
const QNString* serialReadAll(void* serial, void* encoding);
int32_t SerialBytesAvailable(void* serial, int32_t parameter);

typedef const QNString* (*GetString1)(RuntimeArray*, int32_t);

enum Kind { kUDP, kTCP, kIPC, kSerial };
static enum Kind gKind;
static void* gTarget;

struct PollFd {
  int fd;
  short events, revents;
};

static void TakeNothing(void* self) {}
static void OnError(void* self) {
  int32_t code = gKind == kIPC      ? IPCSocketLastErrorGetter(self, 0)
                 : gKind == kSerial ? QNGetIntProperty(self, "LastErrorCode")
                                    : socketLastErrorCode(self);
  Say("error %d", code, 0);
}

static void* NewTarget(const char* base, const QNString* name) {
  RuntimeClass* c = QNSubclass(RuntimeLookupClass(CopyText(base, lib_strlen(base))), name);
  QNSetEventHandler(c, "DataAvailable", (void*)TakeNothing);
  QNSetEventHandler(c, "Error", (void*)OnError);
  return RuntimeNewObject(c);
}

static int Start(const QNString* path) {
  switch (gKind) {
    case kUDP:
      gTarget = NewTarget("UDPSocket", QN_STRING("Busy"));
      SocketConnect(gTarget);
      Say("ready %d", SocketPortGetter(gTarget, 0), 0);
      return 1;
    case kTCP:
      gTarget = NewTarget("TCPSocket", QN_STRING("Busy"));
      QNSetIntProperty(gTarget, "Port", 0);
      SocketListen(gTarget);
      Say("ready %d", SocketPortGetter(gTarget, 0), 0);
      return 1;
    case kIPC:
      gTarget = NewTarget("IPCSocket", QN_STRING("Busy"));
      SetStringProperty(gTarget, "Path", path);
      IPCSocketListen(gTarget);
      Say("ready", 0, 0);
      return 1;
    case kSerial: {
      gTarget = NewTarget("Serial", QN_STRING("Busy"));
      void* port = getSerialPortByPath(0, path);
      PropertyEntry* row = QNFindProperty(gTarget, "SerialPort");
      ((void (*)(void*, int32_t, void*))row->setter)(gTarget, row->parameter, port);
      RuntimeUnlockObject(port);
      if (!(serialOpen(gTarget) & 1)) return 0;
      Say("ready", 0, 0);
      return 1;
    }
  }
  return 0;
}

static int32_t Held(void) {
  switch (gKind) {
    case kUDP: return PacketsAvailableGetter(gTarget, 0);
    case kTCP: return SocketBytesAvailable(gTarget);
    case kIPC: {
      const QNString* all = IPCSocketLookahead(gTarget, 0);
      int32_t n = all ? all->mLength : 0;
      RuntimeUnlockString(all);
      return n;
    }
    case kSerial: return SerialBytesAvailable(gTarget, 0);
  }
  return 0;
}

/* Everything waiting, read and checked against the driver's pattern. */
static void ReadAllAndSay(void) {
  int32_t total = 0, inOrder = 1;
  if (gKind == kUDP) {
    for (int32_t number = 0;; ++number) {
      void* d = UDPReadDatagram(gTarget, 0);
      if (!d) break;
      PropertyEntry* row = QNFindProperty(d, "Data");
      const QNString* data = ((const QNString* (*)(void*, int32_t))row->getter)(d, row->parameter);
      int32_t n = data ? data->mLength : 0;
      const unsigned char* b = data ? data->mBuffer + 1 : 0;
      if (n < 4 || (b[0] | b[1] << 8 | b[2] << 16 | (uint32_t)b[3] << 24) != (uint32_t)number)
        inOrder = 0;
      total += n;
      RuntimeUnlockString(data);
      RuntimeUnlockObject(d);
    }
  } else {
    const QNString* all = gKind == kTCP   ? SocketReadAll(gTarget, 0)
                          : gKind == kIPC ? IPCSocketReadAll(gTarget, 0)
                                          : serialReadAll(gTarget, 0);
    total = all ? all->mLength : 0;
    for (int32_t i = 0; i < total; ++i)
      if (all->mBuffer[1 + i] != (unsigned char)(i % 251)) {
        inOrder = 0;
        break;
      }
    RuntimeUnlockString(all);
  }
  Say("read %d bytes, in order %d", total, inOrder);
}

/* The letter waiting on standard input, 'q' at its end, 0 when none. */
static int Command(void) {
  struct PollFd p = {0, 1 /* POLLIN */, 0};
  if (lib_poll(&p, 1, 0) <= 0) return 0;
  char c = 0;
  return lib_read(0, &c, 1) == 1 ? c : 'q';
}

static int32_t OnRun(void* app, RuntimeArray* args) {
  static const char* kKinds[] = {"udp", "tcp", "ipc", "serial"};
  GetString1 get = (GetString1)args->descriptor->slot[0];
  const QNString* kind = RuntimeUBound(args) >= 1 ? get(args, 1) : 0;
  const QNString* path = RuntimeUBound(args) >= 2 ? get(args, 2) : 0;
  int known = 0;
  for (int i = 0; i < 4 && kind; ++i)
    if (QNTextEquals(QN_TEXT(kind), kKinds[i])) gKind = (enum Kind)i, known = 1;
  if (!known || (gKind >= kIPC && !path) || !Start(path)) {
    Say("usage: socket_floods udp | tcp | ipc PATH | serial PATH", 0, 0);
    return 2;
  }
  for (;;) {
    RuntimeDoEvents(0, 1);
    int c = Command();
    if (c == 'h') Say("held %d", Held(), 0);
    if (c == 'q') break;
  }
  ReadAllAndSay();
  RuntimeUnlockString(kind);
  RuntimeUnlockString(path);
  RuntimeUnlockObject(gTarget);
  return 0;
}

void AppMain(void) { QNRunConsoleApp(QN_STRING("FloodApp"), (void*)OnRun); }
