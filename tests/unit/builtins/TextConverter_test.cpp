// The TextConverter class.
#include <gtest/gtest.h>

#include "FailureCapture.h"
#include "TextEncodingTestSupport.h"
#include "builtins/encodings/TextConverter.h"
#include "builtins/encodings/TextEncodingFunctions.h"

namespace {

// Owned adopts the reference that textConverterConvert returns, so callers can drop the result
// without unlocking it. A nil converter goes straight through, which the last test relies on.
string Convert(RuntimeObject* converter, const string& text) {
  return Owned(textConverterConvert(converter, text.Storage()));
}

TEST(TextConverter, LatinToUTF8FedWholeOrInHalves) {
  Ref latin1(getTextEncoding(513, 0, 0));
  Ref utf8(GetTEObjectFromEncoding(kEncodingUTF8));
  Ref converter(getTextConverter(latin1.get(), utf8.get()));
  ASSERT_NE(nullptr, converter.get());
  EXPECT_STREQ("TextConverter", stringStorage::CString(converter.get()->runtimeClass->className));

  string whole = Convert(converter.get(), Text("caf\xE9 cr\xE8me", 513));
  // Each accented byte grows to two: E9 is 11101001 in bits, split into 110-00011 and 10-101001,
  // which is C3 A9.
  EXPECT_EQ("caf\xC3\xA9 cr\xC3\xA8me", Bytes(whole));
  EXPECT_EQ(kEncodingUTF8, whole.Encoding());
  // Each Latin-1 byte is a whole character: any split gives the same text.
  for (int32_t cut = 0; cut <= 10; ++cut) {
    // The text has 10 bytes, so cuts 0 and 10 leave one half empty, and the joined text must still
    // carry the UTF-8 tag.
    string text = Text("caf\xE9 cr\xE8me", 513);
    string halves =
        Convert(converter.get(), left(text, cut)) + Convert(converter.get(), mid(text, cut));
    EXPECT_EQ(Bytes(whole), Bytes(halves)) << cut;
    EXPECT_EQ(kEncodingUTF8, halves.Encoding()) << cut;
  }
}

TEST(TextConverter, ConvertsWhateverTheTextsTag) {
  Ref latin1(getTextEncoding(513, 0, 0));
  Ref utf16(GetTEObjectFromEncoding(kEncodingUTF16));
  Ref converter(getTextConverter(latin1.get(), utf16.get()));
  // The converter reads the bytes by its own source encoding, so an unknown tag does not stop it:
  // E9 becomes the unit 00E9, low byte first.
  string s = Convert(converter.get(), Text("\xE9", kEncodingUnknown));
  EXPECT_EQ(std::string("\xE9\0", 2), Bytes(s));
  EXPECT_EQ(kEncodingUTF16, s.Encoding());
}

TEST(TextConverter, EqualEncodingsRelabelWithoutConverting) {
  Ref a(getTextEncoding(513, 0, 0));
  Ref b(getTextEncoding(513, 0, 0));
  Ref converter(getTextConverter(a.get(), b.get()));
  string tagged = Text("\xE9", 513);
  // The same storage coming back shows that nothing is copied when the tag already matches.
  EXPECT_EQ(tagged.Storage(), Convert(converter.get(), tagged).Storage());
  string other = Text("\xC3\xA9", kEncodingUTF8);
  string relabelled = Convert(converter.get(), other);
  EXPECT_EQ("\xC3\xA9", Bytes(relabelled));
  EXPECT_EQ(513u, relabelled.Encoding());
  EXPECT_TRUE(Convert(converter.get(), string()).IsEmpty());
  textConverterClear(converter.get());
}

TEST(TextConverter, UsesTheBaseAndFormatOfItsEncodings) {
  Ref utf8(getTextEncoding(256, 0, 2));
  Ref ucs4(getTextEncoding(256, 0, 3));  // converts as UTF-16, its base
  Ref converter(getTextConverter(utf8.get(), ucs4.get()));
  // Four bytes would come out if format 3 were followed; two bytes and the UTF-16 tag show that
  // the base decides.
  string s = Convert(converter.get(), Text("\xC3\xA9", kEncodingUTF8));
  EXPECT_EQ(std::string("\xE9\0", 2), Bytes(s));
  EXPECT_EQ(kEncodingUTF16, s.Encoding());
}

TEST(TextConverter, WithoutAConversionTheTextComesBackAsItWas) {
  Ref macJapanese(getTextEncoding(1, 0, 0));
  Ref utf8(GetTEObjectFromEncoding(kEncodingUTF8));
  Ref converter(getTextConverter(macJapanese.get(), utf8.get()));
  string text = Text("\x82\xA0", 1);
  // The same storage also means the text keeps its tag 1 and does not take the target's.
  EXPECT_EQ(text.Storage(), Convert(converter.get(), text).Storage());
}

TEST(TextConverter, MissingEncodingsOrConverter) {
  Ref utf8(GetTEObjectFromEncoding(kEncodingUTF8));
  EXPECT_EQ(nullptr, getTextConverter(nullptr, utf8.get()));
  EXPECT_EQ(nullptr, getTextConverter(utf8.get(), nullptr));
  // The capture has to exist before the nil call, or the report would not be recorded. The caller
  // still gets its text back, not nil.
  FailureCapture capture;
  string text = Text("abc", kEncodingUTF8);
  EXPECT_EQ(text.Storage(), Convert(nullptr, text).Storage());
  EXPECT_TRUE(capture.Saw("self"));
}

}  // namespace
