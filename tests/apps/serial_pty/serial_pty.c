/* A serial port as a console application uses it, on a pseudo-terminal:
 * the application keeps the master side and opens the other side through
 * a SerialPort named by its path, with a subclass of Serial that handles
 * DataAvailable and Error.
 *   1. The SerialPort's names and speeds; the Serial's defaults.
 *   2. Open; Write "hello", read on the master.
 *   3. The master writes five bytes: one DataAvailable, BytesAvailable 5.
 *   4. Read of 10 with 4 bytes there returns the 4.
 *   5. 300,000 bytes written while the master does not read: EOF stays
 *      False until the last byte is out.
 *   6. Bits8 with StopBits15: Reset raises UnsupportedFormatException.
 *   7. Baud 13 reads 13 after two resets.
 *   8. Close: nothing left open. */
#include "QNRuntime.h"
#include "QNSocketApps.h"
#include "QNTry.h"

QN_LIBC(int, poll, (void*, unsigned, int));
QN_LIBC(int, memcmp, (const void*, const void*, unsigned));
QN_LIBC(int, strlen, (const char*));
QN_LIBC(int, read, (int, void*, unsigned));
QN_LIBC(int, write, (int, const void*, unsigned));
QN_LIBC(int, posix_openpt, (int));
QN_LIBC(int, grantpt, (int));
QN_LIBC(int, unlockpt, (int));
QN_LIBC(char*, ptsname, (int));


void* getSerialPortByPath(void* system, const QNString* path);
int32_t serialOpen(void* serial);
void serialClose(void* serial);
void serialWrite(void* serial, const QNString* text);
const QNString* serialRead(void* serial, int32_t count, void* encoding);
const QNString* serialReadAll(void* serial, void* encoding);
void serialReset(void* serial);
int32_t SerialEof(void* serial);
int32_t SerialBytesAvailable(void* serial, int32_t parameter);
int32_t SerialBytesLeftToSend(void* serial, int32_t parameter);

enum { kOpenFlags = 02 | 0400 | 04000 }; /* O_RDWR | O_NOCTTY | O_NONBLOCK */
enum { kBig = 300000 };

static void SayText(const char* label, const QNString* s) {
  lib_printf("%s: %d bytes '%s'\n", label, s ? (int)s->mLength : 0, s ? QN_TEXT(s) : "");
  RuntimeUnlockString(s);
}

static int gMaster = -1;
static char gBuffer[65536];

struct PollFd {
  int fd;
  short events, revents;
};

/* What the master has once it has at least wanted bytes, or once it has
 * waited milliseconds for more (the pseudo-terminal passes bytes on
 * later, later still on a loaded machine). */
static int MasterRead(int wanted, int milliseconds) {
  int total = 0, n;
  for (int waited = 0;;) {
    while ((n = lib_read(gMaster, gBuffer + total, sizeof gBuffer - 1 - total)) > 0) total += n;
    if (total >= wanted || waited >= milliseconds) break;
    struct PollFd p = {gMaster, 1 /* POLLIN */, 0};
    lib_poll(&p, 1, 10);
    waited += 10;
  }
  gBuffer[total] = 0;
  return total;
}

static volatile int gDataAvailable;
static void OnDataAvailable(void* self) {
  ++gDataAvailable;
  lib_printf("DataAvailable: BytesAvailable %d\n", (int)SerialBytesAvailable(self, 0));
}
static void OnError(void* self) {
  lib_printf("Error: LastErrorCode %d\n", (int)QNGetIntProperty(self, "LastErrorCode"));
}

static void ResetPort(void* serial) { serialReset(serial); }

static int32_t OnRun(void* app, void* args) {
  RuntimeDoEvents(0, 0); /* the main loop's own descriptors */
  int before = FreeDescriptor();
  gMaster = lib_posix_openpt(kOpenFlags);
  if (gMaster < 0 || lib_grantpt(gMaster) != 0 || lib_unlockpt(gMaster) != 0) {
    lib_printf("no pseudo-terminal\n");
    return 1;
  }
  const char* path = lib_ptsname(gMaster);
  QNString* pathText = CopyText(path, lib_strlen(path));

  /* 1. */
  void* port = getSerialPortByPath(0, pathText);
  PropertyEntry* nameRow = QNFindProperty(port, "Name");
  const QNString* name =
      ((const QNString* (*)(void*, int32_t))nameRow->getter)(port, nameRow->parameter);
  lib_printf("SerialPort: Name is the path %d, RatedSpeed %d, MaximumSpeed %d\n",
             name && !lib_memcmp(QN_TEXT(name), path, (unsigned)lib_strlen(path) + 1),
             (int)QNGetIntProperty(port, "RatedSpeed"),
             (int)QNGetIntProperty(port, "MaximumSpeed"));
  RuntimeUnlockString(name);

  RuntimeClass* mine = QNSubclass(RuntimeLookupClass(QN_STRING("Serial")), QN_STRING("Modem"));
  QNSetEventHandler(mine, "DataAvailable", (void*)OnDataAvailable);
  QNSetEventHandler(mine, "Error", (void*)OnError);
  void* serial = RuntimeNewObject(mine);
  PropertyEntry* portRow = QNFindProperty(serial, "SerialPort");
  ((void (*)(void*, int32_t, void*))portRow->setter)(serial, portRow->parameter, port);
  RuntimeUnlockObject(port);
  lib_printf("Serial: Baud %d, Bits %d, Stop %d, Parity %d, XON %d, EOF %d\n",
             (int)QNGetIntProperty(serial, "Baud"), (int)QNGetIntProperty(serial, "Bits"),
             (int)QNGetIntProperty(serial, "Stop"), (int)QNGetIntProperty(serial, "Parity"),
             QNGetIntProperty(serial, "XON") & 1, SerialEof(serial) & 1);

  /* 2. */
  lib_printf("Open: %d, LastErrorCode %d\n", serialOpen(serial) & 1,
             (int)QNGetIntProperty(serial, "LastErrorCode"));
  serialWrite(serial, QN_STRING("hello"));
  MasterRead(5, 60000);
  lib_printf("master read '%s'\n", gBuffer);

  /* 3. */
  lib_write(gMaster, "abcde", 5);
  for (int i = 0; i < 2000 && !gDataAvailable; ++i) RuntimeDoEvents(0, 1);
  for (int i = 0; i < 20; ++i) RuntimeDoEvents(0, 1);
  lib_printf("DataAvailable %d time(s), BytesAvailable %d\n", gDataAvailable,
             (int)QNGetIntProperty(serial, "BytesAvailable"));
  SayText("ReadAll", serialReadAll(serial, 0));

  /* 4. */
  lib_write(gMaster, "wxyz", 4);
  for (int i = 0; i < 60000 && SerialBytesAvailable(serial, 0) < 4; ++i) RuntimeDoEvents(0, 1);
  SayText("Read 10", serialRead(serial, 10, 0));
  lib_printf("BytesAvailable %d\n", (int)SerialBytesAvailable(serial, 0));

  /* 5. */
  QNString* big = NewText(kBig);
  for (int32_t i = 0; i < kBig; ++i) big->mBuffer[1 + i] = (unsigned char)('a' + i % 26);
  serialWrite(serial, big);
  lib_printf("after a big Write: bytes left %d, EOF %d\n", SerialBytesLeftToSend(serial, 0) > 0,
             SerialEof(serial) & 1);
  int32_t got = 0, same = 1;
  for (int i = 0; i < 20000 && got < kBig; ++i) {
    int n = MasterRead(1, 20);
    if (got + n > kBig || lib_memcmp(gBuffer, big->mBuffer + 1 + got, (unsigned)n)) same = 0;
    got += n;
    RuntimeDoEvents(0, 0);
  }
  lib_printf("master got %d bytes, identical %d; bytes left %d, EOF %d\n", (int)got, same,
             (int)SerialBytesLeftToSend(serial, 0), SerialEof(serial) & 1);

  /* 6. */
  QNSetIntProperty(serial, "Stop", 1);
  RuntimeExceptionObject* e = (RuntimeExceptionObject*)TryCall(ResetPort, serial);
  lib_printf("Bits8 with StopBits15: %s '%s'\n",
             e ? QN_TEXT(QNClassOf(e)->className) : "no exception",
             e && e->message ? QN_TEXT(e->message) : "");
  if (e) RuntimeUnlockObject(e);
  QNSetIntProperty(serial, "Stop", 0);

  /* 7. */
  QNSetIntProperty(serial, "Baud", 13);
  serialReset(serial);
  serialReset(serial);
  lib_printf("Baud after two resets: %d\n", (int)QNGetIntProperty(serial, "Baud"));
  lib_printf("ClearToSend %d, DataCarrierDetect %d (no modem lines)\n",
             QNGetIntProperty(serial, "ClearToSend") & 1,
             QNGetIntProperty(serial, "DataCarrierDetect") & 1);

  /* 8. */
  serialClose(serial);
  RuntimeUnlockObject(serial);
  lib_close(gMaster);
  lib_printf("descriptors left open: %d\n", FreeDescriptor() - before);
  lib_fflush(0);
  return 0;
}

void AppMain(void) { QNRunConsoleApp(QN_STRING("SerialApp"), (void*)OnRun); }
