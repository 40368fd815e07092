// Another user swaps a name of a shared folder, without pause, between a
// thing of their own (a file that is no library, or a folder holding one)
// and a link to a library of the victim's or its folder, while the
// application (root here) starts a plug-in whose development folder
// (QNPLUGINDIR) leads through that name. The library checked is the
// library loaded, and no link of theirs is followed: the victim's library
// is never loaded, and the victim's files stay as they were. Each race runs
// at least 1,000 times while at least 1,000 swaps happen.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <string>

#include "NameSwapRace.h"
#include "runtime/plugins/PluginLibraryFile.h"
#include "runtime/plugins/PluginLoader.h"

namespace {

using name_swap_race::Own;
using name_swap_race::Race;
using name_swap_race::Scene;
using name_swap_race::Swapper;

const char kLibrary[] = "libQN_race.so";
// What the image carries: no library, so that only a library opened from
// the development folder can load.
const uint8_t kCarried[] = "carried bytes, no library";

// Opens the plug-in as start-up does with QNPLUGINDIR set to folder:
// whether a library was loaded (and closed again).
bool LoadsFrom(const std::string& folder) {
  setenv("QNPLUGINDIR", folder.c_str(), 1);
  PluginLibraryImage image;
  string reason;
  void* handle =
      OpenPluginLibrary(string(kLibrary), kCarried, sizeof kCarried, &image, &reason);
  if (handle) dlclose(handle);
  unsetenv("QNPLUGINDIR");
  return handle != nullptr;
}

TEST(PluginLibraryRace, NoDevelopmentFolderLoadsTheVictimsLibraryThroughASwappedName) {
  REQUIRE_SECOND_USER();
  Scene scene;
  ASSERT_TRUE(scene.Made());
  // The victim's library: a copy of a small library of the build, which
  // passes the check (so that loading it through the name would show).
  scene.VictimFolder("lib");
  {
    std::ifstream in(QN_NOMAIN_LIBRARY, std::ios::binary);
    std::ofstream(scene.Victim(std::string("lib/") + kLibrary), std::ios::binary) << in.rdbuf();
  }
  ASSERT_TRUE(LoadsFrom(scene.Victim("lib"))) << "the victim's library is no plug-in library";
  struct Case {
    const char* what;
    Own own;
    std::string swapped, target, folder;  // the name swapped, its link's target, QNPLUGINDIR
  } cases[] = {
      {"the library's name", Own::kFile, kLibrary, scene.Victim(std::string("lib/") + kLibrary),
       scene.Shared()},
      {"the development folder's name", Own::kFolder, "x", scene.Victim("lib"),
       scene.Shared("x")},
  };
  for (const Case& c : cases) {
    // Their folder holds a file of theirs at the library's name.
    Swapper swapper(scene.Shared(), c.swapped, c.target, c.own, "theirs\n",
                    c.own == Own::kFolder ? kLibrary : "");
    ASSERT_TRUE(swapper.Running()) << "the second user's swapper: errno " << swapper.Error();
    std::string before = scene.RecordVictim();
    auto figures = Race(c.what, swapper, [&] { return LoadsFrom(c.folder); });
    swapper.Stop();
    EXPECT_GE(figures.runs, 1000) << c.what;
    EXPECT_GE(figures.swaps, 1000) << c.what;
    EXPECT_EQ(figures.acted, 0) << c.what << ": libraries loaded";
    EXPECT_EQ(scene.RecordVictim(), before) << c.what << ": the victim's files changed";
  }
}

}  // namespace
