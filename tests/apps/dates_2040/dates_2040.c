/* A file and a folder dated 2040 (after the end of a 32-bit time_t), as an
 * application meets them: GetFolderItem finds them, Length, Directory and
 * ModificationDate read as they are, and a ModificationDate set past 2038
 * reads back from a new item. */
#include "QNRuntime.h"

QN_LIBC(int, printf, (const char*, ...));
QN_LIBC(int, fflush, (void*));
QN_LIBC(int, open, (const char*, int, ...));
QN_LIBC(int, close, (int));
QN_LIBC(int, write, (int, const void*, unsigned));
QN_LIBC(int, mkdir, (const char*, unsigned));
QN_LIBC(int, rmdir, (const char*));
QN_LIBC(int, unlink, (const char*));
QN_LIBC(int, strncpy, (char*, const char*, unsigned));
QN_LIBC(int, __utimensat64, (int, const char*, const void*, int));

void* RuntimeGetFolderItem(const QNString* path, int32_t pathMode);
int32_t FolderItemGetPathCString(char* buffer, void* item, int32_t size);
int32_t fileSizeGetter(void* item, int32_t unused);
char fileExistsGetter(void* item, int32_t unused);
char fileDirectoryGetter(void* item, int32_t unused);
void* folderGetModified(void* item, int32_t unused);
void folderSetModified(void* item, int32_t unused, void* date);
const QNString* dateSQLDateTimeGetter(void* date, int32_t unused);
void dateSQLDateTimeSetter(void* date, int32_t unused, const QNString* text);

#define AT_FDCWD -100
#define kMid2040 2224756800LL /* 2040-07-01 12:00:00 UTC */

/* The 64-bit timespec of the C library's time64 calls. */
struct Time64 {
  long long seconds;
  long nanoseconds;
  long padding;
};

static void Date(const char* path, long long seconds) {
  struct Time64 times[2] = {{seconds, 0, 0}, {seconds, 0, 0}};
  if (lib___utimensat64(AT_FDCWD, path, times, 0) != 0) lib_printf("cannot date %s\n", path);
}

/* Whether the item is found, its length (a folder's length depends on the
 * file system: only whether it reads as one), kind, and the year of its
 * ModificationDate. */
static void ShowItem(const char* label, const QNString* name) {
  void* item = RuntimeGetFolderItem(name, 0);
  int length = item ? (int)fileSizeGetter(item, 0) : -1;
  int directory = item ? fileDirectoryGetter(item, 0) & 1 : 0;
  lib_printf("%s: item %d, exists %d, ", label, item != 0, item ? fileExistsGetter(item, 0) & 1 : 0);
  if (directory)
    lib_printf("length read %d, directory 1", length >= 0);
  else
    lib_printf("length %d, directory 0", length);
  void* date = item ? folderGetModified(item, 0) : 0;
  const QNString* text = date ? dateSQLDateTimeGetter(date, 0) : 0;
  char year[5] = {0};
  if (text) lib_strncpy(year, QN_TEXT(text), 4);
  lib_printf(", modified in %s\n", year);
  RuntimeUnlockString(text);
  if (date) RuntimeUnlockObject(date);
  if (item) RuntimeUnlockObject(item);
}

void AppMain(void) {
  RuntimeInit();
  RuntimeInitExternalClasses();
  void* anchor = RuntimeGetFolderItem(QN_STRING("future.txt"), 0);
  static char file[4096], folder[4096];
  FolderItemGetPathCString(file, anchor, sizeof file);
  RuntimeUnlockObject(anchor);
  anchor = RuntimeGetFolderItem(QN_STRING("future_folder"), 0);
  FolderItemGetPathCString(folder, anchor, sizeof folder);
  RuntimeUnlockObject(anchor);

  int fd = lib_open(file, 0x41 | 0x200, 0644);
  lib_write(fd, "twelve bytes", 12);
  lib_close(fd);
  lib_mkdir(folder, 0755);
  Date(file, kMid2040);
  Date(folder, kMid2040);
  ShowItem("file", QN_STRING("future.txt"));
  ShowItem("folder", QN_STRING("future_folder"));

  /* A date past 2038 set through the item, read back from a new one. */
  void* item = RuntimeGetFolderItem(QN_STRING("future.txt"), 0);
  void* date = RuntimeNewObject(RuntimeLookupClass(QN_STRING("Date")));
  dateSQLDateTimeSetter(date, 0, QN_STRING("2041-03-04 05:06:07"));
  folderSetModified(item, 0, date);
  RuntimeUnlockObject(date);
  RuntimeUnlockObject(item);
  item = RuntimeGetFolderItem(QN_STRING("future.txt"), 0);
  date = folderGetModified(item, 0);
  const QNString* text = date ? dateSQLDateTimeGetter(date, 0) : 0;
  lib_printf("set and read back: [%s]\n", text ? QN_TEXT(text) : "");
  RuntimeUnlockString(text);
  if (date) RuntimeUnlockObject(date);
  RuntimeUnlockObject(item);

  lib_unlink(file);
  lib_rmdir(folder);
  lib_fflush(0);
  RuntimeExit();
}
