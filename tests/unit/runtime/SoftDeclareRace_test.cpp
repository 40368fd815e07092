// Another user swaps a name of a shared folder, without pause, between a
// thing of their own (a file that is no library, or a folder holding one)
// and a link to a library of the victim's or its folder, while the
// application (root here) asks for a library at a path through that name,
// as `Declare ... Lib` and the image's library imports do. No search may
// load the victim's library: every answer must be nil, and the victim's
// files must stay as they were. Each race runs its search at least 1,000
// times while at least 1,000 swaps happen.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "NameSwapRace.h"
#include "runtime/linking/LibraryLinks.h"
#include "runtime/linking/SoftDeclare.h"

namespace {

using name_swap_race::Own;
using name_swap_race::Race;
using name_swap_race::Scene;
using name_swap_race::Swapper;

// The file of the math library (asked of the library itself).
std::string MathLibraryPath() {
  void* loaded = dlopen("libm.so.6", RTLD_LAZY);
  void* cosine = loaded ? dlsym(loaded, "cos") : nullptr;
  Dl_info info;
  std::string path = cosine && dladdr(cosine, &info) && info.dli_fname ? info.dli_fname : "";
  if (loaded) dlclose(loaded);
  return path;
}

TEST(SoftDeclareRace, NoSearchLoadsTheVictimsLibraryThroughASwappedName) {
  REQUIRE_SECOND_USER();
  Scene scene;
  ASSERT_TRUE(scene.Made());
  std::string math = MathLibraryPath();
  ASSERT_FALSE(math.empty());
  // The victim's library: a copy of its own, so that loading it would show.
  scene.VictimFolder("lib");
  {
    std::ifstream in(math, std::ios::binary);
    std::ofstream(scene.Victim("lib/libsecret.so"), std::ios::binary) << in.rdbuf();
  }
  struct Case {
    const char* what;
    Own own;
    std::string target, path;
    bool wholeSearch;  // as named, with ".so", links by hand, linker scripts
  } cases[] = {
      {"OpenLibrary at the last name", Own::kFile, scene.Victim("lib/libsecret.so"),
       scene.Shared("x"), false},
      {"OpenLibrary in the middle of the path", Own::kFolder, scene.Victim("lib"),
       scene.Shared("x/libsecret.so"), false},
      {"the soft-declare search at the last name", Own::kFile, scene.Victim("lib/libsecret.so"),
       scene.Shared("x"), true},
      {"the soft-declare search in the middle of the path", Own::kFolder, scene.Victim("lib"),
       scene.Shared("x/libsecret"), true},
  };
  for (const Case& c : cases) {
    // Their folder holds a file of theirs at the library's name.
    Swapper swapper(scene.Shared(), "x", c.target, c.own, "theirs\n",
                    c.own == Own::kFolder ? "libsecret.so" : "");
    ASSERT_TRUE(swapper.Running()) << "the second user's swapper: errno " << swapper.Error();
    std::string before = scene.RecordVictim();
    auto figures = Race(c.what, swapper, [&] {
      void* handle = c.wholeSearch ? OpenSoftDeclareLibrary(c.path.c_str()) : OpenLibrary(c.path);
      if (handle) dlclose(handle);
      return handle != nullptr;
    });
    swapper.Stop();
    EXPECT_GE(figures.runs, 1000) << c.what;
    EXPECT_GE(figures.swaps, 1000) << c.what;
    EXPECT_EQ(figures.acted, 0) << c.what << ": libraries loaded";
    EXPECT_EQ(scene.RecordVictim(), before) << c.what << ": the victim's files changed";
  }
}

}  // namespace
