// Strings: records, views, sub-strings, concatenation, comparison, entry points.
#include "support/strings/String.h"

#include <gtest/gtest.h>
#include <string.h>

#include <string>
#include <vector>

#include "support/records/ByteOrder.h"
#include "support/memory/ConstantStringAreas.h"
#include "support/strings/EncodingConversion.h"
#include "support/memory/Memory.h"

namespace {

// The length comes from strlen, so a literal such as "a\0" gives a text of one byte.
string Text(const char* bytes, uint32_t encoding) {
  return string(bytes, (int32_t)strlen(bytes), encoding);
}

std::string Bytes(const string& s) { return std::string(s.CString(), (size_t)s.Length()); }

// An empty string has no record whose count could be read, hence the 0.
int32_t Refs(const string& s) { return s.IsEmpty() ? 0 : s.Storage()->mRefCount; }

// Unit i of the wide view, which starts behind the length byte (at an odd
// address): read bytewise, never through a misaligned uint16_t.
uint16_t Unit(const string& s, int32_t i) {
  return LoadLittle16((const uint8_t*)s.WString() + 2 * i);
}

TEST(StringStorage, LayoutIsFiveThirtyTwoBitFields) {
  // The offsets leave four bytes for mBuffer, so they hold where pointers are 32 bits wide. Adding
  // or moving a field breaks them.
  EXPECT_EQ(sizeof(stringStorage), 20u);
  EXPECT_EQ(offsetof(stringStorage, mRefCount), 0u);
  EXPECT_EQ(offsetof(stringStorage, mBuffer), 4u);
  EXPECT_EQ(offsetof(stringStorage, mAllocatedSize), 8u);
  EXPECT_EQ(offsetof(stringStorage, mLength), 12u);
  EXPECT_EQ(offsetof(stringStorage, mEncoding), 16u);
}

TEST(StringStorage, NullRecordOperations) {
  // A null record stands for the empty string: releasing it does nothing, and its views are empty
  // texts rather than null pointers.
  stringStorage::RemoveReference(nullptr);
  EXPECT_EQ(stringStorage::Length(nullptr), 0);
  EXPECT_STREQ(stringStorage::CString(nullptr), "");
  EXPECT_EQ(stringStorage::PString(nullptr)[0], 0);
}

// Constant records are never given to the allocator: one inside a declared
// area (the image) whose count reaches 0, and one at the constant floor.
TEST(StringStorage, ConstantRecordsAreNeverFreed) {
  // Keeps a record and its text together, so that a single declared area covers both.
  struct Constant {
    stringStorage record;
    unsigned char buffer[8];
  };
  static Constant image[2];
  AddConstantStringArea(image, sizeof image);
  stringStorage* inImage = &image[0].record;
  *inImage = {0, image[0].buffer, 5, 3, kEncodingASCII};
  // Copies five bytes: the length byte 3, the three letters and the closing zero. They match the
  // allocated size of 5 in the record.
  memcpy(image[0].buffer, "\3abc", 5);
  {
    string held(inImage);  // count 1, then 0 as it goes
  }
  EXPECT_EQ(inImage->mRefCount, 0);
  // Freed into the pool, the record would be the next 20-byte block.
  void* next = OSalloclen(sizeof(stringStorage), kMemFullQuit);
  EXPECT_NE(next, (void*)inImage);
  // The block is given back with the size it was allocated with.
  OSfreelen(next, sizeof(stringStorage));

  // Static, and lying outside the area declared above, so that the count alone has to mark it as
  // constant.
  static Constant elsewhere = {{QN_STRING_CONSTANT_REFCOUNT, elsewhere.buffer, 5, 3,
                                kEncodingASCII}, "\3abc"};
  RuntimeLockString(&elsewhere.record);
  RuntimeUnlockString(&elsewhere.record);
  // If the count were kept in the plain way, one lock and two releases would end one below the
  // floor. The count must not have moved.
  RuntimeUnlockString(&elsewhere.record);  // one release too many
  EXPECT_EQ(elsewhere.record.mRefCount, QN_STRING_CONSTANT_REFCOUNT);
  EXPECT_STREQ(stringStorage::CString(&elsewhere.record), "abc");
}

struct LengthByteCase {
  int32_t length;
  unsigned char lengthByte;
};

// Runs the same check on both sides of 255, the largest value that a single length byte can hold.
class StringLengthByte : public ::testing::TestWithParam<LengthByteCase> {};

TEST_P(StringLengthByte, IsClampedTo255) {
  std::vector<char> bytes((size_t)GetParam().length, 'x');
  string s;
  s.ConstructFromBuffer(bytes.data(), GetParam().length);
  ASSERT_FALSE(s.IsEmpty());
  EXPECT_EQ(s.PString()[0], GetParam().lengthByte);
  EXPECT_EQ(s.Length(), GetParam().length);
  // Two bytes more than the text: the length byte in front and the zero behind it. For 300 bytes
  // that is 302, with the zero at index 301.
  EXPECT_EQ(s.Storage()->mAllocatedSize, GetParam().length + 2);
  EXPECT_EQ(s.Storage()->mBuffer[GetParam().length + 1], 0);
  // Plain bytes say nothing about their encoding, so the tag is unknown.
  EXPECT_EQ(s.Encoding(), kEncodingUnknown);
  EXPECT_EQ(Refs(s), 1);
}

INSTANTIATE_TEST_SUITE_P(Lengths, StringLengthByte,
                         ::testing::Values(LengthByteCase{1, 1}, LengthByteCase{254, 254},
                                           LengthByteCase{255, 255}, LengthByteCase{256, 255},
                                           LengthByteCase{300, 255}));

TEST(String, WideTextOf200UnitsHasLengthByte255) {
  std::vector<wchar_t> w(200, L'a');
  string s;
  s.ConstructFromWString(w.data(), 200);
  // Length counts bytes, not units: 200 units are 400 bytes. The allocated size adds the length
  // byte and a zero two bytes wide, which makes 403.
  EXPECT_EQ(s.Length(), 400);
  EXPECT_EQ(s.PString()[0], 255);
  EXPECT_EQ(s.Encoding(), kEncodingUTF16);
  EXPECT_EQ(s.Storage()->mAllocatedSize, 403);
  EXPECT_EQ(Unit(s, 0), 'a');
  // Unit 200 lies just behind the text and reads the wide zero.
  EXPECT_EQ(Unit(s, 200), 0);
}

TEST(String, WideTextKeepsLow16Bits) {
  wchar_t w[] = {0x41, 0x1F600, 0xE9};
  string s;
  s.ConstructFromWString(w, 3);
  ASSERT_EQ(s.Length(), 6);
  // 0x1F600 does not become a surrogate pair but loses its upper bits and is stored as 0xF600. The
  // comparison covers eight bytes, six of text and the wide zero.
  const unsigned char expected[] = {0x41, 0, 0x00, 0xF6, 0xE9, 0, 0, 0};
  EXPECT_EQ(memcmp(s.CString(), expected, 8), 0);
  string empty;
  empty.ConstructFromWString(w, 0);
  EXPECT_TRUE(empty.IsEmpty());
}

// Without a record, the views still have to point at readable zeros, so callers need no null
// check. The tag reads as ASCII, and extracting the record gives null.
TEST(String, EmptyStringViews) {
  string s;
  EXPECT_TRUE(s.IsEmpty());
  EXPECT_EQ(s.Length(), 0);
  EXPECT_STREQ(s.CString(), "");
  EXPECT_EQ(s.PString()[0], 0);
  EXPECT_EQ(((wchar_t*)s)[0], 0);
  EXPECT_EQ(Unit(s, 0), 0);
  EXPECT_EQ(s.Encoding(), kEncodingASCII);
  EXPECT_TRUE(s.ContainsOnlyASCII());
  EXPECT_EQ(s.ExtractStringStorage(), nullptr);
}

TEST(String, LiteralConstructorTagsAscii) {
  string s("System");
  EXPECT_EQ(s.Encoding(), kEncodingASCII);
  EXPECT_EQ(Bytes(s), "System");
  EXPECT_TRUE(string("").IsEmpty());
  // A null pointer is accepted and gives the empty string, as "" does.
  EXPECT_TRUE(string((const char*)nullptr).IsEmpty());
}

TEST(String, ConstructFromRecordCopiesWithUnknownTag) {
  string a = Text("abc", kEncodingUTF8);
  string b;
  // Takes the bytes but not the tag: the new record is separate and its encoding unknown, although
  // the source is tagged UTF-8.
  b.ConstructFromBuffer(a.Storage());
  EXPECT_NE(b.Storage(), a.Storage());
  EXPECT_EQ(Bytes(b), "abc");
  EXPECT_EQ(b.Encoding(), kEncodingUnknown);
  // From its own record.
  b.ConstructFromBuffer(b.Storage());
  EXPECT_EQ(Bytes(b), "abc");
}

TEST(String, CopyAndAssignShareTheRecord) {
  string a = Text("abc", kEncodingASCII);
  {
    string b = a;
    EXPECT_EQ(b.Storage(), a.Storage());
    EXPECT_EQ(Refs(a), 2);
    string c;
    c = a;
    EXPECT_EQ(Refs(a), 3);
    // Assigning a string to itself must leave the count at 3 and must not release the record on
    // the way.
    c = c;
    EXPECT_EQ(Refs(a), 3);
  }
  // The two strings of the inner scope have given their references back.
  EXPECT_EQ(Refs(a), 1);
}

TEST(String, ExtractAddsOneReference) {
  string a = Text("abc", kEncodingASCII);
  stringStorage* r = a.ExtractStringStorage();
  EXPECT_EQ(r, a.Storage());
  EXPECT_EQ(r->mRefCount, 2);
  // The reference handed out by ExtractStringStorage belongs to the caller, who has to release it.
  RuntimeUnlockString(r);
  EXPECT_EQ(Refs(a), 1);
}

TEST(String, ContainsOnlyASCII) {
  EXPECT_TRUE(Text("abc", kEncodingUnknown).ContainsOnlyASCII());
  EXPECT_FALSE(Text("ab\xE9", kEncodingISOLatin1).ContainsOnlyASCII());
  // The tag counts as well as the bytes: a UTF-16 text is refused even though its bytes are ASCII.
  // The next two lines test where this changes, between the tags 0x1FF and 0x200.
  EXPECT_FALSE(Text("ab", kEncodingUTF16).ContainsOnlyASCII());
  EXPECT_FALSE(Text("ab", 0x1FF).ContainsOnlyASCII());
  EXPECT_TRUE(Text("ab", 0x200).ContainsOnlyASCII());
}

// ---- sub-strings ------------------------------------------------------------

struct SubCase {
  const char* name;
  int kind;  // 0 left, 1 right, 2 mid(start), 3 mid(start, count)
  int32_t a, b;
  const char* expected;  // null: the empty string
  // Whether the result shares the record of the source instead of holding a copy.
  bool sameRecord;
};

class StringSubstring : public ::testing::TestWithParam<SubCase> {};

TEST_P(StringSubstring, Table) {
  const SubCase& c = GetParam();
  string s = Text("abcdef", kEncodingUTF8);
  string r;
  switch (c.kind) {
    case 0: r = left(s, c.a); break;
    case 1: r = right(s, c.a); break;
    case 2: r = mid(s, c.a); break;
    default: r = mid(s, c.a, c.b); break;
  }
  if (!c.expected) {
    EXPECT_TRUE(r.IsEmpty());
    // An empty result holds no record at all, rather than one of length 0.
    EXPECT_EQ(r.Storage(), nullptr);
    return;
  }
  EXPECT_EQ(Bytes(r), c.expected);
  EXPECT_EQ(r.Encoding(), kEncodingUTF8);
  EXPECT_EQ(r.Storage() == s.Storage(), c.sameRecord);
}

// A negative start in mid still uses up the count: start -2 with count 4 covers positions -2 to 1,
// so only "ab" is left. Without a count, a start of 0 or below returns the source record. A count
// of 6 from 0 shares it too, while a count of 9 gives a copy with the same text.
INSTANTIATE_TEST_SUITE_P(
    Table, StringSubstring,
    ::testing::Values(SubCase{"left0", 0, 0, 0, nullptr, false},
                      SubCase{"leftNeg", 0, -3, 0, nullptr, false},
                      SubCase{"left2", 0, 2, 0, "ab", false},
                      SubCase{"left6", 0, 6, 0, "abcdef", true},
                      SubCase{"left99", 0, 99, 0, "abcdef", true},
                      SubCase{"rightNeg", 1, -1, 0, nullptr, false},
                      SubCase{"right2", 1, 2, 0, "ef", false},
                      SubCase{"right6", 1, 6, 0, "abcdef", true},
                      SubCase{"mid10", 2, 10, 0, nullptr, false},
                      SubCase{"mid6", 2, 6, 0, nullptr, false},
                      SubCase{"mid0", 2, 0, 0, "abcdef", true},
                      SubCase{"midNeg", 2, -4, 0, "abcdef", true},
                      SubCase{"mid2", 2, 2, 0, "cdef", false},
                      SubCase{"midNeg2Count4", 3, -2, 4, "ab", false},
                      SubCase{"mid0Count6", 3, 0, 6, "abcdef", true},
                      SubCase{"mid0Count9", 3, 0, 9, "abcdef", false},
                      SubCase{"mid1Count2", 3, 1, 2, "bc", false},
                      SubCase{"mid4Count9", 3, 4, 9, "ef", false},
                      SubCase{"mid1Count0", 3, 1, 0, nullptr, false},
                      SubCase{"mid6Count1", 3, 6, 1, nullptr, false}),
    [](const ::testing::TestParamInfo<SubCase>& info) { return std::string(info.param.name); });

TEST(String, SubstringsOfFiveByteText) {
  string s = Text("hello", kEncodingASCII);
  EXPECT_TRUE(left(s, 0).IsEmpty());
  EXPECT_TRUE(right(s, -1).IsEmpty());
  EXPECT_TRUE(mid(s, 10).IsEmpty());
  EXPECT_EQ(left(s, 5).Storage(), s.Storage());
  EXPECT_EQ(left(s, 99).Storage(), s.Storage());
}

// ---- concatenation ----------------------------------------------------------

TEST(String, ConcatenationWithEmptySideReturnsSameRecord) {
  string ab = Text("ab", kEncodingASCII);
  string empty;
  // With one side empty there is nothing to join, so the other side's record is shared and no text
  // is copied.
  EXPECT_EQ((ab + empty).Storage(), ab.Storage());
  EXPECT_EQ((empty + ab).Storage(), ab.Storage());
  EXPECT_TRUE((empty + empty).IsEmpty());
}

struct ConcatCase {
  const char* name;
  const char* a;
  uint32_t ea;
  const char* b;
  uint32_t eb;
  const char* expected;
  uint32_t expectedEncoding;
};

class StringConcat : public ::testing::TestWithParam<ConcatCase> {};

TEST_P(StringConcat, BytesAndTag) {
  const ConcatCase& c = GetParam();
  string r = Text(c.a, c.ea) + Text(c.b, c.eb);
  EXPECT_EQ(Bytes(r), c.expected);
  EXPECT_EQ(r.Encoding(), c.expectedEncoding);
  // operator+= agrees.
  string acc = Text(c.a, c.ea);
  acc += Text(c.b, c.eb);
  EXPECT_EQ(Bytes(acc), c.expected);
  EXPECT_EQ(acc.Encoding(), c.expectedEncoding);
}

// ASCII joined with another encoding takes the other's tag. If one side is unknown, the bytes are
// joined unconverted and the result is unknown. Two different known encodings meet in UTF-8: 0xE9
// tagged 513 becomes 0xC3 0xA9 before the other text is added.
INSTANTIATE_TEST_SUITE_P(
    Table, StringConcat,
    ::testing::Values(
        ConcatCase{"SameAscii", "ab", kEncodingASCII, "cd", kEncodingASCII, "abcd", kEncodingASCII},
        ConcatCase{"SameUtf8", "ab", kEncodingUTF8, "cd", kEncodingUTF8, "abcd", kEncodingUTF8},
        ConcatCase{"AsciiPlusUtf8", "ab", kEncodingASCII, "cd", kEncodingUTF8, "abcd",
                   kEncodingUTF8},
        ConcatCase{"Utf8PlusAscii", "ab", kEncodingUTF8, "cd", kEncodingASCII, "abcd",
                   kEncodingUTF8},
        ConcatCase{"AsciiPlusLatin1", "ab", kEncodingASCII, "c\xE9", 513, "abc\xE9", 513},
        ConcatCase{"UnknownPlusUtf8", "a\xE9", kEncodingUnknown, "\xC3\xA9", kEncodingUTF8,
                   "a\xE9\xC3\xA9", kEncodingUnknown},
        ConcatCase{"Latin1PlusUtf8", "\xE9", 513, "\xC3\xA9", kEncodingUTF8, "\xC3\xA9\xC3\xA9",
                   kEncodingUTF8},
        ConcatCase{"Latin1PlusMacRoman", "\xE9", 513, "\x8E", kEncodingMacRoman,
                   "\xC3\xA9\xC3\xA9", kEncodingUTF8}),
    [](const ::testing::TestParamInfo<ConcatCase>& info) { return std::string(info.param.name); });

TEST(String, AsciiPlusUtf16ConvertsToUtf16) {
  string a = Text("a", kEncodingASCII);
  string b;
  wchar_t w[] = {0xE9};
  b.ConstructFromWString(w, 1);
  string r = a + b;
  EXPECT_EQ(r.Encoding(), kEncodingUTF16);
  ASSERT_EQ(r.Length(), 4);
  // The ASCII letter is widened to two bytes; the last two zeros are the wide terminator, which
  // Length does not count.
  const unsigned char expected[] = {'a', 0, 0xE9, 0, 0, 0};
  EXPECT_EQ(memcmp(r.CString(), expected, 6), 0);
}

struct ByteCase {
  const char* name;
  const char* s;
  uint32_t encoding;
  char c;
  uint32_t expectedEncoding;
};

class StringPlusByte : public ::testing::TestWithParam<ByteCase> {};

TEST_P(StringPlusByte, Tag) {
  const ByteCase& c = GetParam();
  string r = Text(c.s, c.encoding) + c.c;
  // Measured with strlen, as Text does, so the case written "a\0" counts as one byte on both
  // sides.
  EXPECT_EQ(r.Length(), (int32_t)strlen(c.s) + 1);
  EXPECT_EQ((unsigned char)r.CString()[r.Length() - 1], (unsigned char)c.c);
  EXPECT_EQ(r.Encoding(), c.expectedEncoding);
}

// An ASCII byte keeps the tag of the string, except for UTF-16, where a lone byte is not a whole
// unit. A byte above 0x7F makes the tag unknown. The empty text has lost its UTF-8 tag already, so
// the result is ASCII.
INSTANTIATE_TEST_SUITE_P(
    Table, StringPlusByte,
    ::testing::Values(ByteCase{"Utf8Ascii", "ab", kEncodingUTF8, 'A', kEncodingUTF8},
                      ByteCase{"Utf8High", "ab", kEncodingUTF8, '\xE9', kEncodingUnknown},
                      ByteCase{"EmptyAscii", "", kEncodingUTF8, 'A', kEncodingASCII},
                      ByteCase{"Utf16Ascii", "a\0", kEncodingUTF16, 'A', kEncodingUnknown},
                      ByteCase{"Latin1Ascii", "\xE9", 513, 'x', 513},
                      ByteCase{"AsciiAscii", "ab", kEncodingASCII, 'c', kEncodingASCII}),
    [](const ::testing::TestParamInfo<ByteCase>& info) { return std::string(info.param.name); });

TEST(String, AppendCString) {
  string s;
  s += "ab";
  EXPECT_EQ(Bytes(s), "ab");
  // Appending a C string to an empty string leaves the tag unknown, unlike the literal
  // constructor, which tags ASCII.
  EXPECT_EQ(s.Encoding(), kEncodingUnknown);
  string t = Text("x", kEncodingUTF8);
  stringStorage* before = t.Storage();
  t += "";
  // Appending nothing must not copy the text or replace the record.
  EXPECT_EQ(t.Storage(), before);
  t += "yz";
  EXPECT_EQ(Bytes(t), "xyz");
  EXPECT_EQ(t.Encoding(), kEncodingUTF8);
}

TEST(String, AppendToEmptyTakesOthersTag) {
  string s;
  s += Text("ab", kEncodingUTF8);
  EXPECT_EQ(Bytes(s), "ab");
  // An empty string has no encoding to defend, so it takes over the tag of what is appended.
  EXPECT_EQ(s.Encoding(), kEncodingUTF8);
}

// ---- comparison -------------------------------------------------------------

struct CompareCase {
  const char* name;
  const char* a;
  uint32_t ea;
  const char* b;
  uint32_t eb;
  // The result of Compare, which ignores case; the next field is that of CompareWithCase.
  int32_t compare;
  int32_t compareWithCase;
};

class StringCompare : public ::testing::TestWithParam<CompareCase> {};

TEST_P(StringCompare, Table) {
  const CompareCase& c = GetParam();
  string a = Text(c.a, c.ea), b = Text(c.b, c.eb);
  EXPECT_EQ(a.Compare(b), c.compare);
  EXPECT_EQ(a.CompareWithCase(b), c.compareWithCase);
  // Swapping the sides must turn the sign around, so each row tests both directions.
  EXPECT_EQ(b.Compare(a), -c.compare);
  EXPECT_EQ(b.CompareWithCase(a), -c.compareWithCase);
}

// Bytes compare as unsigned, so 0xE9 (233) comes after 'z' (122). Texts in two known encodings are
// converted before they are compared, but an unknown one is not: there 0xE9 (233) meets 0xC3
// (195), which gives 1.
INSTANTIATE_TEST_SUITE_P(
    Table, StringCompare,
    ::testing::Values(
        CompareCase{"abcABC", "abc", kEncodingASCII, "ABC", kEncodingASCII, 0, 1},
        CompareCase{"abPrefix", "ab", kEncodingASCII, "abc", kEncodingASCII, -1, -1},
        CompareCase{"Equal", "abc", kEncodingUTF8, "abc", kEncodingASCII, 0, 0},
        CompareCase{"EmptyVsText", "", kEncodingASCII, "a", kEncodingASCII, -1, -1},
        CompareCase{"MacRomanAccents", "\x8A", kEncodingMacRoman, "\x80", kEncodingMacRoman, 0,
                    1},
        CompareCase{"HighBytesUnsigned", "\xE9", kEncodingUnknown, "z", kEncodingUnknown, 1, 1},
        CompareCase{"Latin1VsUtf8Same", "\xE9", 513, "\xC3\xA9", kEncodingUTF8, 0, 0},
        CompareCase{"UnknownNotConverted", "\xE9", kEncodingUnknown, "\xC3\xA9", kEncodingUTF8,
                    1, 1}),
    [](const ::testing::TestParamInfo<CompareCase>& info) {
      return std::string(info.param.name);
    });

TEST(String, CompareSameRecordAndEmpty) {
  string a = Text("abc", kEncodingASCII);
  string b = a;
  EXPECT_EQ(a.Compare(b), 0);
  EXPECT_EQ(a.CompareWithCase(b), 0);
  string e1, e2;
  // Two empty strings are equal although neither has a record.
  EXPECT_EQ(e1.Compare(e2), 0);
  EXPECT_EQ(e1.CompareWithCase(e2), 0);
}

TEST(String, CompareWithCaseCString) {
  string a = Text("abc", kEncodingUTF16);
  // The string is tagged UTF-16 but holds three plain bytes. Comparing with a C string goes by the
  // bytes and does not look at the tag.
  EXPECT_EQ(a.CompareWithCase("abc"), 0);
  EXPECT_EQ(a.CompareWithCase("abd"), -1);
  EXPECT_EQ(a.CompareWithCase("ABC"), 1);
}

// ---- trimming ---------------------------------------------------------------

TEST(String, Trim) {
  EXPECT_EQ(Bytes(trim(Text(" \tx \t", kEncodingASCII))), "x");
  EXPECT_TRUE(trim(Text("   ", kEncodingASCII)).IsEmpty());
  // Spaces and tabs are trimmed, whereas a newline and the byte 0xA0 stay.
  EXPECT_EQ(Bytes(trim(Text("\nx\xA0", kEncodingUnknown))), "\nx\xA0");
  EXPECT_EQ(Bytes(ltrim(Text("  x ", kEncodingASCII))), "x ");
  EXPECT_EQ(Bytes(rtrim(Text("  x ", kEncodingASCII))), "  x");
  string s = Text("x", kEncodingUTF8);
  // With nothing to trim, the same record comes back without a copy.
  EXPECT_EQ(trim(s).Storage(), s.Storage());
  EXPECT_EQ(trim(Text(" x", kEncodingUTF8)).Encoding(), kEncodingUTF8);
}

// ---- copy on write ----------------------------------------------------------

TEST(String, MutableCharCopiesSharedRecord) {
  string a = Text("abc", 513);
  string b = a;
  *a.MutableChar(1) = 'X';
  EXPECT_EQ(Bytes(a), "aXc");
  EXPECT_EQ(Bytes(b), "abc");
  // The write gave a its own record, with the tag carried over, and left b as the one holder of
  // the old record.
  EXPECT_NE(a.Storage(), b.Storage());
  EXPECT_EQ(a.Encoding(), 513u);
  EXPECT_EQ(Refs(a), 1);
  EXPECT_EQ(Refs(b), 1);
  // Now a is the sole holder, so the next write must go into this same record without another
  // copy.
  stringStorage* own = a.Storage();
  *a.MutableChar(0) = 'Y';
  EXPECT_EQ(a.Storage(), own);
  EXPECT_EQ(Bytes(a), "YXc");
}

TEST(String, MutableCharOutOfRangeIsReportedAndHarmless) {
  string empty;
  char* p = empty.MutableChar(0);
  ASSERT_NE(p, nullptr);
  // An empty string has no byte to change, but the pointer still has to lead to a readable zero.
  EXPECT_EQ(*p, 0);
  string s = Text("ab", kEncodingASCII);
  char* q = s.MutableChar(2);  // reported; a scratch byte, not the terminator
  *q = 'Z';
  EXPECT_EQ(Bytes(s), "ab");
  // The zero behind the text is intact, so the C string view still ends where it should.
  EXPECT_EQ(s.CString()[2], 0);
  *s.MutableChar(-1) = 'Z';
  EXPECT_EQ(Bytes(s), "ab");
}

TEST(String, WStringOfNonUtf16IsReportedAndEmpty) {
  string s = Text("ab", kEncodingUTF8);
  // The text is not UTF-16, so the wide view gives a lone zero unit instead of reading "ab" as
  // one.
  EXPECT_EQ(Unit(s, 0), 0);
  // The operator gives byte 1 whatever the encoding.
  EXPECT_EQ((void*)(wchar_t*)s, (void*)(s.CString()));
}

TEST(String, ConstructFromOwnText) {
  string s = Text("abcdef", kEncodingUTF8);
  // The source lies inside the string's own buffer, so its bytes have to be copied before the old
  // record is released. Starting at offset 2, three bytes give "cde".
  s.ConstructFromBuffer(s.CString() + 2, 3);
  EXPECT_EQ(Bytes(s), "cde");
  EXPECT_EQ(s.Encoding(), kEncodingUnknown);
  EXPECT_EQ(s.Storage()->mAllocatedSize, 5);
  // A size of 0 drops the record and leaves the string empty.
  s.AllocateBuffer(0);
  EXPECT_TRUE(s.IsEmpty());
}

TEST(String, SetEncodingOnSharedRecordCopies) {
  string a = Text("abc", kEncodingUnknown);
  string b = a;
  a.SetEncoding(kEncodingUTF8);
  EXPECT_EQ(a.Encoding(), kEncodingUTF8);
  // The tag is part of the shared record, so changing it in place would have retagged b as well.
  EXPECT_EQ(b.Encoding(), kEncodingUnknown);
}

TEST(String, SetEncodingToUtf16EndsInWideZero) {
  string a = Text("ab", kEncodingUnknown);
  a.SetEncoding(kEncodingUTF16);
  EXPECT_EQ(a.Encoding(), kEncodingUTF16);
  // The call changes the tag and leaves the bytes as they are: 'a' (0x61) and 'b' (0x62) now read
  // as the one unit 0x6261.
  EXPECT_EQ(Unit(a, 0), 'a' | ('b' << 8));
  // A byte text ends in a single zero, but a wide one needs two, so retagging must supply the
  // second or this read would go past the buffer.
  EXPECT_EQ(Unit(a, 1), 0);
}

// ---- conversions ------------------------------------------------------------

TEST(String, GetUTF8String) {
  string u = Text("ab", kEncodingUTF8);
  // A text already in UTF-8 is shared, not copied.
  EXPECT_EQ(u.GetUTF8String().Storage(), u.Storage());
  string unknown = Text("\xE9", kEncodingUnknown);
  string r = unknown.GetUTF8String();
  // Nothing is known about how to convert the byte, so it comes back unchanged and still tagged
  // unknown. GetUTF16String, tested next, converts such a text instead.
  EXPECT_EQ(Bytes(r), "\xE9");
  EXPECT_EQ(r.Encoding(), kEncodingUnknown);
  string latin = Text("\xE9", 513);
  EXPECT_EQ(Bytes(latin.GetUTF8String()), "\xC3\xA9");
}

TEST(String, GetUTF16StringOfUnknownUsesSystemEncoding) {
  string unknown = Text("\xE9", kEncodingUnknown);
  string r = unknown.GetUTF16String();
  EXPECT_EQ(r.Encoding(), kEncodingUTF16);
  ASSERT_EQ(r.Length(), 2);
  // Holds where the system encoding maps the byte 0xE9 to U+00E9.
  EXPECT_EQ(Unit(r, 0), 0xE9);
  // The conversion works on a new record and leaves the source's tag alone.
  EXPECT_EQ(unknown.Encoding(), kEncodingUnknown);
  string w = r.GetUTF16String();
  EXPECT_EQ(w.Storage(), r.Storage());
}

TEST(String, UnicodeChar) {
  string u8 = UnicodeChar(0xE9, kEncodingUTF8);
  EXPECT_EQ(Bytes(u8), "\xC3\xA9");
  EXPECT_EQ(u8.Encoding(), kEncodingUTF8);
  string u16 = UnicodeChar(0x20AC, kEncodingUTF16);
  EXPECT_EQ(u16.Length(), 2);
  EXPECT_EQ(Unit(u16, 0), 0x20AC);
  string u16big = UnicodeChar(0x1F600, kEncodingUTF16);
  // As with wide text, a value above 0xFFFF is cut to its low 16 bits.
  EXPECT_EQ(Unit(u16big, 0), 0xF600);
  string latin = UnicodeChar(0xE9, 513);
  EXPECT_EQ(Bytes(latin), "\xE9");
  EXPECT_EQ(latin.Encoding(), 513u);
}

// ---- entry points -----------------------------------------------------------

TEST(StringEntryPoints, LockAndUnlock) {
  string a = Text("abc", kEncodingASCII);
  stringStorage* r = a.Storage();
  // Returns its argument, null included, so a lock can be used inside an expression.
  EXPECT_EQ(RuntimeLockString(r), r);
  EXPECT_EQ(r->mRefCount, 2);
  RuntimeUnlockString(r);
  EXPECT_EQ(r->mRefCount, 1);
  EXPECT_EQ(RuntimeLockString(nullptr), nullptr);
  RuntimeUnlockString(nullptr);
}

TEST(StringEntryPoints, LockUnlockStrings) {
  string a = Text("abc", kEncodingASCII), b = Text("def", kEncodingASCII);
  // This second reference is the one that the later call with b releases; without it that call
  // would take the last reference of a.
  stringStorage* p = a.ExtractStringStorage();  // count 2
  RuntimeLockUnlockStrings(p, p);
  EXPECT_EQ(p->mRefCount, 2);
  // Assign b over the held a.
  RuntimeLockUnlockStrings(b.Storage(), p);
  // The first argument has gained a reference and the second has lost one, which is what
  // overwriting a variable needs.
  EXPECT_EQ(Refs(a), 1);
  EXPECT_EQ(Refs(b), 2);
  // Gives back the reference that the call above added to b.
  RuntimeUnlockString(b.Storage());
  // Even with a count of 1, the same pointer changes nothing.
  RuntimeLockUnlockStrings(a.Storage(), a.Storage());
  // Releasing before locking would have taken the count to 0 here and freed the record.
  EXPECT_EQ(Refs(a), 1);
  // A null on one side leaves a plain lock or, with the sides swapped, a plain release.
  RuntimeLockUnlockStrings(a.Storage(), nullptr);
  EXPECT_EQ(Refs(a), 2);
  RuntimeLockUnlockStrings(nullptr, a.Storage());
  EXPECT_EQ(Refs(a), 1);
}

// Records without text (length 0, a negative length, no buffer), as a
// plug-in or a damaged image may hand them over, are the empty string: no
// string holds them, and their views are the empty views.
TEST(StringStorage, RecordsWithoutTextAreTheEmptyString) {
  static unsigned char zeros[4] = {0, 0, 0, 0};
  // The counts start at 3, so a reference wrongly taken or dropped shows as another number.
  stringStorage records[] = {
      {3, zeros, 2, 0, kEncodingUTF8},
      {3, zeros, 2, -7, kEncodingASCII},
      {3, nullptr, 0, 0, kEncodingASCII},
      {3, nullptr, 0, 5, kEncodingASCII},
  };
  // By reference, because the count checked below must be that of the very record handed to the
  // string.
  for (stringStorage& r : records) {
    string s(&r);
    EXPECT_TRUE(s.IsEmpty()) << r.mLength;
    EXPECT_EQ(nullptr, s.Storage());
    EXPECT_EQ(0, s.Length());
    EXPECT_EQ(kEncodingASCII, s.Encoding());
    EXPECT_EQ(nullptr, s.ExtractStringStorage());
    EXPECT_EQ(0, stringStorage::Length(&r));
    EXPECT_STREQ("", stringStorage::CString(&r));
    EXPECT_EQ(0, stringStorage::PString(&r)[0]);
    EXPECT_EQ(3, r.mRefCount) << "no reference was taken";
    string copy = s;
    EXPECT_EQ(1, Text("x", kEncodingASCII).Compare(copy));
    EXPECT_EQ(0, s.Compare(string()));
    EXPECT_TRUE((s + s).IsEmpty());
  }
  // Adopting one gives its reference back.
  stringStorage held = {2, zeros, 2, 0, kEncodingUTF8};
  // Adopt takes over a reference the caller already has. As the empty string keeps no record, it
  // must release that reference, here from 2 to 1.
  EXPECT_TRUE(string::Adopt(&held).IsEmpty());
  EXPECT_EQ(1, held.mRefCount);
}

// A count at the top of its range saturates: locks and copies do not wrap
// it to a negative count, and releases do not take it down (it no longer
// knows how many hold the record, so the record is never freed).
TEST(StringStorage, CountsSaturate) {
  static unsigned char text[5] = {3, 'a', 'b', 'c', 0};
  stringStorage top = {INT32_MAX, text, 5, 3, kEncodingASCII};
  EXPECT_EQ(&top, RuntimeLockString(&top));
  EXPECT_EQ(INT32_MAX, top.mRefCount);
  {
    // Each of these takes a reference, and a single plain increment would already overflow the
    // count.
    string s(&top), t = s;
    // This reference is not given back, which has no effect on a count that stays at the top.
    stringStorage* handed = t.ExtractStringStorage();
    EXPECT_EQ(INT32_MAX, handed->mRefCount);
    string u;
    u = s;
    EXPECT_EQ(INT32_MAX, top.mRefCount);
  }
  RuntimeUnlockString(&top);
  RuntimeLockUnlockStrings(&top, nullptr);
  EXPECT_EQ(INT32_MAX, top.mRefCount);
  // Releases of a record no one holds any more leave it alone.
  stringStorage none = {0, text, 5, 3, kEncodingASCII};
  // A plain decrement would make the count -1; it must stay at 0, and the record must not be
  // freed.
  RuntimeUnlockString(&none);
  EXPECT_EQ(0, none.mRefCount);
  stringStorage wrapped = {INT32_MIN, text, 5, 3, kEncodingASCII};
  RuntimeUnlockString(&wrapped);
  EXPECT_EQ(INT32_MIN, wrapped.mRefCount);
}

// Lengths are added and multiplied in 64 bits: a text no record can hold
// is refused (the empty string, or the source unconverted), and nothing is
// copied from or into a buffer by a wrapped length. The records below
// claim lengths their buffers do not have: only their first bytes may be
// read.
TEST(StringStorage, LengthsNoRecordCanHoldAreRefused) {
  static unsigned char text[8] = {255, 'a', 'b', 'c', 0, 0, 0, 0};
  // The constant count keeps strings from freeing these local records. The lengths are chosen to
  // overflow when added: 2147483639 + 1073741825 = 3221225464, above the limit of 2147483647.
  stringStorage huge = {QN_STRING_CONSTANT_REFCOUNT, text, 8, INT32_MAX - 8, kEncodingASCII};
  stringStorage half = {QN_STRING_CONSTANT_REFCOUNT, text, 8, 0x40000001, kEncodingUTF8};
  string a(&huge), b(&half);
  EXPECT_TRUE((a + b).IsEmpty());
  // Twice 0x40000001 is 2147483650, which would be negative in 32 bits.
  EXPECT_TRUE((b + b).IsEmpty());
  string appended = a;
  appended += b;
  EXPECT_TRUE(appended.IsEmpty());
  // Here the sum 4294967278 would wrap to -18 in 32 bits.
  EXPECT_TRUE(string::Adopt(RuntimeAddString(&huge, &huge)).IsEmpty());
  string big;
  big.AllocateBuffer((int64_t)INT32_MAX + 5);
  EXPECT_TRUE(big.IsEmpty());
  // The length itself fits, but the length byte and the closing zero would push the allocated size
  // past 32 bits.
  big.AllocateBuffer(INT32_MAX);
  EXPECT_TRUE(big.IsEmpty());
  // 0x40000000 units take 2^31 bytes, one more than a length can express. The null source shows
  // that the size is refused before any text is read.
  big.ConstructFromWString((const uint16_t*)nullptr, 0x40000000);
  EXPECT_TRUE(big.IsEmpty());
  // Four bytes out per byte in would not fit a record: the text comes back
  // as it is, with its own tag.
  stringStorage* converted = ConvertTextIconv(&half, kEncodingUTF8, kEncodingUTF16);
  EXPECT_EQ(&half, converted);
  // The unconverted record comes back with a reference for the caller to release, like a converted
  // one would.
  RuntimeUnlockString(converted);
}

TEST(StringEntryPoints, AddString) {
  string a = Text("ab", kEncodingASCII), b = Text("cd", kEncodingUTF8);
  stringStorage* r = RuntimeAddString(a.Storage(), b.Storage());
  ASSERT_NE(r, nullptr);
  // The joined record starts with one reference, which belongs to the caller; the two operands
  // keep their counts.
  EXPECT_EQ(r->mRefCount, 1);
  EXPECT_STREQ(stringStorage::CString(r), "abcd");
  EXPECT_EQ(r->mEncoding, kEncodingUTF8);
  EXPECT_EQ(Refs(a), 1);
  EXPECT_EQ(Refs(b), 1);
  RuntimeUnlockString(r);
  // An empty side hands back the other record with one more reference.
  stringStorage* same = RuntimeAddString(a.Storage(), nullptr);
  EXPECT_EQ(same, a.Storage());
  EXPECT_EQ(Refs(a), 2);
  // The caller releases in the same way whether it got a new record or an existing one.
  RuntimeUnlockString(same);
  EXPECT_EQ(RuntimeAddString(nullptr, nullptr), nullptr);
}

}  // namespace
