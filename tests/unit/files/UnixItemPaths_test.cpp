// Unix items: paths, names, parents, children and the folder listing.
#include <errno.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "FilesTestSupport.h"
#include "files/unix/ApplicationPath.h"
#include "files/unix/FolderItemImpUnix.h"

namespace {

TEST(UnixItemPaths, PathsAreCompletedAndFoldersEndWithASlash) {
  TempTree tree;
  mkdir(tree.Path("dir").c_str(), 0755);
  struct Case {
    std::string given, expected;
  } cases[] = {
      {"/tmp", "/tmp/"},
      {"/", "/"},
      {tree.Path("dir"), tree.Path("dir/")},
      {tree.Path("dir/"), tree.Path("dir/")},
      {tree.Path("missing.txt"), tree.Path("missing.txt")},
      // Relative paths count from the application's folder, not from the
      // working directory.
      {"docs/a.txt", ApplicationFolderPath() + "docs/a.txt"},
      {"", ApplicationFolderPath()},
  };
  // The slash depends on what is on disk: an existing folder gains one if it lacks it, while a
  // missing path stays as given. A missing file is no error at this point, so lastError stays 0 in
  // each case.
  for (const Case& c : cases) {
    auto item = Item(c.given);
    EXPECT_EQ(Text(item->GetPath()), c.expected) << c.given;
    EXPECT_EQ(item->lastError, 0) << c.given;
  }
  // The expected values above join file names directly to this path, which works only while it
  // ends with a slash.
  EXPECT_EQ(ApplicationFolderPath().back(), '/');
  EXPECT_EQ(ApplicationFolderPath().front(), '/');
}

TEST(UnixItemPaths, TheErrorFlagTellsAbsenceFromTrouble) {
  TempTree tree;
  WriteFile(tree.Path("file"), "x");
  struct Case {
    std::string path;
    bool flag;
  } cases[] = {
      {tree.Path("missing"), false},
      {tree.Path("file"), false},
      // A path through a file cannot be examined at all.
      {tree.Path("file/below"), true},
  };
  for (const Case& c : cases) {
    bool flag = false;
    // Built directly, not through the Item helper, to reach the constructor's error flag. The
    // system answers ENOENT for a plain missing name but ENOTDIR for a path that runs through a
    // file, and only the latter raises the flag.
    FolderItemImpUnix item(Str(c.path), &flag);
    EXPECT_EQ(flag, c.flag) << c.path;
  }
}

TEST(UnixItemPaths, NamesAndParents) {
  struct Case {
    std::string path, name, parent;
  } cases[] = {
      {"/usr/bin/", "bin", "/usr/"},
      {"/usr/bin/ls", "ls", "/usr/bin/"},
      {"/tmp/", "tmp", "/"},
      {"/no such/file name", "file name", "/no such/"},
  };
  for (const Case& c : cases) {
    // Names and parents come from the path's text, so "/no such/" need not exist. A trailing slash
    // does not count as an empty last part: "/usr/bin/" gives "bin" and "/usr/".
    auto item = Item(c.path);
    EXPECT_EQ(Text(item->GetName()), c.name) << c.path;
    EXPECT_EQ(Text(item->GetDisplayName()), c.name) << c.path;
    std::unique_ptr<FolderItemImp> parent(item->GetParent());
    ASSERT_NE(parent, nullptr) << c.path;
    EXPECT_EQ(Text(parent->GetPath()), c.parent) << c.path;
  }
  auto root = Item("/");
  // The root ends the walk upwards: its name is empty and its parent is null, so a loop over
  // parents must test for null.
  EXPECT_EQ(root->GetName().Length(), 0);
  EXPECT_EQ(root->GetParent(), nullptr);
  // Names of other systems keep their bytes, and say they are UTF-8.
  auto accented = Item("/tmp/caf\xC3\xA9.txt");
  EXPECT_EQ(Text(accented->GetName()), "caf\xC3\xA9.txt");
  EXPECT_EQ(accented->GetName().Encoding(), (uint32_t)kEncodingUTF8);
  // A path of plain ASCII bytes is labelled ASCII, not UTF-8.
  EXPECT_EQ(root->GetPath().Encoding(), (uint32_t)kEncodingASCII);
}

TEST(UnixItemPaths, ChildrenAndTheListing) {
  TempTree tree;
  mkdir(tree.Path("dir").c_str(), 0755);
  WriteFile(tree.Path("dir/a b"), "1");
  WriteFile(tree.Path("dir/.hidden"), "2");
  mkdir(tree.Path("dir/sub").c_str(), 0755);
  auto dir = Item(tree.Path("dir"));
  // Hidden entries count, while "." and ".." do not. The check is an ASSERT because the loop below
  // relies on exactly three items.
  ASSERT_EQ(dir->GetCount(), 3);
  // A set, because the system returns directory entries in no particular order.
  std::set<std::string> listed;
  for (int32_t i = 0; i < 3; ++i) {
    std::unique_ptr<FolderItemImp> child(dir->GetItem(i, true));
    ASSERT_NE(child, nullptr);
    listed.insert(Text(child->GetPath()));
  }
  EXPECT_EQ(listed, (std::set<std::string>{tree.Path("dir/a b"), tree.Path("dir/.hidden"),
                                           tree.Path("dir/sub/")}));
  // Valid indexes run from 0 to 2; one past the end and a negative index both give null.
  EXPECT_EQ(dir->GetItem(3, false), nullptr);
  EXPECT_EQ(dir->GetItem(-1, false), nullptr);

  std::unique_ptr<FolderItemImp> child(dir->GetChild(Str("a b"), 0));
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(Text(child->GetPath()), tree.Path("dir/a b"));
  // "." and ".." are worked out rather than appended, so the results are the folder itself and its
  // parent, with no dots left in the path.
  std::unique_ptr<FolderItemImp> self(dir->GetChild(Str("."), 0));
  EXPECT_EQ(Text(self->GetPath()), tree.Path("dir/"));
  std::unique_ptr<FolderItemImp> up(dir->GetChild(Str(".."), 0));
  EXPECT_EQ(Text(up->GetPath()), tree.root() + "/");
  // A file and a missing folder have no children.
  EXPECT_EQ(child->GetChild(Str("x"), 0), nullptr);
  EXPECT_EQ(Item(tree.Path("gone"))->GetChild(Str("x"), 0), nullptr);
  // A missing folder lists nothing and says why.
  auto gone = Item(tree.Path("gone/"));
  EXPECT_EQ(gone->GetCount(), 0);
  EXPECT_EQ(gone->lastError, ENOENT);
}

TEST(UnixItemPaths, RenamingNeverReplacesAnotherFile) {
  TempTree tree;
  WriteFile(tree.Path("a.txt"), "A");
  WriteFile(tree.Path("b.txt"), "B");
  mkdir(tree.Path("folder").c_str(), 0755);
  auto a = Item(tree.Path("a.txt"));
  // A plain rename would silently replace b.txt, so SetName has to refuse a name that is taken.
  // After the refusal both the file and the item's path are unchanged.
  EXPECT_FALSE(a->SetName(Str("b.txt")));
  EXPECT_EQ(a->lastError, EEXIST);
  EXPECT_EQ(ReadFile(tree.Path("b.txt")), "B");
  EXPECT_EQ(Text(a->GetPath()), tree.Path("a.txt"));

  EXPECT_TRUE(a->SetName(Str("c d.txt")));
  // The item follows its file to the new name, so the calls below can go on using the same object.
  EXPECT_EQ(Text(a->GetPath()), tree.Path("c d.txt"));
  EXPECT_EQ(ReadFile(tree.Path("c d.txt")), "A");
  auto folder = Item(tree.Path("folder"));
  EXPECT_TRUE(folder->SetName(Str("renamed")));
  // A renamed folder keeps its closing slash.
  EXPECT_EQ(Text(folder->GetPath()), tree.Path("renamed/"));

  // Visibility is the leading dot of the name.
  EXPECT_TRUE(a->IsVisible());
  // Hiding renames the file on disk, from "c d.txt" to ".c d.txt", and the item's path changes
  // with it.
  EXPECT_TRUE(a->SetVisible(false));
  EXPECT_EQ(Text(a->GetName()), ".c d.txt");
  EXPECT_FALSE(a->IsVisible());
  // Hiding again must not add a second dot; otherwise showing the file would remove just one and
  // the path check below would fail.
  EXPECT_TRUE(a->SetVisible(false));  // already hidden
  EXPECT_TRUE(a->SetVisible(true));
  EXPECT_EQ(Text(a->GetPath()), tree.Path("c d.txt"));
  EXPECT_TRUE(PathExists(tree.Path("c d.txt")));

  auto missing = Item(tree.Path("missing"));
  EXPECT_FALSE(missing->SetName(Str("other")));
  EXPECT_EQ(missing->lastError, ENOENT);
}

TEST(UnixItemPaths, CloneAndAssignCopyThePath) {
  auto item = Item("/tmp/some file");
  // Any nonzero value will do: it shows that a clone takes the path but starts with no error of
  // its own.
  item->lastError = 5;
  std::unique_ptr<FolderItemImp> clone(item->Clone());
  EXPECT_EQ(Text(clone->GetPath()), "/tmp/some file");
  EXPECT_EQ(clone->lastError, 0);
  auto other = Item("/");
  // Assign replaces the path the item had, here the root's.
  other->Assign(*item);
  EXPECT_EQ(Text(other->GetPath()), "/tmp/some file");
}

}  // namespace
