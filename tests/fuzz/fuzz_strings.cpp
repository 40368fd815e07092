// The string built-ins on texts of eight encodings, nil and records without
// text: every result is a sound record, within the bounds its arguments set,
// and the built-ins agree with each other (Left and Mid make up the text,
// CountFields and Split and NthField see the same fields, ReplaceAll is
// Join of Split, InStr finds what the fields find, comparisons are
// antisymmetric, the trims are prefixes and suffixes).
#include <string.h>

#include "FuzzEngine.h"
#include "FuzzText.h"
#include "builtins/BuiltinsLayer.h"
#include "builtins/text/StringFunctions.h"
#include "builtins/text/StringText.h"
#include "support/strings/EncodingConversion.h"

namespace {

using fuzz::Bytes;
using fuzz::Feature;
using fuzz::TakeResult;

// Run draws one of these from the input, and the check functions hand their own value to Feature.
// Inputs and seeds store the choice as a number, so inserting or reordering entries changes what
// an existing input runs. kCallCount must stay last, since it bounds the choice.
enum Call {
  kExtract,
  kLengths,
  kSearch,
  kCase,
  kCompare,
  kReplace,
  kFields,
  kJoin,
  kTrim,
  kConcat,
  kConvert,
  kAgreement,
  kCallCount
};

std::string Hex(const string& s) { return fuzz::Printable(Bytes(s), 60); }

// Text for failure messages. Whatever IsEmpty reports prints as nil without its encoding, so a
// record with no text looks the same as no record.
std::string Describe(const string& s) {
  return s.IsEmpty() ? "nil" : "[" + Hex(s) + "] enc " + std::to_string(s.Encoding());
}

// Whether the bytes are well-formed UTF-8 (shortest forms, no surrogates,
// nothing above U+10FFFF).
bool IsValidUTF8(const std::string& bytes) {
  const unsigned char* p = (const unsigned char*)bytes.data();
  const unsigned char* end = p + bytes.size();
  while (p < end) {
    // The high bits of the lead byte give the length: 0xC3 gives 2, 0xE6 gives 3. A stray
    // continuation byte (0x80 to 0xBF) or a byte from 0xF8 up gives 0 and fails.
    int n = *p < 0x80 ? 1 : (*p & 0xE0) == 0xC0 ? 2 : (*p & 0xF0) == 0xE0 ? 3
                                                : (*p & 0xF8) == 0xF0 ? 4 : 0;
    // Must come before the loop below, which reads p[1] to p[n - 1]: a character cut off by the
    // end is refused here.
    if (n == 0 || end - p < n) return false;
    // The shift leaves just the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three,
    // 0x07 for four. So C3 A9 starts as 3 and becomes 3 << 6 | 0x29 = 0xE9.
    uint32_t c = n == 1 ? *p : *p & (0x7F >> n);
    for (int i = 1; i < n; i++) {
      if ((p[i] & 0xC0) != 0x80) return false;
      c = c << 6 | (p[i] & 0x3F);
    }
    // Indexed by length: the lowest code point that needs that many bytes. C0 80 decodes to 0,
    // below 0x80, and is refused as an overlong form.
    static const uint32_t kSmallest[5] = {0, 0, 0x80, 0x800, 0x10000};
    if ((n > 1 && c < kSmallest[n]) || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
    p += n;
  }
  return true;
}

// An empty part counts as a prefix. compare clamps the count to the text it has, so a part longer
// than whole compares unequal instead of reading on.
bool IsPrefix(const std::string& part, const std::string& whole) {
  return whole.compare(0, part.size(), part) == 0 && part.size() <= whole.size();
}

// The size test has to come first: with a longer part the subtraction would wrap and compare would
// throw.
bool IsSuffix(const std::string& part, const std::string& whole) {
  return part.size() <= whole.size() &&
         whole.compare(whole.size() - part.size(), part.size(), part) == 0;
}

// The elements of a String array (one reference given up).
std::vector<string> Elements(RuntimeArray* a, const char* what) {
  std::vector<string> out;
  FUZZ_CHECK(a && a->dimensions == 1, std::string(what) + " gave no one-dimensional array");
  stringStorage** data = static_cast<stringStorage**>(a->data);
  // ubound is the last index, not a count, so the loop includes it, and a bound of -1 yields an
  // empty vector. Records are checked before they are wrapped, and all are read before the array
  // is given up.
  for (int32_t i = 0; i <= a->ubound[0]; i++) {
    fuzz::CheckResultRecord(data[i], what);
    out.push_back(string(data[i]));
  }
  RuntimeUnlockArray(a);
  return out;
}

// If any of bits 8 to 10 is set, only the low byte counts, sign-extended to -128..127: 0x1FE
// becomes -2. With those three bits clear the value passes whole, so 5 stays 5 and 0x7FFFF8FF
// stays huge.
int32_t Small(fuzz::Reader& r) {
  int32_t v = r.I32();
  // Mostly small counts and positions, sometimes any 32-bit value.
  return (v & 0x700) ? (int32_t)(int8_t)(v & 0xFF) : v;
}

// n serves as a count for Left and Right and as a start for Mid, m as a count. Both may be
// negative or far beyond the text. The character forms are held to relations between results, the
// byte forms to an exact expected value.
void Extract(const string& s, int32_t n, int32_t m) {
  stringStorage* p = s.Storage();
  std::string bytes = Bytes(s);
  string left = TakeResult(StringDBCSLeft(p, n), "Left");
  // Positions count from 1, so n + 1 starts right after the first n characters. A negative n
  // starts at 1 instead, and INT32_MAX is passed as it is because adding 1 would overflow.
  string rest = TakeResult(StringDBCSMid2(p, n < 0 ? 1 : (n == INT32_MAX ? n : n + 1)), "Mid");
  FUZZ_CHECK(IsPrefix(Bytes(left), bytes), "Left is no prefix: " + Describe(left));
  FUZZ_CHECK(IsSuffix(Bytes(rest), bytes), "Mid is no suffix: " + Describe(rest));
  // Holds past the end too: with n beyond the length, Left is the whole text and Mid is empty. The
  // two values of n that were adjusted above are left out.
  if (n >= 0 && n < INT32_MAX)
    FUZZ_CHECK(Bytes(left) + Bytes(rest) == bytes,
               "Left(s, n) + Mid(s, n + 1) is not s: " + Describe(left) + " + " + Describe(rest));
  string right = TakeResult(StringDBCSRight(p, n), "Right");
  FUZZ_CHECK(IsSuffix(Bytes(right), bytes), "Right is no suffix");
  string mid = TakeResult(StringDBCSMid3(p, n, m), "Mid3");
  FUZZ_CHECK(bytes.find(Bytes(mid)) != std::string::npos, "Mid3 is not part of s");
  // The byte forms, exactly.
  int32_t length = s.Length();
  string lb = TakeResult(StringLeft(p, n), "LeftB");
  // Testing n >= length before n < 1 still gives "" for an empty text, and substr is reached just
  // for 1 <= n < length, where the cast cannot wrap.
  FUZZ_CHECK(Bytes(lb) == (n >= length ? bytes : n < 1 ? "" : bytes.substr(0, (size_t)n)), "LeftB");
  string rb = TakeResult(StringRight(p, n), "RightB");
  FUZZ_CHECK(Bytes(rb) == (n >= length ? bytes : n < 1 ? "" : bytes.substr((size_t)(length - n))),
             "RightB");
  // Positions before the text use up part of the count: n = -1, m = 4 covers positions -1 to 2, so
  // count becomes 4 - 2 = 2 and start 1. It takes 64 bits because 1 - start overflows 32 for the
  // lowest n.
  int64_t start = n, count = m;
  if (start < 1) {
    count -= 1 - start;
    start = 1;
  }
  // start <= length keeps substr from throwing, and count >= 1 keeps a negative count from turning
  // into a huge size_t. substr itself shortens a count that runs past the end.
  std::string expected =
      start <= length && count >= 1 ? bytes.substr((size_t)(start - 1), (size_t)count) : "";
  string mb = TakeResult(StringMid3(p, n, m), "MidB3");
  FUZZ_CHECK(Bytes(mb) == expected, "MidB3(s, " + std::to_string(n) + ", " + std::to_string(m) +
                                        ") gave " + Describe(mb));
  for (const string* part : {&left, &rest, &right, &mid, &lb, &rb, &mb})
    if (!part->IsEmpty()) FUZZ_CHECK(part->Encoding() == s.Encoding(), "a part changed encoding");
  Feature(kExtract, (uint32_t)left.Length() * 7 + (uint32_t)mid.Length());
}

void Lengths(const string& s) {
  int32_t len = StringDBCSLen(s.Storage()), lenB = StringLen(s.Storage());
  FUZZ_CHECK(lenB == s.Length() && len >= 0 && len <= lenB, "Len and LenB");
  // The division rounds down, so an odd last byte is not counted: 5 bytes make 2 characters.
  if (s.Encoding() == kEncodingUTF16) FUZZ_CHECK(len == lenB / 2, "Len of UTF-16");
  int32_t asc = StringAsc(s.Storage());
  // The cast matters where char is signed: a first byte of 0xC3 must give 195, not -61.
  FUZZ_CHECK(asc == (lenB ? (unsigned char)s.CString()[0] : 0), "AscB");
  // Only run, not compared: no expected value is set for the character form.
  StringDBCSAsc(s.Storage());
  Feature(kLengths, (uint32_t)(len == lenB) + 2 * (uint32_t)(s.Encoding() & 0xFFFF));
}

void Search(const string& s, const string& pattern, int32_t start) {
  int32_t at = StringInStr(start, s.Storage(), pattern.Storage());
  int32_t len = StringDBCSLen(s.Storage());
  // The order of the cases is part of the rule: an empty text gives 0 even when the pattern is
  // empty as well. Otherwise an empty pattern gives back start unchanged, even a negative one or
  // one past the end.
  if (s.IsEmpty()) FUZZ_CHECK(at == 0, "InStr in an empty text");
  else if (pattern.IsEmpty()) FUZZ_CHECK(at == start, "InStr of an empty pattern");
  else FUZZ_CHECK(at >= 0 && at <= len && (at == 0 || at >= start), "InStr out of range");
  // The same search with its arguments in another order: the text comes first here, start comes
  // first above.
  FUZZ_CHECK(StringExtendsInStr(s.Storage(), start, pattern.Storage()) == at, "InStr forms differ");
  int32_t atB = StringInStrB(start, s.Storage(), pattern.Storage());
  if (!s.IsEmpty() && !pattern.IsEmpty()) {
    FUZZ_CHECK(atB >= 0 && atB <= s.Length(), "InStrB out of range");
    if (atB > 0)
      FUZZ_CHECK(memcmp(s.CString() + atB - 1, pattern.CString(), (size_t)pattern.Length()) == 0,
                 "InStrB found what is not there");
  }
  Feature(kSearch, (uint32_t)(at > 0) + 2 * (uint32_t)(atB > 0) + 4 * (uint32_t)(at == start));
}

void Case(const string& s) {
  for (auto f : {StringUCase, StringLCase, StringTitleCase}) {
    string r = TakeResult(f(s.Storage()), "case change");
    // Only UTF-16 must keep its length. In UTF-8 the other case of a letter can take a different
    // number of bytes.
    if (s.Encoding() == kEncodingUTF16 && !s.IsEmpty())
      FUZZ_CHECK(r.Length() == s.Length(), "a case change of UTF-16 changed its length");
    if (!r.IsEmpty() && !s.IsEmpty()) FUZZ_CHECK(r.Encoding() == s.Encoding(), "case encoding");
  }
  Feature(kCase, s.Encoding() & 0xFFFF);
}

void Compare(const string& a, const string& b) {
  int32_t ab = RuntimeStringCompare(a.Storage(), b.Storage());
  int32_t ba = RuntimeStringCompare(b.Storage(), a.Storage());
  FUZZ_CHECK(ab >= -1 && ab <= 1 && ab == -ba, "a = b is not antisymmetric");
  // Antisymmetry must hold in both modes, but equal bytes must give 0 only in mode 0, and there
  // even when the two encodings differ.
  for (int32_t mode : {0, 1}) {
    int32_t x = StringStrCompare(a.Storage(), b.Storage(), mode);
    int32_t y = StringStrCompare(b.Storage(), a.Storage(), mode);
    FUZZ_CHECK(x >= -1 && x <= 1 && x == -y, "StrComp is not antisymmetric");
    if (mode == 0 && Bytes(a) == Bytes(b)) FUZZ_CHECK(x == 0, "StrComp 0 of equal bytes");
  }
  // Rebuilt from bytes, length and encoding, so that the comparison has to look at the contents of
  // a text rather than meet one record twice.
  string copy(a.CString(), a.Length(), a.Encoding());
  FUZZ_CHECK(RuntimeStringCompare(a.Storage(), copy.Storage()) == 0, "a text differs from its copy");
  Feature(kCompare, (uint32_t)(ab + 1) + 3 * (uint32_t)(a.IsEmpty() + 2 * b.IsEmpty()));
}

void Replace(const string& s, const string& old, const string& replacement, bool all) {
  using F = stringStorage* (*)(stringStorage*, stringStorage*, stringStorage*);
  // The character form comes first and the byte form second. The checks in the loop tell them
  // apart by comparing f with forms[0] and forms[1], so the order matters.
  const F forms[] = {all ? StringReplaceAll : StringReplace, all ? StringReplaceAllB : StringReplaceB};
  for (F f : forms) {
    string r = TakeResult(f(s.Storage(), old.Storage(), replacement.Storage()), "Replace");
    // Compares the pointers: with nothing to search or nothing to search for, the very record
    // passed in must come back, not an equal copy.
    if (s.IsEmpty() || old.IsEmpty()) FUZZ_CHECK(r.Storage() == s.Storage(), "Replace of nothing");
    // The character forms keep whole units of UTF-16 text (the byte forms
    // may cut them: they work in bytes).
    // (A replacement of half a unit, itself broken UTF-16, stays broken.)
    bool brokenReplacement =
        IsUTF16FamilyEncoding(replacement.Encoding()) && replacement.Length() % 2 != 0;
    if (f == forms[0] && !r.IsEmpty() && IsUTF16FamilyEncoding(r.Encoding()) &&
        s.Length() % 2 == 0 && s.Encoding() == kEncodingUTF16 && !brokenReplacement)
      FUZZ_CHECK(r.Length() % 2 == 0, "a UTF-16 result of odd length: " + Describe(r));
    // Fewer than n occurrences of old fit in s.
    if (!old.IsEmpty() && f == forms[1] && old.Encoding() == s.Encoding() &&
        replacement.Encoding() == s.Encoding()) {
      // Hits do not overlap, so at most s.Length() / old.Length() fit. With 5 bytes, an old of 1
      // and a replacement of 3, the limit is 5 + 5 * 2 = 15. A shorter replacement adds nothing.
      // The product needs 64 bits.
      int64_t most = s.Length() / old.Length();
      int64_t longest = s.Length() + most * (replacement.Length() > old.Length()
                                                 ? replacement.Length() - old.Length() : 0);
      FUZZ_CHECK(r.Length() <= longest, "ReplaceB made a longer text than its hits allow");
    }
    Feature(kReplace, (uint32_t)(r.Storage() == s.Storage()) + 2 * (uint32_t)all);
  }
}

// Runs the same checks on the character forms and then the byte forms. Split's fields are the
// reference that the count and NthField are measured against.
void Fields(const string& s, const string& d, int32_t n) {
  for (bool bytes : {false, true}) {
    int32_t count = (bytes ? StringCountFieldsB : StringCountFields)(s.Storage(), d.Storage());
    std::vector<string> fields =
        Elements((bytes ? StringSplitB : StringSplit)(s.Storage(), d.Storage()), "Split");
    if (s.IsEmpty()) {
      FUZZ_CHECK(count == 0 && fields.empty(), "fields of an empty text");
      continue;
    }
    // The upper limit is reached when the text is all one-byte delimiters: ",," has 2 bytes and 3
    // fields.
    FUZZ_CHECK(count >= 1 && count <= s.Length() + 1, "CountFields out of range");
    // Here the two differ by design of the checks: CountFields must say 1 while Split may give
    // many elements. Their sizes are therefore not compared, only that the pieces add up to the
    // text.
    if (d.IsEmpty()) {
      FUZZ_CHECK(count == 1, "CountFields without delimiter");
      std::string joined;
      for (const string& f : fields) joined += Bytes(f);
      FUZZ_CHECK(joined == Bytes(s), "Split by characters lost bytes");
      continue;
    }
    FUZZ_CHECK((int32_t)fields.size() == count,
               "CountFields " + std::to_string(count) + " but Split gave " +
                   std::to_string(fields.size()) + " fields of " + Describe(s) + " at " +
                   Describe(d));
    // Brings n into 1..count + 1, so one position past the last field is tried too and must give
    // an empty text. With 3 fields, n = 4 asks for field 4 and n = 5 wraps to field 1.
    int32_t k = n < 1 ? 1 : (n - 1) % (count + 1) + 1;
    string field = TakeResult((bytes ? StringNthFieldB : StringNthField)(s.Storage(), d.Storage(), k),
                              "NthField");
    std::string expected = k <= count ? Bytes(fields[(size_t)k - 1]) : "";
    FUZZ_CHECK(Bytes(field) == expected, "NthField " + std::to_string(k) + " is not Split's");
    for (const string& f : fields) {
      FUZZ_CHECK(f.IsEmpty() || f.Encoding() == s.Encoding(), "a field changed encoding");
      FUZZ_CHECK(Bytes(s).find(Bytes(f)) != std::string::npos, "a field is not part of the text");
    }
    if (!bytes && d.Encoding() == s.Encoding() && s.Encoding() != kEncodingUnknown &&
        (d.Encoding() != kEncodingUTF8 || IsValidUTF8(Bytes(d)))) {
      // Where the fields end, InStr finds the delimiter. (A delimiter of
      // broken UTF-8 has no case, and is found byte for byte by the fields
      // only: inside a character too.)
      int32_t at = StringInStr(1, s.Storage(), d.Storage());
      // A text with one field holds no delimiter, so InStr must give 0 exactly then.
      FUZZ_CHECK((at == 0) == (count == 1), "InStr and CountFields disagree");
    }
    Feature(kFields, (uint32_t)(count > 1) + 2 * (uint32_t)bytes + 4 * (uint32_t)(count > 3));
  }
}

void Join(const string& a, const string& b, const string& d) {
  // The last argument is the upper bound, not the size: elements 0 and 1 are set below.
  RuntimeArray* array = CreateArray(1, kArrayKindString, 1);
  typedef void (*Set)(RuntimeArray*, stringStorage*, int32_t);
  // The setter comes out of the descriptor's slot table and is cast, so the compiler cannot check
  // it. The Set type has to match the real signature: array, value, index.
  Set set = reinterpret_cast<Set>(array->descriptor->slot[kArraySlotSet]);
  set(array, a.Storage(), 0);
  set(array, b.Storage(), 1);
  string joined = TakeResult(StringJoin(array, d.Storage()), "Join");
  RuntimeUnlockArray(array);
  // With mixed encodings or an empty part no bytes are predicted, and the result gets only
  // TakeResult's check.
  if (a.Encoding() == b.Encoding() && b.Encoding() == d.Encoding() && !a.IsEmpty() &&
      !b.IsEmpty() && !d.IsEmpty())
    FUZZ_CHECK(Bytes(joined) == Bytes(a) + Bytes(d) + Bytes(b), "Join of one encoding");
  Feature(kJoin, (uint32_t)joined.IsEmpty());
}

void Trims(const string& s) {
  string t = TakeResult(runTrim(s.Storage()), "Trim");
  string l = TakeResult(runLTrim(s.Storage()), "LTrim");
  string r = TakeResult(runRTrim(s.Storage()), "RTrim");
  // Trims the left of the already right-trimmed text, to compare with Trim doing both sides at
  // once.
  string lr = TakeResult(runLTrim(r.Storage()), "LTrim");
  string tt = TakeResult(runTrim(t.Storage()), "Trim");
  FUZZ_CHECK(Bytes(tt) == Bytes(t), "Trim is not idempotent");
  FUZZ_CHECK(Bytes(lr) == Bytes(t), "LTrim(RTrim(s)) is not Trim(s): " + Describe(lr) + " " +
                                        Describe(t));
  uint32_t e = s.Encoding();
  bool direct = e == kEncodingUTF8 || e == kEncodingUTF16 || e == kEncodingASCII ||
                e == kEncodingUnknown;
  // For other encodings the results are not compared with the bytes of s, only with each other.
  if (direct) {
    FUZZ_CHECK(IsSuffix(Bytes(l), Bytes(s)), "LTrim is no suffix");
    FUZZ_CHECK(IsPrefix(Bytes(r), Bytes(s)), "RTrim is no prefix");
    FUZZ_CHECK(Bytes(s).find(Bytes(t)) != std::string::npos, "Trim is not part of the text");
  }
  if (t.IsEmpty()) FUZZ_CHECK(l.IsEmpty() && r.IsEmpty(), "white space trimmed one side only");
  Feature(kTrim, (uint32_t)t.IsEmpty() + 2 * (uint32_t)(t.Length() == s.Length()));
}

void Concat(const string& a, const string& b) {
  string sum = TakeResult(RuntimeAddString(a.Storage(), b.Storage()), "a + b");
  // Pointers again: adding an empty text must return the other operand's own record. With both
  // empty this first case applies, so the result must be b's.
  if (a.IsEmpty()) FUZZ_CHECK(sum.Storage() == b.Storage(), "nil + b is not b");
  else if (b.IsEmpty()) FUZZ_CHECK(sum.Storage() == a.Storage(), "a + nil is not a");
  else if (a.Encoding() == b.Encoding())
    FUZZ_CHECK(Bytes(sum) == Bytes(a) + Bytes(b) && sum.Encoding() == a.Encoding(),
               "a + b of one encoding");
  Feature(kConcat, (uint32_t)(a.Encoding() == b.Encoding()));
}

void Convert(const string& s, uint32_t target) {
  string c = ConvertEncoding(s, target);
  fuzz::CheckResultRecord(c.Storage(), "ConvertEncoding");
  // A source that is already UTF-16 is exempt, since its length may be odd to begin with.
  if (c.Encoding() == kEncodingUTF16 && s.Encoding() != kEncodingUTF16)
    FUZZ_CHECK(c.Length() % 2 == 0, "a conversion to UTF-16 of odd length");
  string u8 = s.GetUTF8String(), u16 = s.GetUTF16String();
  fuzz::CheckResultRecord(u8.Storage(), "GetUTF8String");
  fuzz::CheckResultRecord(u16.Storage(), "GetUTF16String");
  if (u16.Encoding() == kEncodingUTF16 && s.Encoding() != kEncodingUTF16)
    FUZZ_CHECK(u16.Length() % 2 == 0, "GetUTF16String of odd length");
  // Valid UTF-8 comes back from UTF-16 as it was.
  if (s.Encoding() == kEncodingUTF8 && u16.Encoding() == kEncodingUTF16 &&
      Bytes(s).find('?') == std::string::npos) {
    // s holds no '?' here, so one found in back was put there by a conversion, and the texts are
    // then not compared.
    string back = ConvertEncoding(u16, kEncodingUTF8);
    if (Bytes(back).find('?') == std::string::npos)
      FUZZ_CHECK(Bytes(back) == Bytes(s), "UTF-8 to UTF-16 and back changed the text");
  }
  Feature(kConvert, c.Encoding() & 0xFFFF);
}

// Texts of one encoding: ReplaceAll(s, d, r) is Join(Split(s, d), r).
void Agreement(const string& s, const string& d, const string& r) {
  // (Fields find a delimiter of broken UTF-8 byte for byte, ReplaceAll as
  // code points: they part there.)
  if (s.IsEmpty() || d.IsEmpty() || s.Encoding() != d.Encoding() ||
      s.Encoding() != r.Encoding() || s.Encoding() == kEncodingUnknown ||
      (s.Encoding() == kEncodingUTF8 && !IsValidUTF8(Bytes(d))))
    return;
  // With "x;y;z", ";" and "-", Split gives x, y, z and Join gives "x-y-z", which ReplaceAll must
  // produce as well. The array is given up only after Join has read it.
  RuntimeArray* fields = StringSplit(s.Storage(), d.Storage());
  string joined = TakeResult(StringJoin(fields, r.Storage()), "Join");
  RuntimeUnlockArray(fields);
  string replaced = TakeResult(StringReplaceAll(s.Storage(), d.Storage(), r.Storage()), "ReplaceAll");
  FUZZ_CHECK(Bytes(joined) == Bytes(replaced),
             "ReplaceAll " + Describe(replaced) + " is not Join of Split " + Describe(joined) +
                 " for " + Describe(s) + " at " + Describe(d));
  Feature(kAgreement, (uint32_t)(Bytes(replaced) != Bytes(s)));
}

// Reads the call, three texts and two numbers in this fixed order, even for calls that use fewer.
// Generate and Seed write the same order and must change along with it. args is declared first so
// that it is destroyed after the strings read through it.
void Run(fuzz::Reader& r) {
  fuzz::TextArguments args;
  uint32_t call = r.Choice(kCallCount);
  string a(args.Read(r)), b(args.Read(r)), c(args.Read(r));
  int32_t n = Small(r), m = Small(r);
  switch (call) {
    case kExtract: Extract(a, n, m); break;
    case kLengths: Lengths(a); break;
    case kSearch: Search(a, b, n); break;
    case kCase: Case(a); break;
    case kCompare: Compare(a, b); break;
    // The lowest bit of n picks the form: odd values, negative ones included, replace all hits,
    // even ones use the single Replace.
    case kReplace: Replace(a, b, c, n & 1); break;
    case kFields: Fields(a, b, n); break;
    case kJoin: Join(a, b, c); break;
    case kTrim: Trims(a); break;
    case kConcat: Concat(a, b); break;
    // The cast keeps the index in 0..7 for a negative n: -1 becomes 4294967295, which gives 7.
    case kConvert: Convert(a, fuzz::kTextEncodings[(uint32_t)n % 8]); break;
    case kAgreement: Agreement(a, b, c); break;
  }
}

void Generate(fuzz::Random& random, fuzz::Writer& w) {
  w.Choice(kCallCount, random.Below(kCallCount));
  for (int i = 0; i < 3; i++) fuzz::WriteTextArgument(random, w);
  // The usual range is -3 to 8, around the edges that the checks care about. Small passes these
  // unchanged: -3 has its low byte 0xFD, which sign-extends back to -3.
  for (int i = 0; i < 2; i++) w.I32(random.OneIn(8) ? (int32_t)random.Next()
                                                    : (int32_t)random.Below(12) - 3);
}

// Builds an input by hand in the order Run reads it, with c nil and m fixed at 2. The texts come
// as plain char pointers, so they end at their first zero byte.
std::string Seed(Call call, const char* a, uint32_t ea, const char* b, uint32_t eb, int32_t n) {
  fuzz::Writer w;
  w.Choice(kCallCount, call);
  for (auto [text, encoding] : {std::pair{a, ea}, std::pair{b, eb}}) {
    w.Byte(200);
    // Stores the position in kTextEncodings, not the encoding itself. The search has no end test,
    // so a seed's encoding must be in that table.
    uint32_t index = 0;
    while (fuzz::kTextEncodings[index] != encoding) index++;
    w.Byte((uint8_t)index);
    w.Byte(1);
    w.Text(text);
  }
  w.Byte(0);  // c: nil
  w.I32(n);
  w.I32(2);
  return w.Bytes();
}

}  // namespace

int main(int argc, char** argv) {
  fuzz::Harness h;
  h.name = "fuzz_strings";
  h.setUp = [] { RegisterBuiltinsLayer(); };
  h.generate = Generate;
  h.run = Run;
  // Some literals are split in two because a hex escape takes in all hex digits that follow:
  // "\x9F" "e" written as one would read the e as part of the number. In the first kFields seed, n
  // = 3 with 4 fields asks for field 3, the empty one.
  h.seeds = {
      Seed(kReplace, "a,b,c", kEncodingUTF16, ",", kEncodingUnknown, 1),
      Seed(kFields, "a,b,,c", kEncodingUTF8, ",", kEncodingASCII, 3),
      Seed(kFields, "h\xC3\xA9llo w\xC3\xB6rld", kEncodingUTF16, "\xC3\xB6", kEncodingUTF8, 2),
      Seed(kSearch, "Stra\xC3\x9F" "e", kEncodingUTF8, "SS", kEncodingASCII, 1),
      Seed(kTrim, "   ", kEncodingUTF16, "", kEncodingASCII, 0),
      Seed(kAgreement, "x;y;z", kEncodingASCII, ";", kEncodingASCII, 0),
      Seed(kExtract, "\xE6\x97\xA5\xE6\x9C\xAC", 2561, "", kEncodingASCII, 1),
      Seed(kCompare, "abc", 3074, "ABC", kEncodingUTF8, 0),
      // Inputs that once failed: a stray continuation byte at the end of a
      // trimmed text, and one before the start of a search.
      Seed(kTrim, "\t\x8A", kEncodingUTF8, "", kEncodingASCII, 0),
      Seed(kSearch, "\x82\xF9" "3\x0F?*'", kEncodingUTF8, "?", 0, 5),
  };
  return fuzz::Main(argc, argv, h);
}
