/* Blowfish on MemoryBlocks, called by name as compiled code calls the
 * runtime: a _Blowfish object keyed with a text enciphers a 16-byte block
 * (little-endian, the default) and deciphers it again; a second block with
 * LittleEndian False is enciphered with a published test key. Every block
 * is printed as hex after each step. Then a 7-byte block, and a Long read
 * past the end of a block, raise into the application's own handlers. */
#include "QNRuntime.h"
#include "QNTry.h"

QN_LIBC(int, printf, (const char*, ...));

void* newMemoryBlock(int32_t size);
int32_t memoryBlockGetSize(void* block, int32_t parameter);
void memoryBlockNewConstructor(void* block, int32_t size);
void boolSetter(void* object, int32_t offset, int32_t value);
int32_t memoryGetByte(void* block, int32_t offset);
void memorySetString(void* block, int32_t offset, int32_t length, const QNString* text);
QNString* memoryGetString(void* block, int32_t offset, int32_t length);
void memorySetLong(void* block, int32_t offset, int32_t value);
void BlowfishInitialize(void* cipher, const QNString* key);
void BlowfishEncipherByBlock(void* cipher, void* block);
void BlowfishDecipherByBlock(void* cipher, void* block);
int32_t memoryGetLong(void* block, int32_t offset);

static void* gCipher;

static void EncipherBlock(void* block) { BlowfishEncipherByBlock(gCipher, block); }

static void ReadLongAtOne(void* block) { memoryGetLong(block, 1); }

static void Report(const char* what, void* e) {
  lib_printf("%s: ", what);
  if (!e) {
    lib_printf("nothing raised\n");
    return;
  }
  RuntimeExceptionObject* x = (RuntimeExceptionObject*)e;
  lib_printf("%s '%s'\n", QN_TEXT(x->header.runtimeClass->className),
             x->message ? QN_TEXT(x->message) : "");
  RuntimeUnlockObject(e);
}

/* The LittleEndian property's field, as the class's property row gives it. */
static int32_t LittleEndianField(void* block) {
  PropertyEntry* p = QNFindProperty(block, "LittleEndian");
  return p ? p->parameter : -1;
}

static void PrintHex(const char* label, void* block) {
  int32_t size = memoryBlockGetSize(block, 0);
  lib_printf("%s:", label);
  for (int32_t i = 0; i < size; i++) lib_printf(" %02X", (unsigned)memoryGetByte(block, i));
  lib_printf("\n");
}

void AppMain(void) {
  RuntimeInit();
  RuntimeInitExternalClasses();
  RuntimeClass* blockClass = RuntimeLookupClass(QN_STRING("MemoryBlock"));
  RuntimeClass* cipherClass = RuntimeLookupClass(QN_STRING("_Blowfish"));
  if (!blockClass || !cipherClass) {
    lib_printf("classes missing\n");
    RuntimeExit();
    return;
  }

  void* cipher = RuntimeNewObject(cipherClass);
  BlowfishInitialize(cipher, QN_STRING("secret key"));
  void* block = RuntimeNewObject(blockClass);
  memoryBlockNewConstructor(block, 16);
  memorySetString(block, 0, 16, QN_STRING("Hello, Blowfish!"));
  PrintHex("plain", block);
  BlowfishEncipherByBlock(cipher, block);
  PrintHex("enciphered", block);
  BlowfishDecipherByBlock(cipher, block);
  PrintHex("deciphered", block);
  QNString* text = memoryGetString(block, 0, 16);
  lib_printf("text: %s\n", QN_TEXT(text));
  RuntimeUnlockString(text);

  /* Key FEDCBA9876543210, plain text 0123456789ABCDEF, most significant
   * byte first. */
  void* vectorCipher = RuntimeNewObject(cipherClass);
  BlowfishInitialize(vectorCipher, QN_STRING_IN("\xFE\xDC\xBA\x98\x76\x54\x32\x10", 8, QN_ENCODING_UNKNOWN));
  void* vector = newMemoryBlock(8);
  boolSetter(vector, LittleEndianField(block), 0);
  memorySetLong(vector, 0, 0x01234567);
  memorySetLong(vector, 4, (int32_t)0x89ABCDEF);
  PrintHex("vector plain", vector);
  BlowfishEncipherByBlock(vectorCipher, vector);
  PrintHex("vector enciphered", vector);

  /* Blocks that cannot be used, raising into the handlers above. */
  gCipher = cipher;
  void* seven = newMemoryBlock(7);
  Report("7 bytes", TryCall(EncipherBlock, seven));
  PrintHex("7 bytes after", seven);
  void* four = newMemoryBlock(4);
  Report("Long(1) of 4 bytes", TryCall(ReadLongAtOne, four));

  RuntimeUnlockObject(four);
  RuntimeUnlockObject(seven);
  RuntimeUnlockObject(vector);
  RuntimeUnlockObject(vectorCipher);
  RuntimeUnlockObject(block);
  RuntimeUnlockObject(cipher);
  lib_printf("done\n");
  RuntimeExit();
}
