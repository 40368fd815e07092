// Text encodings and their conversion through iconv.
#include <gtest/gtest.h>
#include <string.h>

#include <string>

#include "support/records/ByteOrder.h"
#include "support/strings/EncodingConversion.h"
#include "support/strings/String.h"
#include "support/strings/TextEncoding.h"

namespace {

// Takes the length in bytes, for texts with zero bytes inside such as UTF-16; the overload below
// stops at the first zero.
string Text(const char* bytes, int32_t n, uint32_t encoding) { return string(bytes, n, encoding); }
string Text(const char* bytes, uint32_t encoding) {
  return string(bytes, (int32_t)strlen(bytes), encoding);
}
// Length counts bytes, not characters, so embedded zeros are kept in the result.
std::string Bytes(const string& s) { return std::string(s.CString(), (size_t)s.Length()); }

TEST(Encoding, ConstantValues) {
  EXPECT_EQ(kEncodingMacRoman, 0u);
  EXPECT_EQ(kEncodingUTF16, 0x100u);
  EXPECT_EQ(kEncodingASCII, 0x600u);
  EXPECT_EQ(kEncodingUTF8, 0x8000100u);
  EXPECT_EQ(kEncodingUnknown, 0xFFFFu);
}

TEST(Encoding, Attributes) {
  // The start values of -1 make an output that was never written show up.
  int32_t base = -1, variant = -1, format = -1;
  // 0x8000100 is the base 0x100 plus the format 2 shifted left by 26 bits.
  GetEncodingAttributes(kEncodingUTF8, &base, &variant, &format);
  EXPECT_EQ(base, 0x100);
  EXPECT_EQ(variant, 0);
  EXPECT_EQ(format, 2);
  GetEncodingAttributes(513, &base, &variant, &format);
  EXPECT_EQ(base, 513);
  EXPECT_EQ(variant, 0);
  EXPECT_EQ(format, 0);
}

TEST(Encoding, SystemEncodingIsLatin1) {
  EXPECT_EQ(GetSystemEncoding(), 513u);
  // Asked again, since a repeated call must not change the answer.
  EXPECT_EQ(GetSystemEncoding(), 513u);
}

TEST(Encoding, FontEncodingMemory) {
  EXPECT_EQ(GetEncodingFromFont(string("Helvetica")), 513u);
  // An empty font name gets the same answer as a named font.
  EXPECT_EQ(GetEncodingFromFont(string()), 513u);
}

struct NameCase {
  uint32_t value;
  const char* name;  // null: none
};

class EncodingNames : public ::testing::TestWithParam<NameCase> {};

// A row without a name expects a null pointer; the others are compared by their characters, not by
// address.
TEST_P(EncodingNames, Table) {
  const char* name = GetEncodingConversionName(GetParam().value);
  if (!GetParam().name)
    EXPECT_EQ(name, nullptr);
  else
    EXPECT_STREQ(name, GetParam().name);
}

// Several values share one name: 1057 and 1585 are both CP936, 1056 and 2561 both CP932, 3073 and
// 3074 both CP037. A name therefore cannot be turned back into one value. 0xFFFF gets the same
// name as 513.
INSTANTIATE_TEST_SUITE_P(
    Table, EncodingNames,
    ::testing::Values(
        NameCase{0, "MAC"}, NameCase{7, "MACCYRILLIC"}, NameCase{29, "MACUK"},
        NameCase{0x100, "UTF16LE"}, NameCase{513, "ISO_8859-1"}, NameCase{514, "ISO_8859-2"},
        NameCase{515, "ISO_8859-3"}, NameCase{516, "ISO_8859-4"}, NameCase{517, "ISO_8859-5"},
        NameCase{518, "ISO_8859-6"}, NameCase{519, "ISO_8859-7"}, NameCase{520, "ISO_8859-8"},
        NameCase{521, "ISO_8859-9"}, NameCase{527, "ISO_8859-15:1998"}, NameCase{1024, "CP437"},
        NameCase{1029, "CP737"}, NameCase{1030, "CP775"}, NameCase{1040, "CP850"},
        NameCase{1041, "CP851"}, NameCase{1042, "CP852"}, NameCase{1043, "CP855"},
        NameCase{1044, "CP857"}, NameCase{1045, "CP860"}, NameCase{1046, "CP861"},
        NameCase{1047, "CP862"}, NameCase{1048, "CP863"}, NameCase{1049, "CP864"},
        NameCase{1050, "CP865"}, NameCase{1051, "CP866"}, NameCase{1052, "CP869"},
        NameCase{1053, "CP874"}, NameCase{1056, "CP932"}, NameCase{1057, "CP936"},
        NameCase{1058, "CP949"}, NameCase{1059, "CP950"}, NameCase{1280, "CP1252"},
        NameCase{1281, "CP1250"}, NameCase{1282, "CP1251"}, NameCase{1283, "CP1253"},
        NameCase{1284, "CP1254"}, NameCase{1285, "CP1255"}, NameCase{1286, "CP1256"},
        NameCase{1287, "CP1257"}, NameCase{1288, "CP1258"}, NameCase{1296, "CP1361"},
        NameCase{0x600, "US-ASCII"}, NameCase{1585, "CP936"}, NameCase{2080, "ISO-2022-JP"},
        NameCase{2336, "EUCJP"}, NameCase{2561, "CP932"}, NameCase{3073, "CP037"},
        NameCase{3074, "CP037"}, NameCase{0x8000100, "UTF8"},
        NameCase{0xFFFF, "ISO_8859-1"}, NameCase{1, nullptr}, NameCase{522, nullptr},
        NameCase{525, nullptr}, NameCase{526, nullptr}, NameCase{2562, nullptr},
        NameCase{2564, nullptr}, NameCase{2, nullptr}));

// Every name of the table is one that the C library's iconv knows.
TEST_P(EncodingNames, IconvKnowsTheName) {
  if (!GetParam().name) return;
  string source = Text("ab", kEncodingASCII);
  // Through UTF-16 so that the text is never relabelled.
  string wide = ConvertEncoding(source, kEncodingUTF16);
  ASSERT_EQ(wide.Encoding(), kEncodingUTF16);
  // 0xFFFF has a name in the table but, as a target, leaves the text unconverted, so 513 takes its
  // place here.
  string r = ConvertEncoding(wide, GetParam().value == 0xFFFF ? 513 : GetParam().value);
  // A conversion that cannot be made keeps the source's encoding, so the requested tag on the
  // result shows that iconv accepted the name.
  EXPECT_EQ(r.Encoding(), GetParam().value == 0xFFFF ? 513u : GetParam().value)
      << GetParam().name;
}

// ---- CommonEncoding ---------------------------------------------------------

struct CommonCase {
  uint32_t a, b;
  bool fallback;
  uint32_t expected;
};

class EncodingCommon : public ::testing::TestWithParam<CommonCase> {};

// Equal encodings stay, and ASCII gives way to UTF-8 or a code page in either order. Other mixed
// pairs have no common encoding unless the fallback is allowed: then two code pages meet in UTF-8,
// and UTF-16 wins over ASCII and a code page but loses to UTF-8.
TEST_P(EncodingCommon, Table) {
  const CommonCase& c = GetParam();
  EXPECT_EQ(CommonEncoding(c.a, c.b, c.fallback), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, EncodingCommon,
    ::testing::Values(CommonCase{513, 513, false, 513},
                      CommonCase{kEncodingASCII, kEncodingUTF8, false, kEncodingUTF8},
                      CommonCase{kEncodingUTF8, kEncodingASCII, false, kEncodingUTF8},
                      CommonCase{kEncodingASCII, 513, false, 513},
                      CommonCase{1280, kEncodingASCII, false, 1280},
                      CommonCase{kEncodingASCII, kEncodingUTF16, false, kEncodingUnknown},
                      CommonCase{kEncodingASCII, kEncodingUTF16, true, kEncodingUTF16},
                      CommonCase{kEncodingUTF16, kEncodingUTF8, true, kEncodingUTF8},
                      CommonCase{513, 1280, true, kEncodingUTF8},
                      CommonCase{513, 1280, false, kEncodingUnknown},
                      CommonCase{kEncodingUTF16, 513, true, kEncodingUTF16},
                      CommonCase{kEncodingASCII, kEncodingUnknown, false, kEncodingUnknown}));

// ---- ConvertEncoding --------------------------------------------------------

TEST(EncodingConversion, Latin1EAcuteToUtf8) {
  string s = Text("\xE9", 513);
  string r = ConvertEncoding(s, kEncodingUTF8);
  EXPECT_EQ(Bytes(r), "\xC3\xA9");
  EXPECT_EQ(r.Encoding(), kEncodingUTF8);
  // The first byte of the Pascal view is the length in bytes, which grew from 1 to 2.
  EXPECT_EQ(r.PString()[0], 2);
}

// ASCII text could keep its bytes in many encodings, but UTF-16 needs two for each character, so a
// mere change of tag would be wrong here.
TEST(EncodingConversion, AsciiToUtf16GoesThroughIconv) {
  string s = Text("abc", kEncodingASCII);
  string r = ConvertEncoding(s, kEncodingUTF16);
  EXPECT_EQ(r.Encoding(), kEncodingUTF16);
  ASSERT_EQ(r.Length(), 6);
  // Eight bytes are compared: six of text and a two-byte zero that ends the wide view.
  EXPECT_EQ(memcmp(r.CString(), "a\0b\0c\0\0\0", 8), 0);
  EXPECT_EQ(LoadLittle16((const uint8_t*)r.WString() + 6), 0);  // the view is unaligned
}

TEST(EncodingConversion, PureAsciiUtf8IsRelabelled) {
  string s = Text("plain", kEncodingUTF8);
  string r = ConvertEncoding(s, 513);
  EXPECT_EQ(Bytes(r), "plain");
  EXPECT_EQ(r.Encoding(), 513u);
  // The new tag goes on a separate record, so the source keeps its own encoding.
  EXPECT_NE(r.Storage(), s.Storage());
}

// EBCDIC places even plain letters and digits elsewhere: 'A' is 0xC1 and '1' is 0xF1. The shortcut
// for pure ASCII text must not apply to such a target.
TEST(EncodingConversion, AsciiToEbcdicIsConvertedNotRelabelled) {
  string s = Text("A1", kEncodingASCII);
  string r = ConvertEncoding(s, 3074);
  EXPECT_EQ(r.Encoding(), 3074u);
  EXPECT_EQ(Bytes(r), "\xC1\xF1");
}

// Tried with the nameless encoding first as target, then as source. The old tag stays along with
// the old bytes, so the two still agree.
TEST(EncodingConversion, NoConversionNameLeavesTextUnchanged) {
  string s = Text("\xE9", 513);
  string r = ConvertEncoding(s, 1);  // Mac Japanese: no name
  EXPECT_EQ(Bytes(r), "\xE9");
  EXPECT_EQ(r.Encoding(), 513u);
  string j = Text("\x82\xA0", 1);
  string r2 = ConvertEncoding(j, kEncodingUTF8);
  EXPECT_EQ(Bytes(r2), "\x82\xA0");
  EXPECT_EQ(r2.Encoding(), 1u);
}

TEST(EncodingConversion, UnknownIsNeverConverted) {
  string s = Text("\xE9", kEncodingUnknown);
  string r = ConvertEncoding(s, kEncodingUTF8);
  // The very same record comes back, not a copy of it.
  EXPECT_EQ(r.Storage(), s.Storage());
  EXPECT_EQ(r.Encoding(), kEncodingUnknown);
}

// An unknown target, a target equal to the source's encoding and an empty text all leave nothing
// to convert.
TEST(EncodingConversion, UnchangedCases) {
  string s = Text("\xE9", 513);
  EXPECT_EQ(ConvertEncoding(s, kEncodingUnknown).Storage(), s.Storage());
  EXPECT_EQ(ConvertEncoding(s, 513).Storage(), s.Storage());
  EXPECT_TRUE(ConvertEncoding(string(), kEncodingUTF8).IsEmpty());
}

TEST(EncodingConversion, CacheReturnsSameResultRecord) {
  string s = Text("\xE9t\xE9", 513);
  string r1 = ConvertEncoding(s, kEncodingUTF8);
  string r2 = ConvertEncoding(s, kEncodingUTF8);
  // Equal storage means the second call answered from the cache without converting.
  EXPECT_EQ(r1.Storage(), r2.Storage());
  // Another conversion in between replaces the cache.
  string other = Text("\xE8", 513);
  ConvertEncoding(other, kEncodingUTF8);
  string r3 = ConvertEncoding(s, kEncodingUTF8);
  // The cache holds one conversion, so this one was made anew. r1 still keeps its record alive, so
  // the new record cannot have the same address by chance.
  EXPECT_NE(r3.Storage(), r1.Storage());
  EXPECT_EQ(Bytes(r3), Bytes(r1));
}

TEST(EncodingConversion, ARecordRelabelledInPlaceIsConvertedAfresh) {
  // A plug-in may set the tag of the very record it was given; the cached
  // conversion of its old tag no longer stands for its text.
  string s = Text("\xE9", 513);
  // This call fills the cache for the record under its old tag.
  EXPECT_EQ(Bytes(ConvertEncoding(s, kEncodingUTF8)), "\xC3\xA9");
  // The record's address stays the same, so a cache that compared only addresses would answer with
  // the old bytes.
  s.Storage()->mEncoding = kEncodingMacRoman;
  string r = ConvertEncoding(s, kEncodingUTF8);
  EXPECT_EQ(r.Encoding(), kEncodingUTF8);
  EXPECT_EQ(Bytes(r), "\xC3\x88");  // Mac Roman 0xE9 is U+00C8
}

TEST(EncodingConversion, InvalidUtf8BytesBecomeOneQuestionMarkEach) {
  // The literal is split before "b" because b is a hexadecimal digit and would otherwise be read
  // as part of the \xFE escape.
  string s = Text("a\xFF\xFE" "b", kEncodingUTF8);
  string r = ConvertEncoding(s, 513);
  EXPECT_EQ(r.Encoding(), 513u);
  EXPECT_EQ(Bytes(r), "a??b");
}

// Two bad bytes give two marks and three give three; the valid letters between them show that
// reading resumes right after each bad byte.
TEST(EncodingConversion, MalformedUtf8FormsAreReplacedByteByByte) {
  // An overlong slash and an encoded surrogate.
  string s = Text("a\xC0\xAF" "b\xED\xA0\x80" "c", kEncodingUTF8);
  string r = ConvertEncoding(s, 513);
  EXPECT_EQ(r.Encoding(), 513u);
  EXPECT_EQ(Bytes(r), "a??b???c");
}

TEST(EncodingConversion, TruncatedUtf8AtEnd) {
  // These are the first two bytes of the three-byte euro sign. iconv tells such an incomplete end
  // (EINVAL) apart from an invalid sequence (EILSEQ), so it is a case of its own.
  string s = Text("a\xE2\x82", kEncodingUTF8);
  string r = ConvertEncoding(s, 513);
  // Either the converted text ending in "?" or the unconverted source.
  if (r.Encoding() == 513u)
    EXPECT_EQ(Bytes(r), "a??");
  else
    EXPECT_EQ(Bytes(r), "a\xE2\x82");
}

TEST(EncodingConversion, UnrepresentableCharacterIsOneQuestionMark) {
  // The euro sign (3 bytes of UTF-8) has no place in Latin-1.
  string s = Text("1\xE2\x82\xAC", kEncodingUTF8);
  // The source is valid here, so the whole character is replaced at once, unlike malformed bytes,
  // which get a mark each.
  string r = ConvertEncoding(s, 513);
  EXPECT_EQ(r.Encoding(), 513u);
  EXPECT_EQ(Bytes(r), "1?");
  // From UTF-16 into ASCII: one "?" per character, not per byte.
  string w2 = UnicodeChar(0x3042, kEncodingUTF16);
  string r2 = ConvertEncoding(w2, kEncodingASCII);
  EXPECT_EQ(Bytes(r2), "?");
}

// 15000 bytes of input come down to 5000 marks, so the replacing must carry on correctly over a
// long run.
TEST(EncodingConversion, ManyUnrepresentableCharacters) {
  std::string text;
  for (int i = 0; i < 5000; i++) text += "\xE3\x81\x82";  // U+3042
  string s = Text(text.data(), (int32_t)text.size(), kEncodingUTF8);
  string r = ConvertEncoding(s, 513);
  EXPECT_EQ(r.Encoding(), 513u);
  EXPECT_EQ(Bytes(r), std::string(5000, '?'));
}

TEST(EncodingConversion, QuestionMarkIntoUtf16IsAWholeUnit) {
  string s = Text("a\xFF", kEncodingUTF8);
  string r = ConvertEncoding(s, kEncodingUTF16);
  EXPECT_EQ(r.Encoding(), kEncodingUTF16);
  // A one-byte mark would make the length 3 and leave half a unit at the end.
  ASSERT_EQ(r.Length(), 4);
  EXPECT_EQ(memcmp(r.CString(), "a\0?\0", 4), 0);
}

TEST(EncodingConversion, LoneSurrogateInUtf16SkipsOneUnit) {
  // D800 (a high surrogate without its low half), then 'a'.
  string s = Text("\x00\xD8" "a\x00", 4, kEncodingUTF16);
  // Skipping must go by two bytes: after a single one, the remaining units would be read from the
  // wrong byte.
  string r = ConvertEncoding(s, kEncodingUTF8);
  EXPECT_EQ(r.Encoding(), kEncodingUTF8);
  EXPECT_EQ(Bytes(r), "?a");
}

TEST(EncodingConversion, ConvertTextUnixWithoutNamesReturnsSource) {
  string s = Text("ab", 2);
  stringStorage* r = ConvertTextUnix(s.Storage(), 2, kEncodingUTF8);
  EXPECT_EQ(r, s.Storage());
  // The source comes back with one more reference: one belongs to s and one to the caller, who has
  // to give it up.
  EXPECT_EQ(r->mRefCount, 2);
  RuntimeUnlockString(r);
}

TEST(EncodingConversion, MacRomanRoundTrip) {
  string s = Text("caf\xC3\xA9", kEncodingUTF8);
  string mac = ConvertEncoding(s, kEncodingMacRoman);
  // The same letter is 0x8E in Mac Roman and two bytes in UTF-8, so both directions really
  // convert.
  EXPECT_EQ(Bytes(mac), "caf\x8E");
  string back = ConvertEncoding(mac, kEncodingUTF8);
  EXPECT_EQ(Bytes(back), "caf\xC3\xA9");
}

// The target is the 513 that GetSystemEncoding answers.
TEST(EncodingConversion, ToSystemEncoding) {
  string s = Text("\xC3\xA9", kEncodingUTF8);
  string r = ConvertToSystemEncoding(s);
  EXPECT_EQ(Bytes(r), "\xE9");
  EXPECT_EQ(r.Encoding(), 513u);
}

// ---- ConvertToSameEncoding --------------------------------------------------

TEST(EncodingSame, EmptySides) {
  string a, b;
  // With no text on either side the answer is ASCII; with one side empty, the other's encoding is
  // taken, whichever side it is on.
  EXPECT_EQ(ConvertToSameEncoding(&a, &b), kEncodingASCII);
  string u = Text("x", kEncodingUTF8);
  EXPECT_EQ(ConvertToSameEncoding(&a, &u), kEncodingUTF8);
  EXPECT_EQ(ConvertToSameEncoding(&u, &a), kEncodingUTF8);
}

TEST(EncodingSame, UnknownConvertsNothing) {
  string a = Text("\xE9", kEncodingUnknown), b = Text("\xE9", 513);
  stringStorage* ra = a.Storage();
  stringStorage* rb = b.Storage();
  EXPECT_EQ(ConvertToSameEncoding(&a, &b), kEncodingUnknown);
  // Both variables must still hold their own records, since the function works on them in place.
  EXPECT_EQ(a.Storage(), ra);
  EXPECT_EQ(b.Storage(), rb);
}

TEST(EncodingSame, AsciiTakenIntoOther) {
  string a = Text("x", kEncodingASCII), b = Text("\xE9", 513);
  stringStorage* ra = a.Storage();
  EXPECT_EQ(ConvertToSameEncoding(&a, &b), 513u);
  // ASCII bytes already mean the same in 513, so the record is not replaced.
  EXPECT_EQ(a.Storage(), ra);
}

// Each byte is an e with acute accent in its own code page, so after the conversion both texts
// have equal bytes.
TEST(EncodingSame, TwoCodePagesGoToUtf8) {
  string a = Text("\xE9", 513), b = Text("\x8E", kEncodingMacRoman);
  EXPECT_EQ(ConvertToSameEncoding(&a, &b), kEncodingUTF8);
  EXPECT_EQ(Bytes(a), "\xC3\xA9");
  EXPECT_EQ(Bytes(b), "\xC3\xA9");
}

TEST(EncodingSame, Utf16AndCodePageGoToUtf16) {
  string a = UnicodeChar(0xE9, kEncodingUTF16), b = Text("\xE9", 513);
  EXPECT_EQ(ConvertToSameEncoding(&a, &b), kEncodingUTF16);
  EXPECT_EQ(b.Encoding(), kEncodingUTF16);
  // Only b had to change: one byte became one two-byte unit.
  EXPECT_EQ(b.Length(), 2);
}

TEST(EncodingSame, FailedConversionIsUnknown) {
  // Mac Japanese has no conversion name: its text cannot reach UTF-8.
  string a = Text("\x82\xA0", 1), b = Text("\xE9", 513);
  // The answer is the caller's sign that the two texts do not share an encoding.
  EXPECT_EQ(ConvertToSameEncoding(&a, &b), kEncodingUnknown);
}

}  // namespace
