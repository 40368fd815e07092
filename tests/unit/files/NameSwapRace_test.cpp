// Another user swaps a name of a shared folder, without pause, between a
// thing of their own and a link to the victim's file or folder, while the
// application (root here: it may write anything) works with that name
// through FolderItems made from the path, as GetFolderItem makes them. No
// operation may change, delete or hand over anything of the victim's, nor
// read it back to the application: the victim's files are recorded before
// and after, and what the reads saw is checked against the victim's bytes.
// Each race runs the operation at least 1,000 times while at least 1,000
// swaps happen.
#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "FilesTestSupport.h"
#include "NameSwapRace.h"
#include "builtins/BuiltinsLayer.h"
#include "files/folderitem/FolderItem.h"
#include "files/folderitem/VirtualVolumeClass.h"
#include "files/streams/BinaryStream.h"
#include "files/streams/TextInputStream.h"
#include "files/streams/TextOutputStream.h"

namespace {

using name_swap_race::Own;
using name_swap_race::Race;
using name_swap_race::Scene;
using name_swap_race::Swapper;

const char kSecret[] = "VICTIM SECRET 0123456789\n";  // 25 bytes
const char kTheirs[] = "theirs\n";

class NameSwapRaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    REQUIRE_SECOND_USER();
    RegisterBuiltinsLayer();
    ASSERT_TRUE(scene.Made());
    scene.VictimFile("secret", kSecret, 0640);
    scene.VictimFolder("folder");
    scene.VictimFile("folder/secret", kSecret, 0640);
    // The application's own folder, nobody else's to write.
    ASSERT_EQ(mkdir(scene.Root("mine").c_str(), 0700), 0);
    WriteFile(scene.Root("mine/own.txt"), "the application's own bytes\n");
  }

  // Runs the operation on the item that the path names (made as
  // GetFolderItem makes it, links resolved) while the swapper runs; the
  // operation answers whether it was done (LastErrorCode 0).
  void RaceOn(const char* what, Swapper& swapper, const std::string& path,
              const std::function<bool(RuntimeObject*)>& operation) {
    ASSERT_TRUE(swapper.Running()) << "the second user's swapper: errno " << swapper.Error();
    std::string before = scene.RecordVictim();
    leaks = 0;
    auto figures = Race(what, swapper, [&] {
      RuntimeObject* item = FolderItemFromPath(path.c_str());
      if (!item) return false;
      bool done = operation(item);
      RuntimeUnlockObject(item);
      return done;
    });
    EXPECT_GE(figures.runs, 1000) << what;
    EXPECT_GE(figures.swaps, 1000) << what;
    EXPECT_EQ(scene.RecordVictim(), before) << what << ": the victim's files changed";
    EXPECT_EQ(leaks, 0) << what << ": runs that read the victim's bytes or length";
  }

  Scene scene;
  int leaks = 0;  // runs that saw the victim's bytes or length
};

bool Done(RuntimeObject* item) { return FolderItemGetLastError(item, 0) == 0; }

string Text8(const char* text) { return Str(text); }

// What a text stream of the item reads, all of it; empty when none opens.
std::string ReadText(RuntimeObject* item) {
  RuntimeObject* in = FolderItemOpenTextFile(item);
  if (!in) return std::string();
  std::string text = Text(string::Adopt(TextInputStreamReadAll(in, nullptr)));
  TextInputStreamClose(in);
  RuntimeUnlockObject(in);
  return text;
}

bool WriteText(RuntimeObject* stream) {
  if (!stream) return false;
  TextOutputStreamWrite(stream, Text8("written\n").Storage());
  TextOutputStreamClose(stream);
  RuntimeUnlockObject(stream);
  return true;
}

// The operations on an item whose name another user keeps swapping; each
// answers whether it was done. Reads count the runs that saw the victim's
// bytes or length.
struct Operation {
  const char* what;
  std::function<bool(RuntimeObject*)> run;
};

std::vector<Operation> Operations(const Scene& scene, int* leaks) {
  auto copy = scene.Root("mine/copy");
  auto own = scene.Root("mine/own.txt");
  return {
      {"Permissions", [](RuntimeObject* item) {
         FolderItemSetPermissionsInteger(item, 0606);
         return Done(item);
       }},
      {"MakeExecutable", [](RuntimeObject* item) {
         FolderItemImpMakeFileExecutable(item);
         return Done(item);
       }},
      {"ModificationDate", [](RuntimeObject* item) {
         return FolderItemGetImp(item)->SetModificationDate(3200000000.0);
       }},
      {"Length", [leaks](RuntimeObject* item) {
         if (fileSizeGetter(item, 0) == (int32_t)sizeof kSecret - 1) ++*leaks;
         return Done(item);
       }},
      {"Owner", [](RuntimeObject* item) {
         FolderItemOwnerSetter(item, 0, Text8("nobody").Storage());
         return Done(item);
       }},
      {"Group", [](RuntimeObject* item) {
         FolderItemGroupSetter(item, 0, Text8("nogroup").Storage());
         return Done(item);
       }},
      {"CreateBinaryFile", [](RuntimeObject* item) {
         RuntimeObject* stream = FolderItemCreateBinaryFile(item, Text8("????").Storage());
         if (!stream) return false;
         BinaryStreamWrite(stream, Text8("written").Storage());
         BinaryStreamClose(stream);
         RuntimeUnlockObject(stream);
         return true;
       }},
      {"CreateTextFile", [](RuntimeObject* item) { return WriteText(FolderItemCreateTextFile(item)); }},
      {"AppendToTextFile", [](RuntimeObject* item) { return WriteText(FolderItemAppendTextFile(item)); }},
      {"OpenAsBinaryFile(read-write)", [](RuntimeObject* item) {
         RuntimeObject* stream = FolderItemOpenBinaryFile(item, true);
         if (!stream) return false;
         BinaryStreamWrite(stream, Text8("written").Storage());
         BinaryStreamClose(stream);
         RuntimeUnlockObject(stream);
         return true;
       }},
      {"CreateVirtualVolume", [](RuntimeObject* item) {
         RuntimeObject* volume = FolderItemCreateVirtualVolume(item);
         RuntimeUnlockObject(volume);
         return volume != nullptr;
       }},
      {"OpenAsTextFile", [leaks](RuntimeObject* item) {
         std::string text = ReadText(item);
         if (text.find("VICTIM") != std::string::npos) ++*leaks;
         return !text.empty();
       }},
      {"CopyFileTo(source)", [copy, leaks](RuntimeObject* item) {
         unlink(copy.c_str());
         RuntimeObject* to = FolderItemFromPath(copy.c_str());
         FolderItemCopyFileTo(item, to);
         RuntimeUnlockObject(to);
         if (ReadFile(copy).find("VICTIM") != std::string::npos) ++*leaks;
         return Done(item);
       }},
      {"CopyFileTo(target)", [own](RuntimeObject* item) {
         RuntimeObject* from = FolderItemFromPath(own.c_str());
         FolderItemCopyFileTo(from, item);
         bool done = Done(from);
         RuntimeUnlockObject(from);
         return done;
       }},
      {"Delete", [](RuntimeObject* item) {
         FolderItemDelete(item);
         return Done(item);
       }},
      {"Name", [](RuntimeObject* item) {
         fileNameSetter(item, 0, Text8("renamed").Storage());
         return Done(item);
       }},
  };
}

// At the last name: the name holds their file, or a link to the victim's.
TEST_F(NameSwapRaceTest, OperationsOnANameSwappedForALinkLeaveTheVictimsFileAlone) {
  for (const Operation& operation : Operations(scene, &leaks)) {
    SCOPED_TRACE(operation.what);
    // Renames and deletes take their entries away: the swapper makes them
    // again.
    Swapper swapper(scene.Shared(), "x", scene.Victim("secret"), Own::kFile, kTheirs, "", true);
    RaceOn(operation.what, swapper, scene.Shared("x"), operation.run);
    unlink(scene.Shared("renamed").c_str());
  }
}

// In the middle of the path: the folder on the way is theirs, or a link to
// the victim's folder.
TEST_F(NameSwapRaceTest, OperationsThroughAFolderSwappedForALinkLeaveTheVictimsFilesAlone) {
  for (const Operation& operation : Operations(scene, &leaks)) {
    SCOPED_TRACE(operation.what);
    Swapper swapper(scene.Shared(), "d", scene.Victim("folder"), Own::kFolder, kTheirs, "secret",
                    true);
    RaceOn(operation.what, swapper, scene.Shared("d/secret"), operation.run);
  }
}

// A folder's items, resolved (Item) as the application lists them: each
// entry of the shared folder is theirs or a link to the victim's file.
TEST_F(NameSwapRaceTest, ItemsOfASharedFolderResolveNoSwappedLink) {
  Swapper swapper(scene.Shared(), "x", scene.Victim("secret"), Own::kFile);
  RaceOn("Item(i).Permissions", swapper, scene.Shared(), [](RuntimeObject* folder) {
    bool done = false;
    for (int32_t i = 1; i <= 2; ++i) {
      RuntimeObject* item = FolderItemItem(folder, i);
      if (!item) continue;
      FolderItemSetPermissionsInteger(item, 0606);
      done = done || Done(item);
      RuntimeUnlockObject(item);
    }
    return done;
  });
}

// DeleteTree of a folder another user may write into (a drop folder of
// the application's, open to everyone): the folder inside is theirs, or a
// link to the victim's folder. The tree is made again for every run.
TEST_F(NameSwapRaceTest, DeleteTreeOfAFolderOthersWriteDeletesNothingOutside) {
  std::string drop = scene.Root("drop");
  auto remake = [&] {
    mkdir(drop.c_str(), 0777);
    chmod(drop.c_str(), 0777);
    WriteFile(drop + "/mine", "the application's\n");
  };
  remake();
  Swapper swapper(drop, "sub", scene.Victim("folder"), Own::kFolder, kTheirs, "secret", true);
  RaceOn("DeleteTree", swapper, drop, [&](RuntimeObject* item) {
    bool done = FolderItemGetImp(item)->DeleteTree();
    remake();
    return done;
  });
}

// A folder moved to another file system is copied and removed: a folder
// inside that another user swaps for a link to the victim's folder is
// neither copied through nor emptied through.
TEST_F(NameSwapRaceTest, AFolderMovedAcrossFileSystemsTakesNothingOfTheVictims) {
  TempTree other("/dev/shm");
  struct stat here, there;
  if (other.root().empty() || stat(scene.Root().c_str(), &here) != 0 ||
      stat(other.root().c_str(), &there) != 0 || here.st_dev == there.st_dev) {
    printf("skipped: no second file system to move to\n");
    GTEST_SKIP() << "no second file system to move to";
  }
  std::string tree = scene.Root("tree"), moved = other.Path("moved");
  auto remake = [&] {
    mkdir(tree.c_str(), 0777);
    chmod(tree.c_str(), 0777);
    WriteFile(tree + "/mine", "the application's\n");
  };
  remake();
  Swapper swapper(tree, "sub", scene.Victim("folder"), Own::kFolder, kTheirs, "secret", true);
  RaceOn("MoveFileTo(folder, other file system)", swapper, tree, [&](RuntimeObject* item) {
    RuntimeObject* to = FolderItemFromPath(moved.c_str());
    FolderItemMoveFileTo(item, to);
    RuntimeUnlockObject(to);
    bool done = Done(item);
    std::string copied;
    name_swap_race::Record(moved, "moved", &copied);
    if (copied.find("VICTIM") != std::string::npos) ++leaks;
    name_swap_race::RemoveTree(moved);
    remake();
    return done;
  });
}

}  // namespace
