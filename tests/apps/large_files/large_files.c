/* A file past 2 GiB (sparse: a head of five bytes, then a hole), as an
 * application meets one: appended to with AppendToTextFile, opened as a
 * binary stream. The append must land after the last byte,
 * never over the head; the Integer Length reads as the largest Integer,
 * never as a wrapped value; EOF is False at the start. The bytes on disk
 * are checked through the C library. */
#include "QNRuntime.h"

QN_LIBC(int, printf, (const char*, ...));
QN_LIBC(int, fflush, (void*));
QN_LIBC(int, open, (const char*, int, ...));
QN_LIBC(int, close, (int));
QN_LIBC(int, read, (int, void*, unsigned));
QN_LIBC(int, write, (int, const void*, unsigned));
QN_LIBC(int, truncate64, (const char*, long long));
QN_LIBC(long long, lseek64, (int, long long, int));
QN_LIBC(int, unlink, (const char*));

void* RuntimeGetFolderItem(const QNString* path, int32_t pathMode);
int32_t FolderItemGetPathCString(char* buffer, void* item, int32_t size);
int32_t fileSizeGetter(void* item, int32_t unused);
void* FolderItemAppendTextFile(void* item);
void TextOutputStreamWriteLine(void* stream, const QNString* line);
void TextOutputStreamClose(void* stream);
void* FolderItemOpenBinaryFile(void* item, char readWrite);
int32_t BinaryStreamGetLength(void* stream, int32_t unused);
int32_t BinaryStreamGetPosition(void* stream, int32_t unused);
void BinaryStreamSetPosition(void* stream, int32_t unused, int32_t position);
char BinaryStreamEOF(void* stream);
const QNString* BinaryStreamRead(void* stream, int32_t count, void* encoding);
void BinaryStreamClose(void* stream);

#define kBig 2684354560LL /* 2.5 GiB */
#define O_RDONLY 0
#define O_WRONLY 1
#define O_CREAT 0x40
#define O_TRUNC 0x200
#define O_LARGEFILE 0x8000

static void PrintText(const char* label, const QNString* s) {
  lib_printf("%s [%s]\n", label, s ? QN_TEXT(s) : "");
  RuntimeUnlockString(s);
}

/* The size of the file on disk and the bytes at offset, through libc. */
static void ShowOnDisk(const char* path, long long offset, int count) {
  char bytes[32] = {0};
  int fd = lib_open(path, O_RDONLY | O_LARGEFILE);
  long long size = lib_lseek64(fd, 0, 2);
  lib_lseek64(fd, offset, 0);
  int got = lib_read(fd, bytes, (unsigned)count);
  lib_close(fd);
  for (int i = 0; i < got; ++i)
    if (bytes[i] == '\n') bytes[i] = '|';
  lib_printf("on disk: size %lld, at %lld [%s]\n", size, offset, bytes);
}

void AppMain(void) {
  RuntimeInit();
  RuntimeInitExternalClasses();

  void* item = RuntimeGetFolderItem(QN_STRING("big.dat"), 0);
  static char path[4096];
  FolderItemGetPathCString(path, item, sizeof path);
  int fd = lib_open(path, O_WRONLY | O_CREAT | O_TRUNC | O_LARGEFILE, 0644);
  lib_write(fd, "HEAD\n", 5);
  lib_close(fd);
  if (lib_truncate64(path, kBig) != 0) lib_printf("no sparse file here\n");

  lib_printf("item length %d\n", (int)fileSizeGetter(item, 0));

  void* out = FolderItemAppendTextFile(item);
  lib_printf("append stream %d\n", out != 0);
  TextOutputStreamWriteLine(out, QN_STRING("tail line"));
  TextOutputStreamClose(out);
  RuntimeUnlockObject(out);
  ShowOnDisk(path, 0, 5);
  ShowOnDisk(path, kBig, 10);

  void* in = FolderItemOpenBinaryFile(item, 0);
  lib_printf("binary: length %d, position %d, eof %d\n", (int)BinaryStreamGetLength(in, 0),
             (int)BinaryStreamGetPosition(in, 0), (int)BinaryStreamEOF(in));
  PrintText("first bytes", BinaryStreamRead(in, 4, 0));
  BinaryStreamSetPosition(in, 0, 2147483647);
  lib_printf("at the largest Integer: position %d, eof %d\n",
             (int)BinaryStreamGetPosition(in, 0), (int)BinaryStreamEOF(in));
  BinaryStreamClose(in);
  RuntimeUnlockObject(in);

  /* A second append goes after the first. */
  out = FolderItemAppendTextFile(item);
  TextOutputStreamWriteLine(out, QN_STRING("again"));
  TextOutputStreamClose(out);
  RuntimeUnlockObject(out);
  ShowOnDisk(path, 0, 5);
  ShowOnDisk(path, kBig, 16);

  RuntimeUnlockObject(item);
  lib_unlink(path);
  lib_fflush(0);
  RuntimeExit();
}
