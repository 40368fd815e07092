// The FolderItem class over a recording file-system side and over Unix
// items: what its members hand the side, paths in and out, and the special
// folders.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "FilesTestSupport.h"
#include "builtins/BuiltinsLayer.h"
#include "files/folderitem/FolderItem.h"
#include "files/special/SpecialFolder.h"
#include "files/special/SpecialFolders.h"

namespace {

// Remembers what the members passed on.
class RecordingImp : public FolderItemImp {
 public:
  // The comma operator stores the code first and then answers true, so the setter sees a success.
  bool SetMacType(uint32_t code) override { return macType = code, true; }
  uint32_t GetMacType() override { return macType; }
  bool SetOwner(const string& user) override { return ownerCalls++, true; }
  bool SetGroup(const string& group) override { return groupCalls++, true; }
  FolderItemImp* GetItem(int32_t index, bool resolve) override {
    askedIndex = index;
    return nullptr;
  }
  bool IsLocked() override { return locked; }
  // Counts the attempt and gives no stream; a test has to look at the count, since null alone does
  // not tell a refused call from one that got here.
  RandomAccessMechanism* CreateFile(const string&) override { return created++, nullptr; }

  uint32_t macType = 0;
  int ownerCalls = 0, groupCalls = 0, created = 0;
  // Starts at a value that no test asks for, so that a 0 found later proves GetItem was reached.
  int32_t askedIndex = -99;
  bool locked = false;
};

class FolderItemTest : public ::testing::Test {
 protected:
  void SetUp() override { RegisterBuiltinsLayer(); }
};

// Uses up the caller's reference: the item is unlocked here, so pass a fresh result and do not
// touch it afterwards. A null item becomes "(nil)", which lets one comparison cover both outcomes.
std::string PathOf(RuntimeObject* item) {
  if (!item) return "(nil)";
  std::string path = Text(string::Adopt(fileAbsolutePathGetter(item, 0)));
  RuntimeUnlockObject(item);
  return path;
}

TEST_F(FolderItemTest, FourCharacterCodesArePaddedWithBlanksLowestByteFirst) {
  auto* imp = new RecordingImp;
  // The test keeps the raw pointer only to look inside; it never deletes imp and does not use it
  // after the item is unlocked.
  RuntimeObject* item = FolderItemNewWithImp(imp);
  // The first character goes into the lowest byte: "ab" is 0x61, then 0x62 shifted by 8, then two
  // blanks, giving 0x20206261. Longer texts are cut after four characters. FileTypeCodes packs the
  // other way round, with the first character highest, so the two kinds of code must not be mixed.
  struct Case {
    const char* text;
    uint32_t code;
  } cases[] = {{"ab", 0x20206261}, {"abcdef", 0x64636261}, {"", 0x20202020}};
  for (const Case& c : cases) {
    fileMacTypeSetter(item, 0, Str(c.text).Storage());
    EXPECT_EQ(c.code, imp->macType) << c.text;
  }
  // Set directly on the side, so that the getter is tested without the setter; the lowest byte,
  // 0x61, must come out first.
  imp->macType = 0x64636261;
  string text = string::Adopt(fileMacTypeGetter(item, 0));
  EXPECT_EQ("abcd", Text(text));
  EXPECT_EQ(kEncodingMacRoman, text.Encoding());
  RuntimeUnlockObject(item);
}

TEST_F(FolderItemTest, MembersPassOnWhatTheSideExpects) {
  auto* imp = new RecordingImp;
  RuntimeObject* item = FolderItemNewWithImp(imp);
  // A null storage stands for the empty text, which must stop in the member and never reach the
  // side.
  FolderItemOwnerSetter(item, 0, nullptr);
  FolderItemGroupSetter(item, 0, nullptr);
  EXPECT_EQ(0, imp->ownerCalls + imp->groupCalls) << "empty names change nothing";
  FolderItemOwnerSetter(item, 0, Str("root").Storage());
  EXPECT_EQ(1, imp->ownerCalls);
  EXPECT_EQ(nullptr, FolderItemItem(item, 1));
  EXPECT_EQ(0, imp->askedIndex) << "the dialect counts from 1";
  // With the side locked, the three calls below must give up before CreateFile. Their null answers
  // would be the same without the lock, hence the check of the count.
  imp->locked = true;
  EXPECT_EQ(nullptr, FolderItemCreateTextFile(item));
  EXPECT_EQ(nullptr, FolderItemCreateBinaryFile(item, Str("data").Storage()));
  EXPECT_EQ(nullptr, FolderItemAppendTextFile(item));
  EXPECT_EQ(0, imp->created) << "a locked file is not touched";
  EXPECT_EQ(nullptr, folderOpenResourceFork(item));
  RuntimeUnlockObject(item);
}

TEST_F(FolderItemTest, PathsInAndOut) {
  TempTree tree;
  // The last argument says how to read the text: 0 and 1 take a plain path here, 2 a file URL, and
  // 3 is refused with null. The folder exists, so its path comes back with a slash added.
  EXPECT_EQ(tree.root() + "/", PathOf(RuntimeGetFolderItem(Str(tree.root()).Storage(), 0)));
  EXPECT_EQ(tree.root() + "/", PathOf(RuntimeGetFolderItem(Str(tree.root()).Storage(), 1)));
  EXPECT_EQ(tree.root() + "/x y/",
            PathOf(RuntimeGetFolderItem(Str("file:///" + tree.root() + "/x%20y/").Storage(), 2)));
  EXPECT_EQ("(nil)", PathOf(RuntimeGetFolderItem(Str(tree.root()).Storage(), 3)));
  // The explicit length keeps the zero byte inside the text. Such a path is refused, since a C
  // call would end it at "/a".
  std::string withZero = tree.root() + std::string("/a\0b", 4);
  EXPECT_EQ("(nil)", PathOf(RuntimeGetFolderItem(Str(withZero).Storage(), 0)));

  RuntimeObject* item = RuntimeGetFolderItem(Str(tree.Path("file")).Storage(), 0);
  std::string path = tree.Path("file");
  // One byte longer than the path, for the terminator, and filled with 'z' so that a stray write
  // shows. Told a size one too small, the call answers 0 and leaves an empty C string rather than
  // a shortened path.
  std::vector<char> buffer(path.size() + 1, 'z');
  EXPECT_EQ(0, FolderItemGetPathCString(buffer.data(), item, (int32_t)path.size()));
  EXPECT_EQ(0, buffer[0]);
  EXPECT_EQ('z', buffer[path.size()]) << "nothing written past the buffer";
  EXPECT_EQ(1, FolderItemGetPathCString(buffer.data(), item, (int32_t)buffer.size()));
  EXPECT_EQ(path, std::string(buffer.data()));
  EXPECT_EQ(0, FolderItemGetPathCString(buffer.data(), item, 0));
  RuntimeUnlockObject(item);
}

TEST_F(FolderItemTest, SpecialFoldersFollowHome) {
  TempTree tree;
  const char* saved = getenv("HOME");
  // Copied at once, because changing the environment can invalidate the pointer that getenv gave.
  std::string savedHome = saved ? saved : "";
  unsetenv("HOME");
  for (RuntimeObject* (*f)() : {getDesktopFolder, GetDocumentsFolder, getTrashFolder,
                                getPreferencesFolder})
    EXPECT_EQ(nullptr, f());

  setenv("HOME", tree.root().c_str(), 1);
  // With no desktop folder present the home folder itself is the answer, whereas a missing trash
  // folder gives null.
  EXPECT_EQ(tree.root() + "/", PathOf(getDesktopFolder()));
  EXPECT_EQ("(nil)", PathOf(getTrashFolder()));
  mkdir(tree.Path(".gnome-desktop").c_str(), 0755);
  // The name alone is not enough: a plain file called "Desktop" is passed over in favour of the
  // folder ".gnome-desktop".
  WriteFile(tree.Path("Desktop"), "a file, not a folder");
  EXPECT_EQ(tree.Path(".gnome-desktop/"), PathOf(getDesktopFolder()));
  mkdir(tree.Path("Documents").c_str(), 0755);
  EXPECT_EQ(tree.Path("Documents/"), PathOf(GetDocumentsFolder()));

  RuntimeObject* module = systemGetSpecialFoldersClass();
  EXPECT_EQ(tree.root() + "/", PathOf(GetSpecialFolder(module, 1041)));
  EXPECT_EQ("/home/", PathOf(GetSpecialFolder(module, 1042)));
  EXPECT_EQ("(nil)", PathOf(GetSpecialFolder(module, 1009)));
  // The length is given because the code contains zero bytes, which would end a C string early.
  EXPECT_EQ("/etc/", PathOf(GetSpecialFolderFromCode(module, string("\x0A\x04\0\0", 4).Storage())));
  // Fewer than four bytes: the missing ones count as 0.
  EXPECT_EQ("/etc/", PathOf(GetSpecialFolderFromCode(module, string("\x0A\x04", 2).Storage())));
  EXPECT_EQ("(nil)", PathOf(GetSpecialFolderFromCode(module, string("\x0A", 1).Storage())));
  EXPECT_EQ("(nil)", PathOf(GetSpecialFolderFromCode(module, nullptr)));
  RuntimeUnlockObject(module);

  // Each call makes up a new name and creates no file under it; only the folder around it exists.
  std::string first = PathOf(getTemporaryFolderItem()), second = PathOf(getTemporaryFolderItem());
  EXPECT_NE(first, second);
  EXPECT_FALSE(PathExists(first));
  // In the user's own folder, where nobody else can put a link at the name
  // before the application makes its file.
  std::string folder = first.substr(0, first.rfind('/'));
  EXPECT_EQ(folder, second.substr(0, second.rfind('/')));
  struct stat info;
  // lstat does not follow links, so a symbolic link standing in for the folder would fail the
  // S_ISDIR check below.
  ASSERT_EQ(lstat(folder.c_str(), &info), 0) << folder;
  EXPECT_TRUE(S_ISDIR(info.st_mode));
  // The mask 07777 includes the set-id and sticky bits, so the mode must be exactly 0700, with
  // nothing for group or others.
  EXPECT_EQ(info.st_mode & 07777, 0700u) << folder;
  EXPECT_EQ(info.st_uid, geteuid());
  // Volumes count from 0, and the root is the only one, so index 1 is already past the end.
  EXPECT_EQ("/", PathOf(getVolume(0)));
  EXPECT_EQ("(nil)", PathOf(getVolume(1)));
  EXPECT_EQ(1, getVolumeCount());
  if (saved) setenv("HOME", savedHome.c_str(), 1);
}

}  // namespace
