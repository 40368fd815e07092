// Encoding values, their iconv names and the system encoding.
#include "support/strings/TextEncoding.h"

#include "support/strings/EncodingConversion.h"

namespace {

// Pairs an encoding value with its iconv name. Several values may share a name, as 1057 and 1585
// share CP936, so a name does not lead back to one value.
struct EncodingName {
  uint32_t value;
  const char* name;
};

// Every value that has a conversion name; values not listed have none.
const EncodingName kEncodingNames[] = {
    {0, "MAC"},
    {7, "MACCYRILLIC"},
    {29, "MACUK"},
    {0x100, "UTF16LE"},
    {513, "ISO_8859-1"},
    {514, "ISO_8859-2"},
    {515, "ISO_8859-3"},
    {516, "ISO_8859-4"},
    {517, "ISO_8859-5"},
    {518, "ISO_8859-6"},
    {519, "ISO_8859-7"},
    {520, "ISO_8859-8"},
    {521, "ISO_8859-9"},
    {527, "ISO_8859-15:1998"},
    {1024, "CP437"},
    {1029, "CP737"},
    {1030, "CP775"},
    {1040, "CP850"},
    {1041, "CP851"},
    {1042, "CP852"},
    {1043, "CP855"},
    {1044, "CP857"},
    {1045, "CP860"},
    {1046, "CP861"},
    {1047, "CP862"},
    {1048, "CP863"},
    {1049, "CP864"},
    {1050, "CP865"},
    {1051, "CP866"},
    {1052, "CP869"},
    {1053, "CP874"},
    {1056, "CP932"},
    {1057, "CP936"},
    {1058, "CP949"},
    {1059, "CP950"},
    {1280, "CP1252"},
    {1281, "CP1250"},
    {1282, "CP1251"},
    {1283, "CP1253"},
    {1284, "CP1254"},
    {1285, "CP1255"},
    {1286, "CP1256"},
    {1287, "CP1257"},
    {1288, "CP1258"},
    {1296, "CP1361"},
    {0x600, "US-ASCII"},
    {1585, "CP936"},
    {2080, "ISO-2022-JP"},
    {2336, "EUCJP"},
    {2561, "CP932"},
    {3073, "CP037"},
    {3074, "CP037"},
    {0x8000100, "UTF8"},
};

}  // namespace

void GetEncodingAttributes(uint32_t value, int32_t* base, int32_t* variant, int32_t* format) {
  int32_t b = (int32_t)value, v = 0, f = 0;
  if (value == kEncodingUTF8) {
    b = 0x100;
    f = 2;
  }
  // Each result pointer may be null when the caller does not want that part.
  if (base) *base = b;
  if (variant) *variant = v;
  if (format) *format = f;
}

const char* GetEncodingConversionName(uint32_t value) {
  // Replaced before the search, so an unknown encoding is looked up as 513 and gives "ISO_8859-1".
  if (value == kEncodingUnknown) value = GetSystemEncoding();
  for (const EncodingName& e : kEncodingNames)
    if (e.value == value) return e.name;
  return nullptr;
}

// Accepts 0x0C00 to 0x0CFF, which takes in both CP037 entries of the table (3073 is 0x0C01, 3074
// is 0x0C02). The upper half must be zero, so 0x10C01 is refused.
bool IsEBCDICEncoding(uint32_t value) { return (value & 0xFFFF0000u) == 0 && (value & 0xFF00u) == 0x0C00u; }

namespace {
uint32_t gFontEncoding = kEncodingASCII;  // the font-encoding memory
bool gSystemEncodingKnown = false;
uint32_t gSystemEncoding = kEncodingUnknown;
}  // namespace

// An empty name asks for the remembered encoding: ASCII until the first call with a name, ISO
// Latin 1 from then on. The name's text plays no part in the choice.
uint32_t GetEncodingFromFont(const string& fontName) {
  if (fontName.IsEmpty()) return gFontEncoding;
  gFontEncoding = kEncodingISOLatin1;
  return gFontEncoding;
}

uint32_t GetSystemEncoding() {
  // The first call passes a font name, so it also changes what GetEncodingFromFont answers to an
  // empty name afterwards. Later calls return the kept value and leave that memory alone.
  if (!gSystemEncodingKnown) {
    gSystemEncoding = GetEncodingFromFont(string("System"));
    gSystemEncodingKnown = true;
  }
  return gSystemEncoding;
}
