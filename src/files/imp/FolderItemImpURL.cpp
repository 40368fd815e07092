// The default URL of an item, built by walking up through its parents, and
// its inverse.
#include <string.h>

#include <memory>
#include <vector>

#include "files/imp/FileURL.h"
#include "files/imp/FolderItemImp.h"
#include "support/strings/StringUtils.h"

namespace {
// Names are encoded one at a time and joined afterwards, so the slashes between them stay plain;
// the way back checks the scheme, swaps the separators and only then decodes.
const char kScheme[] = "file://";
constexpr int32_t kSchemeLength = sizeof kScheme - 1;
}  // namespace

string FolderItemImp::GetURLPath() {
  std::vector<string> names;  // leaf first
  names.push_back(URLEncodeString(GetName().GetUTF8String()));
  std::unique_ptr<FolderItemImp> walk(GetParent());
  while (walk) {
    names.push_back(URLEncodeString(walk->GetName().GetUTF8String()));
    // The parent is asked for before reset deletes the item it came from.
    walk.reset(walk->GetParent());
  }
  string url(kScheme);
  for (size_t i = names.size(); i-- > 0;) url = url + string("/") + names[i];
  if (IsDirectory()) url = url + string("/");
  return url;
}

string FileURLToPath(const string& url, char separator) {
  string text = url.GetUTF8String();
  if (text.Length() < kSchemeLength || left(text, kSchemeLength).Compare(string(kScheme)) != 0)
    return string();
  string rest = mid(text, kSchemeLength);
  if (rest.Length() == 0 || rest.CString()[0] != '/') return string();
  rest = mid(rest, 1);
  if (separator != '/') {
    for (int32_t i = 0; i < rest.Length(); ++i)
      if (rest.CString()[i] == '/') *rest.MutableChar(i) = separator;
  }
  // Decoded after the swap, so a %2F never becomes the separator.
  string path = URLDecodeString(rest, kEncodingUTF8);
  if (memchr(path.CString(), 0, (size_t)path.Length())) return string();
  return path;
}
