// Items inside a virtual volume through their file-system side and the
// VirtualVolume object: naming before existing, paths, the moves that are
// refused and the one that replaces, streams, and the host file's lifetime.
#include <gtest/gtest.h>

#include <memory>

#include "FailureCapture.h"
#include "FilesTestSupport.h"
#include "builtins/BuiltinsLayer.h"
#include "files/folderitem/FolderItem.h"
#include "files/folderitem/VirtualVolumeClass.h"
#include "files/volumes/FolderItemImpVirtual.h"
#include "objects/core/RuntimeObject.h"
#include "support/streams/MemoryMechanisms.h"

namespace {

using Imp = std::unique_ptr<FolderItemImp>;

// A disk item whose new files refuse every write, or a locked one.
class UnwritableImp : public FolderItemImp {
 public:
  explicit UnwritableImp(bool locked = false) : mLocked(locked) {}
  // A FilePtr is a stream over fixed bytes, so writing a new volume to it fails. The caller owns
  // the returned stream.
  RandomAccessMechanism* CreateFile(const string&) override { return new FilePtr(); }
  bool IsLocked() override { return mLocked; }
  bool mLocked;
};

class VirtualItems : public ::testing::Test {
 protected:
  // The live count is taken after the builtins are registered and before the first object is made,
  // so nothing that registration allocates counts as a leak.
  void SetUp() override {
    RegisterBuiltinsLayer();
    live = RuntimeLiveObjectCount();
    host = FolderItemFromNativePath(Str(tree.Path("volume")));
    volume = FolderItemCreateVirtualVolume(host);
    ASSERT_NE(nullptr, volume);
    root = VirtVolRootGetter(volume, 0);
    ASSERT_NE(nullptr, root);
  }
  // Releases one reference each to root, volume and host before comparing counts, so a test that
  // drops root or volume itself has to leave null or a fresh object in the member.
  void TearDown() override {
    RuntimeUnlockObject(root);
    RuntimeUnlockObject(volume);
    RuntimeUnlockObject(host);
    EXPECT_EQ(live, RuntimeLiveObjectCount()) << "objects leaked";
  }

  FolderItemImp* Root() { return FolderItemGetImp(root); }
  // GetChild also answers for a name that no item has yet, which is how Make gets something to
  // create. The result is null when folder is not an existing folder; the caller owns it.
  Imp Child(FolderItemImp* folder, const char* name) {
    return Imp(folder->GetChild(name, 0));
  }
  // A folder or a file with a few bytes, made under folder.
  Imp Make(FolderItemImp* folder, const char* name, bool asFolder, const char* bytes = "abc") {
    Imp item = Child(folder, name);
    if (asFolder) {
      EXPECT_TRUE(item->CreateAsFolder());
    } else {
      std::unique_ptr<RandomAccessMechanism> out(item->CreateFile("TEXT"));
      EXPECT_TRUE(out && out->Write(bytes, (int32_t)strlen(bytes)));
    }
    return item;
  }
  // Gives "(none)" when no stream opens, which keeps that case apart from an empty file, whose
  // result is "". The string is cut to the count really read, so a short read shows up as missing
  // bytes.
  static std::string Read(FolderItemImp* item) {
    std::unique_ptr<RandomAccessMechanism> in(item->OpenStream(true, false));
    if (!in) return "(none)";
    std::string bytes((size_t)in->GetLength(), '\0');
    int32_t got = 0;
    in->Read(&bytes[0], (int32_t)bytes.size(), &got);
    return bytes.substr(0, (size_t)got);
  }

  TempTree tree;
  uint32_t live = 0;
  RuntimeObject* host = nullptr;
  RuntimeObject* volume = nullptr;
  RuntimeObject* root = nullptr;
};

TEST_F(VirtualItems, ItemsAreNamedBeforeTheyExistAndFoundAgainByName) {
  EXPECT_EQ("/", Text(Root()->GetPath()));
  EXPECT_EQ(nullptr, Imp(Root()->GetParent()));
  EXPECT_EQ(2, Root()->GetDirID());
  EXPECT_TRUE(Root()->IsDirectory());

  Imp a = Child(Root(), "a");
  EXPECT_FALSE(a->Exists());
  EXPECT_EQ("", Text(a->GetType()));
  EXPECT_EQ(0, a->GetDirID());
  EXPECT_EQ(nullptr, Imp(a->GetChild("b", 0)));  // not a folder (yet)
  ASSERT_TRUE(a->CreateAsFolder());
  EXPECT_FALSE(a->CreateAsFolder());
  EXPECT_EQ(nullptr, a->CreateFile("TEXT"));
  EXPECT_EQ("fold", Text(a->GetType()));
  Imp b = Make(a.get(), "b", false, "hello");
  // The root's own path is "/", and another "/" goes before each name below it: "/" and "a" give
  // "//a", then "b" gives "//a/b".
  EXPECT_EQ("//a", Text(a->GetPath()));
  EXPECT_EQ("//a/b", Text(b->GetPath()));
  EXPECT_EQ("????", Text(b->GetType()));
  EXPECT_EQ(5, b->GetLength());
  EXPECT_EQ("hello", Read(b.get()));

  // Found by name, whatever the case, and from either side.
  EXPECT_EQ("hello", Read(Child(a.get(), "B").get()));
  Imp parent(b->GetParent());
  EXPECT_EQ("//a", Text(parent->GetPath()));
  EXPECT_EQ(1, parent->GetCount());
  EXPECT_EQ("b", Text(Imp(parent->GetItem(0, true))->GetName()));
  // With one child, index 0 is the only valid one; 1 and -1 lie just outside and give null.
  EXPECT_EQ(nullptr, Imp(parent->GetItem(1, true)));
  EXPECT_EQ(nullptr, Imp(parent->GetItem(-1, true)));
  EXPECT_EQ("/", Text(Imp(parent->GetParent())->GetPath()));
  EXPECT_NE(0, b->GetDirID());
  EXPECT_EQ("//a", Text(Imp(a->Clone())->GetPath()));

  // Folders carry no file attributes; files do.
  EXPECT_FALSE(a->SetMacType(0x54455854));
  EXPECT_FALSE(a->SetLength(1));
  EXPECT_FALSE(a->SetCreationDate(1.0e9));
  EXPECT_EQ(nullptr, a->OpenStream(true, false));
  EXPECT_TRUE(b->SetMacType(0x54455854));
  EXPECT_EQ(0x54455854u, b->GetMacType());
  EXPECT_TRUE(b->SetCreationDate(1.0e9));
  EXPECT_TRUE(b->SetModificationDate(2.0e9));
  EXPECT_EQ(1.0e9, b->GetCreationDate());
  EXPECT_EQ(2.0e9, b->GetModificationDate());
  EXPECT_TRUE(b->SetLength(2));
  EXPECT_EQ("he", Read(b.get()));
}

TEST_F(VirtualItems, RenamesAndDeletesChangeNothingWhenTheyAreRefused) {
  Imp a = Make(Root(), "a", true);
  Imp x = Make(a.get(), "x", false);
  Imp y = Make(a.get(), "y", false, "yy");
  // Names are matched without regard to case, so "Y" clashes with the existing "y".
  EXPECT_FALSE(x->SetName("Y"));  // another item has that name
  EXPECT_FALSE(x->SetName(""));
  EXPECT_FALSE(Root()->SetName("r"));
  EXPECT_TRUE(x->SetName("z"));
  EXPECT_EQ("//a/z", Text(x->GetPath()));
  EXPECT_EQ("abc", Read(x.get()));
  EXPECT_FALSE(a->Delete());  // still has children
  EXPECT_FALSE(Root()->Delete());
  // Children go first, since a folder is deleted only once it is empty. The second Delete of x
  // fails because the item no longer exists.
  EXPECT_TRUE(x->Delete());
  EXPECT_FALSE(x->Delete());
  EXPECT_TRUE(y->Delete());
  EXPECT_TRUE(a->Delete());
  EXPECT_EQ(0, Root()->GetCount());
}

TEST_F(VirtualItems, MovesIntoItselfBelowItselfOrOntoANameInUseAreRefused) {
  Imp a = Make(Root(), "a", true);
  Imp sub = Make(a.get(), "sub", true);
  Imp file = Make(sub.get(), "f", false);
  Imp other = Make(Root(), "other", true);
  Imp clash = Make(other.get(), "sub", false, "mine");

  EXPECT_TRUE(a->MoveFileTo(a.get()));  // onto itself
  EXPECT_TRUE(a->MoveFileTo(Child(Root(), "A").get()));
  EXPECT_FALSE(a->MoveFileTo(sub.get()));  // into a folder below it
  // A move onto a file replaces that file, so a target below the source has to be refused before
  // anything is deleted. Here f lies in a/sub and must survive.
  EXPECT_FALSE(a->MoveFileTo(file.get()));  // onto a file below it: nothing deleted
  EXPECT_TRUE(file->Exists());
  EXPECT_FALSE(sub->MoveFileTo(other.get()));  // the target folder holds "sub"
  EXPECT_EQ("mine", Read(clash.get()));
  EXPECT_TRUE(sub->Exists());
  EXPECT_EQ(2, Root()->GetCount());

  // Into a folder; then onto a file, which it replaces, taking its name.
  EXPECT_TRUE(file->MoveFileTo(other.get()));
  // The old item still names the place in sub, which is now vacant; the moved file has to be
  // looked up again in other.
  EXPECT_FALSE(file->Exists());
  Imp moved = Child(other.get(), "f");
  EXPECT_EQ("abc", Read(moved.get()));
  // The file "f" takes over the name "sub": clash now reads "abc" instead of "mine", and the count
  // of other drops from 2 to 1.
  EXPECT_TRUE(moved->MoveFileTo(clash.get()));
  EXPECT_EQ("abc", Read(clash.get()));
  EXPECT_EQ(1, other->GetCount());
}

TEST_F(VirtualItems, MovesToTheDiskCopyThenDelete) {
  Imp item = Make(Root(), "data", false, "to disk");
  Imp disk = Item(tree.Path("out"));
  EXPECT_TRUE(item->MoveFileTo(disk.get()));
  EXPECT_FALSE(item->Exists());
  EXPECT_EQ("to disk", ReadFile(tree.Path("out")));
}

TEST_F(VirtualItems, TheHostFileStaysOpenWhileAnyItemOrStreamLives) {
  Imp file = Make(Root(), "f", false);
  std::unique_ptr<RandomAccessMechanism> stream(file->OpenStream(true, true));
  ASSERT_TRUE(stream);
  // The getter hands back a reference of its own. Kept, it would hold the volume object alive past
  // the unlock further down.
  RuntimeObject* same = folderVirtVolGetter(root, 0);
  EXPECT_EQ(volume, same);
  RuntimeUnlockObject(same);
  EXPECT_EQ(nullptr, folderVirtVolGetter(host, 0));

  // The object and the root go; the item and the stream still work.
  RuntimeUnlockObject(volume);
  RuntimeUnlockObject(root);
  // Nulled so that TearDown does not release them a second time should the reopening fail.
  volume = root = nullptr;
  // Four bytes over the three of "abc" make the file grow, although the volume object is already
  // gone.
  EXPECT_TRUE(stream->Write("xyz!", 4));
  file.reset();
  EXPECT_TRUE(stream->SetPosition(0));
  char bytes[4] = {0};
  EXPECT_TRUE(stream->Read(bytes, 4, nullptr));
  EXPECT_EQ("xyz!", std::string(bytes, 4));
  stream.reset();  // the last reference: the volume is written and closed

  // Reopening from the host file shows that the last release wrote the data out, and it refills
  // the members for TearDown.
  volume = FolderItemOpenAsVirtualVolume(host);
  ASSERT_NE(nullptr, volume);
  root = VirtVolRootGetter(volume, 0);
  EXPECT_EQ("xyz!", Read(Child(Root(), "f").get()));
}

TEST_F(VirtualItems, ANewVolumeThatCannotBeWrittenOrAFileThatIsNoneGivesNil) {
  RuntimeObject* unwritable = FolderItemNewWithImp(new UnwritableImp());
  {
    FailureCapture capture;  // a fixed-bytes stream reports each write it refuses
    EXPECT_EQ(nullptr, FolderItemCreateVirtualVolume(unwritable));
  }
  RuntimeUnlockObject(unwritable);

  WriteFile(tree.Path("plain"), std::string(200, 'x'));
  RuntimeObject* plain = FolderItemFromNativePath(Str(tree.Path("plain")));
  EXPECT_EQ(nullptr, FolderItemOpenAsVirtualVolume(plain));
  EXPECT_EQ(std::string(200, 'x'), ReadFile(tree.Path("plain")));
  RuntimeUnlockObject(plain);
  RuntimeObject* locked = FolderItemNewWithImp(new UnwritableImp(true));
  EXPECT_EQ(nullptr, FolderItemCreateVirtualVolume(locked));
  RuntimeUnlockObject(locked);
}

TEST_F(VirtualItems, AReadOnlyHostStillOpens) {
  Make(Root(), "kept", false);
  // The item from Make died with its statement, so these are the last references: the volume is
  // written and closed while the host file can still be written.
  RuntimeUnlockObject(root);
  RuntimeUnlockObject(volume);
  chmod(tree.Path("volume").c_str(), 0444);
  volume = FolderItemOpenAsVirtualVolume(host);
  ASSERT_NE(nullptr, volume);
  root = VirtVolRootGetter(volume, 0);
  EXPECT_EQ("abc", Read(Child(Root(), "kept").get()));
}

}  // namespace
