/* A whole file system in one host file, as compiled code uses it: a volume
 * made from a FolderItem on disk, a folder and a 100 KB file written through
 * a BinaryStream inside it, everything released, the volume reopened and
 * listed, the file read back byte for byte, moved, renamed and deleted, and
 * the host file's bytes and descriptor checked from outside. */
#include "QNRuntime.h"

QN_LIBC(int, printf, (const char*, ...));
QN_LIBC(int, fflush, (void*));
QN_LIBC(int, snprintf, (char*, unsigned, const char*, ...));
QN_LIBC(int, readlink, (const char*, char*, unsigned));

void RuntimeInitExternalClasses(void);
void RuntimeUnlockObject(void* object);
void RuntimeUnlockString(const QNString* s);

void* RuntimeGetFolderItem(const QNString* path, int32_t pathMode);
void* FolderChild(void* folder, const QNString* name);
void* FolderItemItem(void* folder, int32_t index);
void FolderItemCreateAsFolder(void* item);
void FolderItemDelete(void* item);
void FolderItemMoveFileTo(void* item, void* destination);
const QNString* fileAbsolutePathGetter(void* item, int32_t unused);
const QNString* fileNameGetter(void* item, int32_t unused);
void fileNameSetter(void* item, int32_t unused, const QNString* name);
int32_t fileCountGetter(void* item, int32_t unused);
int32_t fileSizeGetter(void* item, int32_t unused);
char fileExistsGetter(void* item, int32_t unused);
char fileDirectoryGetter(void* item, int32_t unused);
void* folderParentGetter(void* item, int32_t unused);

void* FolderItemCreateVirtualVolume(void* item);
void* FolderItemOpenAsVirtualVolume(void* item);
void* folderVirtVolGetter(void* item, int32_t unused);
void* VirtVolRootGetter(void* volume, int32_t unused);

void* FolderItemCreateBinaryFile(void* item, const QNString* type);
void* FolderItemOpenBinaryFile(void* item, char readWrite);
void BinaryStreamWriteLong(void* stream, int32_t value);
int32_t BinaryStreamReadLong(void* stream);
const QNString* BinaryStreamRead(void* stream, int32_t count, void* encoding);
int32_t BinaryStreamGetLength(void* stream, int32_t unused);
void BinaryStreamSetPosition(void* stream, int32_t unused, int32_t position);
char BinaryStreamEOF(void* stream);
void BinaryStreamClose(void* stream);
void* FolderItemCreateTextFile(void* item);
void* FolderItemOpenTextFile(void* item);
void TextOutputStreamWriteLine(void* stream, const QNString* line);
void TextOutputStreamClose(void* stream);
const QNString* TextInputStreamReadAll(void* stream, void* encoding);

enum { kLongs = 100 * 1024 / 4 };

static void PrintText(const char* label, const QNString* s) {
  lib_printf("%s [%s]\n", label, s ? QN_TEXT(s) : "");
  RuntimeUnlockString(s);
}

/* Whether a descriptor of the process is open on the host file, as
 * /proc tells from outside. (The lowest free descriptor is no witness: the
 * runtime opens a file from a folder descriptor it closes after, which
 * leaves a lower one free whatever the file holds.) */
static const char kHostName[] = "/virtual_volumes.vol";

static int HostOpen(void) {
  char path[32], target[1024];
  for (int fd = 0; fd < 1024; ++fd) {
    lib_snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
    int n = lib_readlink(path, target, sizeof target);
    int name = (int)sizeof kHostName - 1;
    if (n < name || n >= (int)sizeof target) continue;
    int same = 1;
    for (int i = 0; i < name && same; ++i) same = target[n - name + i] == kHostName[i];
    if (same) return 1;
  }
  return 0;
}

static int32_t Value(int32_t i) { return (int32_t)((uint32_t)i * 2654435761u); }

/* The bytes of the host file from..from+count, in hex. */
static void PrintHostBytes(void* host, const char* label, int32_t from, int32_t count) {
  void* in = FolderItemOpenBinaryFile(host, 0);
  BinaryStreamSetPosition(in, 0, from);
  const QNString* bytes = BinaryStreamRead(in, count, 0);
  lib_printf("%s", label);
  const uint8_t* b = (const uint8_t*)QN_TEXT(bytes);
  for (int32_t i = 0; i < count && i < bytes->mLength; ++i) lib_printf(" %02x", b[i]);
  lib_printf("\n");
  RuntimeUnlockString(bytes);
  BinaryStreamClose(in);
  RuntimeUnlockObject(in);
}

static void* Item(void* folder, const char* label, const QNString* name) {
  void* item = FolderChild(folder, name);
  if (!item) lib_printf("%s: no item\n", label);
  return item;
}

/* The volume's root folder, laid out as a new volume writes it. */
static void CheckNewVolume(void* host) {
  PrintHostBytes(host, "volume header", 0, 8);
  PrintHostBytes(host, "item 2 block header", 48, 28);
  PrintHostBytes(host, "item 2 size and type", 76, 12);
  PrintHostBytes(host, "item 2 parent", 88, 4);
  PrintHostBytes(host, "item 2 name", 108, 4);
  PrintHostBytes(host, "item 2 children", 332, 4);
  void* in = FolderItemOpenBinaryFile(host, 0);
  BinaryStreamSetPosition(in, 0, 48 + 1024 - 4);
  PrintText("item 2 trailer", BinaryStreamRead(in, 4, 0));
  BinaryStreamClose(in);
  RuntimeUnlockObject(in);
}


static void Release(void* object) { RuntimeUnlockObject(object); }

/* Every item below folder, a line each, folders first by depth. */
static void List(void* folder, int depth) {
  int32_t count = fileCountGetter(folder, 0);
  for (int32_t i = 1; i <= count; ++i) {
    void* item = FolderItemItem(folder, i);
    const QNString* path = fileAbsolutePathGetter(item, 0);
    lib_printf("%*s%s folder %d length %d\n", depth * 2, "", path ? QN_TEXT(path) : "",
               (int)fileDirectoryGetter(item, 0), (int)fileSizeGetter(item, 0));
    RuntimeUnlockString(path);
    if (fileDirectoryGetter(item, 0)) List(item, depth + 1);
    Release(item);
  }
}

static void Fill(void* root) {
  void* docs = Item(root, "docs", QN_STRING("docs"));
  lib_printf("docs exists before %d\n", (int)fileExistsGetter(docs, 0));
  FolderItemCreateAsFolder(docs);
  PrintText("docs path", fileAbsolutePathGetter(docs, 0));
  lib_printf("docs folder %d\n", (int)fileDirectoryGetter(docs, 0));

  void* big = Item(docs, "big", QN_STRING("big.bin"));
  void* out = FolderItemCreateBinaryFile(big, QN_STRING("data"));
  for (int32_t i = 0; i < kLongs; ++i) BinaryStreamWriteLong(out, Value(i));
  lib_printf("written %d\n", (int)BinaryStreamGetLength(out, 0));
  void* note = Item(docs, "note", QN_STRING("note.txt"));
  void* text = FolderItemCreateTextFile(note);
  TextOutputStreamWriteLine(text, QN_STRING("inside a volume"));

  /* Items and the root go first: the open streams keep the host open. */
  Release(note);
  Release(big);
  Release(docs);
  Release(root);
  lib_printf("host open while streams live %d\n", HostOpen());
  BinaryStreamClose(out);
  Release(out);
  lib_printf("host open while one stream lives %d\n", HostOpen());
  Release(text); /* closed by its finalizer */
  lib_printf("host closed %d\n", !HostOpen());
}

static void ReadBack(void* docs) {
  void* big = Item(docs, "big", QN_STRING("big.bin"));
  void* in = FolderItemOpenBinaryFile(big, 0);
  int32_t length = BinaryStreamGetLength(in, 0), wrong = 0;
  for (int32_t i = 0; i < kLongs; ++i) wrong += BinaryStreamReadLong(in) != Value(i);
  lib_printf("read back length %d wrong %d eof %d\n", (int)length, (int)wrong,
             (int)BinaryStreamEOF(in));
  Release(in);
  Release(big);
  void* note = Item(docs, "note", QN_STRING("note.txt"));
  void* text = FolderItemOpenTextFile(note);
  const QNString* all = TextInputStreamReadAll(text, 0);
  lib_printf("note [%.*s]\n", all ? (int)all->mLength : 0, all ? QN_TEXT(all) : "");
  RuntimeUnlockString(all);
  Release(text);
  Release(note);
}

static void Rearrange(void* root, void* docs) {
  void* big = Item(docs, "big", QN_STRING("big.bin"));
  FolderItemMoveFileTo(big, root);
  lib_printf("moved: old place exists %d\n", (int)fileExistsGetter(big, 0));
  Release(big);
  big = Item(root, "big", QN_STRING("big.bin"));
  fileNameSetter(big, 0, QN_STRING("renamed.bin"));
  PrintText("renamed", fileAbsolutePathGetter(big, 0));
  lib_printf("renamed length %d\n", (int)fileSizeGetter(big, 0));

  /* A folder never moves into itself or below itself. */
  void* sub = Item(docs, "sub", QN_STRING("sub"));
  FolderItemCreateAsFolder(sub);
  FolderItemMoveFileTo(docs, sub);
  FolderItemMoveFileTo(docs, docs);
  lib_printf("docs still in root %d, sub in docs %d\n", (int)fileExistsGetter(docs, 0),
             (int)fileExistsGetter(sub, 0));

  /* Onto a file of the same volume: it replaces the file and takes its name. */
  void* note = Item(docs, "note", QN_STRING("note.txt"));
  FolderItemMoveFileTo(note, big);
  lib_printf("replaced: note left %d, length %d\n", (int)fileExistsGetter(note, 0),
             (int)fileSizeGetter(big, 0));
  Release(note);

  FolderItemDelete(docs);
  lib_printf("full folder deleted %d\n", !fileExistsGetter(docs, 0));
  FolderItemDelete(sub);
  FolderItemDelete(docs);
  lib_printf("emptied folder deleted %d\n", !fileExistsGetter(docs, 0));
  Release(sub);
  Release(big);
}

void AppMain(void) {
  RuntimeInit();
  RuntimeInitExternalClasses();
  void* host = RuntimeGetFolderItem(QN_STRING("virtual_volumes.vol"), 0);
  FolderItemDelete(host); /* what an earlier run left */

  void* volume = FolderItemCreateVirtualVolume(host);
  lib_printf("created %d\n", volume != 0);
  Release(volume);
  lib_printf("host closed %d\n", !HostOpen());
  CheckNewVolume(host);

  volume = FolderItemOpenAsVirtualVolume(host);
  void* root = VirtVolRootGetter(volume, 0);
  Release(volume);
  PrintText("root path", fileAbsolutePathGetter(root, 0));
  lib_printf("root parent nil %d\n", folderParentGetter(root, 0) == 0);
  Fill(root);

  volume = FolderItemOpenAsVirtualVolume(host);
  lib_printf("reopened %d\n", volume != 0);
  root = VirtVolRootGetter(volume, 0);
  void* same = folderVirtVolGetter(root, 0);
  lib_printf("root's volume %d, disk item's volume nil %d\n", same == volume,
             folderVirtVolGetter(host, 0) == 0);
  Release(same);
  Release(volume);
  List(root, 0);
  void* docs = Item(root, "docs", QN_STRING("docs"));
  ReadBack(docs);
  Rearrange(root, docs);
  List(root, 0);
  Release(docs);
  Release(root);
  lib_printf("host closed %d\n", !HostOpen());

  void* plain = RuntimeGetFolderItem(QN_STRING("virtual_volumes.txt"), 0);
  void* text = FolderItemCreateTextFile(plain);
  TextOutputStreamWriteLine(text, QN_STRING("no volume"));
  Release(text);
  lib_printf("not a volume nil %d\n", FolderItemOpenAsVirtualVolume(plain) == 0);
  FolderItemDelete(plain);
  Release(plain);
  FolderItemDelete(host);
  Release(host);
  lib_fflush(0);
  RuntimeExit();
}
