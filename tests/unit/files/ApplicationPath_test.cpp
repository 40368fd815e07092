// Finding the application's own file: the kernel's link first, other
// sources when it names some other program (an emulator), the first
// argument last.
#include <gtest/gtest.h>
#include <unistd.h>

#include <set>

#include "FilesTestSupport.h"
#include "files/unix/ApplicationPath.h"

namespace {

std::set<std::string>& Ours() {
  static std::set<std::string> ours;
  return ours;
}
bool IsListedAsOurs(const std::string& path) {
  char* real = realpath(path.c_str(), nullptr);
  bool ours = real && Ours().count(real) > 0;
  free(real);
  return ours;
}

TEST(ApplicationPath, TheFirstSourceThatIsThisProgramWins) {
  TempTree tree;
  mkdir(tree.Path("bin").c_str(), 0755);
  mkdir(tree.Path("elsewhere").c_str(), 0755);
  WriteFile(tree.Path("bin/app"), "");
  WriteFile(tree.Path("elsewhere/app"), "");
  std::string app = tree.Path("bin/app");
  Ours() = {app};
  struct Case {
    const char* what;
    ExecutableSources sources;
    std::string expected;
  } cases[] = {
      {"the kernel's link", {app, "", "app", "/", ""}, app},
      {"an emulator's link, the start-up file name",
       {"/usr/bin/qemu-i386", app, "app", "/", ""}, app},
      {"an emulator's link, a relative start-up file name",
       {"/usr/bin/qemu-i386", "bin/app", "bin/app", tree.root(), ""}, app},
      // Started through PATH: the bare name is looked for along PATH, not
      // in the working directory (which has an "app" that is not ours).
      {"a bare first argument found along PATH",
       {"/usr/bin/qemu-i386", "", "app", tree.Path("elsewhere"),
        "/nonexistent:" + tree.Path("bin") + ":/usr/bin"},
       app},
      {"a first argument with a folder",
       {"", "", "../bin/app", tree.Path("elsewhere"), ""}, app},
      // Nothing is ours: the first argument as the working directory
      // completes it.
      {"nothing recognised", {"/usr/bin/qemu-i386", "", "other", "/work", "/usr/bin"},
       "/work/other"},
      {"nothing at all", {"/proc/exe/target", "", "", "", ""}, "/proc/exe/target"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ChooseExecutablePath(c.sources, IsListedAsOurs), c.expected) << c.what;
}

TEST(ApplicationPath, ThisProgramIsRecognisedAndOthersAreNot) {
  ExecutableSources sources = CurrentExecutableSources();
  ASSERT_FALSE(sources.procExe.empty());
  // Under an emulator the kernel's link may name the emulator; whichever
  // source names this test program must be recognised.
  std::string found = ChooseExecutablePath(sources, IsOurExecutable);
  EXPECT_TRUE(IsOurExecutable(found)) << found;
  EXPECT_NE(found.find("unit_files"), std::string::npos) << found;
  EXPECT_EQ(ApplicationExecutablePath(), found);
  EXPECT_EQ(ApplicationFolderPath(), found.substr(0, found.rfind('/') + 1));
  EXPECT_FALSE(IsOurExecutable("/bin/sh"));
  // A copy of this program, of our own machine type and with the same
  // bytes, is another file: not the one running.
  TempTree tree;
  WriteFile(tree.Path("copy"), ReadFile(found));
  ASSERT_TRUE(PathExists(tree.Path("copy")));
  EXPECT_FALSE(IsOurExecutable(tree.Path("copy")));
  EXPECT_FALSE(IsOurExecutable("/"));
  EXPECT_FALSE(IsOurExecutable(""));
}

}  // namespace
