// The folder the application's temporary items are named in: the user's
// own, made when asked for and made again when another run removed it
// (empty) while a name handed out before is still to be written; at quit
// it goes only when this run made it and nothing is in it. Each case runs
// in a fresh process whose temporary folder is a folder of the test's own
// (the temporary folder is read once per process).
#include "support/streams/TemporaryItems.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>

namespace {

class TemporaryItemsTest : public ::testing::Test {
 protected:
  // The case's process makes the folder; the process each check runs in
  // (the test binary started again) finds it in the environment.
  void SetUp() override {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    if (const char* given = getenv(kFolderVariable)) {
      tmp = given;
    } else {
      char folder[] = "/tmp/qn_items_test_XXXXXX";
      ASSERT_NE(mkdtemp(folder), nullptr);
      tmp = folder;
      setenv(kFolderVariable, folder, 1);
      made = true;
    }
    setenv("TMPDIR", tmp.c_str(), 1);
    user = tmp + "/qn-" + std::to_string(geteuid());
  }
  void TearDown() override {
    if (!made) return;
    RemoveFromDisk(tmp, true);
    unsetenv(kFolderVariable);
    unsetenv("TMPDIR");
  }
  static constexpr const char* kFolderVariable = "QN_ITEMS_TEST_FOLDER";
  bool made = false;
  std::string tmp, user;
};

bool IsPrivateFolder(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
         (info.st_mode & 07777) == 0700 && info.st_uid == geteuid();
}

TEST_F(TemporaryItemsTest, AnEmptyFolderThisRunMadeGoesAtQuitAndIsMadeAgainWhenNeeded) {
  EXPECT_EXIT(
      {
        bool ok = ApplicationTemporaryFolder() == user && IsPrivateFolder(user);
        // Another run of the user's removed it, empty, at its quit; a name
        // handed out before is about to be written.
        ok = ok && rmdir(user.c_str()) == 0;
        KeepApplicationTemporaryFolderFor(user + "/XXXXXXX");
        ok = ok && IsPrivateFolder(user);
        // Nothing is made for paths elsewhere, or deeper inside.
        rmdir(user.c_str());
        KeepApplicationTemporaryFolderFor(tmp + "/other/name");
        KeepApplicationTemporaryFolderFor(user + "/deeper/name");
        ok = ok && access(user.c_str(), F_OK) != 0;
        // Asked for again, it is there again; empty at quit, it goes.
        ok = ok && ApplicationTemporaryFolder() == user;
        RemoveTemporaryItems();
        exit(ok && access(user.c_str(), F_OK) != 0 ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

TEST_F(TemporaryItemsTest, WhatTheApplicationWroteStaysAfterQuit) {
  EXPECT_EXIT(
      {
        std::string folder = ApplicationTemporaryFolder();
        std::ofstream(folder + "/report") << "kept";
        RemoveTemporaryItems();
        exit(0);  // the exit handler runs the removal again
      },
      testing::ExitedWithCode(0), "");
  std::ifstream in(user + "/report");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "kept");
  EXPECT_TRUE(IsPrivateFolder(user));
}

}  // namespace
