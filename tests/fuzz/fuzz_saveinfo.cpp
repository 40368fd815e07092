// Save information of Unix items: the bytes applications keep in their
// preferences and documents to find a file again, read back from any bytes
// (with no folder to be relative to, a folder, or a file standing for its
// folder), and written and read back for paths made of components that
// step up, hold the relative paths' separator or are empty. Reading never
// reads past the bytes (they end where readable memory ends), an item read
// has a path without a zero byte, the same bytes read the same way twice,
// and a path written in any mode reads back to the same path where its
// components can be told apart.
#include <ftw.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

#include <memory>
#include <string>

#include "../unit/files/SaveInfoBytes.h"
#include "FuzzEngine.h"
#include "files/unix/FolderItemImpUnix.h"
#include "files/unix/SaveInfoFormat.h"

namespace {

// A folder tree for the runs: root/a/b is the folder to be relative to,
// root/a/c a folder beside it and root/a/c/f a file.
std::string gRoot;
FolderItemImpUnix* gBase = nullptr;
FolderItemImpUnix* gFileBase = nullptr;

void RemoveTree() {
  if (gRoot.empty()) return;
  nftw(gRoot.c_str(), [](const char* p, const struct stat*, int, struct FTW*) { return remove(p); },
       16, FTW_DEPTH | FTW_PHYS);
}

void MakeTree() {
  char pattern[] = "/tmp/qn-fuzz-saveinfo-XXXXXX";
  if (!mkdtemp(pattern)) fuzz::Fail(__FILE__, __LINE__, "no temporary folder");
  char* real = realpath(pattern, nullptr);
  gRoot = real ? real : pattern;
  free(real);
  for (const char* folder : {"/a", "/a/b", "/a/c"}) mkdir((gRoot + folder).c_str(), 0755);
  if (FILE* f = fopen((gRoot + "/a/c/f").c_str(), "w")) fclose(f);
  atexit(RemoveTree);
  gBase = new FolderItemImpUnix(string((gRoot + "/a/b").c_str()));
  gFileBase = new FolderItemImpUnix(string((gRoot + "/a/c/f").c_str()));
}

std::string Path(FolderItemImp* item) {
  string path = item->GetPath();
  return std::string(path.CString(), (size_t)path.Length());
}

FolderItemImp* RelativeTo(uint8_t choice) {
  switch (choice % 3) {
    case 0: return nullptr;
    case 1: return gBase;
    default: return gFileBase;
  }
}

// Reads bytes that end where readable memory ends (a length byte, as
// records have, stands in front of them).
FolderItemImp* ReadFenced(const std::string& bytes, FolderItemImp* relativeTo) {
  fuzz::FencedBytes fenced(std::string(1, (char)(bytes.size() > 255 ? 255 : bytes.size())) + bytes);
  stringStorage record = {QN_STRING_CONSTANT_REFCOUNT, (unsigned char*)fenced.data(),
                          (int32_t)fenced.size(), (int32_t)bytes.size(), kEncodingUnknown};
  return FolderItemImpUnixFromSaveInfo(string(&record), relativeTo);
}

void ReadAny(uint8_t relativeChoice, const std::string& bytes) {
  FolderItemImp* relativeTo = RelativeTo(relativeChoice);
  std::unique_ptr<FolderItemImp> first(ReadFenced(bytes, relativeTo));
  std::unique_ptr<FolderItemImp> second(ReadFenced(bytes, relativeTo));
  FUZZ_CHECK((first == nullptr) == (second == nullptr), "another answer the second time");
  uint32_t mode = bytes.size() > 5 ? (uint8_t)bytes[5] : 0xFF;
  fuzz::Feature(1, (first != nullptr) + 2 * (relativeChoice % 3) + 8 * (mode < 4 ? mode : 4));
  if (!first) return;
  std::string path = Path(first.get());
  FUZZ_CHECK(!path.empty(), "an item read without a path");
  FUZZ_CHECK(path.find('\0') == std::string::npos, "a path with a zero byte");
  FUZZ_CHECK(path == Path(second.get()), "another path the second time");
}

// Components of generated paths: plain names, names beyond ASCII, and
// names a reader could take apart or put together differently.
const char* const kComponents[] = {"a", "b", "c", "f", "x y", "\xC3\xA9t\xC3\xA9", "..", ".", "",
                                   "back\\slash", "\\", "...", "a\\..\\b"};
const int kClean = 6;  // the first ones read back as they were written

void RoundTrip(fuzz::Reader& r) {
  FolderItemImp* relativeTo = RelativeTo(r.Byte());
  int count = r.Byte() % 6;
  bool clean = true;
  std::string path = gRoot;
  for (int i = 0; i < count; i++) {
    uint8_t c = r.Byte() % (sizeof kComponents / sizeof *kComponents);
    clean = clean && c < kClean;
    path += std::string("/") + kComponents[c];
  }
  FolderItemImpUnix item{string(path.c_str())};
  for (int32_t mode = QN_SAVEINFO_MODE_BOTH; mode <= QN_SAVEINFO_MODE_ABSOLUTE; mode++) {
    string info = item.GetSaveInfo(relativeTo, mode);
    FUZZ_CHECK(!info.IsEmpty(), "no save information for " + fuzz::Printable(path));
    std::unique_ptr<FolderItemImp> back(FolderItemImpUnixFromSaveInfo(info, relativeTo));
    FUZZ_CHECK(back != nullptr, "save information that does not read back, mode " +
                                    std::to_string(mode) + ": " + fuzz::Printable(path));
    // The absolute path always comes back; a relative one where its steps
    // are plain names.
    if (clean || mode == QN_SAVEINFO_MODE_ABSOLUTE || !relativeTo)
      FUZZ_CHECK(Path(back.get()) == Path(&item),
                 "mode " + std::to_string(mode) + " read back as " +
                     fuzz::Printable(Path(back.get())) + " for " + fuzz::Printable(Path(&item)));
    fuzz::Feature(2, (uint32_t)mode + 4 * clean + 8 * (relativeTo != nullptr));
  }
}

void Run(fuzz::Reader& r) {
  if (r.Byte() % 4 == 0) {
    RoundTrip(r);
    return;
  }
  uint8_t relativeChoice = r.Byte();
  ReadAny(relativeChoice, r.Rest());
}

// Save information of the stored shape with a field stirred: paths of the
// tree or of nowhere, unknown tags, lengths that run past the end.
void Generate(fuzz::Random& random, fuzz::Writer& w) {
  if (random.OneIn(4)) {
    w.Byte(0);
    w.Byte((uint8_t)random.Below(3));
    int n = (int)random.Below(6);
    w.Byte((uint8_t)n);
    for (int i = 0; i < n; i++) w.Byte((uint8_t)random.Below(32));
    return;
  }
  w.Byte(1);
  w.Byte((uint8_t)random.Below(3));
  uint8_t mode = random.OneIn(8) ? (uint8_t)random.Below(256) : (uint8_t)random.Below(3);
  std::string bytes = SaveInfoHeaderBytes(mode);
  static const char* const kPaths[] = {"/tmp", "/nowhere/at/all", "..\\c\\f", "c\\f", "..\\..\\..",
                                       "", "\\", "/", "f"};
  int records = (int)random.Below(4);
  for (int i = 0; i < records; i++) {
    uint16_t tag = random.OneIn(6) ? (uint16_t)random.Below(65536) : (uint16_t)(1 + random.Below(2));
    bytes += SaveInfoRecordBytes(tag, kPaths[random.Below(sizeof kPaths / sizeof *kPaths)]);
  }
  bytes += SaveInfoTrailerBytes();
  if (random.OneIn(3)) {
    // A length field made wild.
    size_t at = 6 + random.Below((uint32_t)(bytes.size() - 6));
    bytes[at] = (char)random.Below(256);
  }
  if (random.OneIn(4)) bytes.resize(random.Below((uint32_t)bytes.size() + 1));
  w.Raw(bytes);
}

std::string Seed(uint8_t relativeChoice, const std::string& bytes) {
  return std::string("\x01", 1) + (char)relativeChoice + bytes;
}

}  // namespace

int main(int argc, char** argv) {
  fuzz::Harness h;
  h.name = "fuzz_saveinfo";
  h.setUp = MakeTree;
  h.generate = Generate;
  h.run = Run;
  const std::string end = SaveInfoTrailerBytes();
  h.seeds = {Seed(0, SaveInfoHeaderBytes(2) + SaveInfoRecordBytes(1, "/tmp") + end),
             Seed(1, SaveInfoHeaderBytes(1) + SaveInfoRecordBytes(2, "..\\c\\f") + end),
             Seed(2, SaveInfoHeaderBytes(0) + SaveInfoRecordBytes(2, "..\\..\\x") +
                         SaveInfoRecordBytes(1, "/nowhere") + end),
             Seed(1, SaveInfoHeaderBytes(2) + SaveInfoRecordBytes(9, "") +
                         SaveInfoRecordBytes(1, "/tmp") + end),
             std::string("\x00\x01\x03\x00\x01\x02", 6)};
  h.dictionary = {std::string("\x00\xF1\xD1\x73\x01", 5), std::string("\x00\x00\x00\x00\x00\x00", 6),
                  std::string("\x01\x00", 2), std::string("\x02\x00", 2), "..\\", "\\", "/"};
  return fuzz::Main(argc, argv, h);
}
