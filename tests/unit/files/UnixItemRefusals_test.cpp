// What a Unix item refuses, and that every refusal and failure says why:
// no probe file is made to judge whether a file may be written, a folder
// another user may write (theirs, or open to everyone) is shared like
// /tmp, appending is judged as creating, no read waits for a pipe, reads
// of pictures, sounds, kinds, listings and metadata refuse planted links,
// and failures report their errno through LastErrorCode.
#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <dirent.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "DisplayCheck.h"
#include "FilesTestSupport.h"
#include "builtins/BuiltinsLayer.h"
#include "files/folderitem/FolderItem.h"
#include "files/folderitem/VirtualVolumeClass.h"
#include "files/media/PictureFiles.h"
#include "files/streams/BinaryStream.h"
#include "files/streams/TextInputStream.h"
#include "files/streams/TextOutputStream.h"

namespace {

const uid_t kNobody = 65534;

class UnixItemRefusals : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterBuiltinsLayer();
    ASSERT_FALSE(tree.root().empty());
    chmod(tree.root().c_str(), 0755);
  }
  // A folder like /tmp: root's (or the user's), sticky, world-writable.
  std::string Shared(const std::string& name) {
    std::string path = tree.Path(name);
    mkdir(path.c_str(), 0755);
    chmod(path.c_str(), 01777);
    return path;
  }
  TempTree tree;
};

// An item of the path as GetFolderItem makes it (links resolved).
struct ItemOf {
  explicit ItemOf(const std::string& path) : item(FolderItemFromPath(path.c_str())) {}
  ~ItemOf() { RuntimeUnlockObject(item); }
  int32_t Error() const { return FolderItemGetLastError(item, 0); }
  RuntimeObject* item;
};

// Writes a line through the stream (a TextOutputStream) and closes it;
// false for none.
bool WriteLine(RuntimeObject* stream) {
  if (!stream) return false;
  TextOutputStreamWrite(stream, Str("written\n").Storage());
  TextOutputStreamClose(stream);
  RuntimeUnlockObject(stream);
  return true;
}

std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  if (DIR* dir = opendir(folder.c_str())) {
    while (struct dirent* entry = readdir(dir)) {
      std::string name = entry->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    closedir(dir);
  }
  std::sort(names.begin(), names.end());
  return names;
}

struct timespec Modified(const std::string& path) {
  struct stat info = {};
  lstat(path.c_str(), &info);
  return info.st_mtim;
}

// Whether a file may be written is judged from its modes and owners (or
// its folder's): no probe file is made, so one dangling link of the probe's
// old name stops nothing, and the folder is left exactly as it was.
TEST_F(UnixItemRefusals, WritingIsJudgedWithoutProbeFiles) {
  std::string shared = Shared("shared");
  ASSERT_EQ(symlink("nowhere", (shared + "/$$TestFile$$").c_str()), 0);
  if (geteuid() == 0) ASSERT_EQ(lchown((shared + "/$$TestFile$$").c_str(), kNobody, kNobody), 0);
  struct timespec before = Modified(shared);
  {
    ItemOf folder(shared);
    EXPECT_TRUE(FolderItemIsCurrentlyWriteable(folder.item, 0));
    EXPECT_FALSE(fileLockedGetter(folder.item, 0));
  }
  struct timespec after = Modified(shared);
  EXPECT_EQ(Names(shared), std::vector<std::string>{"$$TestFile$$"});
  EXPECT_TRUE(before.tv_sec == after.tv_sec && before.tv_nsec == after.tv_nsec);

  ItemOf text(shared + "/text"), binary(shared + "/binary"), appended(shared + "/appended"),
      volume(shared + "/volume");
  EXPECT_TRUE(WriteLine(FolderItemCreateTextFile(text.item)));
  RuntimeObject* stream = FolderItemCreateBinaryFile(binary.item, Str("????").Storage());
  EXPECT_NE(stream, nullptr);
  BinaryStreamClose(stream);
  RuntimeUnlockObject(stream);
  EXPECT_TRUE(WriteLine(FolderItemAppendTextFile(appended.item)));
  RuntimeObject* made = FolderItemCreateVirtualVolume(volume.item);
  EXPECT_NE(made, nullptr);
  RuntimeUnlockObject(made);
  EXPECT_EQ(Names(shared), (std::vector<std::string>{"$$TestFile$$", "appended", "binary", "text",
                                                     "volume"}));
}

// Failures that answered nil or False with LastErrorCode 0 before.
TEST_F(UnixItemRefusals, FailuresReportTheirErrno) {
  WriteFile(tree.Path("file"), "bytes");
  WriteFile(tree.Path("no volume"), std::string(4096, 'x'));
  mkdir(tree.Path("folder").c_str(), 0755);
  std::string missing = tree.Path("missing/name");
  struct Case {
    const char* what;
    std::string path;
    std::function<void(RuntimeObject*)> run;
    int32_t error;
  };
  auto createText = [](RuntimeObject* item) { EXPECT_FALSE(WriteLine(FolderItemCreateTextFile(item))); };
  auto createBinary = [](RuntimeObject* item) {
    EXPECT_EQ(FolderItemCreateBinaryFile(item, Str("????").Storage()), nullptr);
  };
  auto append = [](RuntimeObject* item) { EXPECT_FALSE(WriteLine(FolderItemAppendTextFile(item))); };
  auto createVolume = [](RuntimeObject* item) { EXPECT_EQ(FolderItemCreateVirtualVolume(item), nullptr); };
  auto deleteTree = [](RuntimeObject* item) { EXPECT_FALSE(FolderItemGetImp(item)->DeleteTree()); };
  const Case cases[] = {
      {"CreateTextFile in a missing folder", missing, createText, ENOENT},
      {"CreateBinaryFile in a missing folder", missing, createBinary, ENOENT},
      {"AppendToTextFile in a missing folder", missing, append, ENOENT},
      {"CreateVirtualVolume in a missing folder", missing, createVolume, ENOENT},
      {"CreateTextFile where a folder is", tree.Path("folder"), createText, EISDIR},
      {"DeleteTree of a missing path", missing, deleteTree, ENOENT},
      {"DeleteTree of a file", tree.Path("file"), deleteTree, ENOTDIR},
      {"OpenAsVirtualVolume of a file that is no volume", tree.Path("no volume"),
       [](RuntimeObject* item) { EXPECT_EQ(FolderItemOpenAsVirtualVolume(item), nullptr); },
       EINVAL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ItemOf item(c.path);
    ASSERT_NE(item.item, nullptr);
    c.run(item.item);
    EXPECT_EQ(item.Error(), c.error);
  }
  EXPECT_EQ(ReadFile(tree.Path("file")), "bytes");

  // In a folder the user may not write (another user runs the program:
  // root may write anything).
  if (geteuid() != 0) return;
  std::string closed = tree.Path("closed");
  mkdir(closed.c_str(), 0555);
  chown(closed.c_str(), kNobody, kNobody);
  using Run = std::function<void(RuntimeObject*)>;
  for (const Run& run : {Run(createText), Run(createBinary), Run(append), Run(createVolume)}) {
    EXPECT_EQ(InChildAs(kNobody, [&] {
                ItemOf item(closed + "/new");
                run(item.item);
                return (int)item.Error();
              }),
              EACCES);
  }
  EXPECT_TRUE(Names(closed).empty());
}

// A folder of another user's inside the shared folder (open to everyone,
// or sticky and their own) is no folder of trust: their links there are
// not followed, and the folder is no target for a copy or a move, which
// would put the file where they can take it.
TEST_F(UnixItemRefusals, AnotherUsersFolderInASharedFolderIsShared) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can make another user's folder";
  std::string shared = Shared("shared");
  mkdir(tree.Path("victim").c_str(), 0755);
  WriteFile(tree.Path("victim/file"), "the victim's\n");
  WriteFile(tree.Path("source"), "the application's\n");
  for (mode_t mode : {0777, 01777, 0755}) {
    SCOPED_TRACE(mode);
    std::string theirs = shared + "/fixed" + std::to_string(mode);
    mkdir(theirs.c_str(), mode);
    chmod(theirs.c_str(), mode);
    chown(theirs.c_str(), kNobody, kNobody);
    std::string link = theirs + "/link";
    symlink(tree.Path("victim/file").c_str(), link.c_str());
    lchown(link.c_str(), kNobody, kNobody);
    struct stat before;
    lstat(tree.Path("victim/file").c_str(), &before);

    ItemOf item(link), source(tree.Path("source")), folder(theirs);
    FolderItemSetPermissionsInteger(item.item, 0666);
    EXPECT_EQ(item.Error(), EACCES);
    EXPECT_FALSE(WriteLine(FolderItemCreateTextFile(item.item)));
    EXPECT_FALSE(WriteLine(FolderItemAppendTextFile(item.item)));
    FolderItemCopyFileTo(source.item, item.item);
    EXPECT_EQ(source.Error(), EACCES);
    struct stat after;
    lstat(tree.Path("victim/file").c_str(), &after);
    EXPECT_EQ(ReadFile(tree.Path("victim/file")), "the victim's\n");
    EXPECT_EQ(after.st_mode, before.st_mode);

    // Onto the name their folder holds: refused, nothing put inside.
    FolderItemSetLastError(source.item, 0, 0);
    FolderItemCopyFileTo(source.item, folder.item);
    EXPECT_EQ(source.Error(), EACCES);
    FolderItemMoveFileTo(source.item, folder.item);
    EXPECT_EQ(source.Error(), EACCES);
    EXPECT_EQ(Names(theirs), std::vector<std::string>{"link"});
    EXPECT_EQ(ReadFile(tree.Path("source")), "the application's\n");
  }
}

// AppendToTextFile opens, or makes, its file in one open judged as a
// creation: another user's file or pipe in a shared folder is not written
// (and the pipe not waited on); the user's own file gets the line at its
// end; a missing one is made.
TEST_F(UnixItemRefusals, AppendingIsJudgedAsCreating) {
  std::string shared = Shared("shared");
  WriteFile(shared + "/mine", "first\n");
  {
    ItemOf mine(shared + "/mine"), fresh(shared + "/fresh");
    EXPECT_TRUE(WriteLine(FolderItemAppendTextFile(mine.item)));
    EXPECT_TRUE(WriteLine(FolderItemAppendTextFile(fresh.item)));
  }
  EXPECT_EQ(ReadFile(shared + "/mine"), "first\nwritten\n");
  EXPECT_EQ(ReadFile(shared + "/fresh"), "written\n");
  if (geteuid() != 0) return;
  WriteFile(shared + "/theirs", "their bytes\n");
  chmod((shared + "/theirs").c_str(), 0666);
  chown((shared + "/theirs").c_str(), kNobody, kNobody);
  mkfifo((shared + "/pipe").c_str(), 0666);
  chown((shared + "/pipe").c_str(), kNobody, kNobody);
  alarm(60);  // a pipe waited on would hold the test for good
  for (const char* name : {"/theirs", "/pipe"}) {
    SCOPED_TRACE(name);
    ItemOf item(shared + name);
    EXPECT_FALSE(WriteLine(FolderItemAppendTextFile(item.item)));
    EXPECT_EQ(item.Error(), EACCES);
  }
  alarm(0);
  EXPECT_EQ(ReadFile(shared + "/theirs"), "their bytes\n");
}

// Reads open a pipe without waiting for a writer: the user's own pipe
// reads as empty, another user's pipe in a shared folder is refused.
TEST_F(UnixItemRefusals, ReadsNeverWaitForAPipe) {
  std::string pipe = tree.Path("pipe");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  alarm(60);
  {
    ItemOf item(pipe), copy(tree.Path("copy"));
    RuntimeObject* text = FolderItemOpenTextFile(item.item);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(Text(string::Adopt(TextInputStreamReadAll(text, nullptr))), "");
    TextInputStreamClose(text);
    RuntimeUnlockObject(text);
    RuntimeObject* binary = FolderItemOpenBinaryFile(item.item, false);
    EXPECT_NE(binary, nullptr);
    RuntimeUnlockObject(binary);
    FolderItemCopyFileTo(item.item, copy.item);
    EXPECT_EQ(item.Error(), 0);
    EXPECT_EQ(ReadFile(tree.Path("copy")), "");
  }
  if (geteuid() == 0) {
    std::string shared = Shared("shared");
    std::string theirs = shared + "/pipe";
    ASSERT_EQ(mkfifo(theirs.c_str(), 0666), 0);
    ASSERT_EQ(chown(theirs.c_str(), kNobody, kNobody), 0);
    ItemOf item(theirs), copy(tree.Path("copy2"));
    EXPECT_EQ(FolderItemOpenTextFile(item.item), nullptr);
    EXPECT_EQ(item.Error(), EACCES);
    EXPECT_EQ(FolderItemOpenBinaryFile(item.item, false), nullptr);
    FolderItemCopyFileTo(item.item, copy.item);
    EXPECT_EQ(item.Error(), EACCES);
  }
  alarm(0);
}

// Reads follow no planted link either: the kind, sound, listing and
// metadata of what a planted link names stay unread (the same reads
// through the user's own link see the files).
TEST_F(UnixItemRefusals, ReadsOfKindsSoundsListingsAndMetadataRefusePlantedLinks) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can make a link of another user";
  std::string shared = Shared("shared");
  mkdir(tree.Path("victim").c_str(), 0700);
  WriteFile(tree.Path("victim/bitmap"), "BM and more bytes");
  WriteFile(tree.Path("victim/sound"), "RIFF....WAVE");
  for (const char* name : {"bitmap", "sound", ""}) {
    std::string planted = shared + "/planted-" + name, own = shared + "/own-" + name;
    symlink(tree.Path(std::string("victim/") + name).c_str(), planted.c_str());
    symlink(tree.Path(std::string("victim/") + name).c_str(), own.c_str());
    lchown(planted.c_str(), kNobody, kNobody);
  }
  for (bool mine : {false, true}) {
    SCOPED_TRACE(mine ? "the user's own links" : "planted links");
    std::string prefix = shared + (mine ? "/own-" : "/planted-");
    auto bitmap = Item(prefix + "bitmap");
    EXPECT_EQ(PictureKindForFile(*bitmap), mine ? kPictureFileBMP : kPictureFileUnknown);
    auto sound = Item(prefix + "sound");
    RuntimeObject* played = sound->OpenAsSound();
    EXPECT_EQ(played != nullptr, mine);
    RuntimeUnlockObject(played);
    auto folder = Item(prefix);
    EXPECT_EQ(folder->GetCount(), mine ? 2 : 0);
    EXPECT_EQ(folder->lastError, mine ? 0 : EACCES);
    EXPECT_EQ(bitmap->GetLength(), mine ? 17 : 0);
    EXPECT_EQ(bitmap->GetModificationDate() != 0.0, mine);
    EXPECT_EQ(bitmap->Exists(), mine);
    EXPECT_EQ(bitmap->lastError, mine ? 0 : EACCES);
  }
}

// The same for pictures, which need a display.
TEST_F(UnixItemRefusals, PicturesThroughAPlantedLinkAreNotRead) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can make a link of another user";
  REQUIRE_DISPLAY();
  std::string shared = Shared("shared");
  std::string xpm = "/* XPM */\nstatic char * p[] = {\n\"2 1 1 1\",\n\"a c #FF0000\",\n\"aa\"};\n";
  WriteFile(tree.Path("victim.xpm"), xpm);
  symlink(tree.Path("victim.xpm").c_str(), (shared + "/planted.xpm").c_str());
  lchown((shared + "/planted.xpm").c_str(), kNobody, kNobody);
  symlink(tree.Path("victim.xpm").c_str(), (shared + "/own.xpm").c_str());
  RuntimeObject* planted = Item(shared + "/planted.xpm")->OpenAsPicture(0);
  RuntimeObject* own = Item(shared + "/own.xpm")->OpenAsPicture(0);
  EXPECT_EQ(planted, nullptr);
  EXPECT_NE(own, nullptr);
  RuntimeUnlockObject(planted);
  RuntimeUnlockObject(own);
}

}  // namespace
