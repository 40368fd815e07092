// Data files over the host file system, and temporary files that never
// follow a planted link and are gone when the program has finished.
#include "support/streams/DataFile.h"

#include <errno.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "FailureCapture.h"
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
    write(pipes[1], folder.data(), folder.size());
    close(pipes[1]);
    mkdir((given + "/sub").c_str(), 0700);
    std::ofstream(given + "/sub/file") << "x";
    std::ofstream(given + "/file") << "x";
    symlink(outside.c_str(), (given + "/link").c_str());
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
