/*
 * Bridges plain C calls from plug-ins to the runtime's string class. Functions that make text
 * build it in a temporary string and detach the result with ExtractStringStorage, so the record
 * outlives the temporary. Caption stripping picks 8-bit or 16-bit units from the encoding and runs
 * both through one template.
 */
#include "runtime/plugins/QUILStrings.h"

#include <string.h>

#include <vector>

#include "support/strings/EncodingConversion.h"

namespace {

bool IsUTF16(uint32_t encoding) { return (encoding & 0xFFFF) >= 0x100 && (encoding & 0xFFFF) < 0x200; }

// Drops single marks and keeps one of a doubled mark, unit by unit.
template <typename Unit>
int32_t StripUnits(const Unit* in, int32_t count, Unit* out) {
  int32_t n = 0;
  for (int32_t i = 0; i < count; i++) {
    if (in[i] == '&') {
      // Stepping over the second mark stops it from pairing again: "&&&x" gives "&x", and a lone
      // mark at the end vanishes.
      if (i + 1 < count && in[i + 1] == '&') out[n++] = in[++i];
      continue;
    }
    out[n++] = in[i];
  }
  return n;
}

}  // namespace

string StripAccelerators(const string& caption) {
  stringStorage* s = caption.Storage();
  if (!s) return string();
  string result;
  if (IsUTF16(s->mEncoding)) {
    // The text starts behind the length byte, at an odd address: its units
    // are copied out before they are read as 16-bit values.
    int32_t units = s->mLength / 2;
    // The extra unit keeps both vectors non-empty, even when a one-byte text gives zero units.
    std::vector<uint16_t> in(units + 1), out(units + 1);
    memcpy(in.data(), s->mBuffer + 1, (size_t)units * sizeof(uint16_t));
    int32_t n = StripUnits(in.data(), units, out.data());
    result.ConstructFromWString(out.data(), n);
  } else {
    // Stripping never lengthens text, so the input length is room enough.
    char* out = new char[s->mLength + 1];
    int32_t n = StripUnits((const char*)s->mBuffer + 1, s->mLength, out);
    result = string(out, n, s->mEncoding);
    delete[] out;
  }
  // ConstructFromWString was given no encoding, so the caption's own label is put back here.
  result.SetEncoding(s->mEncoding);
  return result;
}

extern "C" void QUILLockString(QUILstringStruct* record) { RuntimeLockString(record); }
extern "C" void QUILUnlockString(QUILstringStruct* record) { RuntimeUnlockString(record); }

extern "C" char* StringGetCString(QUILstringStruct* record) {
  return stringStorage::CString(record);
}

extern "C" unsigned char* StringGetPString(QUILstringStruct* record) {
  return stringStorage::PString(record);
}

extern "C" QUILstringStruct* QUILBuildString(const char* bytes, int32_t length) {
  if (length < 1) return nullptr;
  string s;
  s.ConstructFromBuffer(bytes, length);
  // Without any text there is nothing for the memset below to fill.
  if (s.IsEmpty()) return nullptr;
  if (!bytes) memset(s.MutableChar(0), 0, length);
  return s.ExtractStringStorage();
}

extern "C" uint32_t QUILGetStringEncoding(QUILstringStruct* record) {
  return record ? record->mEncoding : kEncodingASCII;
}

// Relabels in place: the plug-in asks about this very record.
extern "C" void QUILSetStringEncoding(QUILstringStruct* record, uint32_t encoding) {
  if (record) record->mEncoding = encoding;
}

extern "C" QUILstringStruct* QUILConvertString(QUILstringStruct* record, uint32_t encoding) {
  return ConvertEncoding(string(record), encoding).ExtractStringStorage();
}

extern "C" uint32_t QUILGetFontEncoding(const char* fontName) {
  return GetEncodingFromFont(string(fontName));
}

extern "C" void QUILStripAmpersands(QUILstringStruct** text) {
  if (!text || !*text) return;
  string stripped = StripAccelerators(string(*text));
  // Released only after the stripped text is built, since this may be the last reference to the
  // source.
  RuntimeUnlockString(*text);
  *text = stripped.ExtractStringStorage();
}
