// GuessJapaneseEncoding.
#include <gtest/gtest.h>

#include "TextEncodingTestSupport.h"
#include "builtins/encodings/GuessJapaneseEncoding.h"

namespace {

struct GuessCase {
  std::string bytes;
  uint32_t code;  // kEncodingUnknown: no object
};

TEST(GuessJapaneseEncoding, TextsOfUnknownEncoding) {
  const GuessCase cases[] = {
      {"ab\x1B\x24\x42xy", 2080},           // ISO-2022-JP escape
      {"\x1B\x24\x40", 2080},
      {"\x1B\x4B", 2080},
      {"\x1B\x24\x41", kEncodingUnknown},   // not a JIS escape
      {"\x82\xA0", 2561},                   // Shift_JIS lead byte
      {"\xA4\xA2", kEncodingUnknown},       // EUC or Shift_JIS: undecided
      {"\xA4\xF0", 2336},                   // EUC-JP
      {"hello", kEncodingUnknown},          // plain ASCII
      {"\xF5", 2336},
      {"\x8E\x41", 2561},
      {"\x8E\xB0", kEncodingUnknown},
      {"\xE5\x50", 2561},
      {"\xE5\xFD", 2336},
      {"\xA4\xA2\x82\xA0", 2561},           // decided by a later character
      {"\xA4\xE5\xB0\xB1\x85", 2561},       // a run decided by its last byte
      {"\xA4\xE5\xB0\xB1\xFE", 2336},
      {"\xA4\xE5\x20\x82", 2561},           // the run ends at the blank; the scan goes on
      {"\xA4", 2561},                       // the text ends after the lead byte
      {"\xA4\x41", 2561},
  };
  for (const GuessCase& c : cases) {
    string text((const void*)c.bytes.data(), (int32_t)c.bytes.size(), kEncodingUnknown);
    Ref guess(guessJapaneseEncoding(text.Storage()));
    EXPECT_EQ(c.code, guess.code()) << testing::PrintToString(c.bytes);
    if (guess.get()) {
      EXPECT_EQ((int32_t)c.code, guess.encoding()->base);
      EXPECT_EQ(0, guess.encoding()->format);
    }
  }
}

TEST(GuessJapaneseEncoding, KnownAndEmptyTexts) {
  Ref empty(guessJapaneseEncoding(nullptr));
  EXPECT_EQ(kEncodingASCII, empty.code());
  string utf8 = Text("\xC3\xA9", kEncodingUTF8);
  Ref tagged(guessJapaneseEncoding(utf8.Storage()));
  EXPECT_EQ(kEncodingUTF8, tagged.code());
  EXPECT_EQ(2, tagged.encoding()->format);
  // Each call gives a new object.
  Ref again(guessJapaneseEncoding(utf8.Storage()));
  EXPECT_NE(tagged.get(), again.get());
}

}  // namespace
