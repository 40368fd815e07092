/* A folder listed as an application lists one: Count, then Item(i) with
 * its Name and Directory, over 200 files and a folder; another process
 * changes the folder right after (a file and a folder added, a file
 * removed) and the next Count and Items show it at once. Then DeleteTree
 * of a tree 5,000 folders deep, with the usual limit of 1,024 descriptors:
 * deeper than a walk holding descriptors level by level could go. */
#include "QNApp.h"
#include "files/imp/FolderItemImpRecord.h"

QN_LIBC(int, printf, (const char*, ...));
QN_LIBC(int, snprintf, (char*, unsigned, const char*, ...));
QN_LIBC(int, fflush, (void*));
QN_LIBC(int, mkdir, (const char*, unsigned));
QN_LIBC(int, mkdirat, (int, const char*, unsigned));
QN_LIBC(int, open, (const char*, int, ...));
QN_LIBC(int, openat, (int, const char*, int, ...));
QN_LIBC(int, close, (int));
QN_LIBC(int, unlink, (const char*));
QN_LIBC(int, access, (const char*, int));
QN_LIBC(int, fork, (void));
QN_LIBC(int, waitpid, (int, int*, int));
QN_LIBC(void, _exit, (int));
QN_LIBC(int, getrlimit, (int, unsigned long*));
QN_LIBC(int, setrlimit, (int, const unsigned long*));
QN_LIBC(int, memcmp, (const void*, const void*, unsigned));

void RuntimeInitExternalClasses(void);
void* RuntimeGetFolderItem(const QNString* path, int32_t pathMode);
int32_t FolderItemGetPathCString(char* buffer, void* item, int32_t size);
int32_t fileCountGetter(void* item, int32_t unused);
void* FolderItemItem(void* item, int32_t index);
const QNString* fileNameGetter(void* item, int32_t unused);
char fileDirectoryGetter(void* item, int32_t unused);
FolderItemImpRecord* FolderItemGetImp(void* item);
void RuntimeUnlockObject(void* object);

#define O_RDONLY 0
#define O_WRONLY 1
#define O_CREAT 0x40
#define O_EXCL 0x80
#define O_DIRECTORY 0x10000
#define RLIMIT_NOFILE 7
#define kDepth 5000

typedef char (*BoolSlot)(void*);

static int Is(const QNString* name, const char* text, int length) {
  return name && name->mLength == length && lib_memcmp(QN_TEXT(name), text, (unsigned)length) == 0;
}

/* Count, and every Item(i) with its Name and Directory. */
static void List(void* folder, const char* when) {
  int32_t count = fileCountGetter(folder, 0);
  int folders = 0, late = 0, first = 0, bytes = 0;
  for (int32_t i = 1; i <= count; ++i) {
    void* item = FolderItemItem(folder, i);
    const QNString* name = fileNameGetter(item, 0);
    bytes += name ? name->mLength : 0;
    folders += fileDirectoryGetter(item, 0) ? 1 : 0;
    late += Is(name, "late", 4) || Is(name, "late-folder", 11);
    first += Is(name, "entry-100", 9);
    RuntimeUnlockString(name);
    RuntimeUnlockObject(item);
  }
  lib_printf("%s: count %d, folders %d, name bytes %d, late ones %d, entry-100 %d\n", when,
             (int)count, folders, bytes, late, first);
}

static char DeleteTree(void* item) {
  FolderItemImpRecord* imp = FolderItemGetImp(item);
  return ((BoolSlot)imp->slots[QN_IMP_SLOT_DELETE_TREE])(imp);
}

void AppMain(void) {
  RuntimeInit();
  RuntimeInitExternalClasses();
  static char path[4096], name[4200];

  void* folder = RuntimeGetFolderItem(QN_STRING("listing"), 0);
  DeleteTree(folder); /* what an earlier run left */
  FolderItemGetPathCString(path, folder, sizeof path);
  lib_mkdir(path, 0755);
  for (int i = 100; i < 300; ++i) {
    lib_snprintf(name, sizeof name, "%s/entry-%d", path, i);
    lib_close(lib_open(name, O_WRONLY | O_CREAT, 0644));
  }
  lib_snprintf(name, sizeof name, "%s/sub", path);
  lib_mkdir(name, 0755);
  RuntimeUnlockObject(folder);
  folder = RuntimeGetFolderItem(QN_STRING("listing"), 0);
  List(folder, "listed");

  /* Another process changes the folder right after the listing. */
  lib_fflush(0);
  int child = lib_fork();
  if (child == 0) {
    lib_snprintf(name, sizeof name, "%s/late", path);
    lib_close(lib_open(name, O_WRONLY | O_CREAT, 0644));
    lib_snprintf(name, sizeof name, "%s/late-folder", path);
    lib_mkdir(name, 0755);
    lib_snprintf(name, sizeof name, "%s/entry-100", path);
    lib__exit(lib_unlink(name) == 0 ? 0 : 1);
  }
  int status = -1;
  lib_waitpid(child, &status, 0);
  lib_printf("changed by another process: %d\n", status == 0);
  List(folder, "listed again");
  lib_printf("deleted the listed folder %d\n", (int)DeleteTree(folder));
  RuntimeUnlockObject(folder);

  /* A tree deeper than the descriptors a process may hold. */
  void* deep = RuntimeGetFolderItem(QN_STRING("deep"), 0);
  DeleteTree(deep);
  FolderItemGetPathCString(path, deep, sizeof path);
  lib_mkdir(path, 0755);
  int fd = lib_open(path, O_RDONLY | O_DIRECTORY);
  int made = 0;
  while (fd >= 0 && made < kDepth) {
    int next = lib_mkdirat(fd, "d", 0755) == 0 ? lib_openat(fd, "d", O_RDONLY | O_DIRECTORY) : -1;
    lib_close(fd);
    fd = next;
    ++made;
  }
  if (fd >= 0) lib_close(lib_openat(fd, "bottom", O_WRONLY | O_CREAT | O_EXCL, 0644));
  lib_close(fd);
  lib_printf("made %d folders deep\n", made);
  unsigned long limit[2];
  lib_getrlimit(RLIMIT_NOFILE, limit);
  limit[0] = 1024;
  lib_printf("descriptors limited to 1024: %d\n", lib_setrlimit(RLIMIT_NOFILE, limit) == 0);
  RuntimeUnlockObject(deep);
  deep = RuntimeGetFolderItem(QN_STRING("deep"), 0);
  int deleted = DeleteTree(deep);
  lib_printf("deleted the deep tree %d, left %d\n", deleted, lib_access(path, 0) == 0);
  RuntimeUnlockObject(deep);
  lib_fflush(0);
  RuntimeExit();
}
