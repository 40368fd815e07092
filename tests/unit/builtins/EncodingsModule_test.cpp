// The Encodings module.
#include <gtest/gtest.h>

#include "TextEncodingTestSupport.h"
#include "builtins/encodings/EncodingsModule.h"
#include "builtins/encodings/TextEncodingFunctions.h"

namespace {

// Reads Encodings.<name> through the module's class, as compiled code does.
RuntimeObject* Read(const Ref& module, const char* name) {
  return ReadProperty<RuntimeObject*>(module.get(), name);
}

// Two kinds of property show here: UTF8 returns one shared object on each read, while ISOLatin1
// makes a new object that is equal but not identical. Encodings have to be compared with
// TextEncodingEquals, not by address. The module object itself is also new on each call.
TEST(EncodingsModule, SharedAndNewObjects) {
  Ref module(GetEncodingsObject());
  ASSERT_NE(nullptr, module.get());
  EXPECT_STREQ("_Encodings", stringStorage::CString(module.get()->runtimeClass->className));
  Ref other(GetEncodingsObject());
  EXPECT_NE(module.get(), other.get());

  Ref utf8a(Read(module, "UTF8")), utf8b(Read(module, "UTF8"));
  EXPECT_EQ(utf8a.get(), utf8b.get());
  EXPECT_EQ(kEncodingUTF8, utf8a.code());
  Ref latin1a(Read(module, "ISOLatin1")), latin1b(Read(module, "ISOLatin1"));
  EXPECT_NE(latin1a.get(), latin1b.get());
  EXPECT_TRUE(TextEncodingEquals(latin1a.get(), latin1b.get()));
  EXPECT_EQ(513u, latin1a.code());
}

// UTF16 and UCS4 share the code 0x100 and differ only in format, 0 and 3. MacRoman has code 0, so
// a zero code does not mean that an encoding is missing.
TEST(EncodingsModule, Values) {
  Ref module(GetEncodingsObject());
  struct Case {
    const char* name;
    uint32_t code;
    int32_t format;
  } cases[] = {
      {"UTF16", 0x100, 0},          {"UCS4", 0x100, 3},           {"MacRoman", 0, 0},
      {"MacCyrillic", 7, 0},        {"MacDevanagari", 9, 0},      {"MacExtArabic", 31, 0},
      {"MacSymbol", 33, 0},         {"MacGaelic", 40, 0},         {"ISOLatin6", 522, 0},
      {"ISOLatin7", 525, 0},        {"ISOLatin9", 527, 0},        {"DOSLatinUS", 1024, 0},
      {"DOSBalticRim", 1030, 0},    {"DOSLatin1", 1040, 0},       {"DOSGreek2", 1052, 0},
      {"DOSThai", 1053, 0},         {"DOSChineseTrad", 1059, 0},  {"WindowsLatin1", 1280, 0},
      {"WindowsANSI", 1280, 0},     {"WindowsVietnamese", 1288, 0},
      {"WindowsKoreanJohab", 1296, 0},                            {"ASCII", 0x600, 0},
      {"ShiftJIS", 2561, 0},        {"KOI8_R", 2562, 0},          {"MacRomanLatin1", 2564, 0},
      {"SystemDefault", 513, 0},
  };
  for (const Case& c : cases) {
    Ref e(Read(module, c.name));
    // Stops the test on nil, because encoding() is dereferenced below.
    ASSERT_NE(nullptr, e.get()) << c.name;
    EXPECT_EQ(c.code, e.code()) << c.name;
    EXPECT_EQ(c.format, e.encoding()->format) << c.name;
  }
  Ref ucs4(Read(module, "UCS4")), utf16(Read(module, "UTF16"));
  // Equal in spite of the different formats: the comparison does not tell these two apart.
  EXPECT_TRUE(TextEncodingEquals(ucs4.get(), utf16.get()));
  Ref ansi(Read(module, "WindowsANSI")), windows(Read(module, "WindowsLatin1"));
  EXPECT_TRUE(TextEncodingEquals(ansi.get(), windows.get()));
  Ref ascii1(Read(module, "ASCII")), ascii2(Read(module, "ASCII"));
  EXPECT_EQ(ascii1.get(), ascii2.get());
}

TEST(EncodingsModule, EveryPropertyByIndex) {
  Ref module(GetEncodingsObject());
  RuntimeClass* c = module.get()->runtimeClass;
  int32_t encodingProperties = 0;
  for (int32_t i = 0; i < c->propertyCount; ++i) {
    const PropertyEntry& p = c->propertyTable[i];
    // The table may hold other properties too; only those served by EncodingsGetter count towards
    // the total.
    if (p.getter != (void*)EncodingsGetter) continue;
    ++encodingProperties;
    EXPECT_EQ(nullptr, p.setter);
    // The parameter in the table row selects the encoding. Valid values start at 1, so 0, -1 and
    // one past the count must all give nil.
    Ref e(EncodingsGetter(module.get(), p.parameter));
    EXPECT_NE(nullptr, e.get()) << stringStorage::CString(p.text);
  }
  EXPECT_EQ(kEncodingsPropertyCount, encodingProperties);
  EXPECT_EQ(nullptr, EncodingsGetter(module.get(), 0));
  EXPECT_EQ(nullptr, EncodingsGetter(module.get(), kEncodingsPropertyCount + 1));
  EXPECT_EQ(nullptr, EncodingsGetter(module.get(), -1));
}

TEST(EncodingsModule, GetFromCode) {
  Ref module(GetEncodingsObject());
  // A code without an encoding gives nil and raises nothing here.
  EXPECT_EQ(nullptr, EncodingsGetFromCode(module.get(), 0xFFFF));
  Ref utf8(Read(module, "UTF8"));
  Ref fromCode(EncodingsGetFromCode(module.get(), (int32_t)kEncodingUTF8));
  EXPECT_EQ(utf8.get(), fromCode.get());
  // Code 513 is shared between these calls, unlike the ISOLatin1 property, which has the same code
  // but gives a new object on each read.
  Ref latin1(EncodingsGetFromCode(module.get(), 513));
  Ref latin1Again(EncodingsGetFromCode(module.get(), 513));
  EXPECT_EQ(latin1.get(), latin1Again.get());
}

// The text is one accented letter in two UTF-8 bytes. Comparing the storage pointers shows that
// the very same storage comes back, not an equal copy.
TEST(EncodingsModule, EncodingsWithoutAConversionNameLeaveTextsAlone) {
  Ref module(GetEncodingsObject());
  for (const char* name : {"MacKorean", "ISOLatin6", "ISOLatin8", "KOI8_R", "MacRomanLatin1"}) {
    Ref e(Read(module, name));
    string text = Text("\xC3\xA9", kEncodingUTF8);
    string converted = Owned(StringConvertEncoding(text.Storage(), e.get()));
    EXPECT_EQ(text.Storage(), converted.Storage()) << name;
  }
}

}  // namespace
