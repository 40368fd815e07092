// Plug-ins call the file-system side of a FolderItem by slot number: every
// virtual function must stand where the record header says.
#include <gtest/gtest.h>
#include <string.h>

#include "FilesTestSupport.h"
#include "files/folderitem/FolderItem.h"
#include "files/imp/FolderItemImpRecord.h"

namespace {

// The slot of a virtual member function: in the Itanium C++ ABI a pointer
// to one holds 1 + its byte offset in the table.
template <typename F>
int32_t SlotOf(F member) {
  // In this ABI a pointer to member function is two words: the function's address or table offset,
  // then an adjustment of the object pointer. On a compiler with another layout this stops the
  // build instead of yielding wrong slots.
  static_assert(sizeof(F) == 2 * sizeof(ptrdiff_t), "pointer to member function");
  ptrdiff_t words[2];
  // C++ has no cast from such a pointer to an integer, so its bytes are copied out. Only the first
  // word is used.
  memcpy(words, &member, sizeof words);
  // The low bit marks a virtual function; for any other the word holds its address, which is even.
  // The check is EXPECT because ASSERT cannot be used in a function that returns a value.
  EXPECT_EQ(words[0] & 1, 1) << "not virtual";
  // Undoes the 1 + offset: with pointers of 8 bytes, a word of 41 means offset 40, which is slot
  // 5. Slot 0 is the entry that the object's table pointer points at.
  return (int32_t)((words[0] - 1) / (ptrdiff_t)sizeof(void*));
}

// The slot numbers are a binary contract: a virtual function inserted between two others moves all
// later ones by one, and plug-ins built with the earlier numbers would then call the wrong
// operation. New functions therefore belong behind the last slot, with the header and this table
// changed along with them. The listed functions cannot be overloaded either, because SlotOf could
// not deduce which one is meant.
TEST(FolderItemImpSlots, EveryOperationStandsInItsSlot) {
  using I = FolderItemImp;
  // Both numbers are kept beside the name, so that a mismatch names the operation that moved.
  struct Row {
    int32_t actual, expected;
    const char* name;
  } rows[] = {
      {SlotOf(&I::Assign), QN_IMP_SLOT_ASSIGN, "Assign"},
      {SlotOf(&I::Clone), QN_IMP_SLOT_CLONE, "Clone"},
      {SlotOf(&I::Exists), QN_IMP_SLOT_EXISTS, "Exists"},
      {SlotOf(&I::IsAlias), QN_IMP_SLOT_IS_ALIAS, "IsAlias"},
      {SlotOf(&I::IsDirectory), QN_IMP_SLOT_IS_DIRECTORY, "IsDirectory"},
      {SlotOf(&I::IsVirtual), QN_IMP_SLOT_IS_VIRTUAL, "IsVirtual"},
      {SlotOf(&I::IsSpareFlag), QN_IMP_SLOT_IS_SPARE_FLAG, "IsSpareFlag"},
      {SlotOf(&I::GetName), QN_IMP_SLOT_GET_NAME, "GetName"},
      {SlotOf(&I::SetName), QN_IMP_SLOT_SET_NAME, "SetName"},
      {SlotOf(&I::GetPath), QN_IMP_SLOT_GET_PATH, "GetPath"},
      {SlotOf(&I::GetDisplayName), QN_IMP_SLOT_GET_DISPLAY_NAME, "GetDisplayName"},
      {SlotOf(&I::SetDisplayName), QN_IMP_SLOT_SET_DISPLAY_NAME, "SetDisplayName"},
      {SlotOf(&I::GetExtensionVisible), QN_IMP_SLOT_GET_EXTENSION_VISIBLE, "GetExtensionVisible"},
      {SlotOf(&I::SetExtensionVisible), QN_IMP_SLOT_SET_EXTENSION_VISIBLE, "SetExtensionVisible"},
      {SlotOf(&I::GetPermissions), QN_IMP_SLOT_GET_PERMISSIONS, "GetPermissions"},
      {SlotOf(&I::SetPermissions), QN_IMP_SLOT_SET_PERMISSIONS, "SetPermissions"},
      {SlotOf(&I::SetOwner), QN_IMP_SLOT_SET_OWNER, "SetOwner"},
      {SlotOf(&I::GetOwner), QN_IMP_SLOT_GET_OWNER, "GetOwner"},
      {SlotOf(&I::SetGroup), QN_IMP_SLOT_SET_GROUP, "SetGroup"},
      {SlotOf(&I::GetGroup), QN_IMP_SLOT_GET_GROUP, "GetGroup"},
      {SlotOf(&I::IsVisible), QN_IMP_SLOT_IS_VISIBLE, "IsVisible"},
      {SlotOf(&I::SetVisible), QN_IMP_SLOT_SET_VISIBLE, "SetVisible"},
      {SlotOf(&I::IsLocked), QN_IMP_SLOT_IS_LOCKED, "IsLocked"},
      {SlotOf(&I::SetLocked), QN_IMP_SLOT_SET_LOCKED, "SetLocked"},
      {SlotOf(&I::GetType), QN_IMP_SLOT_GET_TYPE, "GetType"},
      {SlotOf(&I::GetSaveInfo), QN_IMP_SLOT_GET_SAVE_INFO, "GetSaveInfo"},
      {SlotOf(&I::GetShellPath), QN_IMP_SLOT_GET_SHELL_PATH, "GetShellPath"},
      {SlotOf(&I::GetURLPath), QN_IMP_SLOT_GET_URL_PATH, "GetURLPath"},
      {SlotOf(&I::GetMacType), QN_IMP_SLOT_GET_MAC_TYPE, "GetMacType"},
      {SlotOf(&I::SetMacType), QN_IMP_SLOT_SET_MAC_TYPE, "SetMacType"},
      {SlotOf(&I::GetMacCreator), QN_IMP_SLOT_GET_MAC_CREATOR, "GetMacCreator"},
      {SlotOf(&I::SetMacCreator), QN_IMP_SLOT_SET_MAC_CREATOR, "SetMacCreator"},
      {SlotOf(&I::GetCreationDate), QN_IMP_SLOT_GET_CREATION_DATE, "GetCreationDate"},
      {SlotOf(&I::SetCreationDate), QN_IMP_SLOT_SET_CREATION_DATE, "SetCreationDate"},
      {SlotOf(&I::GetModificationDate), QN_IMP_SLOT_GET_MODIFICATION_DATE, "GetModificationDate"},
      {SlotOf(&I::SetModificationDate), QN_IMP_SLOT_SET_MODIFICATION_DATE, "SetModificationDate"},
      {SlotOf(&I::GetVRefNum), QN_IMP_SLOT_GET_VREFNUM, "GetVRefNum"},
      {SlotOf(&I::GetDirID), QN_IMP_SLOT_GET_DIRID, "GetDirID"},
      {SlotOf(&I::GetSpareValueA), QN_IMP_SLOT_GET_SPARE_VALUE_A, "GetSpareValueA"},
      {SlotOf(&I::GetSpareValueB), QN_IMP_SLOT_GET_SPARE_VALUE_B, "GetSpareValueB"},
      {SlotOf(&I::IsReadable), QN_IMP_SLOT_IS_READABLE, "IsReadable"},
      {SlotOf(&I::IsWriteable), QN_IMP_SLOT_IS_WRITEABLE, "IsWriteable"},
      {SlotOf(&I::GetLength), QN_IMP_SLOT_GET_LENGTH, "GetLength"},
      {SlotOf(&I::SetLength), QN_IMP_SLOT_SET_LENGTH, "SetLength"},
      {SlotOf(&I::GetResourceForkLength), QN_IMP_SLOT_GET_RESOURCE_FORK_LENGTH,
       "GetResourceForkLength"},
      {SlotOf(&I::OpenStream), QN_IMP_SLOT_OPEN_STREAM, "OpenStream"},
      {SlotOf(&I::GetSpareValueC), QN_IMP_SLOT_GET_SPARE_VALUE_C, "GetSpareValueC"},
      {SlotOf(&I::GetParent), QN_IMP_SLOT_GET_PARENT, "GetParent"},
      {SlotOf(&I::FindFolder), QN_IMP_SLOT_FIND_FOLDER, "FindFolder"},
      {SlotOf(&I::GetCount), QN_IMP_SLOT_GET_COUNT, "GetCount"},
      {SlotOf(&I::GetItem), QN_IMP_SLOT_GET_ITEM, "GetItem"},
      {SlotOf(&I::GetChild), QN_IMP_SLOT_GET_CHILD, "GetChild"},
      {SlotOf(&I::ResolveAlias), QN_IMP_SLOT_RESOLVE_ALIAS, "ResolveAlias"},
      {SlotOf(&I::SpareHook), QN_IMP_SLOT_SPARE_HOOK, "SpareHook"},
      {SlotOf(&I::MakeExecutable), QN_IMP_SLOT_MAKE_EXECUTABLE, "MakeExecutable"},
      {SlotOf(&I::CreateAsFolder), QN_IMP_SLOT_CREATE_AS_FOLDER, "CreateAsFolder"},
      {SlotOf(&I::CreateFile), QN_IMP_SLOT_CREATE_FILE, "CreateFile"},
      {SlotOf(&I::Delete), QN_IMP_SLOT_DELETE, "Delete"},
      {SlotOf(&I::DeleteTree), QN_IMP_SLOT_DELETE_TREE, "DeleteTree"},
      {SlotOf(&I::CopyFileTo), QN_IMP_SLOT_COPY_FILE_TO, "CopyFileTo"},
      {SlotOf(&I::MoveFileTo), QN_IMP_SLOT_MOVE_FILE_TO, "MoveFileTo"},
      {SlotOf(&I::Launch), QN_IMP_SLOT_LAUNCH, "Launch"},
      {SlotOf(&I::GetSpareValueD), QN_IMP_SLOT_GET_SPARE_VALUE_D, "GetSpareValueD"},
      {SlotOf(&I::OpenStyledEditField), QN_IMP_SLOT_OPEN_STYLED_EDIT_FIELD, "OpenStyledEditField"},
      {SlotOf(&I::OpenAsPicture), QN_IMP_SLOT_OPEN_AS_PICTURE, "OpenAsPicture"},
      {SlotOf(&I::OpenAsMovie), QN_IMP_SLOT_OPEN_AS_MOVIE, "OpenAsMovie"},
      {SlotOf(&I::OpenAsSound), QN_IMP_SLOT_OPEN_AS_SOUND, "OpenAsSound"},
      {SlotOf(&I::OpenAsJPEG), QN_IMP_SLOT_OPEN_AS_JPEG, "OpenAsJPEG"},
      {SlotOf(&I::SaveAsPicture), QN_IMP_SLOT_SAVE_AS_PICTURE, "SaveAsPicture"},
      {SlotOf(&I::SaveAsJPEG), QN_IMP_SLOT_SAVE_AS_JPEG, "SaveAsJPEG"},
      {SlotOf(&I::SaveStyledEditField), QN_IMP_SLOT_SAVE_STYLED_EDIT_FIELD, "SaveStyledEditField"},
      {SlotOf(&FolderItemImpUnix::GetRelativePath), QN_IMP_SLOT_UNIX_GET_RELATIVE_PATH,
       "GetRelativePath"},
  };
  // Guards against an operation added without a row. The two slots taken off belong to the virtual
  // destructor, which fills two entries in this ABI and whose address C++ does not let one take.
  // The one added is the row for GetRelativePath, which lies beyond the base's slots.
  EXPECT_EQ(sizeof rows / sizeof rows[0], (size_t)(QN_IMP_SLOT_COUNT - 2 + 1));
  // EXPECT lets the loop go on after a mismatch, so one run shows all the operations that moved,
  // and the first of them points to the cause.
  for (const Row& row : rows) EXPECT_EQ(row.actual, row.expected) << row.name;

  // The table ends where the header says: the Unix item's one addition
  // follows the last slot of the base.
  EXPECT_EQ(SlotOf(&FolderItemImpUnix::GetRelativePath), QN_IMP_SLOT_COUNT);

  // The byte streams' first slots, which the same callers use.
  using M = RandomAccessMechanism;
  // These three are called by number as well, so their places in RandomAccessMechanism are as
  // fixed as those of the item's operations.
  EXPECT_EQ(SlotOf(&M::Read), QN_STREAM_SLOT_READ);
  EXPECT_EQ(SlotOf(&M::Write), QN_STREAM_SLOT_WRITE);
  EXPECT_EQ(SlotOf(&M::Close), QN_STREAM_SLOT_CLOSE);
}

// The record as a plug-in sees it: the error field behind the table, and
// the table's slots calling the operations.
TEST(FolderItemImpSlots, APlugInReachesTheOperationsThroughTheRecord) {
  TempTree tree;
  // Five bytes, the length that the slot call below must report.
  WriteFile(tree.Path("seen.txt"), "12345");
  RuntimeObject* object = FolderItemFromPath(tree.Path("seen.txt").c_str());
  ASSERT_NE(object, nullptr);
  // The pointer is borrowed: imp belongs to the object, so the test unlocks the object and never
  // deletes imp. A null object is allowed and gives null.
  FolderItemImp* imp = FolderItemGetImp(object);
  ASSERT_NE(imp, nullptr);
  EXPECT_EQ(FolderItemGetImp(nullptr), nullptr);
  // This view works because the object begins with its table pointer, followed directly by
  // lastError, just as the record lays them out. A field placed before lastError, or a base class
  // put in front, would shift the two apart without any compiler error.
  auto* record = reinterpret_cast<FolderItemImpRecord*>(imp);
  // In this ABI a member function takes its object as a hidden first argument, so a slot can be
  // called as a plain function that gets imp there. The return type must match that of the
  // operation, since the cast turns off the compiler's checking.
  typedef int32_t (*LengthSlot)(FolderItemImp*);
  typedef bool (*BoolSlot)(FolderItemImp*);
  // The table is that of the object's real class, so the call lands in the Unix item's override
  // and returns the file's size; the base's own default would not know the file.
  EXPECT_EQ(((LengthSlot)record->slots[QN_IMP_SLOT_GET_LENGTH])(imp), 5);
  EXPECT_TRUE(((BoolSlot)record->slots[QN_IMP_SLOT_EXISTS])(imp));
  // Written through the class and read through the record, which shows that both names mean the
  // same memory.
  imp->lastError = 77;
  EXPECT_EQ(record->lastError, 77);
  string path = string::Adopt(fileAbsolutePathGetter(object, 0));
  EXPECT_EQ(Text(path), tree.Path("seen.txt"));
  // Stands last because imp and record point into what the object holds and must not be used once
  // it is unlocked.
  RuntimeUnlockObject(object);
}

TEST(FolderItemImpSlots, TheBaseAnswersItsDefaults) {
  // The base is not abstract: a side overrides just what it supports, as RecordingImp does in the
  // FolderItem tests, and inherits these answers for the rest. Changing a default changes every
  // side that relies on it.
  FolderItemImp base;
  EXPECT_FALSE(base.Exists());
  EXPECT_FALSE(base.IsDirectory());
  EXPECT_EQ(base.GetName().Length(), 0);
  // Even the empty name carries an encoding, ASCII, rather than none.
  EXPECT_EQ(base.GetName().Encoding(), (uint32_t)kEncodingASCII);
  EXPECT_EQ(base.GetMacType(), kUnknownFourCharCode);
  EXPECT_EQ(base.GetMacCreator(), kUnknownFourCharCode);
  // The spare operations do not share one default: A and C answer -1 but B answers 0, so they
  // cannot be folded into one.
  EXPECT_EQ(base.GetSpareValueA(), -1);
  EXPECT_EQ(base.GetSpareValueC(), -1);
  EXPECT_EQ(base.GetSpareValueB(), 0);
  // These three answer yes even though Exists answers no, so a caller must not take a readable
  // item for one that is there.
  EXPECT_TRUE(base.IsVisible());
  EXPECT_TRUE(base.IsReadable());
  EXPECT_TRUE(base.GetExtensionVisible());
  // The answer is the item itself and not a copy, so a caller that deletes both the item and the
  // result has to compare the pointers first.
  EXPECT_EQ(base.ResolveAlias(), &base);
  EXPECT_EQ(base.GetModificationDate(), 0.0);
  EXPECT_FALSE(base.DeleteTree());  // not a folder
  // The clone belongs to the caller, hence the unique_ptr, and starts without an error.
  std::unique_ptr<FolderItemImp> clone(base.Clone());
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(clone->lastError, 0);
  // None of the calls above, not even the refused DeleteTree, leaves an error behind in the base.
  EXPECT_EQ(base.lastError, 0);
}

}  // namespace
