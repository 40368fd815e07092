/* Files whose size says nothing about their bytes, opened through
 * FolderItems as an application would: a FIFO, a /proc file and the
 * standard input (a pipe) opened as /dev/stdin. EOF is False while bytes
 * remain, reads deliver them, and the end is where a read gets nothing. */
#include "QNRuntime.h"

QN_LIBC(int, printf, (const char*, ...));
QN_LIBC(int, fflush, (void*));
QN_LIBC(int, open, (const char*, int, ...));
QN_LIBC(int, close, (int));
QN_LIBC(int, write, (int, const void*, unsigned));
QN_LIBC(int, mkfifo, (const char*, unsigned));
QN_LIBC(int, unlink, (const char*));
QN_LIBC(int, strncmp, (const char*, const char*, unsigned));

void* RuntimeGetFolderItem(const QNString* path, int32_t pathMode);
int32_t FolderItemGetPathCString(char* buffer, void* item, int32_t size);
void* FolderItemOpenTextFile(void* item);
const QNString* TextInputStreamReadLine(void* stream, void* encoding);
const QNString* TextInputStreamReadAll(void* stream, void* encoding);
char TextInputStreamEOF(void* stream);
void TextInputStreamClose(void* stream);
void* FolderItemOpenBinaryFile(void* item, char readWrite);
int32_t BinaryStreamGetLength(void* stream, int32_t unused);
char BinaryStreamEOF(void* stream);
const QNString* BinaryStreamRead(void* stream, int32_t count, void* encoding);
void BinaryStreamClose(void* stream);

#define O_RDWR 2

static void PrintText(const char* label, const QNString* s) {
  lib_printf("%s [%s]\n", label, s ? QN_TEXT(s) : "");
  RuntimeUnlockString(s);
}

/* Every line until EOF, with EOF before each read. */
static void ReadLines(const char* what, void* in) {
  for (int i = 0; i < 10; ++i) {
    int eof = TextInputStreamEOF(in);
    lib_printf("%s eof %d\n", what, eof);
    if (eof) break;
    PrintText("  line", TextInputStreamReadLine(in, 0));
  }
  TextInputStreamClose(in);
  RuntimeUnlockObject(in);
}

/* A FIFO with bytes waiting and its writer gone once the stream is open. */
static void Fifo(void) {
  void* item = RuntimeGetFolderItem(QN_STRING("pipe"), 0);
  static char path[4096];
  FolderItemGetPathCString(path, item, sizeof path);
  lib_mkfifo(path, 0600);

  int writer = lib_open(path, O_RDWR);
  lib_write(writer, "one\ntwo\n", 8);
  void* in = FolderItemOpenTextFile(item);
  lib_close(writer);
  ReadLines("fifo text", in);

  writer = lib_open(path, O_RDWR);
  lib_write(writer, "abcdef", 6);
  void* binary = FolderItemOpenBinaryFile(item, 0);
  lib_close(writer);
  lib_printf("fifo binary: length %d, eof %d\n", (int)BinaryStreamGetLength(binary, 0),
             (int)BinaryStreamEOF(binary));
  PrintText("  read 4", BinaryStreamRead(binary, 4, 0));
  PrintText("  read 10", BinaryStreamRead(binary, 10, 0));
  lib_printf("  eof %d\n", (int)BinaryStreamEOF(binary));
  BinaryStreamClose(binary);
  RuntimeUnlockObject(binary);

  lib_unlink(path);
  RuntimeUnlockObject(item);
}

/* /proc files are regular files of length 0 whatever they hold. */
static void Proc(void) {
  void* item = RuntimeGetFolderItem(QN_STRING("/proc/version"), 0);
  void* in = FolderItemOpenTextFile(item);
  lib_printf("proc eof %d\n", (int)TextInputStreamEOF(in));
  const QNString* all = TextInputStreamReadAll(in, 0);
  lib_printf("proc text starts with Linux: %d\n",
             all && lib_strncmp(QN_TEXT(all), "Linux", 5) == 0);
  RuntimeUnlockString(all);
  lib_printf("proc eof %d\n", (int)TextInputStreamEOF(in));
  TextInputStreamClose(in);
  RuntimeUnlockObject(in);

  void* binary = FolderItemOpenBinaryFile(item, 0);
  lib_printf("proc binary eof %d\n", (int)BinaryStreamEOF(binary));
  PrintText("  read 5", BinaryStreamRead(binary, 5, 0));
  BinaryStreamClose(binary);
  RuntimeUnlockObject(binary);
  RuntimeUnlockObject(item);
}

/* The standard input, a pipe, opened as a file. */
static void StandardInput(void) {
  void* item = RuntimeGetFolderItem(QN_STRING("/dev/stdin"), 0);
  ReadLines("stdin", FolderItemOpenTextFile(item));
  RuntimeUnlockObject(item);
}

void AppMain(void) {
  RuntimeInit();
  RuntimeInitExternalClasses();
  Fifo();
  Proc();
  StandardInput();
  lib_fflush(0);
  RuntimeExit();
}
