// The folder the application's temporary items are named in: the user's
// own, made when asked for and made again when another run removed it
// (empty) while a name handed out before is still to be written; at quit
// it goes only when this run made it and nothing is in it. Each check runs
// in a child forked from the case's process (the fork-only death-test
// style: a style that starts the test program again would start an i386
// program without the emulator), whose temporary folder is a folder of the
// suite's own.
#include "support/streams/TemporaryItems.h"

#include <glib.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>

namespace {

// Whether a process forked now reads its temporary folder as folder (GLib
// reads it once per process; asked in a child, this process still reads it
// afresh later).
bool ChildReadsTemporaryFolderAs(const std::string& folder) {
  pid_t child = fork();
  if (child == 0) _exit(folder == g_get_tmp_dir() ? 0 : 1);
  int status = 0;
  return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}

class TemporaryItemsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    char folder[] = "/tmp/qn_items_test_XXXXXX";
    if (!mkdtemp(folder)) return;
    tmp = folder;
    setenv("TMPDIR", folder, 1);
  }
  static void TearDownTestSuite() {
    if (!tmp.empty()) RemoveFromDisk(tmp, true);
    tmp.clear();
    unsetenv("TMPDIR");
  }
  void SetUp() override {
    GTEST_FLAG_SET(death_test_style, "fast");
    ASSERT_FALSE(tmp.empty()) << "no folder for the suite";
    // CTest runs each case in a process of its own, which reads the
    // folder only in the cases' children.
    if (!ChildReadsTemporaryFolderAs(tmp))
      GTEST_SKIP() << "this process read its temporary folder before the suite set it; "
                      "run the case alone (as CTest does)";
    user = tmp + "/qn-" + std::to_string(geteuid());
  }
  void TearDown() override {
    if (!user.empty()) RemoveFromDisk(user, true);
  }
  static inline std::string tmp;
  std::string user;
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
