/* Files through the dialect's FolderItem, text streams and BinaryStream, as
 * compiled code calls them: a text file beside the application, lines with
 * every kind of ending, typed binary values in both byte orders, short
 * reads, Permissions, SpecialFolder, and failures that are results. The
 * driver (tests/e2e/test_file_streams.py) runs it in a temporary folder and
 * checks what it printed and the bytes it left on disk. */
#include "QNRuntime.h"
#include "QNTry.h"

QN_LIBC(int, printf, (const char*, ...));
QN_LIBC(int, fflush, (void*));

/* These prototypes are written by hand, and C does not check them against the runtime's
   definitions at link time, so a changed parameter list must be changed here too. */
void RuntimeInitExternalClasses(void);
void RuntimeUnlockObject(void* object);
void RuntimeUnlockString(const QNString* s);
void* RuntimeNewObject(RuntimeClass* c);
void stringSetter(void* o, int32_t offset, const QNString* value);
const QNString* stringGetter(void* o, int32_t offset);
void PermissionsCtor(void* self, int32_t mode);
int32_t FolderItemGetPermissions(void* item);
void FolderItemSetPermissionsInteger(void* item, int32_t mode);
void FolderItemSetPermissionsClass(void* item, void* permissions);
int32_t BinaryStreamGetLength(void* stream, int32_t unused);
void BinaryStreamSetPosition(void* stream, int32_t unused, int32_t position);

void* RuntimeGetFolderItem(const QNString* path, int32_t pathMode);
void* FolderChild(void* folder, const QNString* name);
void FolderItemCreateAsFolder(void* item);
void FolderItemDelete(void* item);
const QNString* fileAbsolutePathGetter(void* item, int32_t unused);
int32_t FolderItemGetLastError(void* item, int32_t unused);
const QNString* fileMacTypeGetter(void* item, int32_t unused);
void fileMacTypeSetter(void* item, int32_t unused, const QNString* code);
void FolderItemPathCtor(void* self, const QNString* path, int32_t pathMode);
int32_t FolderItemGetPathCString(char* buffer, void* item, int32_t size);

void* FolderItemCreateTextFile(void* item);
void* FolderItemOpenTextFile(void* item);
void* FolderItemAppendTextFile(void* item);
void TextOutputStreamWriteLine(void* stream, const QNString* line);
void TextOutputStreamClose(void* stream);
const QNString* TextInputStreamReadLine(void* stream, void* encoding);
const QNString* TextInputStreamRead(void* stream, int32_t count, void* encoding);
const QNString* TextInputStreamReadAll(void* stream, void* encoding);
char TextInputStreamEOF(void* stream);
int32_t TextInputStreamGetPosition(void* stream, int32_t unused);
void TextInputStreamSetPosition(void* stream, int32_t unused, int32_t position);
void TextInputStreamClose(void* stream);

void* FolderItemCreateBinaryFile(void* item, const QNString* type);
void* FolderItemOpenBinaryFile(void* item, char readWrite);
void BinaryStreamWriteShort(void* stream, int32_t value);
void BinaryStreamWriteLong(void* stream, int32_t value);
void BinaryStreamWriteByte(void* stream, int32_t value);
void BinaryStreamWritePString(void* stream, const QNString* text);
void BinaryStreamWrite(void* stream, const QNString* text);
int32_t BinaryStreamReadLong(void* stream);
int32_t BinaryStreamReadShort(void* stream);
const QNString* BinaryStreamReadPString(void* stream, void* encoding);
char BinaryStreamEOF(void* stream);
int32_t BinaryStreamGetPosition(void* stream, int32_t unused);
void BinaryStreamClose(void* stream);

void* systemGetSpecialFoldersClass(void);
void* GetSpecialFolderFromCode(void* module, const QNString* text);

/* The text of a string the runtime handed over, then released. */
static void PrintText(const char* label, const QNString* s) {
  /* A null string and an empty one both print as "[]"; the test for null keeps QN_TEXT from being
     applied to a null pointer. */
  lib_printf("%s [%s]\n", label, s ? QN_TEXT(s) : "");
  RuntimeUnlockString(s);
}

/* Sets a string property by name: the entry found for the object supplies both the setter and the
   parameter that setter expects. A name that is not found leaves the object unchanged and prints
   nothing. */
static void SetStringProperty(void* object, const char* name, const QNString* value) {
  PropertyEntry* p = QNFindProperty(object, name);
  if (p) ((void (*)(void*, int32_t, const QNString*))p->setter)(object, p->parameter, value);
}

/* Must run before BinaryFiles, Permissions and Failures, because the docs folder they use through
   relative paths is created here. */
static void TextFiles(void) {
  void* docs = RuntimeGetFolderItem(QN_STRING("docs"), 0);
  FolderItemCreateAsFolder(docs);
  void* a = RuntimeGetFolderItem(QN_STRING("docs/a.txt"), 0);
  PrintText("path", fileAbsolutePathGetter(a, 0));
  void* out = FolderItemCreateTextFile(a);
  TextOutputStreamWriteLine(out, QN_STRING("one"));
  TextOutputStreamWriteLine(out, QN_STRING("two"));
  /* The delimiter is changed on the open stream between two writes, so "one" and "two" are written
     under the initial delimiter and "three" under CR LF. */
  SetStringProperty(out, "Delimiter", QN_STRING("\r\n"));
  TextOutputStreamWriteLine(out, QN_STRING("three"));
  TextOutputStreamClose(out);
  RuntimeUnlockObject(out);

  /* Every kind of line ending, the last line without one. */
  void* lines = FolderChild(docs, QN_STRING("lines.txt"));
  /* Written through a binary stream so that the mixed line endings are given byte for byte, with
     no delimiter added by WriteLine. */
  void* raw = FolderItemCreateBinaryFile(lines, QN_STRING("text"));
  /* Eight bytes. With CR LF counted as one ending, the lines start at offsets 0, 3, 5 and 7, and
     the data ends at 8, which gives the four reads of the loop below. */
  BinaryStreamWrite(raw, QN_STRING("a\r\nb\rc\nd"));
  BinaryStreamClose(raw);
  RuntimeUnlockObject(raw);
  void* in = FolderItemOpenTextFile(lines);
  /* Counts of zero and below zero are tried before any line is read, so the positions printed by
     the loop also show whether these calls consumed anything. */
  PrintText("read 0", TextInputStreamRead(in, 0, 0));
  PrintText("read -1", TextInputStreamRead(in, -1, 0));
  for (int i = 0; i < 4; ++i) {
    /* The line is read in a statement of its own because C leaves the order of evaluating
       arguments open; position and EOF must be asked after the read. */
    const QNString* line = TextInputStreamReadLine(in, 0);
    lib_printf("line [%s] at %d eof %d\n", line ? QN_TEXT(line) : "",
               (int)TextInputStreamGetPosition(in, 0), (int)TextInputStreamEOF(in));
    RuntimeUnlockString(line);
  }
  PrintText("after the end", TextInputStreamReadLine(in, 0));
  /* A position before the start of the file. The getter then shows where the stream ended up, and
     ReadAll reads on from there. */
  TextInputStreamSetPosition(in, 0, -5);
  lib_printf("repositioned at %d\n", (int)TextInputStreamGetPosition(in, 0));
  PrintText("all", TextInputStreamReadAll(in, 0));
  /* Closed but not yet released, so the object still exists for the read on a closed stream that
     follows. */
  TextInputStreamClose(in);
  PrintText("closed", TextInputStreamReadLine(in, 0));
  RuntimeUnlockObject(in);

  /* Appending to a file that does not exist makes it. */
  void* fresh = FolderChild(docs, QN_STRING("appended.txt"));
  void* more = FolderItemAppendTextFile(fresh);
  TextOutputStreamWriteLine(more, QN_STRING("first"));
  TextOutputStreamClose(more);
  RuntimeUnlockObject(more);
  /* The second stream is opened after the first was closed, so this append meets a file that
     already exists and holds "first". */
  more = FolderItemAppendTextFile(fresh);
  TextOutputStreamWriteLine(more, QN_STRING("second"));
  RuntimeUnlockObject(more); /* its finalizer closes it */

  RuntimeUnlockObject(fresh);
  RuntimeUnlockObject(lines);
  RuntimeUnlockObject(a);
  RuntimeUnlockObject(docs);
}

static void BinaryFiles(void) {
  void* file = RuntimeGetFolderItem(QN_STRING("docs/values.bin"), 0);
  void* out = FolderItemCreateBinaryFile(file, QN_STRING("data"));
  /* 258 is 0x0102: bytes 01 02 with the high byte first, 02 01 with the low byte first. Read in
     the wrong order it would come back as 513, so a mix-up shows. */
  BinaryStreamWriteShort(out, 258);
  QNSetIntProperty(out, "LittleEndian", 1);
  BinaryStreamWriteShort(out, 258);
  /* -2 is FF FF FF FE with the high byte first and FE FF FF FF with the low byte first; the wrong
     order would give -16777217. */
  BinaryStreamWriteLong(out, -2);
  QNSetIntProperty(out, "LittleEndian", 0);
  BinaryStreamWriteLong(out, -2);
  /* The text has 300 characters, more than the 255 that one length byte can express, so this write
     goes past the limit of the format. */
  BinaryStreamWritePString(
      out, QN_STRING("0123456789012345678901234567890123456789012345678901234567890123456789"
                     "0123456789012345678901234567890123456789012345678901234567890123456789"
                     "0123456789012345678901234567890123456789012345678901234567890123456789"
                     "0123456789012345678901234567890123456789012345678901234567890123456789"
                     "01234567890123456789"));
  /* A length byte that promises more than follows. */
  BinaryStreamWriteByte(out, 10);
  /* Three bytes follow where the length byte says ten, and they are the last of the file, so the
     reader meets the end inside the string. */
  BinaryStreamWrite(out, QN_STRING("xyz"));
  BinaryStreamClose(out);
  RuntimeUnlockObject(out);

  /* The file does not record its byte order, so the reads must follow the order of the writes and
     switch LittleEndian at the same points. */
  void* in = FolderItemOpenBinaryFile(file, 0);
  lib_printf("short %d\n", (int)BinaryStreamReadShort(in));
  QNSetIntProperty(in, "LittleEndian", 1);
  lib_printf("little short %d\n", (int)BinaryStreamReadShort(in));
  lib_printf("little long %d\n", (int)BinaryStreamReadLong(in));
  QNSetIntProperty(in, "LittleEndian", 0);
  lib_printf("long %d\n", (int)BinaryStreamReadLong(in));
  const QNString* p = BinaryStreamReadPString(in, 0);
  lib_printf("pstring length %d\n", p ? (int)p->mLength : 0);
  RuntimeUnlockString(p);
  p = BinaryStreamReadPString(in, 0);
  lib_printf("cut pstring [%s] length %d eof %d\n", p ? QN_TEXT(p) : "", p ? (int)p->mLength : 0,
             (int)BinaryStreamEOF(in));
  RuntimeUnlockString(p);
  /* Leaves three bytes before the end, one fewer than a long needs. Value and position are then
     fetched in separate statements, so that the position is the one after the short read. */
  BinaryStreamSetPosition(in, 0, BinaryStreamGetLength(in, 0) - 3);
  int32_t value = BinaryStreamReadLong(in);
  int32_t at = BinaryStreamGetPosition(in, 0);
  lib_printf("long of three %d at %d of %d eof %d\n", (int)value, (int)at,
             (int)BinaryStreamGetLength(in, 0), (int)BinaryStreamEOF(in));
  BinaryStreamClose(in);
  /* The stream object is still held after Close, so the value, EOF and length printed next are the
     answers of a closed stream. */
  value = BinaryStreamReadLong(in);
  lib_printf("closed long %d eof %d length %d\n", (int)value, (int)BinaryStreamEOF(in),
             (int)BinaryStreamGetLength(in, 0));
  RuntimeUnlockObject(in);
  RuntimeUnlockObject(file);
}

static void Permissions(void) {
  void* p = RuntimeNewObject(RuntimeLookupClass(QN_STRING("Permissions")));
  /* 493 is decimal for octal 0755: everything for the owner, read and execute for group and
     others. The bits in the order of kBits are therefore 1 1 1 1 0 1 1 0 1, with the sticky bit 0. */
  PermissionsCtor(p, 493);
  static const char* const kBits[] = {"OwnerRead", "OwnerWrite", "OwnerExecute", "GroupRead",
                                      "GroupWrite", "GroupExecute", "OthersRead", "OthersWrite",
                                      "OthersExecute", "StickyBit"};
  lib_printf("permissions");
  /* Boolean properties: their getters answer in the low byte only, which is
   * all compiled code reads. */
  for (unsigned i = 0; i < sizeof kBits / sizeof kBits[0]; ++i)
    lib_printf(" %s=%d", kBits[i], (QNGetIntProperty(p, kBits[i]) & 0xFF) ? 1 : 0);
  lib_printf("\n");
  /* Adding group write (020) and dropping owner execute (0100) turns 0755 into 0675, a mode that
     differs from the constructor's in both directions. */
  QNSetIntProperty(p, "GroupWrite", 1);
  QNSetIntProperty(p, "OwnerExecute", 0);
  /* Needs the file that BinaryFiles left behind. The modes print in octal, to be compared with
     0675 and then 0644. */
  void* file = RuntimeGetFolderItem(QN_STRING("docs/values.bin"), 0);
  FolderItemSetPermissionsClass(file, p);
  lib_printf("file mode %o\n", (unsigned)FolderItemGetPermissions(file));
  FolderItemSetPermissionsInteger(file, 0644);
  lib_printf("file mode %o\n", (unsigned)FolderItemGetPermissions(file));
  RuntimeUnlockObject(file);
  RuntimeUnlockObject(p);
}

static void SpecialFolders(void) {
  void* module = systemGetSpecialFoldersClass();
  void* home = QNGetObjectProperty(module, "UserHome");
  PrintText("user home", home ? fileAbsolutePathGetter(home, 0) : 0);
  RuntimeUnlockObject(home);
  void* desktop = QNGetObjectProperty(module, "Desktop");
  lib_printf("desktop nil %d\n", desktop == 0);
  /* The length is passed explicitly because the code contains zero bytes; measured as a C string
     it would be two bytes long instead of four. */
  void* byCode = GetSpecialFolderFromCode(module, QN_STRING_IN("\x12\x04\0\0", 4, QN_ENCODING_UNKNOWN));
  PrintText("by code", byCode ? fileAbsolutePathGetter(byCode, 0) : 0);
  RuntimeUnlockObject(byCode);
  /* One byte where the call above passes four, to show what a code that is too short gives. */
  void* shortCode = GetSpecialFolderFromCode(module, QN_STRING_IN("\x11", 1, QN_ENCODING_UNKNOWN));
  lib_printf("short code nil %d\n", shortCode == 0);
  RuntimeUnlockObject(module);
}

static void RelativeShellPath(void* unused) { RuntimeGetFolderItem(QN_STRING("docs"), 1); }

/* Path mode 3 given to the constructor, which has no result that could be nil. Failures passes the
   same mode to RuntimeGetFolderItem, where the result is compared with nil. */
static void InvalidPath(void* unused) {
  void* item = RuntimeNewObject(RuntimeLookupClass(QN_STRING("FolderItem")));
  FolderItemPathCtor(item, QN_STRING("docs"), 3);
  RuntimeUnlockObject(item);
}

/* Prints and releases what TryCall returned. With no exception the label is followed by "[]". The
   message is fetched at offset 28, which has to match the layout of the exception object, and
   before that object is released. */
static void PrintCaught(const char* label, void* e) {
  const QNString* message = e ? stringGetter(e, 28) : 0;
  PrintText(label, message);
  if (e) RuntimeUnlockObject(e);
}

static void Failures(void) {
  PrintCaught("shell path", TryCall(RelativeShellPath, 0));
  PrintCaught("constructor", TryCall(InvalidPath, 0));
  lib_printf("mode 3 nil %d\n", RuntimeGetFolderItem(QN_STRING("docs"), 3) == 0);

  /* The same missing item is opened as text and then as binary, and its last error is read after
     each attempt, before another operation on the item can replace it. */
  void* missing = RuntimeGetFolderItem(QN_STRING("docs/missing.txt"), 0);
  void* in = FolderItemOpenTextFile(missing);
  lib_printf("missing nil %d error %d\n", in == 0, (int)FolderItemGetLastError(missing, 0));
  in = FolderItemOpenBinaryFile(missing, 0);
  lib_printf("missing binary nil %d error %d\n", in == 0, (int)FolderItemGetLastError(missing, 0));
  RuntimeUnlockObject(missing);

  void* docs = RuntimeGetFolderItem(QN_STRING("docs"), 0);
  in = FolderItemOpenTextFile(docs);
  lib_printf("folder nil %d error %d\n", in == 0, (int)FolderItemGetLastError(docs, 0));

  /* Eight bytes leave room for seven characters and the terminator, while the absolute path of
     docs is usually longer. The buffer is printed with %s, so it has to be terminated even when
     the path does not fit. */
  char small[8];
  char large[4096];
  int32_t fits = FolderItemGetPathCString(small, docs, sizeof small);
  lib_printf("small buffer %d [%s]\n", (int)fits, small);
  lib_printf("large buffer %d\n", (int)FolderItemGetPathCString(large, docs, sizeof large));
  /* A Mac type code has four characters; this one has two, and the getter shows what the item
     answers afterwards. */
  fileMacTypeSetter(docs, 0, QN_STRING("ab"));
  PrintText("mac type", fileMacTypeGetter(docs, 0));
  RuntimeUnlockObject(docs);
}

/* The runtime and its external classes are set up before any test, and the tests keep this order
   because later ones use files of earlier ones. Flushing before RuntimeExit means the printed
   lines do not depend on how the process ends. */
void AppMain(void) {
  RuntimeInit();
  RuntimeInitExternalClasses();
  TextFiles();
  BinaryFiles();
  Permissions();
  SpecialFolders();
  Failures();
  lib_fflush(0);
  RuntimeExit();
}
