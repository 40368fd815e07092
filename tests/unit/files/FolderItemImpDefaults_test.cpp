// The defaults that are whole algorithms on the other operations: copy
// through streams, move, recursive delete, the write test, file URLs, and
// the task that deletes what could not be deleted at once. They run here on
// Unix items, called as the base class's own.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include "FilesTestSupport.h"
#include "files/imp/FileURL.h"
#include "files/imp/TempFileDeleter.h"
#include "runtime/tasks/BackgroundTask.h"

namespace {

std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = opendir(folder.c_str());
  if (!dir) return names;
  while (struct dirent* e = readdir(dir))
    if (strcmp(e->d_name, ".") && strcmp(e->d_name, "..")) names.push_back(e->d_name);
  closedir(dir);
  return names;
}

time_t ModifiedAt(const std::string& path) {
  struct stat info;
  stat(path.c_str(), &info);
  return info.st_mtime;
}

void SetModified(const std::string& path, time_t when) {
  struct utimbuf times = {when, when};
  utime(path.c_str(), &times);
}

TEST(FolderItemImpDefaults, StreamCopyAndMove) {
  TempTree tree;
  std::string big(10000, '\0');
  for (size_t i = 0; i < big.size(); ++i) big[i] = (char)(i * 7);
  WriteFile(tree.Path("big"), big);
  WriteFile(tree.Path("empty"), "");
  WriteFile(tree.Path("old"), "previous longer contents");
  mkdir(tree.Path("into").c_str(), 0755);
  auto source = Item(tree.Path("big"));
  auto old = Item(tree.Path("old"));
  EXPECT_TRUE(source->FolderItemImp::CopyFileTo(old.get()));
  EXPECT_EQ(ReadFile(tree.Path("old")), big);
  auto into = Item(tree.Path("into"));
  EXPECT_TRUE(source->FolderItemImp::CopyFileTo(into.get()));
  EXPECT_EQ(ReadFile(tree.Path("into/big")), big);
  auto empty = Item(tree.Path("empty"));
  auto emptyCopy = Item(tree.Path("empty copy"));
  EXPECT_TRUE(empty->FolderItemImp::CopyFileTo(emptyCopy.get()));
  EXPECT_TRUE(PathExists(tree.Path("empty copy")));
  EXPECT_EQ(ReadFile(tree.Path("empty copy")), "");
  // Onto itself: nothing happens.
  EXPECT_TRUE(source->FolderItemImp::CopyFileTo(source.get()));
  EXPECT_EQ(ReadFile(tree.Path("big")), big);
  // A missing source copies nothing.
  auto missing = Item(tree.Path("missing"));
  EXPECT_FALSE(missing->FolderItemImp::CopyFileTo(old.get()));
  EXPECT_EQ(ReadFile(tree.Path("old")), big);

  auto moved = Item(tree.Path("moved"));
  EXPECT_TRUE(source->FolderItemImp::MoveFileTo(moved.get()));
  EXPECT_EQ(ReadFile(tree.Path("moved")), big);
  EXPECT_FALSE(PathExists(tree.Path("big")));
}

TEST(FolderItemImpDefaults, DeleteTreeRemovesThreeLevelsAndNoLinkedFolder) {
  // The base's algorithm, and the Unix item's, which lists each folder once.
  for (bool base : {true, false}) {
    TempTree tree;
    for (const char* folder : {"top", "top/one", "top/one/two", "top/one/two/three", "outside"})
      mkdir(tree.Path(folder).c_str(), 0755);
    for (const char* file : {"top/f", "top/one/.g", "top/one/two/h i", "top/one/two/three/j",
                             "outside/keep"})
      WriteFile(tree.Path(file), file);
    // A link to a folder outside the tree, and one to a file outside.
    ASSERT_EQ(symlink(tree.Path("outside").c_str(), tree.Path("top/one/link").c_str()), 0);
    ASSERT_EQ(symlink("../../outside/keep", tree.Path("top/one/two/filelink").c_str()), 0);
    auto top = Item(tree.Path("top"));
    EXPECT_TRUE(base ? top->FolderItemImp::DeleteTree() : top->DeleteTree()) << base;
    EXPECT_FALSE(PathExists(tree.Path("top"))) << base;
    EXPECT_EQ(ReadFile(tree.Path("outside/keep")), "outside/keep") << base;
    // Not a folder: nothing to do.
    auto file = Item(tree.Path("outside/keep"));
    EXPECT_FALSE(base ? file->FolderItemImp::DeleteTree() : file->DeleteTree()) << base;
    EXPECT_TRUE(PathExists(tree.Path("outside/keep"))) << base;
  }
}

TEST(FolderItemImpDefaults, TheWriteTestOfAFolderLeavesNothingAndKeepsItsDate) {
  TempTree tree;
  mkdir(tree.Path("dir").c_str(), 0755);
  // Probe names already in use are left alone; the next free one is used.
  WriteFile(tree.Path("dir/$$TestFile$$"), "mine");
  WriteFile(tree.Path("dir/$$TestFile$$0"), "mine too");
  SetModified(tree.Path("dir"), 1000000000);
  auto dir = Item(tree.Path("dir"));
  EXPECT_TRUE(dir->FolderItemImp::IsWriteable());
  std::vector<std::string> names = Names(tree.Path("dir"));
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"$$TestFile$$", "$$TestFile$$0"}));
  EXPECT_EQ(ModifiedAt(tree.Path("dir")), 1000000000);
  EXPECT_EQ(ReadFile(tree.Path("dir/$$TestFile$$")), "mine");

  // A file that does not exist yet is tested through its folder.
  auto missing = Item(tree.Path("dir/new.txt"));
  EXPECT_TRUE(missing->FolderItemImp::IsWriteable());
  EXPECT_EQ(Names(tree.Path("dir")).size(), 2u);

  // A file: one byte written back in place, contents and date kept.
  WriteFile(tree.Path("file"), "contents");
  SetModified(tree.Path("file"), 1100000000);
  auto file = Item(tree.Path("file"));
  EXPECT_TRUE(file->FolderItemImp::IsWriteable());
  EXPECT_EQ(ReadFile(tree.Path("file")), "contents");
  EXPECT_EQ(ModifiedAt(tree.Path("file")), 1100000000);
  // An empty file has no byte to write back; its stream reports no error.
  WriteFile(tree.Path("empty"), "");
  EXPECT_TRUE(Item(tree.Path("empty"))->FolderItemImp::IsWriteable());
  // No folder at all: not writeable.
  EXPECT_FALSE(Item(tree.Path("no/such/file"))->FolderItemImp::IsWriteable());
}

TEST(FolderItemImpDefaults, FileURLsAndBack) {
  TempTree tree;
  mkdir(tree.Path("x y").c_str(), 0755);
  auto folder = Item(tree.Path("x y"));
  std::string url = Text(folder->GetURLPath());
  EXPECT_EQ(url, "file:///" + tree.root() + "/x%20y/");
  EXPECT_EQ(Text(FileURLToPath(Str(url), '/')), tree.Path("x y/"));

  struct Case {
    std::string path, url;
  } cases[] = {
      {"/tmp/", "file:////tmp/"},
      {"/", "file:////"},
      {"/no such/caf\xC3\xA9;#?.txt", "file:////no%20such/caf%C3%A9%3B%23%3F.txt"},
  };
  for (const Case& c : cases) {
    auto item = Item(c.path);
    EXPECT_EQ(Text(item->GetURLPath()), c.url) << c.path;
    EXPECT_EQ(Text(FileURLToPath(Str(c.url), '/')), c.path) << c.url;
    std::unique_ptr<FolderItemImp> back(FolderItemImpUnixFromURL(Str(c.url)));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(Text(back->GetPath()), c.path);
  }
  // Not file URLs, or not a path that a file can have.
  for (const char* text : {"http://host/x", "file:", "file://", "file://x", "FILE:", "/tmp/x",
                           "file:////tmp/a%00b"})
    EXPECT_EQ(FileURLToPath(Str(text), '/').Length(), 0) << text;
  EXPECT_EQ(Text(FileURLToPath(Str("FILE:////tmp/a"), '/')), "/tmp/a");
  EXPECT_EQ(Text(FileURLToPath(Str("file:////tmp/a/b"), ':')), ":tmp:a:b");
  EXPECT_EQ(FolderItemImpUnixFromURL(Str("http://x")), nullptr);
}

TEST(FolderItemImpDefaults, TheDeleterTriesUntilTheFileIsGone) {
  TempTree tree;
  mkdir(tree.Path("held").c_str(), 0755);
  WriteFile(tree.Path("held/inside"), "x");  // a folder that is not empty cannot go
  int32_t tasks = BackgroundTaskCount();
  TempFileDeleter* deleter = new TempFileDeleter(Item(tree.Path("held")).release());
  EXPECT_EQ(BackgroundTaskCount(), tasks + 1);
  EXPECT_EQ(deleter->period, 10);
  deleter->Service();
  EXPECT_EQ(BackgroundTaskCount(), tasks + 1);
  EXPECT_TRUE(PathExists(tree.Path("held")));
  remove(tree.Path("held/inside").c_str());
  deleter->Service();  // deletes the folder and the task
  EXPECT_EQ(BackgroundTaskCount(), tasks);
  EXPECT_FALSE(PathExists(tree.Path("held")));

  // A file that went by itself ends the task too.
  WriteFile(tree.Path("gone"), "x");
  deleter = new TempFileDeleter(Item(tree.Path("gone")).release());
  remove(tree.Path("gone").c_str());
  deleter->Service();
  EXPECT_EQ(BackgroundTaskCount(), tasks);
}

}  // namespace
