/* FolderItem operations on items whose paths are links another user
 * planted, as compiled code calls them, and temporary items that outlive
 * the application. A console application; its first argument says what to
 * do, its second names the folder the driver (tests/e2e/test_files.py)
 * prepared:
 *
 *   links FOLDER USER GROUP   every operation on the planted links of
 *                             FOLDER/shared, one line "name error" each;
 *                             then the user's own link and another user's
 *                             link outside a shared folder, which are
 *                             followed; then files another user left in
 *                             FOLDER/shared, which no creation writes into,
 *                             beside files that are written; then setters
 *                             the system refuses
 *   temporary write           a report written at a temporary item
 *   temporary name            a temporary item asked for, nothing written
 */
#include "QNRuntime.h"
#include "files/imp/FolderItemImpRecord.h"
#include "objects/core/RuntimeArray.h"

QN_LIBC(int, printf, (const char*, ...));
QN_LIBC(int, fflush, (void*));

void* RuntimeGetFolderItem(const QNString* path, int32_t pathMode);
void* FolderChild(void* folder, const QNString* name);
int32_t FolderItemGetLastError(void* item, int32_t unused);
const QNString* fileAbsolutePathGetter(void* item, int32_t unused);
void FolderItemCopyFileTo(void* item, void* destination);
void FolderItemMoveFileTo(void* item, void* destination);
void FolderItemSetPermissionsInteger(void* item, int32_t mode);
void folderSetModified(void* item, int32_t unused, void* date);
void folderSetCreation(void* item, int32_t unused, void* date);
void FolderItemOwnerSetter(void* item, int32_t unused, const QNString* user);
void FolderItemGroupSetter(void* item, int32_t unused, const QNString* group);
void fileNameSetter(void* item, int32_t unused, const QNString* name);
void fileVisibleSetter(void* item, int32_t unused, char visible);
void fileLockedSetter(void* item, int32_t unused, char locked);
void FolderItemDelete(void* item);
void FolderItemCreateAsFolder(void* item);
void FolderItemImpMakeFileExecutable(void* item);
void* FolderItemCreateTextFile(void* item);
void* FolderItemCreateBinaryFile(void* item, const QNString* type);
void TextOutputStreamWriteLine(void* stream, const QNString* line);
void TextOutputStreamClose(void* stream);
FolderItemImpRecord* FolderItemGetImp(void* item);
void* getTemporaryFolderItem(void);
void debugDumpObjects(const QNString* path);
void dateTotalSecondsSetter(void* date, int32_t unused, double seconds);

typedef const QNString* (*GetString1)(RuntimeArray*, int32_t);
typedef char (*BoolSlot)(void*);
typedef char (*LengthSlot)(void*, int32_t);

static void* Child(void* folder, const QNString* name) { return FolderChild(folder, name); }

/* A Date of the given total seconds (2001-09-09 01:46:40 UTC and so on). */
static void* DateOf(double seconds) {
  void* date = RuntimeNewObject(RuntimeLookupClass(QN_STRING("Date")));
  dateTotalSecondsSetter(date, 0, seconds);
  return date;
}

static void Report(const char* name, void* item) {
  lib_printf("%s %d\n", name, item ? (int)FolderItemGetLastError(item, 0) : -1);
}

/* Every operation that writes, creates, deletes, renames or changes
 * metadata, each on a link of the shared folder that leads to the
 * victim's file or folder. */
static void PlantedLinks(void* base, const QNString* user, const QNString* group) {
  void* shared = Child(base, QN_STRING("shared"));
  void* mine = Child(base, QN_STRING("mine"));
  void* source = Child(mine, QN_STRING("source.txt"));
  void* date = DateOf(3200000000.0);

  void* onto = Child(shared, QN_STRING("copy-onto"));
  FolderItemCopyFileTo(source, onto);
  Report("copy onto", source);
  RuntimeUnlockObject(source);
  source = Child(mine, QN_STRING("source.txt"));
  void* into = Child(shared, QN_STRING("copy-into"));
  FolderItemCopyFileTo(source, into);
  Report("copy into", source);
  RuntimeUnlockObject(source);
  void* moving = Child(mine, QN_STRING("moving.txt"));
  void* moveInto = Child(shared, QN_STRING("move-into"));
  FolderItemMoveFileTo(moving, moveInto);
  Report("move into", moving);

  void* item = Child(shared, QN_STRING("permissions"));
  FolderItemSetPermissionsInteger(item, 0666);
  Report("permissions", item);
  RuntimeUnlockObject(item);
  item = Child(shared, QN_STRING("modified"));
  folderSetModified(item, 0, date);
  Report("modification date", item);
  RuntimeUnlockObject(item);
  item = Child(shared, QN_STRING("created"));
  folderSetCreation(item, 0, date);
  Report("creation date", item);
  RuntimeUnlockObject(item);
  item = Child(shared, QN_STRING("owner"));
  FolderItemOwnerSetter(item, 0, user);
  Report("owner", item);
  RuntimeUnlockObject(item);
  item = Child(shared, QN_STRING("group"));
  FolderItemGroupSetter(item, 0, group);
  Report("group", item);
  RuntimeUnlockObject(item);
  item = Child(shared, QN_STRING("executable"));
  FolderItemImpMakeFileExecutable(item);
  Report("make executable", item);
  RuntimeUnlockObject(item);
  item = Child(shared, QN_STRING("length"));
  FolderItemImpRecord* imp = FolderItemGetImp(item);
  ((LengthSlot)imp->slots[QN_IMP_SLOT_SET_LENGTH])(imp, 1);
  Report("length", item);
  RuntimeUnlockObject(item);
  item = Child(shared, QN_STRING("stream"));
  void* stream = FolderItemCreateTextFile(item);
  lib_printf("create text file nil %d\n", stream == 0);
  Report("create text file", item);
  RuntimeUnlockObject(stream);
  RuntimeUnlockObject(item);

  /* Along the path: shared/dir leads to the victim's folder. */
  void* dir = Child(shared, QN_STRING("dir"));
  item = Child(dir, QN_STRING("rename-me.txt"));
  fileNameSetter(item, 0, QN_STRING("renamed.txt"));
  Report("name", item);
  RuntimeUnlockObject(item);
  item = Child(dir, QN_STRING("visible.txt"));
  fileVisibleSetter(item, 0, 0);
  Report("visible", item);
  RuntimeUnlockObject(item);
  item = Child(dir, QN_STRING("delete-me.txt"));
  FolderItemDelete(item);
  Report("delete", item);
  RuntimeUnlockObject(item);
  item = Child(dir, QN_STRING("new-folder"));
  FolderItemCreateAsFolder(item);
  Report("create folder", item);
  RuntimeUnlockObject(item);
  item = Child(shared, QN_STRING("tree"));
  imp = FolderItemGetImp(item);
  lib_printf("delete tree %d\n", (int)((BoolSlot)imp->slots[QN_IMP_SLOT_DELETE_TREE])(imp));
  Report("delete tree", item);
  RuntimeUnlockObject(item);
  RuntimeUnlockObject(dir);

  RuntimeUnlockObject(onto);
  RuntimeUnlockObject(into);
  RuntimeUnlockObject(moving);
  RuntimeUnlockObject(moveInto);
  RuntimeUnlockObject(date);
  RuntimeUnlockObject(mine);
  RuntimeUnlockObject(shared);
}

/* The user's own link in the shared folder, and another user's link in a
 * folder only its owner writes: both followed as ever. */
static void LinksThatAreFollowed(void* base) {
  void* shared = Child(base, QN_STRING("shared"));
  void* item = Child(shared, QN_STRING("own"));
  FolderItemSetPermissionsInteger(item, 0600);
  Report("own link permissions", item);
  RuntimeUnlockObject(item);
  void* mine = Child(base, QN_STRING("mine"));
  void* source = Child(mine, QN_STRING("source.txt"));
  RuntimeUnlockObject(mine);
  void* privateFolder = Child(base, QN_STRING("private"));
  item = Child(privateFolder, QN_STRING("link"));
  FolderItemCopyFileTo(source, item);
  Report("private link copy", source);
  RuntimeUnlockObject(item);
  RuntimeUnlockObject(source);
  RuntimeUnlockObject(privateFolder);
  RuntimeUnlockObject(shared);
}

/* Files another user left in a folder others may write, open to everyone:
 * no creation writes into them (the file would stay theirs, and they would
 * read it), in the sticky shared folder as in one open to everyone that is
 * not sticky. The user's own file there, and another user's file in a
 * folder only root may write, are written as ever. */
static void Written(const char* name, void* folder, const QNString* child) {
  void* item = Child(folder, child);
  void* out = FolderItemCreateTextFile(item);
  TextOutputStreamWriteLine(out, QN_STRING("written by the app"));
  TextOutputStreamClose(out);
  lib_printf("%s nil %d\n", name, out == 0);
  Report(name, item);
  RuntimeUnlockObject(out);
  RuntimeUnlockObject(item);
}

static void PlantedFiles(void* base) {
  void* shared = Child(base, QN_STRING("shared"));
  void* item = Child(shared, QN_STRING("theirs-binary"));
  void* stream = FolderItemCreateBinaryFile(item, QN_STRING("????"));
  lib_printf("create binary file theirs nil %d\n", stream == 0);
  Report("create binary file theirs", item);
  RuntimeUnlockObject(stream);
  RuntimeUnlockObject(item);
  item = Child(shared, QN_STRING("theirs-text"));
  stream = FolderItemCreateTextFile(item);
  lib_printf("create text file theirs nil %d\n", stream == 0);
  Report("create text file theirs", item);
  RuntimeUnlockObject(stream);
  RuntimeUnlockObject(item);
  void* mine = Child(base, QN_STRING("mine"));
  void* source = Child(mine, QN_STRING("source.txt"));
  item = Child(shared, QN_STRING("theirs-copy"));
  FolderItemCopyFileTo(source, item);
  Report("copy onto theirs", source);
  RuntimeUnlockObject(item);
  RuntimeUnlockObject(source);
  RuntimeUnlockObject(mine);

  Written("own file in shared", shared, QN_STRING("mine-text"));
  void* open = Child(base, QN_STRING("open"));
  Written("theirs in an open folder", open, QN_STRING("theirs.txt"));
  RuntimeUnlockObject(open);
  void* roots = Child(base, QN_STRING("roots"));
  Written("theirs in a folder of root's", roots, QN_STRING("theirs.txt"));
  RuntimeUnlockObject(roots);
  RuntimeUnlockObject(shared);
}

/* Setters the system refuses report it: LastErrorCode is not 0. */
static void RefusedSetters(void* base, const QNString* user, const QNString* group) {
  void* mine = Child(base, QN_STRING("mine"));
  void* item = Child(mine, QN_STRING("plain.txt"));
  FolderItemOwnerSetter(item, 0, user);
  Report("plain owner", item);
  RuntimeUnlockObject(item);
  item = Child(mine, QN_STRING("plain.txt"));
  FolderItemGroupSetter(item, 0, group);
  Report("plain group", item);
  RuntimeUnlockObject(item);
  item = Child(mine, QN_STRING("plain.txt"));
  FolderItemOwnerSetter(item, 0, QN_STRING("no such user here"));
  Report("unknown owner", item);
  RuntimeUnlockObject(item);
  item = Child(mine, QN_STRING("plain.txt"));
  void* date = DateOf(3200000000.0);
  folderSetCreation(item, 0, date);
  Report("plain creation date", item);
  RuntimeUnlockObject(date);
  RuntimeUnlockObject(item);
  item = Child(mine, QN_STRING("plain.txt"));
  fileLockedSetter(item, 0, 0);
  Report("unlocked as it is", item);
  fileLockedSetter(item, 0, 1);
  Report("plain locked", item);
  RuntimeUnlockObject(item);
  RuntimeUnlockObject(mine);
}

static void Temporary(int write) {
  void* item = getTemporaryFolderItem();
  if (!item) {
    lib_printf("no temporary item\n");
    return;
  }
  const QNString* path = fileAbsolutePathGetter(item, 0);
  lib_printf("temporary [%s]\n", path ? QN_TEXT(path) : "");
  RuntimeUnlockString(path);
  if (write) {
    void* out = FolderItemCreateTextFile(item);
    TextOutputStreamWriteLine(out, QN_STRING("the report"));
    TextOutputStreamClose(out);
    lib_printf("written error %d\n", out ? (int)FolderItemGetLastError(item, 0) : -1);
    RuntimeUnlockObject(out);
  }
  RuntimeUnlockObject(item);
}

static int32_t OnRun(void* app, RuntimeArray* args) {
  int32_t count = RuntimeUBound(args) + 1;
  GetString1 get = (GetString1)args->descriptor->slot[0];
  const QNString* mode = count > 1 ? get(args, 1) : 0;
  const QNString* what = count > 2 ? get(args, 2) : 0;
  if (mode && what && QNTextEquals(QN_TEXT(mode), "temporary")) {
    Temporary(QNTextEquals(QN_TEXT(what), "write"));
  } else if (mode && what && count > 4 && QNTextEquals(QN_TEXT(mode), "links")) {
    const QNString* user = get(args, 3);
    const QNString* group = get(args, 4);
    void* base = RuntimeGetFolderItem(what, 0);
    PlantedLinks(base, user, group);
    void* shared = Child(base, QN_STRING("shared"));
    void* dump = Child(shared, QN_STRING("dump"));
    const QNString* dumpPath = fileAbsolutePathGetter(dump, 0);
    debugDumpObjects(dumpPath);
    lib_printf("dumped\n");
    RuntimeUnlockString(dumpPath);
    RuntimeUnlockObject(dump);
    RuntimeUnlockObject(shared);
    LinksThatAreFollowed(base);
    PlantedFiles(base);
    RefusedSetters(base, user, group);
    RuntimeUnlockObject(base);
    RuntimeUnlockString(user);
    RuntimeUnlockString(group);
  } else {
    lib_printf("usage: file_links links FOLDER USER GROUP | temporary write|name\n");
  }
  RuntimeUnlockString(mode);
  RuntimeUnlockString(what);
  lib_fflush(0);
  return 0;
}

void AppMain(void) { QNRunConsoleApp(QN_STRING("FileLinksApp"), (void*)OnRun); }
