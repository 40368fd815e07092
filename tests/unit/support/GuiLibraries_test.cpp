#include "support/platform/GuiLibraries.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <chrono>
#include <thread>

// Each test runs in a process of its own: the GUI start-up happens once per
// process, so these tests begin from nothing.
namespace {

int gStartups = 0;
bool gNestedReturned = false;

void CountingStartup() {
  ++gStartups;
  // The start-up's own calls into GTK ask again: that must not wait for
  // the start-up, nor run it a second time.
  RequireGui();
  gNestedReturned = GuiRequired();
}

void Unreached() { FAIL() << "no stub was resolved"; }

// A table over a library every test program maps: the C maths library.
const char* const kLibraries[] = {"libm.so.6"};
const char* const kNames[] = {"cos", "sin", "qn_no_such_function"};
const uint8_t kLibraryOf[] = {0, 0, 0};
void* gSlots[] = {(void*)Unreached, (void*)Unreached, (void*)Unreached};
const GuiStubTable kTable = {kLibraries, 1, kNames, kLibraryOf, gSlots, 3};

TEST(GuiLibraries, TheStartupRunsOnceAndARequestFromInsideItReturns) {
  SetGuiStartup(CountingStartup);
  EXPECT_FALSE(GuiRequired());
  RequireGui();
  RequireGui();
  EXPECT_EQ(gStartups, 1);
  EXPECT_TRUE(gNestedReturned);
  EXPECT_TRUE(GuiRequired());
}

TEST(GuiLibraries, AnotherThreadWaitsUntilTheStartupIsDone) {
  static std::atomic<bool> started{false}, done{false};
  SetGuiStartup([] {
    started = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    done = true;
  });
  std::thread first([] { RequireGui(); });
  while (!started) std::this_thread::yield();
  RequireGui();
  EXPECT_TRUE(done);
  first.join();
}

TEST(GuiLibraries, AStubOpensTheLibrariesFillsEverySlotAndStartsTheGuiOnce) {
  GuiUseStubTable(&kTable);
  SetGuiStartup(CountingStartup);
  EXPECT_TRUE(IsGuiLibrary("libm.so.6"));
  EXPECT_FALSE(IsGuiLibrary("libc.so.6"));
  void* sine = dlsym(RTLD_DEFAULT, "sin");
  EXPECT_EQ(GuiStubResolve(&kTable, 1), sine);
  EXPECT_EQ(gSlots[0], dlsym(RTLD_DEFAULT, "cos"));
  EXPECT_EQ(gSlots[1], sine);
  // A function the library lacks keeps its resolver entry.
  EXPECT_EQ(gSlots[2], (void*)Unreached);
  EXPECT_EQ(GuiStubResolve(&kTable, 0), gSlots[0]);
  EXPECT_EQ(gStartups, 1);
}

TEST(GuiLibraries, AFunctionTheLibrariesLackEndsTheProcessWithItsName) {
  GuiUseStubTable(&kTable);
  EXPECT_EXIT(GuiStubResolve(&kTable, 2), testing::ExitedWithCode(1),
              "qn_no_such_function: not found in the installed graphical libraries");
}

TEST(GuiLibraries, ALibraryThatCannotBeOpenedEndsTheProcessSayingSo) {
  static const char* const absent[] = {"libQNNoSuchLibrary.so.0"};
  static const GuiStubTable missing = {absent, 1, kNames, kLibraryOf, gSlots, 1};
  GuiUseStubTable(&missing);
  EXPECT_EXIT(GuiStubResolve(&missing, 0), testing::ExitedWithCode(1),
              "the graphical libraries cannot be loaded: libQNNoSuchLibrary.so.0");
}

TEST(GuiLibraries, AnOpenedLibraryStartsTheGuiOnlyWhenTheLibrariesCameWithIt) {
  static const char* const absent[] = {"libQNNoSuchLibrary.so.0"};
  static const GuiStubTable notMapped = {absent, 1, kNames, kLibraryOf, gSlots, 0};
  SetGuiStartup(CountingStartup);
  GuiUseStubTable(&notMapped);
  EXPECT_FALSE(GuiLibrariesMapped());
  GuiNoticeOpenedLibrary();
  EXPECT_EQ(gStartups, 0);
  GuiUseStubTable(&kTable);  // the maths library is in every test program
  EXPECT_TRUE(GuiLibrariesMapped());
  GuiNoticeOpenedLibrary();
  EXPECT_EQ(gStartups, 1);
}

}  // namespace

// A GUI library opened under another file name (a link to it) is found by
// the soname it carries.
TEST(GuiLibraries, ALibraryOpenedUnderAnotherNameIsFoundByItsSoname) {
  static const char* const sndfile[] = {"libsndfile.so.1"};
  static const GuiStubTable table = {sndfile, 1, kNames, kLibraryOf, gSlots, 0};
  GuiUseStubTable(&table);
  // This test program does not link libsndfile; an earlier test in the same
  // process may have loaded a table's libraries, which then counts.
  if (GuiLibrariesMapped()) GTEST_SKIP() << "the libraries were loaded by an earlier test";
  char folder[] = "/tmp/qn-gui-alias-XXXXXX";
  ASSERT_NE(nullptr, mkdtemp(folder));
  std::string alias = std::string(folder) + "/libQNAlias.so";
  ASSERT_EQ(0, symlink("/usr/lib/i386-linux-gnu/libsndfile.so.1", alias.c_str()));
  void* handle = dlopen(alias.c_str(), RTLD_LAZY);
  unlink(alias.c_str());
  rmdir(folder);
  if (!handle) GTEST_SKIP() << "libsndfile is not installed: " << dlerror();
  EXPECT_TRUE(GuiLibrariesMapped());
  dlclose(handle);
}
