/* FolderItems made from paths and names as compiled code makes them, in
 * the empty folder the application runs in: a path or name holding a zero
 * byte names no item (the system would stop at the zero and name another
 * file), and a new item's LastErrorCode is 0 until an operation fails, so
 * that "f.CreateAsFolder: If f.LastErrorCode <> 0" works for a folder that
 * does not exist yet. */
#include "QNRuntime.h"
#include "QNTry.h"

/* Runs two groups of calls on FolderItems in the current folder and prints what each answers, so
   the output is the result. AppMain stores the folder's path in gFolder and makes a real file x
   there first. ZeroBytes then tries names that would become x or y if cut at their zero byte, and
   FreshItems follows the error code of new items through folder creation. Both build strings in a
   single OwnString on the stack, where each new string overwrites the last. */
QN_LIBC(int, printf, (const char*, ...));
QN_LIBC(int, snprintf, (char*, unsigned, const char*, ...));
QN_LIBC(int, fflush, (void*));
QN_LIBC(char*, getcwd, (char*, unsigned));
QN_LIBC(void*, memcpy, (void*, const void*, unsigned));
QN_LIBC(int, access, (const char*, int));

void* RuntimeGetFolderItem(const QNString* path, int32_t pathMode);
void* FolderChild(void* folder, const QNString* name);
void FolderItemCreateAsFolder(void* item);
int32_t FolderItemGetLastError(void* item, int32_t unused);
char fileExistsGetter(void* item, int32_t unused);
const QNString* fileNameGetter(void* item, int32_t unused);
void fileNameSetter(void* item, int32_t unused, const QNString* name);
void* FolderItemCreateTextFile(void* item);
void TextOutputStreamClose(void* stream);
void FolderItemPathCtor(void* self, const QNString* path, int32_t pathMode);
const QNString* stringGetter(void* o, int32_t offset);

static char gFolder[900];

/* A string record over a buffer of our own, as constant records are: the
 * runtime never frees it. n bytes, zeros included. */
typedef struct {
  QNString record;
  unsigned char buffer[1100];
} OwnString;

/* For the 6 bytes of "x\0.txt", buffer[0] is 6, the text stands at 1 to 6, the closing zero at 7,
   and mAllocatedSize is 8. The caller passes n because strlen would stop at the first zero. Above
   255 the length byte stays at 255 and only mLength tells the real length. The buffer has room for
   n up to 1098, and the record is valid only as long as own is. */
static const QNString* Bytes(OwnString* own, const char* bytes, unsigned n) {
  own->buffer[0] = (unsigned char)(n > 255 ? 255 : n);
  lib_memcpy(own->buffer + 1, bytes, n);
  own->buffer[n + 1] = 0;
  own->record.mRefCount = QN_CONSTANT_REFCOUNT;
  own->record.mBuffer = own->buffer;
  own->record.mAllocatedSize = (int32_t)n + 2;
  own->record.mLength = (int32_t)n;
  own->record.mEncoding = QN_ENCODING_UTF8;
  return &own->record;
}

/* The folder's path followed by the n bytes of name. */
static const QNString* InFolder(OwnString* own, const char* name, unsigned n) {
  char path[1000];
  int length = lib_snprintf(path, sizeof path, "%s/", gFolder);
  /* The name goes over snprintf's closing zero by memcpy, as %s would stop at a zero inside it.
     gFolder holds at most 899 characters and the slash makes 900, so 100 bytes of name still fit. */
  lib_memcpy(path + length, name, n);
  return Bytes(own, path, (unsigned)length + n);
}

/* ShellPathWithZero is called with a null argument, so the item reaches it through this variable,
   which must be set before TryCall. */
static void* gShellItem;
static void ShellPathWithZero(void* unused) {
  OwnString own;
  FolderItemPathCtor(gShellItem, InFolder(&own, "x\0.txt", 6), 1);
}

static void ZeroBytes(void* folder) {
  OwnString own;
  void* byPath = RuntimeGetFolderItem(InFolder(&own, "x\0.txt", 6), 0);
  lib_printf("native path with a zero: %s\n", byPath ? "an item" : "nil");
  RuntimeUnlockObject(byPath);
  byPath = RuntimeGetFolderItem(InFolder(&own, "x\0.txt", 6), 1);
  lib_printf("shell path with a zero: %s\n", byPath ? "an item" : "nil");
  RuntimeUnlockObject(byPath);
  gShellItem = RuntimeNewObject(RuntimeLookupClass(QN_STRING("FolderItem")));
  void* e = TryCall(ShellPathWithZero, 0);
  /* A null e means the constructor raised nothing, and then there is no text to fetch. */
  const QNString* message = e ? stringGetter(e, 28) : 0;
  lib_printf("new FolderItem with a zero: %s\n", message ? QN_TEXT(message) : "no exception");
  RuntimeUnlockString(message);
  RuntimeUnlockObject(e);
  RuntimeUnlockObject(gShellItem);

  void* child = FolderChild(folder, Bytes(&own, "x\0.txt", 6));
  /* The line is left open when there is an item, and the next statement ends it with whether that
     item exists. */
  lib_printf("child with a zero: %s", child ? "an item" : "nil\n");
  if (child) lib_printf(" that exists %d\n", fileExistsGetter(child, 0));
  RuntimeUnlockObject(child);

  void* x = FolderChild(folder, QN_STRING("x"));
  /* Cut at the zero, this would rename the file to y; the access call below shows whether x is
     still on the disk. */
  fileNameSetter(x, 0, Bytes(&own, "y\0z", 3));
  const QNString* name = fileNameGetter(x, 0);
  lib_printf("renamed to a name with a zero: %s, error %d, x is there %d\n", QN_TEXT(name),
             (int)FolderItemGetLastError(x, 0),
             lib_access(QN_TEXT(InFolder(&own, "x", 1)), 0) == 0);
  RuntimeUnlockString(name);
  RuntimeUnlockObject(x);
}

static void FreshItems(void* folder) {
  OwnString own;
  void* made = RuntimeGetFolderItem(InFolder(&own, "made", 4), 0);
  lib_printf("new item: exists %d, error %d\n", fileExistsGetter(made, 0),
             (int)FolderItemGetLastError(made, 0));
  FolderItemCreateAsFolder(made);
  lib_printf("after CreateAsFolder: exists %d, error %d\n", fileExistsGetter(made, 0),
             (int)FolderItemGetLastError(made, 0));
  void* inner = FolderChild(made, QN_STRING("inner"));
  lib_printf("new child: error %d\n", (int)FolderItemGetLastError(inner, 0));
  FolderItemCreateAsFolder(inner);
  lib_printf("after CreateAsFolder: error %d\n", (int)FolderItemGetLastError(inner, 0));
  /* The folder was asked for just above, so this second request meets a name already in use. */
  FolderItemCreateAsFolder(inner);
  lib_printf("made again: error %d\n", (int)FolderItemGetLastError(inner, 0));
  RuntimeUnlockObject(inner);
  RuntimeUnlockObject(made);
  /* Nothing here makes the folders no and no/such, so the item's parent is missing. */
  void* missing = RuntimeGetFolderItem(InFolder(&own, "no/such/thing", 13), 0);
  lib_printf("item in a missing folder: error %d\n", (int)FolderItemGetLastError(missing, 0));
  FolderItemCreateAsFolder(missing);
  lib_printf("after CreateAsFolder: error %d\n", (int)FolderItemGetLastError(missing, 0));
  RuntimeUnlockObject(missing);
}

void AppMain(void) {
  RuntimeInit();
  RuntimeInitExternalClasses();
  lib_getcwd(gFolder, sizeof gFolder);
  OwnString own;
  void* folder = RuntimeGetFolderItem(InFolder(&own, "", 0), 0);
  /* The file has to exist before ZeroBytes runs: a path cut to x would then find a real file, and
     the rename needs something to act on. */
  void* x = FolderChild(folder, QN_STRING("x"));
  void* stream = FolderItemCreateTextFile(x);
  TextOutputStreamClose(stream);
  RuntimeUnlockObject(stream);
  RuntimeUnlockObject(x);
  ZeroBytes(folder);
  FreshItems(folder);
  RuntimeUnlockObject(folder);
  lib_fflush(0);
  RuntimeExit();
}
