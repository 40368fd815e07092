// Data files over the host file system, and temporary files that never
// follow a planted link and are gone when the program has finished.
#include "support/streams/DataFile.h"

#include <errno.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "FailureCapture.h"
#include "support/streams/PlantedLinks.h"
#include "support/streams/TemporaryItems.h"

namespace {

class DataFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char folder[] = "/tmp/qn_datafile_test_XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    dir = folder;
  }
  void TearDown() override { RemoveFromDisk(dir, true); }
  std::string Path(const char* name) const { return dir + "/" + name; }
  std::string dir;
};

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST_F(DataFileTest, CreateWriteReadAndLength) {
  DataFile* f = NewDataFile();
  ASSERT_TRUE(f->Create(Path("a").c_str()));
  ASSERT_TRUE(RandomAccessMechanismWriteVarInt(f, 300));
  ASSERT_TRUE(f->Write("hello", 5));
  EXPECT_TRUE(f->SetPosition(2));
  EXPECT_EQ(f->GetLength(), 7);
  EXPECT_EQ(f->GetPosition(), 2);  // GetLength leaves the position
  char buffer[16];
  int32_t actual = 0;
  ASSERT_TRUE(f->Read(buffer, 16, &actual));
  EXPECT_EQ(std::string(buffer, actual), "hello");
  EXPECT_FALSE(f->Read(buffer, 16, &actual));
  EXPECT_EQ(actual, 0);
  EXPECT_TRUE(f->Read(buffer, 0, &actual));
  EXPECT_TRUE(f->AtEnd());
  // A write straight after a read lands where the read stopped.
  f->SetPosition(2);
  ASSERT_TRUE(f->Read(buffer, 2, &actual));
  ASSERT_TRUE(f->Write("LL", 2));
  EXPECT_TRUE(f->SetLength(6));
  EXPECT_TRUE(f->Close());
  EXPECT_FALSE(f->Close());
  delete f;
  EXPECT_EQ(ReadFile(Path("a")), std::string("\xAC\x04heLL", 6));

  f = NewDataFile();
  ASSERT_TRUE(f->Open(Path("a").c_str(), kDataFileReadPermission));
  EXPECT_FALSE(f->Write("x", 1));
  delete f;  // closes
}

// Writes small and of many buffers, reads served from what the C library
// read ahead, and moves between them, against a plain model of the file:
// the bytes, the position and the length agree after every step.
TEST_F(DataFileTest, LargeAndSmallWritesAndReadsKeepTheBytesAndThePosition) {
  DataFile* f = NewDataFile();
  ASSERT_TRUE(f->Create(Path("mixed").c_str()));
  std::string model;
  size_t at = 0;
  uint32_t x = 7;
  auto bytes = [&](size_t n) {
    std::string b(n, '\0');
    for (char& c : b) c = (char)((x = x * 1103515245u + 12345u) >> 24);
    return b;
  };
  const struct {
    char op;  // w: write, r: read, s: set the position
    size_t n;
  } steps[] = {{'w', 10},    {'w', 65536}, {'w', 70001}, {'w', 3},     {'s', 5},
               {'r', 10},    {'w', 65536}, {'r', 1024},  {'r', 5000},  {'w', 4096},
               {'s', 0},     {'r', 1024},  {'r', 1024},  {'w', 131072}, {'w', 1},
               {'s', 200000}, {'r', 100000}, {'w', 65536}, {'s', 100000}, {'r', 100000},
               {'r', 100000}};
  for (const auto& step : steps) {
    if (step.op == 'w') {
      std::string b = bytes(step.n);
      ASSERT_TRUE(f->Write(b.data(), (int32_t)b.size()));
      if (model.size() < at + b.size()) model.resize(at + b.size());
      model.replace(at, b.size(), b);
      at += b.size();
    } else if (step.op == 'r') {
      std::string b(step.n, '\0');
      int32_t actual = 0;
      f->Read(&b[0], (int32_t)b.size(), &actual);
      size_t expected = at < model.size() ? std::min(step.n, model.size() - at) : 0;
      ASSERT_EQ((size_t)actual, expected);
      if (expected)
        ASSERT_TRUE(b.substr(0, expected) == model.substr(at, expected)) << "read at " << at;
      at += expected;
    } else {
      ASSERT_TRUE(f->SetPosition((int64_t)step.n));
      at = step.n;
    }
    ASSERT_EQ(f->GetPosition(), (int64_t)at) << step.op << " " << step.n;
  }
  EXPECT_EQ(f->GetLength(), (int64_t)model.size());
  EXPECT_TRUE(f->Close());
  delete f;
  EXPECT_TRUE(ReadFile(Path("mixed")) == model);
}

TEST_F(DataFileTest, FailuresStoreErrnoAndBadPermissionsAreReported) {
  FailureCapture capture;
  DataFile* f = NewDataFile();
  EXPECT_FALSE(f->Open(Path("missing").c_str(), kDataFileReadPermission));
  EXPECT_EQ(f->errorCode, ENOENT);
  EXPECT_FALSE(f->Open(Path("missing").c_str(), 2));
  EXPECT_EQ(capture.Count("Invalid permissions passed in to UnixDataFile::Open"), 1);
  EXPECT_EQ(f->GetLength(), -1);
  delete f;
}

// Bytes still buffered when the file closes are written then: where they
// cannot be (a full device), the close fails with the reason.
TEST_F(DataFileTest, ACloseThatCannotWriteTheLastBytesFails) {
  DataFile* f = NewDataFile();
  ASSERT_TRUE(f->Create("/dev/full"));
  EXPECT_TRUE(f->Write("buffered", 8));
  EXPECT_FALSE(f->Close());
  EXPECT_EQ(ENOSPC, f->errorCode);
  delete f;
}

TEST_F(DataFileTest, NamedTemporariesLiveInAPrivateFolderAndNeverFollowLinks) {
  DataFile* f = NewDataFile();
  ASSERT_TRUE(f->CreateTemporary("abc"));
  std::string folder = PrivateTemporaryFolder();
  ASSERT_FALSE(folder.empty());
  struct stat info;
  ASSERT_EQ(lstat(folder.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  ASSERT_TRUE(f->Write("one", 3));
  f->Close();
  // Made again, the file is truncated.
  ASSERT_TRUE(f->CreateTemporary("abc"));
  f->Close();
  EXPECT_EQ(ReadFile(folder + "/abc"), "");
  // A link planted under the name is not followed.
  std::string victim = Path("victim");
  { std::ofstream(victim) << "keep"; }
  ASSERT_EQ(symlink(victim.c_str(), (folder + "/planted").c_str()), 0);
  EXPECT_FALSE(f->CreateTemporary("planted"));
  EXPECT_EQ(ReadFile(victim), "keep");
  // Names with folder parts stay out.
  EXPECT_FALSE(f->CreateTemporary("../escape"));
  EXPECT_FALSE(f->CreateTemporary(".."));
  // An anonymous temporary has no name at all.
  ASSERT_TRUE(f->CreateTemporary(""));
  ASSERT_TRUE(f->Write("anon", 4));
  EXPECT_EQ(f->GetLength(), 4);
  f->Close();
  delete f;
}

// A link another user put in a folder others than the user and root may
// write (sticky and world-writable as /tmp, open to everyone or a group, or
// another user's own) is not followed, at the file's name or along its
// path, even when the kernel would follow it: Create and Open fail with
// EACCES and its target stays as it was. The user's own link there, and
// any link in folders only the user or root may write, are followed. Only
// root can make another user's link.
TEST_F(DataFileTest, LinksAnotherUserPlantedInASharedFolderAreNotFollowed) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can make a link of another user";
  const uid_t kNobody = 65534;
  struct Case {
    mode_t folderMode;
    uid_t folderOwner, linkOwner;
    bool alongThePath;  // the link names a folder the path goes through
    bool followed;
  };
  const Case kCases[] = {
      {01777, 0, kNobody, false, false},       // /tmp and a stranger's link
      {01777, 0, kNobody, true, false},        // ... along the path
      {01777, 0, 0, false, true},               // the user's own link
      {01777, kNobody, kNobody, false, false},  // the owner of another user's folder
      {00755, kNobody, kNobody, false, false},  // ... which they alone may write
      {00777, 0, kNobody, false, false},        // not sticky: anyone may put it there
      {00775, 0, kNobody, false, false},        // a group may write it
      {01755, 0, kNobody, false, true},         // only its owner, root, writes it
  };
  int n = 0;
  for (const Case& c : kCases) {
    std::string shared = Path(("shared" + std::to_string(n)).c_str());
    std::string target = Path(("target" + std::to_string(n)).c_str());
    std::string real = Path(("real" + std::to_string(n)).c_str());
    n++;
    ASSERT_EQ(mkdir(shared.c_str(), 0700), 0);
    ASSERT_EQ(chmod(shared.c_str(), c.folderMode), 0);
    ASSERT_EQ(chown(shared.c_str(), c.folderOwner, c.folderOwner), 0);
    std::string link = shared + "/link", path = link;
    if (c.alongThePath) {
      ASSERT_EQ(mkdir(real.c_str(), 0700), 0);
      ASSERT_EQ(symlink(real.c_str(), link.c_str()), 0);
      path = link + "/file";
      target = real + "/file";
    } else {
      ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
    }
    std::ofstream(target, std::ios::binary) << "precious";
    ASSERT_EQ(lchown(link.c_str(), c.linkOwner, c.linkOwner), 0);
    SCOPED_TRACE("case " + std::to_string(n - 1));

    EXPECT_EQ(PathCrossesPlantedLink(path.c_str()), !c.followed);
    EXPECT_EQ(PathCrossesPlantedLink((link + "/").c_str()), !c.followed);
    DataFile* f = NewDataFile();
    EXPECT_EQ(f->Open(path.c_str(), kDataFileReadWritePermission), c.followed);
    if (!c.followed) EXPECT_EQ(f->errorCode, EACCES);
    f->Close();
    EXPECT_EQ(f->Create(path.c_str()), c.followed);
    if (c.followed) EXPECT_TRUE(f->Write("new", 3));
    f->Close();
    delete f;
    EXPECT_EQ(ReadFile(target), c.followed ? "new" : "precious");
  }
}

TEST_F(DataFileTest, TemporaryItemsGoAtExitAndFoldersGivenAreEmptied) {
  std::string given = Path("given");
  ASSERT_EQ(mkdir(given.c_str(), 0700), 0);
  std::string outside = Path("outside");
  { std::ofstream(outside) << "stay"; }
  int pipes[2];
  ASSERT_EQ(pipe(pipes), 0);
  pid_t child = fork();
  if (child == 0) {
    close(pipes[0]);
    // Left open at the exit, yet still held: it is not a leak.
    static DataFile* f = NewDataFile();
    bool ok = f->CreateTemporary("left-open");
    ok = ok && f->Write("data", 4);
    std::string folder = PrivateTemporaryFolder();
    ok = ok && write(pipes[1], folder.data(), folder.size()) == (ssize_t)folder.size();
    close(pipes[1]);
    mkdir((given + "/sub").c_str(), 0700);
    std::ofstream(given + "/sub/file") << "x";
    std::ofstream(given + "/file") << "x";
    ok = ok && symlink(outside.c_str(), (given + "/link").c_str()) == 0;
    AddTemporaryItem(given);
    exit(ok ? 0 : 3);  // no shutdown tasks: the exit handler removes them
  }
  close(pipes[1]);
  char buffer[256];
  ssize_t n = read(pipes[0], buffer, sizeof buffer);
  close(pipes[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  ASSERT_GT(n, 0);
  std::string folder(buffer, (size_t)n);
  EXPECT_NE(access(folder.c_str(), F_OK), 0) << folder;
  struct stat info;
  ASSERT_EQ(stat(given.c_str(), &info), 0);
  EXPECT_EQ(rmdir(given.c_str()), 0) << "the given folder is left empty";
  EXPECT_EQ(ReadFile(outside), "stay");
}

}  // namespace
