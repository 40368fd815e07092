#include "files/unix/UnixPaths.h"

#include <stdint.h>
#include <string.h>

namespace {

// Whether every byte is below 0x80, four at a time.
bool AllASCII(const char* bytes, size_t count) {
  size_t at = 0;
  for (; at + 4 <= count; at += 4) {
    uint32_t word;
    memcpy(&word, bytes + at, 4);
    if (word & 0x80808080u) return false;
  }
  for (; at < count; ++at)
    if ((unsigned char)bytes[at] >= 0x80) return false;
  return true;
}

bool TakenAsBytes(uint32_t encoding) {
  return encoding == kEncodingASCII || encoding == kEncodingUTF8 || encoding == kEncodingUnknown;
}

}  // namespace

std::string PathBytes(const string& path) {
  if (TakenAsBytes(path.Encoding())) return std::string(path.CString(), (size_t)path.Length());
  string utf8 = path.GetUTF8String();
  return std::string(utf8.CString(), (size_t)utf8.Length());
}

string PathString(const std::string& bytes) {
  bool ascii = AllASCII(bytes.data(), bytes.size());
  return string(bytes.data(), (int32_t)bytes.size(), ascii ? kEncodingASCII : kEncodingUTF8);
}

bool HoldsZeroByte(const string& text) {
  if (TakenAsBytes(text.Encoding()))
    return text.Length() > 0 && memchr(text.CString(), 0, (size_t)text.Length()) != nullptr;
  std::string bytes = PathBytes(text);
  return bytes.find('\0') != std::string::npos;
}

namespace {
// Where the last component starts and ends (its trailing "/" excluded).
void LastComponentBounds(const std::string& path, size_t* start, size_t* end) {
  *end = EndsWithSlash(path) ? path.size() - 1 : path.size();
  size_t slash = *end == 0 ? std::string::npos : path.rfind('/', *end - 1);
  *start = slash == std::string::npos ? 0 : slash + 1;
}
}  // namespace

std::string ParentPart(const std::string& path) {
  if (path.size() <= 1) return "/";
  size_t start, end;
  LastComponentBounds(path, &start, &end);
  return start == 0 ? std::string("/") : path.substr(0, start);
}

std::string LastComponent(const std::string& path) {
  if (path.size() <= 1) return std::string();
  size_t start, end;
  LastComponentBounds(path, &start, &end);
  return path.substr(start, end - start);
}
