/* A file inside a virtual volume written until the host file can grow no
 * more: the host's refusal (here a file size limit, EFBIG 27, as a full
 * disk's ENOSPC 28 would be) reaches the BinaryStream's LastErrorCode, at
 * the failing write, and Close, which flushes, reports it too. */
#include "QNRuntime.h"

QN_LIBC(int, printf, (const char*, ...));
QN_LIBC(int, fflush, (void*));
QN_LIBC(int, getrlimit, (int, void*));
QN_LIBC(int, setrlimit, (int, const void*));
QN_LIBC(void*, signal, (int, void*));
QN_LIBC(int, stat64, (const char*, void*));

void* RuntimeGetFolderItem(const QNString* path, int32_t pathMode);
int32_t FolderItemGetPathCString(char* buffer, void* item, int32_t size);
void* FolderChild(void* folder, const QNString* name);
void FolderItemDelete(void* item);
int32_t fileSizeGetter(void* item, int32_t unused);
void* FolderItemCreateVirtualVolume(void* item);
void* FolderItemOpenAsVirtualVolume(void* item);
void* VirtVolRootGetter(void* volume, int32_t unused);
void* FolderItemCreateBinaryFile(void* item, const QNString* type);
void BinaryStreamWrite(void* stream, const QNString* text);
int32_t BinaryStreamLastErrorGetter(void* stream);
void BinaryStreamClose(void* stream);

#define RLIMIT_FSIZE 1
#define SIGXFSZ 25
#define SIG_IGN ((void*)1)
#define kWrites 40
#define kPiece 2990

static char gPiece[sizeof(QNString) + kPiece + 2];

static QNString* Piece(void) {
  QNString* s = (QNString*)gPiece;
  unsigned char* buffer = (unsigned char*)(s + 1);
  s->mRefCount = QN_CONSTANT_REFCOUNT;
  s->mBuffer = buffer;
  s->mAllocatedSize = kPiece + 2;
  s->mLength = kPiece;
  s->mEncoding = 0xFFFF;
  for (int i = 0; i <= kPiece; ++i) buffer[i] = (unsigned char)('a' + i % 26);
  return s;
}

static long long HostSize(const char* path) {
  long long info[12] = {0}; /* struct stat64 on i386: st_size at byte 44 */
  lib_stat64(path, info);
  long long size;
  __builtin_memcpy(&size, (char*)info + 44, 8);
  return size;
}

void AppMain(void) {
  RuntimeInit();
  RuntimeInitExternalClasses();
  void* host = RuntimeGetFolderItem(QN_STRING("volume_full.vol"), 0);
  FolderItemDelete(host);
  static char path[4096];
  FolderItemGetPathCString(path, host, sizeof path);
  void* volume = FolderItemCreateVirtualVolume(host);
  void* root = VirtVolRootGetter(volume, 0);
  void* file = FolderChild(root, QN_STRING("data"));

  /* The host file may grow by 64 KiB more, no further; the signal that
   * the limit sends is ignored, so the write fails with EFBIG. */
  unsigned long saved[2], limit[2];
  lib_getrlimit(RLIMIT_FSIZE, saved);
  limit[0] = (unsigned long)HostSize(path) + 64 * 1024;
  limit[1] = saved[1];
  lib_signal(SIGXFSZ, SIG_IGN);
  lib_setrlimit(RLIMIT_FSIZE, limit);

  void* out = FolderItemCreateBinaryFile(file, QN_STRING(""));
  QNString* piece = Piece();
  int firstError = 0, errorAt = -1;
  for (int i = 0; i < kWrites; ++i) {
    BinaryStreamWrite(out, piece);
    int error = BinaryStreamLastErrorGetter(out);
    if (error && errorAt < 0) firstError = error, errorAt = i;
  }
  lib_printf("an error during the writes: %d (%d)\n", errorAt >= 0, firstError);
  BinaryStreamClose(out);
  lib_printf("error after Close: %d\n", BinaryStreamLastErrorGetter(out));
  RuntimeUnlockObject(out);
  lib_setrlimit(RLIMIT_FSIZE, saved);

  RuntimeUnlockObject(file);
  RuntimeUnlockObject(root);
  RuntimeUnlockObject(volume);
  lib_printf("some writes failed before the last: %d\n", errorAt >= 0 && errorAt < kWrites);
  FolderItemDelete(host);
  RuntimeUnlockObject(host);
  lib_fflush(0);
  RuntimeExit();
}
