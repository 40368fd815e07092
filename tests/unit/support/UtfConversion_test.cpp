// The direct UTF-8 / UTF-16 and Latin-1 to UTF-8 converters against the
// iconv path: the same bytes, tag and length for valid and invalid input.
#include "support/strings/UtfConversion.h"

#include <gtest/gtest.h>
#include <string.h>

#include <string>
#include <vector>

#include "support/strings/EncodingConversion.h"
#include "support/strings/String.h"
#include "support/strings/TextEncoding.h"

namespace {

struct Result {
  std::string bytes;
  uint32_t encoding;
  int32_t allocated;
};

Result Of(stringStorage* record) {
  string s = string::Adopt(record);
  if (s.IsEmpty()) return {"", kEncodingUnknown, 0};
  return {std::string(s.CString(), (size_t)s.Length()), s.Encoding(),
          s.Storage()->mAllocatedSize};
}

// Both paths on the same text; the direct one must agree with iconv and
// hold no more than its text and the terminating zeros.
void ExpectSameAsIconv(const std::string& text, uint32_t from, uint32_t to) {
  string source(text.data(), (int32_t)text.size(), from);
  Result direct = Of(ConvertTextUnix(source.Storage(), from, to));
  Result iconv = Of(ConvertTextIconv(source.Storage(), from, to));
  std::string shown;
  for (unsigned char c : text) shown += testing::PrintToString((int)c) + " ";
  SCOPED_TRACE(shown);
  EXPECT_EQ(iconv.bytes, direct.bytes);
  EXPECT_EQ(iconv.encoding, direct.encoding);
  EXPECT_EQ(to, direct.encoding);
  EXPECT_EQ((int32_t)direct.bytes.size() + (to == kEncodingUTF16 ? 3 : 2), direct.allocated);
  // The text ends in zeros: one after UTF-8, a whole zero unit after UTF-16.
  stringStorage* r = ConvertTextUnix(source.Storage(), from, to);
  EXPECT_EQ(0, r->mBuffer[r->mLength + 1]);
  if (to == kEncodingUTF16) EXPECT_EQ(0, r->mBuffer[r->mLength + 2]);
  EXPECT_EQ(r->mLength < 256 ? r->mLength : 255, r->mBuffer[0]);
  RuntimeUnlockString(r);
}

TEST(UtfConversion, Utf8ToUtf16AgreesWithIconv) {
  const std::vector<std::string> cases = {
      "plain ASCII text, long enough for whole words",
      "caf\xC3\xA9", "\xE2\x82\xAC 5", "\xF0\x9F\x98\x80 emoji", "\xEF\xBB\xBF" "bom",
      std::string("nul\0inside", 10), "\xEF\xBF\xBF\xEF\xBF\xBE nonchars", "\xF4\x8F\xBF\xBF",
      // stray continuation bytes, bytes that never start a character
      "\x80", "a\xBF" "b", "\xC0\x80", "\xC1\xBF", "\xF5\x80\x80\x80", "\xF8\x88\x80\x80\x80",
      "\xFE\xFF", "\xFF",
      // overlong forms, surrogates, values above U+10FFFF
      "\xE0\x80\xAF", "\xE0\x9F\xBF", "\xF0\x80\x80\xAF", "\xF0\x8F\xBF\xBF", "\xED\xA0\x80",
      "\xED\xBF\xBF", "\xED\x9F\xBF", "\xF4\x90\x80\x80",
      // sequences cut short, at the end and in the middle
      "a\xC3", "a\xE2\x82", "a\xF0\x9F\x98", "\xE2\x82" "abc", "\xF0\x9F" "abcd", "\xC3" "\xC3\xA9",
      "\xE2\x28\xA1", "\xE2\x82\x28", "\xF0\x28\x8C\xBC", "\xF0\x90\x28\xBC",
      // invalid bytes inside runs of ASCII, at every place of a word
      "abc\xFF" "defgh", "abcd\x80" "efgh", "ab\xC3\xA9" "cdefgh\xE2\x82\xAC" "ij"};
  for (const std::string& text : cases) ExpectSameAsIconv(text, kEncodingUTF8, kEncodingUTF16);
}

TEST(UtfConversion, Utf16ToUtf8AgreesWithIconv) {
  auto units = [](std::initializer_list<uint32_t> list) {
    std::string s;
    for (uint32_t u : list) s += (char)(u & 0xFF), s += (char)(u >> 8);
    return s;
  };
  const std::vector<std::string> cases = {
      units({'a', 'b', 'c', 'd', 'e'}), units({0xE9, 0x20AC, 0x7F, 0x80, 0x7FF, 0x800, 0xFFFF}),
      units({0xD83D, 0xDE00}), units({0xFEFF, 'x'}), units({0xFFFE, 'x'}), units({0, 'a'}),
      // lone surrogates: high at the end, high before a non-surrogate, low
      // alone, a low-high pair in the wrong order, two highs
      units({'a', 0xD800}), units({0xD800, 'a', 'b', 'c'}), units({0xDC00, 'a'}),
      units({0xDE00, 0xD83D}), units({0xD800, 0xD800, 0xDC00}),
      // a last odd byte, after a character and after a high surrogate
      units({'a', 'b'}) + "c", units({0xE9}) + "\xD8", units({0xD800}) + "\x41", "z"};
  for (const std::string& text : cases) ExpectSameAsIconv(text, kEncodingUTF16, kEncodingUTF8);
}

// Many short texts drawn from bytes that make valid and broken sequences
// alike, in both directions, some with long runs of ASCII.
TEST(UtfConversion, RandomTextsAgreeWithIconv) {
  const unsigned char pool[] = {'a', 'Z', 0x00, 0x7F, 0x80, 0x8F, 0x9F, 0xA0, 0xBF, 0xC0, 0xC2,
                                0xDF, 0xE0, 0xE2, 0xED, 0xEF, 0xF0, 0xF4, 0xF5, 0xFF, 0xD8,
                                0xDC, 0xDB, 0xDF};
  uint32_t seed = 7;
  auto next = [&seed]() { return (seed = seed * 1103515245u + 12345u) >> 16; };
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    // Mostly ASCII now and then, so that long runs of it meet broken bytes.
    bool ascii = next() % 2 == 0;
    for (size_t n = 1 + next() % 48; n > 0; --n)
      text += (char)(ascii && next() % 8 ? 'a' + next() % 26 : pool[next() % sizeof pool]);
    ExpectSameAsIconv(text, kEncodingUTF8, kEncodingUTF16);
    ExpectSameAsIconv(text, kEncodingUTF16, kEncodingUTF8);
  }
}

// Every byte value, at every place of a sixteen-byte block and in the tail
// after the last whole block, in runs of ASCII long enough to be copied a
// block at a time.
TEST(UtfConversion, Latin1ToUtf8AgreesWithIconv) {
  std::string all;
  for (int c = 0; c < 256; ++c) all += (char)c;
  ExpectSameAsIconv(all, kEncodingISOLatin1, kEncodingUTF8);
  for (size_t length : {1u, 15u, 16u, 17u, 33u, 70u}) {
    for (size_t at = 0; at < length; ++at) {
      std::string text(length, 'x');
      text[at] = (char)(0x80 + (at * 37 + length) % 128);
      ExpectSameAsIconv(text, kEncodingISOLatin1, kEncodingUTF8);
    }
  }
  // Two letters above ASCII in one block, and at the very end.
  ExpectSameAsIconv("ab\xE9" "cdefghijklm\xFF" "nopqrstuvwxyz\xA0", kEncodingISOLatin1, kEncodingUTF8);
  // Far more high bytes than one counting lane can hold.
  ExpectSameAsIconv(std::string(5000, '\xE9') + "abc", kEncodingISOLatin1, kEncodingUTF8);
}

TEST(UtfConversion, EmptyInputIsTheEmptyString) {
  EXPECT_EQ(nullptr, ConvertUTF8ToUTF16((const unsigned char*)"", 0));
  EXPECT_EQ(nullptr, ConvertUTF16ToUTF8(nullptr, 4));
  EXPECT_EQ(nullptr, ConvertLatin1ToUTF8((const unsigned char*)"", 0));
}

}  // namespace
