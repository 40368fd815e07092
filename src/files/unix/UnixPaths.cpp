/*
 * Turns runtime strings that hold paths into raw bytes and back, and cuts paths at their last
 * component. Text tagged ASCII, UTF-8 or unknown gives its bytes as they stand, other encodings go
 * through UTF-8, and on the way back the bytes alone decide the tag. ParentPart and LastComponent
 * share one search for the bounds, so they agree on where a path is cut.
 */
#include "files/unix/UnixPaths.h"

#include <stdint.h>
#include <string.h>

namespace {

// Whether every byte is below 0x80, four at a time.
bool AllASCII(const char* bytes, size_t count) {
  size_t at = 0;
  for (; at + 4 <= count; at += 4) {
    // The copy lets bytes start at any alignment, and the mask tests the top bit of all four
    // bytes, so byte order does not matter.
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
  // Copied by length, so a zero byte inside the text survives for HoldsZeroByte to find.
  if (TakenAsBytes(path.Encoding())) return std::string(path.CString(), (size_t)path.Length());
  string utf8 = path.GetUTF8String();
  return std::string(utf8.CString(), (size_t)utf8.Length());
}

string PathString(const char* bytes, size_t count) {
  // An empty path counts as ASCII.
  bool ascii = AllASCII(bytes, count);
  return string(bytes, (int32_t)count, ascii ? kEncodingASCII : kEncodingUTF8);
}

string PathString(const std::string& bytes) { return PathString(bytes.data(), bytes.size()); }

bool HoldsZeroByte(const string& text) {
  if (TakenAsBytes(text.Encoding()))
    return text.Length() > 0 && memchr(text.CString(), 0, (size_t)text.Length()) != nullptr;
  std::string bytes = PathBytes(text);
  return bytes.find('\0') != std::string::npos;
}

namespace {
// Where the last component starts and ends (its trailing "/" excluded).
void LastComponentBounds(const char* path, size_t size, size_t* start, size_t* end) {
  *end = size > 0 && path[size - 1] == '/' ? size - 1 : size;
  // For "/a/b/" the end is 4 and the scan stops at 3, which leaves "b". Without a "/" it runs down
  // to 0.
  size_t at = *end;
  while (at > 0 && path[at - 1] != '/') --at;
  *start = at;
}
void LastComponentBounds(const std::string& path, size_t* start, size_t* end) {
  LastComponentBounds(path.data(), path.size(), start, end);
}
}  // namespace

std::string ParentPart(const std::string& path) {
  if (path.size() <= 1) return "/";
  size_t start, end;
  LastComponentBounds(path, &start, &end);
  // A start of 0 means no "/" stands before the component, as in "ab".
  return start == 0 ? std::string("/") : path.substr(0, start);
}

std::string LastComponent(const std::string& path) {
  if (path.size() <= 1) return std::string();
  size_t start, end;
  LastComponentBounds(path, &start, &end);
  return path.substr(start, end - start);
}

string LastComponentString(const string& path) {
  // The bounds are byte offsets, so a text in another encoding is converted before it is searched.
  if (!TakenAsBytes(path.Encoding())) return PathString(LastComponent(PathBytes(path)));
  size_t size = (size_t)path.Length();
  if (size <= 1) return PathString(std::string());
  size_t start, end;
  LastComponentBounds(path.CString(), size, &start, &end);
  return PathString(path.CString() + start, end - start);
}
