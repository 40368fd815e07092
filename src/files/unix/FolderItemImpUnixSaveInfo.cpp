// Save information of Unix items (files/unix/SaveInfoFormat.h): written with
// the absolute path, the path relative to a folder, or both, and read back
// with every length checked against the bytes that are left.
#include <memory>
#include <vector>

#include "files/unix/FolderItemImpUnix.h"
#include "files/unix/SaveInfoFormat.h"
#include "files/unix/UnixPaths.h"
#include "support/records/ByteOrder.h"
#include "support/report/FailureReport.h"

namespace {

// Neighbouring separators give empty parts and the result has at least one part: "a//b" gives "a",
// "", "b", and an empty text gives one empty part. Callers deal with the empty ones themselves.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  size_t at = 0;
  for (;;) {
    size_t next = text.find(separator, at);
    if (next == std::string::npos) {
      parts.push_back(text.substr(at));
      break;
    }
    parts.push_back(text.substr(at, next - at));
    at = next + 1;
  }
  return parts;
}

// A folder path's components: a leading "/" gives an empty first one, a
// trailing "/" no empty last one.
std::vector<std::string> FolderComponents(const std::string& folder) {
  if (folder.empty()) return {};
  std::vector<std::string> parts = Split(folder, '/');
  // "/home/u/" becomes "", "home", "u", and "/" alone becomes the single empty part that stands
  // for the root.
  if (parts.size() > 1 && parts.back().empty()) parts.pop_back();
  return parts;
}

// The folder of an item: the item itself when it is one, else its parent;
// empty when it has none.
std::string FolderPathOf(FolderItemImp* item) {
  // The kind is asked of the file system, so an item that does not exist counts as a file and its
  // parent is used.
  if (item->IsDirectory()) return PathBytes(item->GetPath());
  std::unique_ptr<FolderItemImp> parent(item->GetParent());
  return parent ? PathBytes(parent->GetPath()) : std::string();
}

// A record is its tag, the data's length at offset 2, then the data. FolderItemImpUnixFromSaveInfo
// loads the same layout, so both must change together.
void AppendRecord(std::string* out, uint16_t tag, const std::string& data) {
  uint8_t head[QN_SAVEINFO_RECORD_HEAD_LENGTH];
  StoreLittle16(head, tag);
  nstorelong(head + 2, (int32_t)data.size());
  out->append((const char*)head, sizeof head);
  out->append(data);
}

// The absolute path of a relative one ("..\c\d\f") against a folder.
std::string ResolveRelative(const std::string& relative, FolderItemImp* folder) {
  if (!folder) {
    QNReportAssertion(__FILE__, __LINE__, "relFold",
                      "We're trying to get a path relative to a nil folder item when "
                      "constructing from a SaveInfo string.");
    return std::string();
  }
  // Against the folder /a/b/e, "..\c\d\f" drops "e", then adds the other three: /a/b/c/d/f.
  std::vector<std::string> parts = FolderComponents(FolderPathOf(folder));
  if (parts.empty()) return std::string();
  for (const std::string& step : Split(relative, QN_SAVEINFO_SEPARATOR)) {
    // Empty steps are skipped because a folder's relative path ends with a separator.
    if (step == QN_SAVEINFO_UP) {
      if (parts.size() > 1) parts.pop_back();  // the root stays
    } else if (!step.empty()) {
      parts.push_back(step);
    }
  }
  std::string path;
  for (size_t i = 0; i < parts.size(); ++i) path += (i ? "/" : "") + parts[i];
  // With only the root's empty part left the joined text is empty, which has to become "/".
  return path.empty() ? std::string("/") : path;
}

bool PathExists(const std::string& path) {
  // The item is a temporary one, so the error of a failed look is dropped with it.
  FolderItemImpUnix item(PathString(path));
  return item.Exists();
}

}  // namespace

// For /a/b/c/f.txt against the folder /a/b/e the first three parts ("", "a", "b") are shared: one
// step up for "e", then "c" and the file name give "..\c\f.txt". A folder compared with itself
// gives an empty text.
string FolderItemImpUnix::GetRelativePath(FolderItemImp* base) {
  if (!base) return string();
  std::string path = PathBytes(nativePath);
  std::string folder = path, fileName;
  if (!IsDirectory()) {
    folder = ParentPart(path);
    fileName = LastComponent(path);
  }
  std::vector<std::string> mine = FolderComponents(folder);
  std::vector<std::string> theirs = FolderComponents(FolderPathOf(base));
  size_t common = 0;
  while (common < mine.size() && common < theirs.size() && mine[common] == theirs[common])
    ++common;
  // Two absolute paths share at least the empty part before their first "/", so this is reached
  // only when one of them is empty or not absolute.
  if (common == 0) {
    QNReportAssertion(__FILE__, __LINE__, "0",
                      "While trying to construct a SaveInfo string, we hit a case noone thought "
                      "of when getting the relative path.");
    return string();
  }
  std::string relative;
  for (size_t i = common; i < theirs.size(); ++i)
    relative += std::string(QN_SAVEINFO_UP) + QN_SAVEINFO_SEPARATOR;
  for (size_t i = common; i < mine.size(); ++i) relative += mine[i] + QN_SAVEINFO_SEPARATOR;
  return PathString(relative + fileName);
}

string FolderItemImpUnix::GetSaveInfo(FolderItemImp* relativeTo, int32_t mode) {
  // Without a folder to count from only the absolute path can be written, whatever mode was asked
  // for.
  if (!relativeTo) mode = QN_SAVEINFO_MODE_ABSOLUTE;
  if (mode < QN_SAVEINFO_MODE_BOTH || mode > QN_SAVEINFO_MODE_ABSOLUTE) return string();
  std::string out(QN_SAVEINFO_HEADER_LENGTH, '\0');
  nstorelong(&out[0], (int32_t)QN_SAVEINFO_MAGIC);
  out[4] = (char)QN_SAVEINFO_VERSION;
  out[5] = (char)mode;
  // Both tests are negative so that the mode for both paths passes each of them. The relative
  // record comes first, and the reader relies on that order when it has no folder.
  if (mode != QN_SAVEINFO_MODE_ABSOLUTE)
    AppendRecord(&out, QN_SAVEINFO_TAG_RELATIVE, PathBytes(GetRelativePath(relativeTo)));
  if (mode != QN_SAVEINFO_MODE_RELATIVE)
    AppendRecord(&out, QN_SAVEINFO_TAG_ABSOLUTE, PathBytes(nativePath));
  AppendRecord(&out, QN_SAVEINFO_TAG_FIXED_A, std::string(1, (char)QN_SAVEINFO_FIXED_A_VALUE));
  AppendRecord(&out, QN_SAVEINFO_TAG_FIXED_B, std::string(1, (char)QN_SAVEINFO_FIXED_B_VALUE));
  // The reader gives up on data that runs out before this record.
  AppendRecord(&out, QN_SAVEINFO_TAG_END, std::string());
  // The length is passed because the data holds zero bytes.
  return string(out.data(), (int32_t)out.size(), kEncodingUnknown);
}

// Returns a new item, or null when the data is malformed or yields no path.
FolderItemImp* FolderItemImpUnixFromSaveInfo(const string& saveInfo, FolderItemImp* relativeTo) {
  const uint8_t* bytes = (const uint8_t*)saveInfo.CString();
  size_t size = (size_t)saveInfo.Length();
  if (size < QN_SAVEINFO_HEADER_LENGTH || (uint32_t)nloadlong(bytes) != QN_SAVEINFO_MAGIC ||
      bytes[4] != QN_SAVEINFO_VERSION || bytes[5] > QN_SAVEINFO_MODE_ABSOLUTE)
    return nullptr;
  int mode = bytes[5];
  std::string path, absolutePath, relativePath;
  bool named = false, ended = false;
  size_t at = QN_SAVEINFO_HEADER_LENGTH;
  while (!ended) {
    // The position never passes the size, so this subtraction cannot wrap.
    if (size - at < QN_SAVEINFO_RECORD_HEAD_LENGTH) return nullptr;
    uint16_t tag = LoadLittle16(bytes + at);
    uint32_t length = (uint32_t)nloadlong(bytes + at + 2);
    at += QN_SAVEINFO_RECORD_HEAD_LENGTH;
    // The length is compared with what is left, not added to the position, which could overflow. A
    // negative stored length reads as a huge unsigned one and fails here too.
    if (length > size - at) return nullptr;
    std::string data((const char*)bytes + at, length);
    at += length;
    // Records with other tags, such as the two fixed ones, are stepped over.
    if (tag == QN_SAVEINFO_TAG_END) {
      ended = true;
    } else if (tag == QN_SAVEINFO_TAG_ABSOLUTE || tag == QN_SAVEINFO_TAG_RELATIVE) {
      // No path holds a zero byte.
      if (data.find('\0') != std::string::npos) return nullptr;
      // Without a folder the last path record wins; in data with both paths that is the absolute
      // one, as GetSaveInfo writes it second.
      if (mode == QN_SAVEINFO_MODE_ABSOLUTE || !relativeTo) {
        path = data;
        named = true;
      } else if (mode == QN_SAVEINFO_MODE_RELATIVE) {
        path = ResolveRelative(data, relativeTo);
        named = true;
      } else if (tag == QN_SAVEINFO_TAG_ABSOLUTE) {
        absolutePath = data;
      } else {
        relativePath = ResolveRelative(data, relativeTo);
      }
    }
  }
  // The choice waits until both records are read. If neither path exists the absolute one is still
  // preferred, so an item for a missing file can be returned.
  if (mode == QN_SAVEINFO_MODE_BOTH && relativeTo) {
    // The absolute path first, where something is.
    if (!absolutePath.empty() && PathExists(absolutePath))
      path = absolutePath;
    else if (!relativePath.empty() && PathExists(relativePath))
      path = relativePath;
    else
      path = !absolutePath.empty() ? absolutePath : relativePath;
    named = !path.empty();
  }
  // An empty path also covers a relative one that ResolveRelative could not resolve.
  if (!named || path.empty()) return nullptr;
  return new FolderItemImpUnix(PathString(path));
}
