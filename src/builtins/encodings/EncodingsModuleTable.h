// The properties of the Encodings module: each one's name, and how its
// getter makes the TextEncoding it answers.
#pragma once
#include <stdint.h>

#include "builtins/encodings/EncodingsModule.h"
#include "support/strings/TextEncoding.h"

// How a property makes its object.
enum EncodingSource : uint8_t {
  // The getter passes the row's value as the base, with 0 for the other two arguments: MacJapanese
  // becomes NewTextEncoding(1, 0, 0). Two reads give two separate objects, so they cannot be
  // matched by identity.
  kNewOfBase,    // a new object of the base each time it is read
  // The value goes to GetTEObjectFromEncoding, the same call that GetFromCode makes, so UTF8 and
  // GetFromCode with kEncodingUTF8 take one path.
  kShared,       // the shared object of the value
  // Needs a source of its own because kNewOfBase passes 0 as the format. The getter has the base
  // written in, so changing the value in the row has no effect.
  kUCS4,         // a new object of base 0x100, format 3
  // The row's value is not read. Its 0 is also MacRoman's base, and only the source tells the two
  // apart. A source added after this one needs its own case in EncodingsGetter, or it is handled
  // as kNewOfBase.
  kSystemFont,   // as GetFontTextEncoding("System")
};

// A row's place is its property index less one: index 4 reads row 3, MacRoman. The class
// description and the getter both rely on this, so a row inserted in the middle shifts the index
// of those after it. kEncodingsPropertyCount must grow with the table, since surplus rows do not
// compile and missing ones are zero-filled, with a null name.
struct EncodingProperty {
  // The name under which the class description publishes the property. Two names may share a
  // value, as WindowsLatin1 and WindowsANSI do with 1280.
  const char* name;
  // A base or a whole encoding value, depending on source.
  uint32_t value;
  EncodingSource source;
};

// The properties in property-index order (index 1 first).
inline constexpr EncodingProperty kEncodingsProperties[kEncodingsPropertyCount] = {
    {"UTF8", kEncodingUTF8, kShared},
    {"UTF16", kEncodingUTF16, kShared},
    {"UCS4", 0x100, kUCS4},
    {"MacRoman", 0, kNewOfBase},
    {"MacJapanese", 1, kNewOfBase},
    {"MacChineseTrad", 2, kNewOfBase},
    {"MacKorean", 3, kNewOfBase},
    {"MacArabic", 4, kNewOfBase},
    {"MacHebrew", 5, kNewOfBase},
    {"MacGreek", 6, kNewOfBase},
    {"MacCyrillic", 7, kNewOfBase},
    {"MacDevanagari", 9, kNewOfBase},
    {"MacGurmukhi", 10, kNewOfBase},
    {"MacGujarati", 11, kNewOfBase},
    {"MacOriya", 12, kNewOfBase},
    {"MacBengali", 13, kNewOfBase},
    {"MacTamil", 14, kNewOfBase},
    {"MacTelugu", 15, kNewOfBase},
    {"MacKannada", 16, kNewOfBase},
    {"MacMalayalam", 17, kNewOfBase},
    {"MacSinhalese", 18, kNewOfBase},
    {"MacBurmese", 19, kNewOfBase},
    {"MacKhmer", 20, kNewOfBase},
    {"MacThai", 21, kNewOfBase},
    {"MacLaotian", 22, kNewOfBase},
    {"MacGeorgian", 23, kNewOfBase},
    {"MacArmenian", 24, kNewOfBase},
    {"MacChineseSimp", 25, kNewOfBase},
    {"MacTibetan", 26, kNewOfBase},
    {"MacMongolian", 27, kNewOfBase},
    {"MacEthiopic", 28, kNewOfBase},
    {"MacCentralEurRoman", 29, kNewOfBase},
    {"MacVietnamese", 30, kNewOfBase},
    {"MacExtArabic", 31, kNewOfBase},
    {"MacSymbol", 33, kNewOfBase},
    {"MacDingbats", 34, kNewOfBase},
    {"MacTurkish", 35, kNewOfBase},
    {"MacCroatian", 36, kNewOfBase},
    {"MacIcelandic", 37, kNewOfBase},
    {"MacRomanian", 38, kNewOfBase},
    {"MacCeltic", 39, kNewOfBase},
    {"MacGaelic", 40, kNewOfBase},
    {"ISOLatin1", 513, kNewOfBase},
    {"ISOLatin2", 514, kNewOfBase},
    {"ISOLatin3", 515, kNewOfBase},
    {"ISOLatin4", 516, kNewOfBase},
    {"ISOLatinCyrillic", 517, kNewOfBase},
    {"ISOLatinArabic", 518, kNewOfBase},
    {"ISOLatinGreek", 519, kNewOfBase},
    {"ISOLatinHebrew", 520, kNewOfBase},
    {"ISOLatin5", 521, kNewOfBase},
    {"ISOLatin6", 522, kNewOfBase},
    {"ISOLatin7", 525, kNewOfBase},
    {"ISOLatin8", 526, kNewOfBase},
    {"ISOLatin9", 527, kNewOfBase},
    {"DOSLatinUS", 1024, kNewOfBase},
    {"DOSGreek", 1029, kNewOfBase},
    {"DOSBalticRim", 1030, kNewOfBase},
    {"DOSLatin1", 1040, kNewOfBase},
    {"DOSGreek1", 1041, kNewOfBase},
    {"DOSLatin2", 1042, kNewOfBase},
    {"DOSCyrillic", 1043, kNewOfBase},
    {"DOSTurkish", 1044, kNewOfBase},
    {"DOSPortuguese", 1045, kNewOfBase},
    {"DOSIcelandic", 1046, kNewOfBase},
    {"DOSHebrew", 1047, kNewOfBase},
    {"DOSCanadianFrench", 1048, kNewOfBase},
    {"DOSArabic", 1049, kNewOfBase},
    {"DOSNordic", 1050, kNewOfBase},
    {"DOSRussian", 1051, kNewOfBase},
    {"DOSGreek2", 1052, kNewOfBase},
    {"DOSThai", 1053, kNewOfBase},
    {"DOSJapanese", 1056, kNewOfBase},
    {"DOSChineseSimplif", 1057, kNewOfBase},
    {"DOSKorean", 1058, kNewOfBase},
    {"DOSChineseTrad", 1059, kNewOfBase},
    {"WindowsLatin1", 1280, kNewOfBase},
    {"WindowsANSI", 1280, kNewOfBase},
    {"WindowsLatin2", 1281, kNewOfBase},
    {"WindowsCyrillic", 1282, kNewOfBase},
    {"WindowsGreek", 1283, kNewOfBase},
    {"WindowsLatin5", 1284, kNewOfBase},
    {"WindowsHebrew", 1285, kNewOfBase},
    {"WindowsArabic", 1286, kNewOfBase},
    {"WindowsBalticRim", 1287, kNewOfBase},
    {"WindowsVietnamese", 1288, kNewOfBase},
    {"WindowsKoreanJohab", 1296, kNewOfBase},
    {"ASCII", kEncodingASCII, kShared},
    {"ShiftJIS", 2561, kNewOfBase},
    {"KOI8_R", 2562, kNewOfBase},
    {"MacRomanLatin1", 2564, kNewOfBase},
    {"SystemDefault", 0, kSystemFont},
};
