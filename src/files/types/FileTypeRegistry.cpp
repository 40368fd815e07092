/*
 * Keeps the declared file types in one shared vector, FileTypeList(), and answers questions about
 * them by scanning it from the front, so among equal matches the entry registered first decides.
 * Text lists are cut up by FileTypeListFields. Type names are then looked up through FirstNamed,
 * and registered code texts pass through FourCharCodeText, which makes them exactly four bytes
 * long before they are collected or turned into numbers.
 */
#include "files/types/FileTypeRegistry.h"

#include <stddef.h>
#include <string.h>

#include "support/records/ByteOrder.h"
#include "support/report/FailureReport.h"

namespace {

// Matches all score the same, so the strict comparison in FileTypeNameForPath leaves the first
// registered match in place.
constexpr int32_t kMatchScore = 3;

bool EndsWithWithoutCase(const string& text, const string& ending) {
  if (ending.Length() == 0 || ending.Length() > text.Length()) return false;
  return right(text, ending.Length()).Compare(ending) == 0;
}

// An empty extension names no file: a list such as ";.txt" must not match
// every path.
int32_t MatchScore(const FileTypeEntry& entry, const string& path) {
  for (const string& extension : FileTypeListFields(entry.extensions))
    if (EndsWithWithoutCase(path, extension)) return kMatchScore;
  return 0;
}

// The pointer leads into the shared vector: registering or removing a type can invalidate it, so
// callers here use or copy the entry at once. Null when no type has the name.
const FileTypeEntry* FirstNamed(const string& name) {
  for (const FileTypeEntry& entry : FileTypeList())
    if (entry.name.Compare(name) == 0) return &entry;
  return nullptr;
}

uint32_t BigEndianCode(const std::string& four) {
  return (uint32_t)nloadlong(four.data());
}

void AddCode(string* codes, bool* acceptAll, const std::string& four) {
  if (four == "????") {
    *acceptAll = true;
    return;
  }
  const char* have = codes->CString();
  // Codes are packed without separators, so only offsets that are multiples of 4 count: in
  // "ABCDEFGH" the bytes "CDEF" are not a code already present.
  for (int32_t at = 0; at + 4 <= codes->Length(); at += 4)
    if (memcmp(have + at, four.data(), 4) == 0) return;
  *codes = *codes + string(four.data(), 4, kEncodingUnknown);
}

}  // namespace

extern "C" void RuntimeRegisterFileType(stringStorage* name, stringStorage* macCreator,
                                        stringStorage* macType, stringStorage* extensions) {
  FileTypeEntry entry;
  entry.name = string(name);
  entry.macCreator = string(macCreator);
  entry.macType = string(macType);
  entry.extensions = string(extensions);
  FileTypeList().push_back(entry);
}

extern "C" void RuntimeDeregisterFileType(stringStorage* name) {
  std::vector<FileTypeEntry>& list = FileTypeList();
  string wanted(name);
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].name.Compare(wanted) != 0) continue;
    list.erase(list.begin() + (ptrdiff_t)i);
    return;
  }
}

std::vector<string> FileTypeListFields(const string& list, char separator) {
  std::vector<string> fields;
  const char* text = list.CString();
  int32_t length = list.Length(), at = 0;
  // For "a;;b;" the fields are "a", "" and "b": after "b" the position equals the length and the
  // loop ends. An empty list gives no fields.
  while (at < length) {
    const char* next = (const char*)memchr(text + at, separator, (size_t)(length - at));
    int32_t end = next ? (int32_t)(next - text) : length;
    fields.push_back(mid(list, at, end - at));
    at = end + 1;
  }
  return fields;
}

string FileTypeNameForPath(const string& path) {
  const FileTypeEntry* best = nullptr;
  int32_t bestScore = 0;
  for (const FileTypeEntry& entry : FileTypeList()) {
    int32_t score = MatchScore(entry, path);
    if (score > bestScore) {
      best = &entry;
      bestScore = score;
    }
  }
  return best ? best->name : string();
}

std::string FourCharCodeText(const string& codeText) {
  if (codeText.Length() == 0) return "????";
  std::string four(codeText.CString(), (size_t)(codeText.Length() < 4 ? codeText.Length() : 4));
  four.resize(4, ' ');
  return four;
}

void FileTypeCodes(const FileTypeEntry& entry, uint32_t* creator, uint32_t* type) {
  *creator = BigEndianCode(FourCharCodeText(entry.macCreator));
  *type = BigEndianCode(FourCharCodeText(entry.macType));
}

void FileTypesFromList(const string& typeList, std::vector<FileTypeEntry>* out) {
  if (!out) {
    QNReportAssertion(__FILE__, __LINE__, "outTypeList");
    return;
  }
  out->clear();
  // Entries are copied, so out stays valid when the registry changes; a name listed twice is put
  // in twice.
  for (const string& name : FileTypeListFields(typeList))
    if (const FileTypeEntry* entry = FirstNamed(name)) out->push_back(*entry);
}

void FileTypeCodesFromList(const string& typeList, string* codes, bool* acceptAll) {
  *codes = string();
  *acceptAll = false;
  for (const string& item : FileTypeListFields(typeList)) {
    if (const FileTypeEntry* entry = FirstNamed(item))
      AddCode(codes, acceptAll, FourCharCodeText(entry->macType));
    else if (item.Length() == 4)
      AddCode(codes, acceptAll, std::string(item.CString(), 4));
    // Codes gathered before this point stay in codes; later items are not looked at.
    if (*acceptAll) return;
  }
}

string FileTypeExtensionsJoined(int32_t* count) {
  string joined;
  for (const FileTypeEntry& entry : FileTypeList()) joined = joined + entry.extensions + string(";");
  if (count) *count = (int32_t)FileTypeList().size();
  return joined;
}

string FileTypeFirstExtension(const string& extensions) {
  std::vector<string> fields = FileTypeListFields(extensions);
  if (fields.empty()) return string();
  std::vector<string> parts = FileTypeListFields(fields[0], ',');
  return parts.empty() ? string() : trim(parts[0]);
}

string FileTypeRemoveLineBreaks(const string& text) {
  std::string kept;
  for (int32_t i = 0; i < text.Length(); ++i) {
    char c = text.CString()[i];
    if (c != '\r' && c != '\n') kept += c;
  }
  // With nothing removed the text itself is returned; otherwise the rebuilt one is given the same
  // encoding, which the bytes alone do not carry.
  if (kept.size() == (size_t)text.Length()) return text;
  return string(kept.data(), (int32_t)kept.size(), text.Encoding());
}

string FileTypeAddExtension(const string& fileName, const FileTypeEntry& type) {
  for (const string& extension : FileTypeListFields(type.extensions))
    if (EndsWithWithoutCase(fileName, extension)) return fileName;
  string extension = FileTypeFirstExtension(type.extensions);
  // Without this test the next line would look for a first character in an empty text.
  if (extension.Length() == 0) return fileName;
  if (extension.CString()[0] != '.') extension = string(".") + extension;
  return fileName + extension;
}
