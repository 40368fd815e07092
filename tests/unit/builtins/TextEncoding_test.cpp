// The TextEncoding class, the encoding-object cache and the global
// functions on encodings.
#include <gtest/gtest.h>

#include "FailureCapture.h"
#include "TextEncodingTestSupport.h"
#include "builtins/encodings/TextEncodingFunctions.h"
#include "support/strings/EncodingConversion.h"

namespace {

TEST(TextEncoding, CacheGivesOneSharedObjectPerValue) {
  Ref a(GetTEObjectFromEncoding(kEncodingUTF8));
  // The count is read after the first request, so references held elsewhere do not matter: only
  // the rise by one for the second request is tested.
  int32_t count = a.get()->refCount;
  Ref b(GetTEObjectFromEncoding(kEncodingUTF8));
  EXPECT_EQ(a.get(), b.get());
  EXPECT_EQ(count + 1, a.get()->refCount);
  EXPECT_EQ(0x100, a.encoding()->base);
  EXPECT_EQ(2, a.encoding()->format);
  EXPECT_EQ(kEncodingUTF8, a.code());
  // The unknown encoding has no object, and nil maps back to the unknown encoding, so the two
  // functions agree in both directions.
  EXPECT_EQ(nullptr, GetTEObjectFromEncoding(kEncodingUnknown));
  EXPECT_EQ(kEncodingUnknown, GetEncodingFromTEObject(nullptr));
}

TEST(TextEncoding, PropertiesThroughTheClass) {
  Ref utf8(GetTEObjectFromEncoding(kEncodingUTF8));
  ASSERT_NE(nullptr, utf8.get()->runtimeClass);
  EXPECT_STREQ("TextEncoding", stringStorage::CString(utf8.get()->runtimeClass->className));
  // ReadProperty casts the getter to the type given here. It must be the getter's real return
  // type, because the compiler cannot notice a mismatch.
  EXPECT_EQ(0x100, ReadProperty<int32_t>(utf8.get(), "base"));
  EXPECT_EQ(0, ReadProperty<int32_t>(utf8.get(), "variant"));
  EXPECT_EQ(2, ReadProperty<int32_t>(utf8.get(), "format"));
  EXPECT_EQ((int32_t)kEncodingUTF8, ReadProperty<int32_t>(utf8.get(), "code"));
  // A text getter hands over a reference, so the result goes through Owned; the integer properties
  // need no release.
  EXPECT_EQ("UTF-8", Bytes(Owned(ReadProperty<stringStorage*>(utf8.get(), "internetName"))));
  for (const char* name : {"base", "variant", "format", "internetName", "code"}) {
    const PropertyEntry* p = FindProperty(utf8.get(), name);
    ASSERT_NE(nullptr, p) << name;
    EXPECT_EQ(nullptr, p->setter) << name << " is read-only";
  }
}

TEST(TextEncoding, InternetNames) {
  // The format selects among the names of base 0x100, from UTF-16 at 0 to UCS-4 at 3. The last two
  // rows have no name, one for its base and one for its format, and expect an empty text.
  struct Case {
    int32_t base, format;
    const char* name;
  } cases[] = {
      {0x100, 0, "UTF-16"}, {0x100, 1, "UTF-7"},         {0x100, 2, "UTF-8"},
      {0x100, 3, "UCS-4"},  {1280, 0, "windows-1252"},   {0x600, 0, "US-ASCII"},
      {0, 0, "macintosh"},  {1, 0, "X-MAC-JAPANESE"},    {2561, 0, "Shift_JIS"},
      {513, 0, ""},         {0x100, 7, ""},
  };
  for (const Case& c : cases) {
    Ref e(getTextEncoding(c.base, 0, c.format));
    // The getter is called directly here, with 0 in the place where ReadProperty passes the row's
    // parameter.
    string name = Owned(textEncodingInternetName(e.get(), 0));
    EXPECT_EQ(c.name, Bytes(name)) << c.base << "/" << c.format;
    if (!name.IsEmpty()) EXPECT_EQ(kEncodingASCII, name.Encoding());
  }
}

TEST(TextEncoding, GetTextEncodingMakesNewObjects) {
  Ref a(getTextEncoding(256, 0, 2));
  Ref b(getTextEncoding(256, 0, 2));
  // Unlike GetTEObjectFromEncoding, getTextEncoding gives a separate object per call, so encodings
  // must be compared with TextEncodingEquals and not by pointer.
  EXPECT_NE(a.get(), b.get());
  EXPECT_EQ(kEncodingUTF8, a.code());
  EXPECT_TRUE(TextEncodingEquals(a.get(), b.get()));

  Ref ucs4(getTextEncoding(256, 0, 3));
  Ref utf16(GetTEObjectFromEncoding(kEncodingUTF16));
  // Format 3 does not show in the code, which stays 0x100. That makes UCS-4 equal to UTF-16, while
  // UTF-8 has a code of its own and differs.
  EXPECT_EQ(0x100u, ucs4.code());
  EXPECT_TRUE(TextEncodingEquals(ucs4.get(), utf16.get()));
  EXPECT_FALSE(TextEncodingEquals(ucs4.get(), a.get()));

  // The object remembers variant 4 and format 5, but for base 513 neither enters the code.
  Ref odd(getTextEncoding(513, 4, 5));
  EXPECT_EQ(513u, odd.code());
  EXPECT_EQ(4, odd.encoding()->variant);
  EXPECT_EQ(5, odd.encoding()->format);
}

TEST(TextEncoding, EqualsWithNil) {
  Ref a(getTextEncoding(513, 0, 0));
  EXPECT_TRUE(TextEncodingEquals(a.get(), a.get()));
  EXPECT_FALSE(TextEncodingEquals(a.get(), nullptr));
  EXPECT_FALSE(TextEncodingEquals(nullptr, a.get()));
}

// The expected bytes are a std::string because some contain zeros, where a plain C string would
// end. The tag is listed separately since it need not follow from the base: the UTF-7 row expects
// UTF-8.
struct ChrCase {
  int32_t base, format;
  int32_t codePoint;
  std::string bytes;
  uint32_t tag;
};

TEST(TextEncoding, Chr) {
  // For bases other than 0x100 the code point is written high byte first without leading zero
  // bytes: 0x8140 gives 81 40, 0x12345678 gives four bytes, and 0 still gives one zero byte. The
  // 16-bit and 32-bit forms are low byte first, so 0xE9 gives E9 00 or E9 00 00 00.
  const ChrCase cases[] = {
      {0x600, 0, 65, "A", 0x600},
      {0x100, 2, 0xE9, "\xC3\xA9", kEncodingUTF8},
      {0x100, 0, 0xE9, std::string("\xE9\0", 2), kEncodingUTF16},
      {0x100, 3, 0xE9, std::string("\xE9\0\0\0", 4), 0x100},
      {0x100, 2, 0x20AC, "\xE2\x82\xAC", kEncodingUTF8},
      // UTF-8 bytes for UTF-7 too, tagged UTF-8: the value of UTF-7 is that
      // of UTF-16, which would read them as 16-bit units.
      {0x100, 1, 0xE9, "\xC3\xA9", kEncodingUTF8},
      {2561, 0, 0x8140, "\x81\x40", 2561},
      {513, 0, 0, std::string("\0", 1), 513},
      {513, 0, 0x12345678, "\x12\x34\x56\x78", 513},
  };
  for (const ChrCase& c : cases) {
    Ref e(getTextEncoding(c.base, 0, c.format));
    string s = Owned(TextEncodingChr(e.get(), c.codePoint));
    EXPECT_EQ(c.bytes, Bytes(s)) << c.base << " " << c.codePoint;
    EXPECT_EQ(c.tag, s.Encoding()) << c.base << " " << c.codePoint;
  }
  EXPECT_EQ(nullptr, TextEncodingChr(nullptr, 65));
}

TEST(TextEncoding, GettersReportANilSelf) {
  FailureCapture capture;
  // With a nil self a getter reports the failure and then answers the zero of its type, 0 or nil.
  EXPECT_EQ(0, textEncodingBaseGetter(nullptr, 0));
  EXPECT_EQ(nullptr, textEncodingInternetName(nullptr, 0));
  EXPECT_TRUE(capture.Saw("self"));
}

TEST(EncodingFunctions, EncodingOfAText) {
  // A nil text counts as ASCII and gets an object, whereas an existing text with the unknown tag
  // gets nil.
  Ref ascii(StringGetEncoding(nullptr));
  ASSERT_NE(nullptr, ascii.get());
  EXPECT_EQ(0x600u, ascii.code());
  string raw = Text("\xE9", kEncodingUnknown);
  EXPECT_EQ(nullptr, StringGetEncoding(raw.Storage()));
  string a = Text("a", kEncodingUTF8), b = Text("\xC3\xA9", kEncodingUTF8);
  Ref ea(StringGetEncoding(a.Storage())), eb(StringGetEncoding(b.Storage()));
  // The tag alone decides: two texts with different bytes lead to the same cached object.
  EXPECT_EQ(ea.get(), eb.get());
  EXPECT_EQ(kEncodingUTF8, ea.code());
}

TEST(EncodingFunctions, DefineEncodingRelabels) {
  string latin = Text("\xE9t\xE9", 513);
  Ref utf8(GetTEObjectFromEncoding(kEncodingUTF8));
  Ref latin1(getTextEncoding(513, 0, 0));
  string relabelled = Owned(StringSetEncoding(latin.Storage(), utf8.get()));
  // Only the tag changes. The bytes E9 74 E9 stay as they are, though they do not form valid
  // UTF-8.
  EXPECT_EQ("\xE9t\xE9", Bytes(relabelled));
  EXPECT_EQ(kEncodingUTF8, relabelled.Encoding());
  // The relabelled text is a separate one, so other holders of the original still see 513.
  EXPECT_EQ(513u, latin.Encoding());
  // When the tag already fits, the same storage returns with a reference added; Owned releases
  // that one and leaves latin's own intact.
  EXPECT_EQ(latin.Storage(), Owned(StringSetEncoding(latin.Storage(), latin1.get())).Storage());
  // A nil encoding is not ignored here: it sets the tag to unknown. StringConvertEncoding returns
  // the text unchanged instead.
  EXPECT_EQ(kEncodingUnknown, Owned(StringSetEncoding(latin.Storage(), nullptr)).Encoding());
  EXPECT_EQ(nullptr, StringSetEncoding(nullptr, utf8.get()));
}

TEST(EncodingFunctions, ConvertEncodingConverts) {
  string latin = Text("\xE9t\xE9", 513);
  Ref utf8(GetTEObjectFromEncoding(kEncodingUTF8));
  string converted = Owned(StringConvertEncoding(latin.Storage(), utf8.get()));
  // Three bytes become five: each E9 turns into C3 A9 and the t stays one byte.
  EXPECT_EQ("\xC3\xA9t\xC3\xA9", Bytes(converted));
  EXPECT_EQ(kEncodingUTF8, converted.Encoding());
  string again = Owned(StringConvertEncoding(converted.Storage(), utf8.get()));
  EXPECT_EQ(converted.Storage(), again.Storage());
  // No target, or a text of unknown encoding: unchanged.
  EXPECT_EQ(latin.Storage(), Owned(StringConvertEncoding(latin.Storage(), nullptr)).Storage());
  string raw = Text("\xE9", kEncodingUnknown);
  // Without a known source encoding the bytes cannot be interpreted, so the text keeps both its
  // storage and its unknown tag.
  EXPECT_EQ(raw.Storage(), Owned(StringConvertEncoding(raw.Storage(), utf8.get())).Storage());
  EXPECT_EQ(nullptr, StringConvertEncoding(nullptr, utf8.get()));
}

TEST(EncodingFunctions, InternetAndFontEncodings) {
  string utf8Name("UTF-8");
  EXPECT_EQ(nullptr, getInternetTextEncoding(utf8Name.Storage()));
  EXPECT_EQ(nullptr, getInternetTextEncoding(nullptr));
  string font("Helvetica");
  Ref e(getFontTextEncoding(font.Storage()));
  EXPECT_EQ(513u, e.code());
  EXPECT_EQ(513, e.encoding()->base);
  // Asking twice for the same font gives two objects, each with its own reference to release.
  Ref again(getFontTextEncoding(font.Storage()));
  EXPECT_NE(e.get(), again.get());
}

}  // namespace
