// A text field's whole text into a file and back through a real FolderItem:
// Unicode and a megabyte round trip, a Latin-1 file reads as its
// characters, and a write that cannot land (a full device, a place where
// nothing can be made) answers false with the reason, never success.
#include <gtest/gtest.h>

#include <errno.h>
#include <sys/xattr.h>

#include "DisplayCheck.h"
#include "FilesTestSupport.h"
#include "controls/EditControlFixtures.h"
#include "ui/controlbase/Control.h"
#include "files/folderitem/FolderItem.h"
#include "objects/core/RuntimeObject.h"
#include "objects/classes/DefinitionConverter.h"

namespace {

const EditPaneKind kOneLine{};
const EditPaneKind kMultiLine{true, false, true, false};
const EditPaneKind kStyled{true, true, true, false};

class EditFieldFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveDisplay()) GTEST_SKIP() << "no display";
    window = new EditTestWindow();
  }
  void TearDown() override {
    for (RuntimeObject* o : objects) RuntimeUnlockObject(o);
    if (window) window->Close();
  }
  // A control whose pane is a new edit pane of that kind.
  RuntimeObject* NewField(const EditPaneKind& kind) {
    int32_t n = (int32_t)objects.size();
    EditControlGTK* pane = EditControlGTKCreate(nullptr, window, 0, R(n, n, 200 + n, 100 + n),
                                                true, FontSpec(), kind);
    RuntimeObject* field = Keep(DefinitionNewInstance(RectControlClassDefinition()));
    ControlFieldsOf(field)->pane = pane;
    return field;
  }
  RuntimeObject* Keep(RuntimeObject* o) {
    objects.push_back(o);
    return o;
  }
  RuntimeObject* Item(const std::string& path) { return Keep(FolderItemFromPath(path.c_str())); }
  EditControlGTK* Pane(RuntimeObject* field) {
    return static_cast<EditControlGTK*>(ControlPane(field));
  }
  bool Save(RuntimeObject* item, RuntimeObject* field) {
    return FolderItemGetImp(item)->SaveStyledEditField(field);
  }
  bool Open(RuntimeObject* item, RuntimeObject* field) {
    return FolderItemGetImp(item)->OpenStyledEditField(field);
  }

  EditTestWindow* window = nullptr;
  std::vector<RuntimeObject*> objects;
  TempTree tree;
};

TEST_F(EditFieldFiles, UnicodeAndAMegabyteRoundTripThroughAFolderItem) {
  RuntimeObject* field = NewField(kMultiLine);
  RuntimeObject* item = Item(tree.Path("small.txt"));
  Pane(field)->SetText(UTF8("\xC3\xA9\xE2\x82\xAC"));  // "é€"
  FolderItemSaveStyledEditField(item, field);  // as compiled code calls it
  EXPECT_EQ("\xC3\xA9\xE2\x82\xAC", ReadFile(tree.Path("small.txt")));
  RuntimeObject* entry = NewField(kOneLine);
  FolderItemOpenStyledEditField(item, entry);
  EXPECT_EQ("\xC3\xA9\xE2\x82\xAC", Bytes(Pane(entry)->GetText(kEncodingUTF8)));

  std::string big;
  for (int line = 0; big.size() < (1u << 20); ++line)
    big += "line " + std::to_string(line) + ": d\xC3\xA9j\xC3\xA0 vu \xE2\x82\xAC\n";
  Pane(field)->SetText(UTF8(big));
  RuntimeObject* bigItem = Item(tree.Path("big.txt"));
  ASSERT_TRUE(Save(bigItem, field));
  EXPECT_EQ(big.size(), ReadFile(tree.Path("big.txt")).size());
  RuntimeObject* again = NewField(kMultiLine);
  ASSERT_TRUE(Open(bigItem, again));
  EXPECT_TRUE(big == Bytes(Pane(again)->GetText(kEncodingUTF8))) << "the megabyte comes back";

  // An empty file gives an empty field.
  WriteFile(tree.Path("empty.txt"), "");
  EXPECT_TRUE(Open(Item(tree.Path("empty.txt")), again));
  EXPECT_EQ(0, Pane(again)->GetTextLength());
}

TEST_F(EditFieldFiles, ALatin1FileReadsAsItsCharacters) {
  WriteFile(tree.Path("latin1.txt"), "caf\xE9 d\xE9j\xE0 \xA9 2024");
  RuntimeObject* field = NewField(kMultiLine);
  ASSERT_TRUE(Open(Item(tree.Path("latin1.txt")), field));
  EXPECT_EQ("caf\xC3\xA9 d\xC3\xA9j\xC3\xA0 \xC2\xA9 2024",
            Bytes(Pane(field)->GetText(kEncodingUTF8)));
}

TEST_F(EditFieldFiles, AWriteThatCannotLandAnswersFalseWithItsReason) {
  RuntimeObject* field = NewField(kMultiLine);
  Pane(field)->SetText(string("nowhere to go"));

  // A full device takes the file but not its bytes: the close tells.
  RuntimeObject* full = Item("/dev/full");
  EXPECT_FALSE(Save(full, field));
  EXPECT_EQ(ENOSPC, FolderItemGetLastError(full, 0));

  // Nothing can be made there, whoever asks.
  RuntimeObject* nowhere = Item("/proc/qn-edit-field-test.txt");
  EXPECT_FALSE(Save(nowhere, field));
  EXPECT_NE(0, FolderItemGetLastError(nowhere, 0));

  // Reading what is not there leaves the text as it was.
  EXPECT_FALSE(Open(Item(tree.Path("missing.txt")), field));
  EXPECT_EQ("nowhere to go", Bytes(Pane(field)->GetText(kEncodingUTF8)));
}

// The file holds the text alone; the styles go beside it and come back
// into a styled field, as long as the file still holds the text they were
// saved with.
TEST_F(EditFieldFiles, AStyledFieldKeepsItsStylesBesideItsText) {
  RuntimeObject* field = NewField(kStyled);
  EditControlGTK* pane = Pane(field);
  pane->SetText(string("abcdef"));
  pane->SetRangeBold(2, 2, true);
  pane->SetRangeColor(0, 1, 0xFF0000);
  pane->SetRangeFont(4, 2, string("Monospace"));
  std::string styles = Bytes(pane->GetTextStyleData());
  RuntimeObject* item = Item(tree.Path("styled.txt"));
  ASSERT_TRUE(Save(item, field));
  EXPECT_EQ("abcdef", ReadFile(tree.Path("styled.txt")));

  RuntimeObject* again = NewField(kStyled);
  ASSERT_TRUE(Open(item, again));
  EXPECT_EQ("abcdef", Bytes(Pane(again)->GetText(kEncodingUTF8)));
  EXPECT_EQ(styles, Bytes(Pane(again)->GetTextStyleData()));
  EXPECT_EQ(pane->GetStyleRunCount(), Pane(again)->GetStyleRunCount());

  RuntimeObject* unstyled = NewField(kMultiLine);
  ASSERT_TRUE(Open(item, unstyled));
  EXPECT_EQ("abcdef", Bytes(Pane(unstyled)->GetText(kEncodingUTF8)));

  // Another program changed the text: the styles no longer belong to it.
  WriteFile(tree.Path("styled.txt"), "abcdefg");
  RuntimeObject* changed = NewField(kStyled);
  ASSERT_TRUE(Open(item, changed));
  EXPECT_EQ(1, Pane(changed)->GetStyleRunCount());

  // Saved from a field without styles, the file keeps none.
  Pane(unstyled)->SetText(string("plain"));
  ASSERT_TRUE(Save(item, unstyled));
  EXPECT_GT(0, getxattr(tree.Path("styled.txt").c_str(), "user.textstyledata", nullptr, 0));
}

// A styled save to a link another user planted in a folder everyone may
// write changes neither the text nor the style attribute of the link's
// target: the save is refused with EACCES. Only root can make another
// user's link.
TEST_F(EditFieldFiles, AStyledSaveThroughAPlantedLinkTouchesNothing) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can make a link of another user";
  mkdir(tree.Path("shared").c_str(), 0755);
  chmod(tree.Path("shared").c_str(), 01777);
  WriteFile(tree.Path("victim.txt"), "victim");
  const char kOld[] = "old styles";
  bool attributes =
      setxattr(tree.Path("victim.txt").c_str(), "user.textstyledata", kOld, sizeof kOld, 0) == 0;
  ASSERT_EQ(symlink("../victim.txt", tree.Path("shared/planted").c_str()), 0);
  ASSERT_EQ(lchown(tree.Path("shared/planted").c_str(), 65534, 65534), 0);

  RuntimeObject* field = NewField(kStyled);
  Pane(field)->SetText(string("abc"));
  Pane(field)->SetRangeBold(0, 1, true);
  RuntimeObject* item = Item(tree.Path("shared/planted"));
  EXPECT_FALSE(Save(item, field));
  EXPECT_EQ(EACCES, FolderItemGetImp(item)->lastError);
  EXPECT_EQ("victim", ReadFile(tree.Path("victim.txt")));
  if (attributes) {
    char value[64] = {0};
    EXPECT_EQ((ssize_t)sizeof kOld,
              getxattr(tree.Path("victim.txt").c_str(), "user.textstyledata", value, sizeof value));
    EXPECT_STREQ(kOld, value);
  }
}

TEST_F(EditFieldFiles, WithoutAnEditPaneNothingIsReadOrWritten) {
  WriteFile(tree.Path("text.txt"), "text");
  RuntimeObject* item = Item(tree.Path("text.txt"));
  RuntimeObject* bare = Keep(DefinitionNewInstance(RectControlClassDefinition()));
  EXPECT_FALSE(Open(item, bare));
  EXPECT_FALSE(Save(item, bare));
  EXPECT_FALSE(Open(item, nullptr));
  EXPECT_FALSE(Save(item, item)) << "not a control";
  EXPECT_EQ("text", ReadFile(tree.Path("text.txt")));
}

}  // namespace
