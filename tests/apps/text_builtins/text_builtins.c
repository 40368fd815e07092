/* The text built-ins called by their link names, the way compiled code
 * calls them, on constant string records of the image: extraction and
 * searches in UTF-8, UTF-16 and ASCII, comparison, fields, replacement,
 * case, trimming, Split and Join on String arrays, Str, Val, Format, the
 * radix texts, _NumericType, the line endings and the EndOfLine object.
 * Prints one line per call ("name: [text] encoding", UTF-16 texts as their
 * bytes, control characters escaped) and "done" at the end. */
#include "QNApp.h"
#include "objects/core/RuntimeArray.h"

QN_LIBC(int, printf, (const char*, ...));

#define UTF8(text) QN_STRING_IN(text, sizeof(text) - 1, QN_ENCODING_UTF8)
#define UTF16(text) QN_STRING_IN(text, sizeof(text) - 1, QN_ENCODING_UTF16)

typedef const QNString* S;
void* RuntimeLookupClass(S name);
void RuntimeUnlockString(S s);
void RuntimeUnlockObject(void* o);
S StringDBCSLeft(S s, int32_t n);
S StringLeft(S s, int32_t n);
S StringDBCSRight(S s, int32_t n);
S StringDBCSMid2(S s, int32_t start);
S StringDBCSMid3(S s, int32_t start, int32_t length);
int32_t StringDBCSLen(S s);
int32_t StringLen(S s);
int32_t StringDBCSAsc(S s);
int32_t StringInStr(int32_t start, S source, S pattern);
int32_t StringExtendsInStr(S source, int32_t start, S pattern);
int32_t StringInStrB(int32_t start, S source, S pattern);
int32_t StringStrCompare(S a, S b, int32_t mode);
int32_t RuntimeStringCompare(S a, S b);
int32_t StringCountFields(S source, S delimiter);
S StringNthField(S source, S delimiter, int32_t n);
S StringReplaceAll(S source, S oldText, S newText);
S StringReplace(S source, S oldText, S newText);
S StringUCase(S s);
S StringTitleCase(S s);
S runTrim(S s);
S runRTrim(S s);
S StringStr(double v);
double StringVal(S s);
double runCDbl(S s);
S StringFormat(double v, S spec);
S StringChr(int32_t code);
S RuntimeHex(int32_t v);
S RuntimeBin(int32_t v);
S RuntimeOct(int32_t v);
int32_t RuntimeTypeOfNumeric(S s);
int32_t StringFindByte(int32_t start, S s, int32_t byte);
RuntimeArray* StringSplit(S source, S delimiter);
S StringJoin(RuntimeArray* array, S delimiter);
S RuntimeReplaceLineEndings(S text, S ending);
void* RuntimeGetEndOfLineObject(void);
S getWin32EndOfLine(void* eol, int32_t parameter);
S RuntimeEndOfLine(void* eol);
S RuntimeEndOfLineAdd(void* eol, S s);
int32_t RuntimeTicks(void);
int32_t RuntimeBackgroundTask(void);

static int gWrong;

/* Prints the text (UTF-16 as bytes, control characters escaped) and its
 * encoding, then lets the result go. */
static void Show(const char* what, S s) {
  int32_t i;
  lib_printf("%s: [", what);
  for (i = 0; s && i < s->mLength; i++) {
    unsigned char c = (unsigned char)QN_TEXT(s)[i];
    if (s->mEncoding == QN_ENCODING_UTF16)
      lib_printf(i ? " %02x" : "%02x", c);
    else if (c == '\r')
      lib_printf("\\r");
    else if (c == '\n')
      lib_printf("\\n");
    else
      lib_printf("%c", c);
  }
  lib_printf("] %x\n", s ? s->mEncoding : QN_ENCODING_ASCII);
  RuntimeUnlockString(s);
}

static void ShowInt(const char* what, int32_t v) { lib_printf("%s: %d\n", what, v); }
static void ShowDouble(const char* what, double v) { lib_printf("%s: %.17g\n", what, v); }

static void Check(const char* what, int ok) {
  lib_printf("%s: %s\n", what, ok ? "ok" : "WRONG");
  if (!ok) ++gWrong;
}

void AppMain(void) {
  RuntimeInit();
  S hello = UTF8("h\xC3\xA9llo");
  S hello16 = UTF16("h\0\xE9\0l\0l\0o\0");
  S abcdef = QN_STRING("abcdef");
  S e = UTF8("\xC3\xA9");
  volatile double zero = 0;

  Show("Left(hello, 2)", StringDBCSLeft(hello, 2));
  Show("LeftB(hello, 2)", StringLeft(hello, 2));
  Show("Left(hello16, 2)", StringDBCSLeft(hello16, 2));
  Show("Right(hello, 4)", StringDBCSRight(hello, 4));
  Show("Mid(abcdef, 0, 3)", StringDBCSMid3(abcdef, 0, 3));
  Show("Mid(hello16, 2, 2)", StringDBCSMid3(hello16, 2, 2));
  S same = StringDBCSMid2(abcdef, 1);
  Check("Mid(abcdef, 1) is the same record", same == abcdef);
  RuntimeUnlockString(same);
  Check("arguments keep their counts", abcdef->mRefCount == QN_CONSTANT_REFCOUNT &&
                                           hello->mRefCount == QN_CONSTANT_REFCOUNT);
  ShowInt("Len(hello)", StringDBCSLen(hello));
  ShowInt("LenB(hello)", StringLen(hello));
  ShowInt("Len(hello16)", StringDBCSLen(hello16));
  ShowInt("LenB(hello16)", StringLen(hello16));
  ShowInt("Asc(e)", StringDBCSAsc(e));
  ShowInt("InStr(1, Hello, LL)", StringInStr(1, QN_STRING("Hello"), QN_STRING("LL")));
  ShowInt("InStrB(1, Hello, LL)", StringInStrB(1, QN_STRING("Hello"), QN_STRING("LL")));
  ShowInt("InStr(2, a\xC3\xA9 \xC3\xA9, \xC3\xA9)", StringInStr(2, UTF8("a\xC3\xA9 \xC3\xA9"), e));
  ShowInt("hello16.InStr(1, LL)", StringExtendsInStr(hello16, 1, QN_STRING("LL")));
  ShowInt("StrComp(a, B, 0)", StringStrCompare(QN_STRING("a"), QN_STRING("B"), 0));
  ShowInt("StrComp(abc, ABC, 1)", StringStrCompare(QN_STRING("abc"), QN_STRING("ABC"), 1));
  ShowInt("abc = ABC", RuntimeStringCompare(QN_STRING("abc"), QN_STRING("ABC")));
  ShowInt("CountFields(a,b,,c)", StringCountFields(QN_STRING("a,b,,c"), QN_STRING(",")));
  Show("NthField(a,b,,c, 4)", StringNthField(QN_STRING("a,b,,c"), QN_STRING(","), 4));
  Show("ReplaceAll(aaa, a, aa)", StringReplaceAll(QN_STRING("aaa"), QN_STRING("a"), QN_STRING("aa")));
  Show("ReplaceAll(\xC3\xA9\xC3\x89" "e)", StringReplaceAll(UTF8("\xC3\xA9\xC3\x89" "e"), e, QN_STRING("x")));
  Show("Replace(a.a.a)", StringReplace(QN_STRING("a.a.a"), QN_STRING("."), QN_STRING("-")));
  Show("ReplaceAll(hello16, L, L)", StringReplaceAll(hello16, QN_STRING("L"), QN_STRING("L")));
  Show("Uppercase(hello)", StringUCase(hello));
  Show("Titlecase(hello world)", StringTitleCase(UTF8("hello world")));
  Show("Trim", runTrim(QN_STRING(" \t x \r")));
  Show("Str(1234567)", StringStr(1234567));
  Show("Str(1/3)", StringStr(1.0 / 3));
  Show("Str(0.000001)", StringStr(0.000001));
  Show("Str(NaN)", StringStr(zero / zero));
  ShowDouble("Val(&hFFFFFFFF)", StringVal(QN_STRING("&hFFFFFFFF")));
  ShowDouble("Val(1,234)", StringVal(QN_STRING("1,234")));
  ShowDouble("CDbl(1,234.5)", runCDbl(QN_STRING("1,234.5")));
  Show("Format(1234.5)", StringFormat(1234.5, QN_STRING("#,##0.00")));
  Show("Format(-5)", StringFormat(-5, QN_STRING("#;(#)")));
  Show("Format(12345, Scientific)", StringFormat(12345, QN_STRING("Scientific")));
  Show("Format(0.256)", StringFormat(0.256, QN_STRING("0.0%")));
  Show("ChrB(65)", StringChr(65));
  Show("Hex(-1)", RuntimeHex(-1));
  Show("Bin(0)", RuntimeBin(0));
  Show("Oct(8)", RuntimeOct(8));
  ShowInt("_NumericType(3e2)", RuntimeTypeOfNumeric(QN_STRING("3e2")));
  ShowInt("_NumericType(&hFF)", RuntimeTypeOfNumeric(QN_STRING("&hFF")));
  ShowInt("_NumericType(12a)", RuntimeTypeOfNumeric(QN_STRING("12a")));
  ShowInt("StringFindByte(-5, abc, a)", StringFindByte(-5, QN_STRING("abc"), 'a'));

  /* Texts of other encodings meet in one encoding: a "," of unset encoding
   * in UTF-16 text. */
  S abc16 = UTF16("a\0,\0b\0,\0c\0");
  S rawComma = QN_STRING_IN(",", 1, QN_ENCODING_UNKNOWN);
  Show("ReplaceAll(abc16, raw comma, x)", StringReplaceAll(abc16, rawComma, QN_STRING("x")));
  Show("Replace(abc16, raw comma, x)", StringReplace(abc16, rawComma, QN_STRING("x")));
  ShowInt("CountFields(abc16, raw comma)", StringCountFields(abc16, rawComma));
  ShowInt("InStr(1, abc16, raw comma)", StringInStr(1, abc16, rawComma));
  Show("RTrim(3 blanks)", runRTrim(QN_STRING("   ")));
  Show("RTrim(hello16 + blanks)", runRTrim(UTF16("h\0i\0 \0\t\0")));
  Show("Format(Inf, e + 40 zeros)",
       StringFormat(1 / zero, QN_STRING("e0000000000000000000000000000000000000000")));
  Show("Format(-Inf, -#,##0.00)", StringFormat(-1 / zero, QN_STRING("-#,##0.00")));
  Show("Format(1e307, 0%)", StringFormat(1e307, QN_STRING("0%")));
  /* A record of length 0 is the empty string: equal to nil, no delimiter. */
  S empty = QN_STRING("");
  ShowInt("\"\" = nil", RuntimeStringCompare(empty, 0));
  ShowInt("StrComp(nil, \"\", 1)", StringStrCompare(0, empty, 1));
  ShowInt("CountFields(a,b, \"\")", StringCountFields(QN_STRING("a,b"), empty));
  ShowInt("CountFields(\"\", ,)", StringCountFields(empty, QN_STRING(",")));
  Show("ReplaceAll(a,b, \"\", x)", StringReplaceAll(QN_STRING("a,b"), empty, QN_STRING("x")));

  /* Split hands out a String array of the object model, which compiled
   * code reads through the array's own slots; Join reads one back. */
  RuntimeArray* fields = StringSplit(UTF8("a,\xC3\xA9,,c"), QN_STRING(","));
  RuntimeArray* model = CreateArray(1, kArrayKindString, -1);
  Check("Split gives a String array of one reference",
        fields && fields->descriptor == model->descriptor && fields->refCount == 1);
  RuntimeUnlockArray(model);
  ShowInt("UBound(Split(a,e,,c))", RuntimeUBound(fields));
  typedef S (*GetString)(RuntimeArray*, int32_t);
  GetString get = (GetString)fields->descriptor->slot[kArraySlotGet];
  Show("Split(a,e,,c)(1)", get(fields, 1));
  Show("Join(Split(a,e,,c), -)", StringJoin(fields, QN_STRING("-")));
  RuntimeUnlockArray(fields);

  RuntimeInitExternalClasses();
  Check("EndOfLine is a registered class", RuntimeLookupClass(QN_STRING("EndOfLine")) != 0);
  void* eol = RuntimeGetEndOfLineObject();
  Check("EndOfLine object of that class",
        eol && ((void**)eol)[1] == RuntimeLookupClass(QN_STRING("EndOfLine")));
  S windows = getWin32EndOfLine(eol, 0);
  Show("ReplaceLineEndings(Windows)",
       RuntimeReplaceLineEndings(QN_STRING("a\r\nb\rc\nd"), windows));
  Show("ReplaceLineEndings(LF)", RuntimeReplaceLineEndings(QN_STRING("a\r\r\nb"), QN_STRING("\n")));
  Show("EndOfLine", RuntimeEndOfLine(eol));
  Show("EndOfLine + x", RuntimeEndOfLineAdd(eol, QN_STRING("x")));
  RuntimeUnlockString(windows);
  RuntimeUnlockObject(eol);
  int32_t ticks = RuntimeTicks();
  Check("RuntimeBackgroundTask answers the ticks", RuntimeBackgroundTask() - ticks < 3);

  /* Invalid UTF-8: two stray continuation bytes, A with a stray one after
   * it, B. The first byte begins a character whatever it is, and each
   * other byte that is no continuation begins one: three characters, which
   * Len, Mid and InStr count alike from any start. */
  S stray = UTF8("\x80\x80" "A\xBF" "B");
  ShowInt("Len(stray)", StringDBCSLen(stray));
  for (int32_t start = 1; start <= 3; start++) {
    int32_t at = StringInStr(start, stray, QN_STRING("B"));
    lib_printf("InStr(%d, stray, B): %d\n", start, at);
    Show("Mid(stray, that, 1)", StringDBCSMid3(stray, at, 1));
  }
  ShowInt("InStr(1, stray, A)", StringInStr(1, stray, QN_STRING("A")));
  ShowInt("InStr(4, stray, B)", StringInStr(4, stray, QN_STRING("B")));

  lib_printf("done, %d wrong\n", gWrong);
  RuntimeExit();
}
