/* Files through the file-system side of FolderItems, reached as plug-ins
 * reach it: FolderItemFromPath makes an item, FolderItemGetImp hands out
 * its implementation, whose operations are called by slot number
 * (files/imp/FolderItemImpRecord.h). The tree to work in is named by
 * QN_FILES_ROOT; the driver (tests/e2e/test_files.py) prepared it and
 * checks what the application printed and left behind. */
#include "QNApp.h"
#include "files/imp/FolderItemImpRecord.h"

/* Drives an item's implementation through its slot table and prints each answer. AppMain reads the
   root from the environment, then runs the groups in turn; each makes Items with ItemOf, calls
   slots through SLOT with a cast to the matching function type, and lets the items go with
   Release. BesideTheApplication uses relative paths and runs every time, while the others work
   under gRoot and are skipped when QN_FILES_RELATIVE_ONLY is set. Strings passed in live in an
   OwnString on the caller's stack; strings answered are let go by the function that prints them. */
QN_LIBC(int, printf, (const char*, ...));
QN_LIBC(int, snprintf, (char*, unsigned, const char*, ...));
QN_LIBC(int, fflush, (void*));
QN_LIBC(char*, getenv, (const char*));
QN_LIBC(unsigned, strlen, (const char*));
QN_LIBC(void*, memcpy, (void*, const void*, unsigned));

void RuntimeInitExternalClasses(void);
void* FolderItemFromPath(const char* path);
FolderItemImpRecord* FolderItemGetImp(void* item);
void RuntimeUnlockObject(void* object);
void RuntimeUnlockString(const QNString* s);

/* A string an operation answers: one record pointer, returned through a
 * hidden pointer; the caller owns the reference. */
typedef struct {
  const QNString* record;
} QNStringValue;

/* The table holds untyped entries, so the cast at each call is the only thing that fixes the
   arguments and the result; a wrong type compiles without complaint. The object is named twice,
   once to find the slot and once as the first argument. Streams are called the same way as items. */
#define SLOT(imp, n) (((FolderItemImpRecord*)(imp))->slots[n])
typedef QNStringValue (*StringSlot)(void*);
typedef char (*BoolSlot)(void*);
typedef char (*BoolIntSlot)(void*, int32_t);
typedef char (*BoolItemSlot)(void*, void*);
typedef int32_t (*IntSlot)(void*);
typedef QNStringValue (*SaveInfoSlot)(void*, void*, int32_t);
typedef void* (*StreamSlot)(void*, const QNStringValue*);
typedef char (*LaunchSlot)(void*, const QNStringValue*, char);
typedef char (*WriteSlot)(void*, const void*, int32_t);
typedef char (*CloseSlot)(void*);
typedef void (*DeleteSlot)(void*);

static char gRoot[1024];

/* A string record over a buffer of our own, as constant records are: the
 * runtime never frees it. */
typedef struct {
  QNString record;
  unsigned char buffer[1100];
} OwnString;

/* Copying n + 1 bytes brings the closing zero along. An empty text gives a length byte of 0, a
   zero after it and mAllocatedSize 2. The value only points into own, so own must outlive each
   call that uses it. */
static QNStringValue MakeString(OwnString* own, const char* text) {
  unsigned n = lib_strlen(text);
  own->buffer[0] = (unsigned char)(n > 255 ? 255 : n);
  lib_memcpy(own->buffer + 1, text, n + 1);
  own->record.mRefCount = QN_CONSTANT_REFCOUNT;
  own->record.mBuffer = own->buffer;
  own->record.mAllocatedSize = (int32_t)n + 2;
  own->record.mLength = (int32_t)n;
  own->record.mEncoding = QN_ENCODING_UTF8;
  QNStringValue value = {&own->record};
  return value;
}

/* out must have room for 1024 bytes. Callers refill one buffer for item after item, so they rely
   on ItemOf being finished with the text when it returns. */
static const char* InRoot(char* out, const char* name) {
  lib_snprintf(out, 1024, "%s/%s", gRoot, name);
  return out;
}

/* An item of the path and its implementation. */
typedef struct {
  void* object;
  void* imp;
} Item;

static Item ItemOf(const char* path) {
  Item item;
  item.object = FolderItemFromPath(path);
  item.imp = item.object ? FolderItemGetImp(item.object) : 0;
  return item;
}

/* Only the object is let go; the implementation came from it and is not to be used afterwards. */
static void Release(Item item) { RuntimeUnlockObject(item.object); }

/* Takes over the caller's reference, so the value must not be used after this. A null record
   prints as empty brackets. */
static void PrintString(const char* label, QNStringValue value) {
  lib_printf("%s [%s]\n", label, value.record ? QN_TEXT(value.record) : "");
  RuntimeUnlockString(value.record);
}

/* Hex keeps bytes that are not text readable. The loop starts at mBuffer[1] because byte 0 is the
   length byte, and it goes by mLength, so zeros inside are printed too: the bytes 1, 0, 255 give
   0100ff. Like PrintString, it lets the string go. */
static void PrintBytes(const char* label, QNStringValue value) {
  lib_printf("%s ", label);
  if (value.record)
    for (int32_t i = 0; i < value.record->mLength; ++i)
      lib_printf("%02x", (unsigned)value.record->mBuffer[1 + i]);
  lib_printf("\n");
  RuntimeUnlockString(value.record);
}

/* Answers 0 when no stream could be made, otherwise what the write answered. That answer is kept
   in a variable because the stream is closed and then destroyed before the return, in that order. */
static int WriteFile(void* imp, const char* text) {
  OwnString own;
  QNStringValue noType = MakeString(&own, "");
  void* stream = ((StreamSlot)SLOT(imp, QN_IMP_SLOT_CREATE_FILE))(imp, &noType);
  if (!stream) return 0;
  char written = ((WriteSlot)SLOT(stream, QN_STREAM_SLOT_WRITE))(stream, text,
                                                                 (int32_t)lib_strlen(text));
  ((CloseSlot)SLOT(stream, QN_STREAM_SLOT_CLOSE))(stream);
  ((DeleteSlot)SLOT(stream, QN_STREAM_SLOT_DELETING_DESTRUCTOR))(stream);
  return written;
}

/* The names hold spaces, quotes, a line end, backquotes and $(touch x), which a shell would split
   or run, leaving a file x behind; they have to be taken letter by letter. The steps build on each
   other: the file is written, copied into the folder copies, and that copy is then moved back to
   the root under another name. */
static void NamesThatAShellWouldRun(void) {
  char path[1024];
  Item file = ItemOf(InRoot(path, "a b'c$(touch x).txt"));
  lib_printf("created %d\n", WriteFile(file.imp, "hostile contents"));
  lib_printf("exists %d\n", ((BoolSlot)SLOT(file.imp, QN_IMP_SLOT_EXISTS))(file.imp));
  Item copies = ItemOf(InRoot(path, "copies"));
  lib_printf("folder %d\n", ((BoolSlot)SLOT(copies.imp, QN_IMP_SLOT_CREATE_AS_FOLDER))(copies.imp));
  lib_printf("copied %d\n",
             ((BoolItemSlot)SLOT(file.imp, QN_IMP_SLOT_COPY_FILE_TO))(file.imp, copies.imp));
  /* This path is where the copy made above should lie, so the move below depends on the copy
     having worked. */
  Item copy = ItemOf(InRoot(path, "copies/a b'c$(touch x).txt"));
  Item moved = ItemOf(InRoot(path, "moved;|*\n'\"\\ `touch x` name"));
  lib_printf("moved %d\n",
             ((BoolItemSlot)SLOT(copy.imp, QN_IMP_SLOT_MOVE_FILE_TO))(copy.imp, moved.imp));
  lib_printf("set 0644 %d\n",
             ((BoolIntSlot)SLOT(file.imp, QN_IMP_SLOT_SET_PERMISSIONS))(file.imp, 0644));
  /* Printed in octal, so that mode 0644 shows as 644. */
  lib_printf("permissions %o\n", ((IntSlot)SLOT(file.imp, QN_IMP_SLOT_GET_PERMISSIONS))(file.imp));
  PrintString("name", ((StringSlot)SLOT(file.imp, QN_IMP_SLOT_GET_NAME))(file.imp));
  Release(file);
  Release(copies);
  Release(copy);
  Release(moved);
}

static void DeleteATree(void) {
  char path[1024];
  Item tree = ItemOf(InRoot(path, "tree"));
  lib_printf("deleted tree %d\n", ((BoolSlot)SLOT(tree.imp, QN_IMP_SLOT_DELETE_TREE))(tree.imp));
  Release(tree);
}

static void BesideTheApplication(void) {
  /* The folder comes first because the file below goes into it. Neither path passes through
     InRoot, so both stay relative. */
  Item docs = ItemOf("docs");
  ((BoolSlot)SLOT(docs.imp, QN_IMP_SLOT_CREATE_AS_FOLDER))(docs.imp);
  Item file = ItemOf("docs/a.txt");
  PrintString("relative", ((StringSlot)SLOT(file.imp, QN_IMP_SLOT_GET_PATH))(file.imp));
  lib_printf("written %d\n", WriteFile(file.imp, "beside the application"));
  Release(docs);
  Release(file);
}

static void SaveInformation(void) {
  char path[1024];
  Item file = ItemOf(InRoot(path, "a/c/d/f"));
  Item base = ItemOf(InRoot(path, "a/b"));
  /* File and base share only the folder a, so neither lies inside the other. The same pair is
     asked for in modes 0, 1 and 2, labelled saveinfo0 to saveinfo2. */
  for (int32_t mode = 0; mode < 3; ++mode) {
    char label[16];
    lib_snprintf(label, sizeof label, "saveinfo%d", (int)mode);
    PrintBytes(label, ((SaveInfoSlot)SLOT(file.imp, QN_IMP_SLOT_GET_SAVE_INFO))(file.imp, base.imp,
                                                                                   mode));
  }
  Release(file);
  Release(base);
}

static void URLAndLaunch(void) {
  char path[1024];
  Item folder = ItemOf(InRoot(path, "x y"));
  PrintString("url", ((StringSlot)SLOT(folder.imp, QN_IMP_SLOT_GET_URL_PATH))(folder.imp));
  Release(folder);
  /* Nothing here creates this program, so it must already be in the root. Its name and the single
     parameter string both carry characters special to a shell. */
  Item program = ItemOf(InRoot(path, "run $(touch x);'q'"));
  OwnString own;
  QNStringValue parameters = MakeString(&own, "one; `touch x` \"two\" \\ *");
  lib_printf("launched %d\n",
             ((LaunchSlot)SLOT(program.imp, QN_IMP_SLOT_LAUNCH))(program.imp, &parameters, 1));
  Release(program);
}

void AppMain(void) {
  RuntimeInit();
  RuntimeInitExternalClasses();
  const char* root = lib_getenv("QN_FILES_ROOT");
  /* Without QN_FILES_ROOT the work happens in /tmp. This must come before the groups that call
     InRoot. */
  lib_snprintf(gRoot, sizeof gRoot, "%s", root ? root : "/tmp");
  BesideTheApplication();
  if (!lib_getenv("QN_FILES_RELATIVE_ONLY")) {
    NamesThatAShellWouldRun();
    DeleteATree();
    SaveInformation();
    URLAndLaunch();
  }
  lib_fflush(0);
  RuntimeExit();
}
