// Number and four-character-code routines that return strings.
#include "support/strings/StringNumbers.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Bytes(const string& s) { return std::string(s.CString(), (size_t)s.Length()); }

TEST(StringNumbers, Ultoa) {
  EXPECT_EQ(Bytes(ultoa(0)), "0");
  // Covers the sign and the lowest value, whose magnitude 2147483648 does not fit a signed 32-bit
  // integer.
  EXPECT_EQ(Bytes(ultoa(-12)), "-12");
  EXPECT_EQ(Bytes(ultoa(2147483647)), "2147483647");
  EXPECT_EQ(Bytes(ultoa(INT32_MIN)), "-2147483648");
  EXPECT_EQ(ultoa(5).Encoding(), kEncodingASCII);
}

TEST(StringNumbers, Udtoa) {
  EXPECT_EQ(Bytes(udtoa(1.5, false)), "1.5");
  EXPECT_EQ(Bytes(udtoa(1.5, true)), "1.500000e+00");
  // A negative zero prints without its sign in both formats.
  EXPECT_EQ(Bytes(udtoa(-0.0, false)), "0");
  EXPECT_EQ(Bytes(udtoa(-0.0, true)), "0.000000e+00");
  EXPECT_EQ(Bytes(udtoa(1e20, false)), "1e+20");
  EXPECT_EQ(udtoa(2, false).Encoding(), kEncodingASCII);
}

TEST(StringNumbers, Ultohexa) {
  // The digits are padded with zeros to eight, unlike those of ULongToHexString.
  EXPECT_EQ(Bytes(ultohexa(255)), "000000FF");
  EXPECT_EQ(Bytes(ultohexa(0xDEADBEEF)), "DEADBEEF");
  EXPECT_EQ(Bytes(ultohexa(0)), "00000000");
  EXPECT_EQ(ultohexa(1).Encoding(), kEncodingASCII);
}

TEST(StringNumbers, FourCharCodes) {
  string s = FourCharCodeToString(0x54455854);  // 'TEXT'
  EXPECT_EQ(Bytes(s), "TEXT");
  EXPECT_EQ(s.Encoding(), kEncodingMacRoman);
  EXPECT_EQ(StringToFourCharCode(s), 0x54455854u);
  // A text that is not exactly four bytes long, the empty one included, gives the fixed code
  // 0x3F3F3F3F.
  EXPECT_EQ(StringToFourCharCode(string("abc")), 0x3F3F3F3Fu);
  EXPECT_EQ(StringToFourCharCode(string("abcde")), 0x3F3F3F3Fu);
  EXPECT_EQ(StringToFourCharCode(string()), 0x3F3F3F3Fu);
  EXPECT_EQ(StringToFourCharCode(string("TEXT")), 0x54455854u);
  // A UTF-8 text is converted to MacRoman first: "é" is 0x8E there.
  string utf8("ab\xC3\xA9" "c", 5, kEncodingUTF8);
  // Five bytes in UTF-8 become the four bytes 61 62 8E 63, so the length has to be judged after
  // the conversion.
  EXPECT_EQ(StringToFourCharCode(utf8), 0x61628E63u);
}

TEST(StringNumbers, Bits) {
  string s = WriteShortAsBits(0x1234);
  ASSERT_EQ(s.Length(), 2);
  // The short is written with its low byte first, while the long below has its high byte first.
  EXPECT_EQ((unsigned char)s.CString()[0], 0x34);
  EXPECT_EQ((unsigned char)s.CString()[1], 0x12);
  string l = WriteLongAsBits(0x12345678);
  ASSERT_EQ(l.Length(), 4);
  EXPECT_EQ(Bytes(l), "\x12\x34\x56\x78");
}

}  // namespace
