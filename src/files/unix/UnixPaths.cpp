#include "files/unix/UnixPaths.h"

std::string PathBytes(const string& path) {
  uint32_t encoding = path.Encoding();
  if (encoding == kEncodingASCII || encoding == kEncodingUTF8 || encoding == kEncodingUnknown)
    return std::string(path.CString(), (size_t)path.Length());
  string utf8 = path.GetUTF8String();
  return std::string(utf8.CString(), (size_t)utf8.Length());
}

string PathString(const std::string& bytes) {
  bool ascii = true;
  for (unsigned char c : bytes) ascii = ascii && c < 0x80;
  return string(bytes.data(), (int32_t)bytes.size(), ascii ? kEncodingASCII : kEncodingUTF8);
}

bool HoldsZeroByte(const string& text) {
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
