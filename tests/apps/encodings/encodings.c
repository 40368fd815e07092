/* Text encodings through the classes, as compiled code uses them: the
 * Encodings module's properties read through its class's property table,
 * TextConverter objects made with GetTextConverter that carry a text from
 * UTF-8 to UTF-16, on to ISO Latin-9 and back to UTF-8, ConvertEncoding,
 * TextEncoding.Chr, Equals and internetName, GuessJapaneseEncoding and
 * Encoding. Prints the bytes and encoding of every result; then does it all
 * again silently and checks that the second round gave every byte back to
 * the runtime's allocator (the first one fills the shared caches). */
#include "QNRuntime.h"

/* Sends one short text through a chain of conversions and prints each result, then repeats the
   whole round muted to compare the allocator's totals. ConvertAndPrint owns a reference to
   everything it gets back, strings and encoding objects alike, and drops them together at its end.
   Only the converters go earlier, inside Through. The memory check depends on this bookkeeping: a
   new result that is missing from the release lists shows up as memory kept. */
QN_LIBC(int, printf, (const char*, ...));
QN_LIBC(int, memcmp, (const void*, const void*, unsigned));

void* GetEncodingsObject(void);
void* EncodingsGetFromCode(void* module, int32_t code);
void* getTextConverter(void* input, void* output);
const QNString* textConverterConvert(void* converter, const QNString* text);
const QNString* StringConvertEncoding(const QNString* text, void* encoding);
void* StringGetEncoding(const QNString* text);
const QNString* TextEncodingChr(void* encoding, int32_t codePoint);
int32_t TextEncodingEquals(void* a, void* b);
void* guessJapaneseEncoding(const QNString* text);
uint32_t GetEncodingFromTEObject(void* encoding);
uint32_t RuntimeDebugMemoryUsed(void);

static int gQuiet;
/* The do-while makes the macro a single statement, so it can stand as the body of a loop or an if.
   While gQuiet is set the arguments are not evaluated either, so calls written inside SAY do not
   run in the second round. */
#define SAY(...)                               \
  do {                                         \
    if (!gQuiet) lib_printf(__VA_ARGS__);      \
  } while (0)

/* Encodings.<name>, read through the module's getter row. */
static void* Encoding(void* module, const char* name) {
  PropertyEntry* p = QNFindProperty(module, name);
  if (!p) {
    SAY("no property Encodings.%s\n", name);
    return 0;
  }
  /* The row stores an untyped getter and the parameter to pass it. The cast must match the
     getter's real signature, here one that returns an object, to which the caller then owns a
     reference. */
  return ((void* (*)(void*, int32_t))p->getter)(module, p->parameter);
}

/* The same lookup for a property that returns text; null when there is no such property. The
   caller releases the string. */
static const QNString* PropertyString(void* object, const char* name) {
  PropertyEntry* p = QNFindProperty(object, name);
  return p ? ((const QNString* (*)(void*, int32_t))p->getter)(object, p->parameter) : 0;
}

static void PrintBytes(const char* what, const QNString* s) {
  SAY("%s (%08X):", what, s ? s->mEncoding : QN_ENCODING_ASCII);
  /* The text starts at mBuffer[1], and mLength counts bytes, not characters. A null string prints
     as ASCII with no bytes. */
  for (int32_t i = 0; s && i < s->mLength; ++i) SAY(" %02X", s->mBuffer[1 + i]);
  SAY("\n");
}

/* Lengths are compared first so that memcmp stays inside both texts. The encoding is not compared;
   callers who care must check it themselves. A null on either side counts as different. */
static int SameBytes(const QNString* a, const QNString* b) {
  return a && b && a->mLength == b->mLength &&
         lib_memcmp(QN_TEXT(a), QN_TEXT(b), (unsigned)a->mLength) == 0;
}

/* The text through one converter; the converter is released. */
static const QNString* Through(void* converter, const QNString* text, const char* what) {
  /* Takes over the caller's reference to the converter, so a fresh one can be passed in directly.
     The result must outlive the converter, as it is returned after the release. */
  const QNString* out = textConverterConvert(converter, text);
  PrintBytes(what, out);
  RuntimeUnlockObject(converter);
  return out;
}

static void ConvertAndPrint(void) {
  void* module = GetEncodingsObject();
  void* utf8 = Encoding(module, "UTF8");
  void* utf16 = Encoding(module, "UTF16");
  void* latin9 = Encoding(module, "ISOLatin9");
  void* latin1 = Encoding(module, "ISOLatin1");

  /* "Grüße € café" */
  const QNString* source =
      QN_STRING_IN("Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC caf\xC3\xA9", 17, QN_ENCODING_UTF8);
  /* The source literal is split after \x9F because the following e is a hex digit and would join
     the escape. Its 12 characters take 17 bytes: two each for ü, ß and é, three for the euro sign. */
  PrintBytes("source", source);
  const QNString* wide = Through(getTextConverter(utf8, utf16), source, "UTF-8 to UTF-16");
  const QNString* euro = Through(getTextConverter(utf16, latin9), wide, "UTF-16 to ISO Latin-9");
  /* Latin-9 has a euro sign, so nothing is lost on the way and the 17 source bytes should come
     back. */
  const QNString* back = Through(getTextConverter(latin9, utf8), euro, "ISO Latin-9 to UTF-8");
  SAY("round trip: %s\n", SameBytes(back, source) ? "same bytes" : "DIFFERENT");
  /* Latin-1 has no euro sign, so this shows what the converter does with a character its target
     lacks. */
  const QNString* noEuro = Through(getTextConverter(utf8, latin1), source, "UTF-8 to ISO Latin-1");

  const QNString* converted = StringConvertEncoding(source, utf16);
  /* SameBytes fails on null, so mEncoding is read only from a string that exists. */
  int sameAsConverter = SameBytes(converted, wide) && converted->mEncoding == QN_ENCODING_UTF16;
  SAY("ConvertEncoding to UTF-16: %s\n", sameAsConverter ? "as the converter" : "DIFFERENT");

  /* U+00E9 is é: C3 A9 in UTF-8, and a single two-byte unit in UTF-16. */
  const QNString* chr8 = TextEncodingChr(utf8, 0xE9);
  const QNString* chr16 = TextEncodingChr(utf16, 0xE9);
  PrintBytes("Chr(&hE9) in UTF-8", chr8);
  PrintBytes("Chr(&hE9) in UTF-16", chr16);

  void* utf8Again = Encoding(module, "UTF8");
  void* latin1Again = Encoding(module, "ISOLatin1");
  SAY("Encodings.UTF8 twice: %s\n", utf8Again == utf8 ? "same object" : "DIFFERENT");
  /* Only the low byte of the answer is tested; whatever stands in the upper bytes is ignored. */
  SAY("Encodings.ISOLatin1 twice: %s, %s\n", latin1Again != latin1 ? "two objects" : "one",
             (TextEncodingEquals(latin1, latin1Again) & 0xFF) ? "Equals" : "NOT Equals");
  /* Compared by pointer, so this passes only if the lookup by code returns the very object that
     the property gave. */
  void* fromCode = EncodingsGetFromCode(module, 0x8000100);
  SAY("GetFromCode(&h8000100): %s\n", fromCode == utf8 ? "Encodings.UTF8" : "DIFFERENT");
  void* ofText = StringGetEncoding(euro);
  SAY("Encoding of the Latin-9 text: %08X\n", GetEncodingFromTEObject(ofText));

  void* shiftJIS = Encoding(module, "ShiftJIS");
  const QNString* name = PropertyString(shiftJIS, "internetName");
  SAY("Encodings.ShiftJIS.internetName: %s\n", name ? QN_TEXT(name) : "");
  /* The text is marked as having an unknown encoding, so the guess has only the bytes to go on. In
     Shift-JIS, 82 A0 is one two-byte character. */
  void* guess = guessJapaneseEncoding(QN_STRING_IN("\x82\xA0", 2, QN_ENCODING_UNKNOWN));
  SAY("GuessJapaneseEncoding(82 A0): %u\n", GetEncodingFromTEObject(guess));

  /* The loop bounds below are written out, so they must grow with these lists. The source is
     absent because it is a literal. */
  const QNString* strings[] = {wide, euro, back, noEuro, converted, chr8, chr16, name};
  for (int i = 0; i < 8; ++i) RuntimeUnlockString(strings[i]);
  /* utf8, utf8Again and fromCode may be one object, but each call gave its own reference, so each
     is released. */
  void* objects[] = {module, utf8, utf16, latin9, latin1, utf8Again, latin1Again,
                     fromCode, ofText, shiftJIS, guess};
  for (int i = 0; i < 11; ++i) RuntimeUnlockObject(objects[i]);
}

void AppMain(void) {
  RuntimeInit();
  RuntimeInitExternalClasses();
  const char* names[] = {"TextEncoding", "TextConverter", "_Encodings"};
  /* Lookups take string records made from literals, so this list must keep the order of the plain
     names used for printing. */
  const QNString* nameRecords[] = {QN_STRING("TextEncoding"), QN_STRING("TextConverter"),
                                   QN_STRING("_Encodings")};
  for (int i = 0; i < 3; ++i)
    lib_printf("class %s: %s\n", names[i],
               RuntimeLookupClass(nameRecords[i]) ? "found" : "MISSING");
  ConvertAndPrint();
  /* Measured only after a full round, so what the first one leaves in the caches is already part
     of the baseline. */
  uint32_t memoryBefore = RuntimeDebugMemoryUsed();
  gQuiet = 1;
  ConvertAndPrint();
  gQuiet = 0;
  uint32_t memoryAfter = RuntimeDebugMemoryUsed();
  lib_printf("second round: %s\n", memoryAfter == memoryBefore ? "every byte given back"
                                                                : "MEMORY KEPT");
  /* The totals are printed only on a mismatch, which keeps the normal output the same from run to
     run. */
  if (memoryAfter != memoryBefore)
    lib_printf("%u bytes before, %u after\n", memoryBefore, memoryAfter);
  lib_printf("done\n");
  RuntimeExit();
}
