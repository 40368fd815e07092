/* The four string entry points of the runtime, called by name the way
 * compiled code calls them, on constant string records of the image:
 * RuntimeLockString, RuntimeUnlockString, RuntimeLockUnlockStrings and
 * RuntimeAddString. Checks texts, lengths, length bytes, encodings and
 * reference counts, and that the records the runtime made are given back
 * to its allocator. Prints one line per check ("name: ok" or "name: WRONG")
 * and "done" at the end. */
#include "QNApp.h"

QN_LIBC(int, printf, (const char*, ...));
QN_LIBC(int, memcmp, (const void*, const void*, unsigned));

QNString* RuntimeLockString(const QNString* s);
void RuntimeLockUnlockStrings(const QNString* newString, const QNString* oldString);
QNString* RuntimeAddString(const QNString* a, const QNString* b);
uint32_t RuntimeDebugMemoryUsed(void);

static int gWrong;

static void Check(const char* what, int ok) {
  lib_printf("%s: %s\n", what, ok ? "ok" : "WRONG");
  if (!ok) ++gWrong;
}

static int SameText(const QNString* s, const char* text, int32_t length) {
  return s && s->mLength == length && lib_memcmp(QN_TEXT(s), text, (unsigned)length) == 0 &&
         QN_TEXT(s)[length] == 0 && s->mBuffer[0] == (length > 255 ? 255 : length);
}

void AppMain(void) {
  RuntimeInit();
  const QNString* hello = QN_STRING("Hello, ");
  const QNString* world = QN_STRING("world");
  const QNString* cafe = QN_STRING_IN("caf\xC3\xA9", 5, QN_ENCODING_UTF8);
  const QNString* latin = QN_STRING_IN("\xE9t\xE9", 3, QN_ENCODING_ISO_LATIN1);
  const QNString* raw = QN_STRING_IN("\xE9", 1, QN_ENCODING_UNKNOWN);
  const QNString* japanese = QN_STRING_IN("\x82\xA0", 2, QN_ENCODING_MAC_JAPANESE);
  uint32_t memoryBefore = RuntimeDebugMemoryUsed();

  /* Lock and unlock. */
  QNString* locked = RuntimeLockString(hello);
  Check("lock returns the record", locked == hello);
  Check("lock adds a reference", hello->mRefCount == QN_CONSTANT_REFCOUNT + 1);
  RuntimeUnlockString(hello);
  Check("unlock drops it", hello->mRefCount == QN_CONSTANT_REFCOUNT);
  Check("lock of nil is nil", RuntimeLockString(0) == 0);
  RuntimeUnlockString(0);

  /* Concatenation of two ASCII constants. */
  QNString* sum = RuntimeAddString(hello, world);
  Check("add: text", SameText(sum, "Hello, world", 12));
  Check("add: encoding ASCII", sum && sum->mEncoding == QN_ENCODING_ASCII);
  Check("add: a new record with one reference", sum && sum != hello && sum->mRefCount == 1);
  Check("add: arguments keep their counts",
        hello->mRefCount == QN_CONSTANT_REFCOUNT && world->mRefCount == QN_CONSTANT_REFCOUNT);

  /* An empty side hands back the other record with one more reference. */
  QNString* same = RuntimeAddString(world, 0);
  Check("add nil: same record", same == world && world->mRefCount == QN_CONSTANT_REFCOUNT + 1);
  RuntimeUnlockString(same);
  same = RuntimeAddString(0, world);
  Check("nil add: same record", same == world && world->mRefCount == QN_CONSTANT_REFCOUNT + 1);
  RuntimeUnlockString(same);
  Check("nil add nil: nil", RuntimeAddString(0, 0) == 0);

  /* Assignment: holder = sum; holder = holder; holder = nil. */
  const QNString* holder = 0;
  RuntimeLockUnlockStrings(sum, holder);
  holder = sum;
  Check("assign: locks the new one", sum->mRefCount == 2);
  RuntimeLockUnlockStrings(holder, holder);
  Check("assign to itself: unchanged", sum->mRefCount == 2);
  RuntimeLockUnlockStrings(world, holder);
  holder = world;
  Check("assign over: unlocks the old one", sum->mRefCount == 1 &&
                                                world->mRefCount == QN_CONSTANT_REFCOUNT + 1);
  RuntimeLockUnlockStrings(0, holder);
  holder = 0;
  Check("assign nil: unlocks", world->mRefCount == QN_CONSTANT_REFCOUNT);

  /* Encodings of concatenations. */
  QNString* mixed = RuntimeAddString(hello, cafe);
  Check("ASCII + UTF-8: UTF-8 without conversion",
        SameText(mixed, "Hello, caf\xC3\xA9", 12) && mixed->mEncoding == QN_ENCODING_UTF8);
  QNString* converted = RuntimeAddString(latin, cafe);
  Check("Latin-1 + UTF-8: converted to UTF-8",
        SameText(converted, "\xC3\xA9t\xC3\xA9" "caf\xC3\xA9", 10) &&
            converted->mEncoding == QN_ENCODING_UTF8);
  QNString* unknown = RuntimeAddString(raw, cafe);
  Check("unknown + UTF-8: joined as they are, unknown",
        SameText(unknown, "\xE9" "caf\xC3\xA9", 6) && unknown->mEncoding == QN_ENCODING_UNKNOWN);
  /* The runtime's one-entry conversion cache keeps a reference to the last
   * source it converted (latin) until the next conversion. */
  Check("constants unchanged", cafe->mRefCount == QN_CONSTANT_REFCOUNT &&
                                   (latin->mRefCount == QN_CONSTANT_REFCOUNT ||
                                    latin->mRefCount == QN_CONSTANT_REFCOUNT + 1) &&
                                   SameText(latin, "\xE9t\xE9", 3) &&
                                   latin->mEncoding == QN_ENCODING_ISO_LATIN1);

  /* A long text: the length byte stops at 255. */
  QNString* longer = RuntimeAddString(sum, sum);
  int i;
  for (i = 0; i < 5; i++) {
    QNString* next = RuntimeAddString(longer, longer);
    RuntimeUnlockString(longer);
    longer = next;
  }
  Check("768 bytes: length and length byte 255",
        longer && longer->mLength == 768 && longer->mBuffer[0] == 255 &&
            QN_TEXT(longer)[768] == 0);

  /* A text whose encoding has no conversion name (Mac Japanese) cannot be
   * brought to UTF-8: the Latin-1 side is converted, the other is not, and
   * the two are joined as they then stand, tagged unknown. */
  QNString* unconvertible = RuntimeAddString(latin, japanese);
  Check("Latin-1 + no conversion name: joined as they stand, unknown",
        SameText(unconvertible, "\xC3\xA9t\xC3\xA9\x82\xA0", 7) &&
            unconvertible->mEncoding == QN_ENCODING_UNKNOWN);

  RuntimeUnlockString(unconvertible);
  RuntimeUnlockString(longer);
  RuntimeUnlockString(unknown);
  RuntimeUnlockString(converted);
  RuntimeUnlockString(mixed);
  RuntimeUnlockString(sum);
  /* The runtime's one-entry conversion cache now holds only the Mac
   * Japanese constant (its source and its unconverted result), so every
   * byte that the runtime allocated for the application is back. */
  Check("records given back", RuntimeDebugMemoryUsed() == memoryBefore);
  lib_printf("done, %d wrong\n", gWrong);
  RuntimeExit();
}
