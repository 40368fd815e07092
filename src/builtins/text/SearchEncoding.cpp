#include "builtins/text/SearchEncoding.h"

#include <string.h>

#include "support/strings/EncodingConversion.h"

namespace {

// Bytes of unset encoding read as the system encoding (a copy, relabelled).
string AsSystemEncoding(const string& s) {
  string relabelled = s;
  relabelled.SetEncoding(GetSystemEncoding());
  return relabelled;
}

bool SameBytes(const string& a, const string& b) {
  return a.Length() == b.Length() && memcmp(a.CString(), b.CString(), (size_t)a.Length()) == 0;
}

}  // namespace

string ReadAsKnown(const string& s, const string& other) {
  if (s.IsEmpty() || s.Encoding() != kEncodingUnknown || other.IsEmpty() ||
      other.Encoding() == kEncodingUnknown || other.ContainsOnlyASCII())
    return s;
  return AsSystemEncoding(s);
}

uint32_t WorkingEncoding(const string& source, const string& other) {
  uint32_t encoding = source.Encoding();
  if (encoding != kEncodingASCII || other.IsEmpty() || other.ContainsOnlyASCII()) return encoding;
  uint32_t known = other.Encoding() == kEncodingUnknown ? GetSystemEncoding() : other.Encoding();
  uint32_t common = CommonEncoding(encoding, known, true);
  return IsUTF16FamilyEncoding(common) ? kEncodingUTF8 : common;
}

string IntoEncoding(const string& pattern, uint32_t encoding, bool* exact) {
  if (exact) *exact = true;
  uint32_t own = pattern.Encoding();
  if (pattern.IsEmpty() || own == encoding) return pattern;
  if (own == kEncodingUnknown) {
    if (encoding == kEncodingUnknown) return pattern;
    string known = AsSystemEncoding(pattern);
    return known.Encoding() == encoding ? known : IntoEncoding(known, encoding, exact);
  }
  uint32_t target = encoding == kEncodingUnknown ? GetSystemEncoding() : encoding;
  if (own == target) return pattern;
  string converted = ConvertEncoding(pattern, target);
  // A conversion that could not be made comes back in its own encoding; one
  // that met a character without a form in the target wrote "?" for it,
  // which the way back shows.
  bool whole = converted.Encoding() == target &&
               (pattern.ContainsOnlyASCII() ||
                SameBytes(ConvertEncoding(converted, own), pattern));
  if (exact) *exact = whole;
  return converted;
}
