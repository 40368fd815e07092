// Save information: the byte layout applications store, read back to the
// same item, and damaged strings that must give nil without a read past
// their end.
#include <gtest/gtest.h>
#include <string.h>
#include <sys/mman.h>

#include <random>

#include "FailureCapture.h"
#include "FilesTestSupport.h"
#include "SaveInfoBytes.h"
#include "files/unix/SaveInfoFormat.h"

namespace {

// Bytes as a string record whose text ends right at an unreadable page, so
// that a read past the end faults, sanitizer or not.
class GuardedBytes {
 public:
  explicit GuardedBytes(const std::string& bytes) {
    size_t page = (size_t)sysconf(_SC_PAGESIZE);
    size_t need = bytes.size() + 1;  // the length byte in front
    mSize = ((need + page - 1) / page + 1) * page;
    mBase = (unsigned char*)mmap(nullptr, mSize, PROT_READ | PROT_WRITE,
                                 MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    unsigned char* guard = mBase + mSize - page;
    mprotect(guard, page, PROT_NONE);
    unsigned char* buffer = guard - need;
    buffer[0] = (unsigned char)(bytes.size() > 255 ? 255 : bytes.size());
    memcpy(buffer + 1, bytes.data(), bytes.size());
    mRecord = {QN_STRING_CONSTANT_REFCOUNT, buffer, (int32_t)need, (int32_t)bytes.size(),
               kEncodingUnknown};
  }
  ~GuardedBytes() { munmap(mBase, mSize); }
  GuardedBytes(const GuardedBytes&) = delete;
  GuardedBytes& operator=(const GuardedBytes&) = delete;
  string Get() { return string(&mRecord); }

 private:
  unsigned char* mBase;
  size_t mSize;
  stringStorage mRecord;
};

std::string Record(uint16_t tag, const std::string& data) { return SaveInfoRecordBytes(tag, data); }
std::string Header(uint8_t mode, uint8_t version = QN_SAVEINFO_VERSION) {
  return SaveInfoHeaderBytes(mode, version);
}
std::string Trailer() { return SaveInfoTrailerBytes(); }

std::unique_ptr<FolderItemImp> Read(const std::string& bytes, FolderItemImp* relativeTo) {
  GuardedBytes guarded(bytes);
  return std::unique_ptr<FolderItemImp>(FolderItemImpUnixFromSaveInfo(guarded.Get(), relativeTo));
}

// root/a/b/ is the folder to be relative to, root/a/c/d/f the file.
class SaveInfoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* folder : {"a", "a/b", "a/c", "a/c/d"})
      mkdir(tree.Path(folder).c_str(), 0755);
    WriteFile(tree.Path("a/c/d/f"), "file");
    base = Item(tree.Path("a/b"));
    file = Item(tree.Path("a/c/d/f"));
  }
  TempTree tree;
  std::unique_ptr<FolderItemImpUnix> base, file;
};

TEST_F(SaveInfoTest, EachModeWritesTheStoredLayout) {
  std::string absolute = tree.Path("a/c/d/f");
  std::string relative = "..\\c\\d\\f";
  struct Case {
    int32_t mode;
    bool relativeTo;
    std::string expected;
  } cases[] = {
      {0, true, Header(0) + Record(2, relative) + Record(1, absolute) + Trailer()},
      {1, true, Header(1) + Record(2, relative) + Trailer()},
      {2, true, Header(2) + Record(1, absolute) + Trailer()},
      // Without a folder to be relative to only the absolute path is kept.
      {0, false, Header(2) + Record(1, absolute) + Trailer()},
      {1, false, Header(2) + Record(1, absolute) + Trailer()},
  };
  for (const Case& c : cases) {
    string info = file->GetSaveInfo(c.relativeTo ? base.get() : nullptr, c.mode);
    EXPECT_EQ(Text(info), c.expected) << c.mode << " " << c.relativeTo;
    std::unique_ptr<FolderItemImp> back(
        FolderItemImpUnixFromSaveInfo(info, c.relativeTo ? base.get() : nullptr));
    ASSERT_NE(back, nullptr) << c.mode;
    EXPECT_EQ(Text(back->GetPath()), absolute) << c.mode;
  }
  // A mode the reader would refuse is not written either.
  EXPECT_EQ(file->GetSaveInfo(base.get(), 3).Length(), 0);
  EXPECT_EQ(file->GetSaveInfo(base.get(), -1).Length(), 0);
}

TEST_F(SaveInfoTest, RelativePaths) {
  auto same = Item(tree.Path("a/b/g"));
  auto sub = Item(tree.Path("a/b/s/t"));
  auto folder = Item(tree.Path("a/c"));
  struct Case {
    FolderItemImpUnix* item;
    FolderItemImpUnix* base;
    std::string expected;
  } cases[] = {
      {file.get(), base.get(), "..\\c\\d\\f"},
      {same.get(), base.get(), "g"},
      {sub.get(), base.get(), "s\\t"},
      {folder.get(), base.get(), "..\\c\\"},
      {base.get(), base.get(), ""},
      // A file as the base stands for its folder.
      {file.get(), Item(tree.Path("a/b/g")).release(), "..\\c\\d\\f"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Text(c.item->GetRelativePath(c.base)), c.expected) << Text(c.item->GetPath());
    std::unique_ptr<FolderItemImp> back(
        FolderItemImpUnixFromSaveInfo(c.item->GetSaveInfo(c.base, 1), c.base));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(Text(back->GetPath()), Text(c.item->GetPath()));
  }
  delete cases[5].base;
  // Paths that differ only in case are different folders here.
  auto upper = Item(tree.Path("A/c/d/f"));
  EXPECT_NE(Text(upper->GetRelativePath(base.get())), "..\\c\\d\\f");
}

TEST_F(SaveInfoTest, BothPathsPreferTheOneThatExists) {
  string info = file->GetSaveInfo(base.get(), 0);
  // Against another folder that has a file at the relative place, the
  // absolute path still wins while it exists.
  for (const char* folder : {"x", "x/b", "x/c", "x/c/d"}) mkdir(tree.Path(folder).c_str(), 0755);
  WriteFile(tree.Path("x/c/d/f"), "other");
  auto otherBase = Item(tree.Path("x/b"));
  std::unique_ptr<FolderItemImp> back(FolderItemImpUnixFromSaveInfo(info, otherBase.get()));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(Text(back->GetPath()), tree.Path("a/c/d/f"));
  // The tree moved: the relative path finds the file.
  ASSERT_EQ(rename(tree.Path("a").c_str(), tree.Path("moved").c_str()), 0);
  auto movedBase = Item(tree.Path("moved/b"));
  back.reset(FolderItemImpUnixFromSaveInfo(info, movedBase.get()));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(Text(back->GetPath()), tree.Path("moved/c/d/f"));
  // Neither exists: the absolute path.
  auto nowhere = Item(tree.Path("nowhere/b"));
  back.reset(FolderItemImpUnixFromSaveInfo(info, nowhere.get()));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(Text(back->GetPath()), tree.Path("a/c/d/f"));
}

TEST_F(SaveInfoTest, DamagedStringsGiveNil) {
  std::string path = tree.Path("a/c/d/f");
  std::string good = Header(0) + Record(2, "..\\c\\d\\f") + Record(1, path) + Trailer();
  ASSERT_NE(Read(good, base.get()), nullptr);
  // Every cut of a sound string, the end record's last byte included.
  for (size_t n = 0; n < good.size(); ++n)
    EXPECT_EQ(Read(good.substr(0, n), base.get()), nullptr) << "cut at " << n;
  std::string huge("\xFF\xFF\xFF\xFF", 4);
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"header only", Header(2)},
      {"wrong magic", std::string("\x00\xF1\xD1\x74\x01\x02", 6) + Record(1, path) + Trailer()},
      {"version 0", Header(2, 0) + Record(1, path) + Trailer()},
      {"version 2", Header(2, 2) + Record(1, path) + Trailer()},
      {"mode 3", Header(3) + Record(1, path) + Trailer()},
      {"mode 255", Header(255) + Record(1, path) + Trailer()},
      {"length past the end", Header(2) + std::string("\x01\x00", 2) + huge + path},
      {"length one too many",
       Header(2) + Record(1, path).substr(0, 2) + std::string("\x00\x00\x00", 3) +
           (char)(path.size() + 1) + path},
      {"record head cut", Header(2) + Record(1, path) + std::string("\x03\x00\x00", 3)},
      {"no end record", Header(2) + Record(1, path) + Record(3, "\x01") + Record(4, "")},
      {"no path record", Header(2) + Trailer()},
      {"empty absolute path", Header(2) + Record(1, "") + Trailer()},
      {"zero byte in the path", Header(2) + Record(1, path + std::string(1, '\0') + "x") + Trailer()},
      {"unknown tag with a huge length", Header(2) + Record(1, path) + std::string("\x09\x00", 2) +
                                             huge + Trailer()},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Read(c.bytes, base.get()), nullptr) << c.what;
    EXPECT_EQ(Read(c.bytes, nullptr), nullptr) << c.what;
  }
  // Unknown tags with sound lengths are passed over.
  std::unique_ptr<FolderItemImp> back =
      Read(Header(2) + Record(7, "whatever") + Record(1, path) + Trailer(), nullptr);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(Text(back->GetPath()), path);
}

// Random damage to sound strings: the reader answers nil or an item, and
// never reads outside the bytes (the guard page would fault).
TEST_F(SaveInfoTest, RandomDamageNeverReadsPastTheEnd) {
  std::vector<std::string> seeds;
  for (int32_t mode : {0, 1, 2}) {
    string info = file->GetSaveInfo(base.get(), mode);
    seeds.push_back(Text(info));
  }
  std::mt19937 random(44);
  int answered = 0;
  for (int round = 0; round < 3000; ++round) {
    std::string bytes = seeds[(size_t)round % seeds.size()];
    int changes = 1 + (int)(random() % 4);
    for (int i = 0; i < changes && !bytes.empty(); ++i) {
      size_t at = random() % bytes.size();
      switch (random() % 4) {
        case 0: bytes[at] = (char)random(); break;
        case 1: bytes.erase(at, 1 + random() % 4); break;
        case 2: bytes.insert(at, 1, (char)random()); break;
        default: bytes.resize(at); break;
      }
    }
    std::unique_ptr<FolderItemImp> item = Read(bytes, round % 2 ? base.get() : nullptr);
    if (item) {
      ++answered;
      EXPECT_EQ(item->GetPath().CString()[0], '/');
    }
  }
  EXPECT_LT(answered, 3000);
}

TEST_F(SaveInfoTest, TheUnforeseenCasesAreReported) {
  FailureCapture failures;
  // A base that is no Unix path at all shares no component.
  FolderItemImp nameless;
  EXPECT_EQ(Text(file->GetRelativePath(&nameless)), "");
  EXPECT_TRUE(failures.Saw("0"));
}

}  // namespace
