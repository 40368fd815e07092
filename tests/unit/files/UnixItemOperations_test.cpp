// What Unix items do to files: names that a shell would read as commands
// stay names, copies and moves keep their contents, launched programs run
// on their own, links resolve beside themselves.
#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include "FilesTestSupport.h"

namespace {

// Names that a shell would split, expand or run.
const char* const kHostileNames[] = {
    "a b'c$(touch x).txt", "back\\slash \"quoted\"", "semi;colon|pipe*star",
    "`touch x`", "line\nfeed", "-starts-with-a-dash", "&& touch x &",
};

// Waits (a minute at most) until the file holds a whole record: its
// writer ends it with "|".
bool WaitFor(const std::string& path) {
  auto whole = [&] {
    std::string text = PathExists(path) ? ReadFile(path) : std::string();
    return !text.empty() && text.back() == '|';
  };
  for (int i = 0; i < 3000 && !whole(); ++i) usleep(20000);
  return whole();
}

void WriteThroughStream(FolderItemImp* item, const std::string& bytes) {
  std::unique_ptr<RandomAccessMechanism> stream(item->CreateFile(Str("")));
  ASSERT_NE(stream, nullptr);
  EXPECT_TRUE(stream->Write(bytes.data(), (int32_t)bytes.size()));
  stream->Close();
}

TEST(UnixItemOperations, HostileNamesAreCreatedCopiedAndMovedAsNames) {
  TempTree tree;
  mkdir(tree.Path("copies").c_str(), 0755);
  mkdir(tree.Path("moved").c_str(), 0755);
  for (const char* name : kHostileNames) {
    std::string contents = std::string("contents of ") + name;
    auto item = Item(tree.Path(name));
    WriteThroughStream(item.get(), contents);
    ASSERT_TRUE(item->Exists()) << name;
    EXPECT_EQ(ReadFile(tree.Path(name)), contents);

    // Into a folder, and onto a named file.
    auto copies = Item(tree.Path("copies"));
    EXPECT_TRUE(item->CopyFileTo(copies.get())) << name;
    EXPECT_EQ(ReadFile(tree.Path("copies/") + name), contents) << name;
    auto copy = Item(tree.Path(std::string("copy of ") + name));
    EXPECT_TRUE(item->CopyFileTo(copy.get())) << name;
    EXPECT_EQ(ReadFile(tree.Path(std::string("copy of ") + name)), contents) << name;

    auto moved = Item(tree.Path("moved"));
    EXPECT_TRUE(copy->MoveFileTo(moved.get())) << name;
    EXPECT_EQ(ReadFile(tree.Path("moved/copy of ") + name), contents) << name;
    EXPECT_FALSE(PathExists(tree.Path(std::string("copy of ") + name))) << name;
  }
  // No shell ran any of it.
  EXPECT_FALSE(PathExists(tree.Path("x")));
  EXPECT_FALSE(PathExists("x"));
  EXPECT_FALSE(PathExists(tree.Path("copies/x")));
}

TEST(UnixItemOperations, CopiesThatWouldLoseDataAreRefused) {
  TempTree tree;
  WriteFile(tree.Path("file"), "precious");
  mkdir(tree.Path("dir").c_str(), 0755);
  auto file = Item(tree.Path("file"));
  // Onto itself, through another item of the same path: no truncation.
  auto same = Item(tree.Path("file"));
  EXPECT_FALSE(file->CopyFileTo(same.get()));
  EXPECT_EQ(file->lastError, EINVAL);
  EXPECT_EQ(ReadFile(tree.Path("file")), "precious");
  // A folder is not copied (as cp without -r).
  auto dir = Item(tree.Path("dir"));
  auto target = Item(tree.Path("target"));
  EXPECT_FALSE(dir->CopyFileTo(target.get()));
  EXPECT_EQ(dir->lastError, EISDIR);
  // Missing source: its error.
  auto missing = Item(tree.Path("missing"));
  EXPECT_FALSE(missing->CopyFileTo(target.get()));
  EXPECT_EQ(missing->lastError, ENOENT);
  EXPECT_FALSE(missing->MoveFileTo(target.get()));
  EXPECT_EQ(missing->lastError, ENOENT);
  // A folder moves whole.
  WriteFile(tree.Path("dir/inner"), "in");
  EXPECT_TRUE(dir->MoveFileTo(target.get()));
  EXPECT_EQ(ReadFile(tree.Path("target/inner")), "in");
}

TEST(UnixItemOperations, MovesAcrossFileSystems) {
  TempTree tree;
  TempTree other("/dev/shm");
  struct stat here, there;
  if (other.root().empty() || stat(tree.root().c_str(), &here) != 0 ||
      stat(other.root().c_str(), &there) != 0 || here.st_dev == there.st_dev)
    GTEST_SKIP() << "no second file system to move to";
  mkdir(tree.Path("dir 'q'").c_str(), 0755);
  WriteFile(tree.Path("dir 'q'/inner $(touch x)"), "inner");
  WriteFile(tree.Path("a b;c"), "file");
  // A file moved by copying keeps its permission bits and times.
  chmod(tree.Path("a b;c").c_str(), 0640);
  struct timespec times[2] = {{1000000000, 0}, {1100000000, 0}};
  utimensat(AT_FDCWD, tree.Path("a b;c").c_str(), times, 0);
  auto destination = Item(other.root());
  auto dir = Item(tree.Path("dir 'q'"));
  auto file = Item(tree.Path("a b;c"));
  EXPECT_TRUE(file->MoveFileTo(destination.get()));
  EXPECT_TRUE(dir->MoveFileTo(destination.get()));
  EXPECT_EQ(ReadFile(other.Path("a b;c")), "file");
  struct stat moved;
  ASSERT_EQ(stat(other.Path("a b;c").c_str(), &moved), 0);
  EXPECT_EQ(moved.st_mode & 07777, 0640u);
  EXPECT_EQ(moved.st_mtime, 1100000000);
  EXPECT_EQ(ReadFile(other.Path("dir 'q'/inner $(touch x)")), "inner");
  EXPECT_FALSE(PathExists(tree.Path("a b;c")));
  EXPECT_FALSE(PathExists(tree.Path("dir 'q'")));
  EXPECT_FALSE(PathExists(tree.Path("x")));
  EXPECT_FALSE(PathExists(other.Path("x")));
}

TEST(UnixItemOperations, LaunchStartsWithoutWaitingAndLeavesNoChild) {
  TempTree tree;
  // The program records its arguments once it is let go (or after ten
  // seconds): a Launch that waited for it would find them written.
  std::string script = tree.Path("run me $(touch x); ok");
  WriteFile(script,
            "#!/bin/sh\ni=0\nwhile [ ! -e \"$0.go\" ] && [ $i -lt 200 ]; do sleep 0.05; "
            "i=$((i+1)); done\nprintf '%s|' \"$@\" > \"$0.args\"\n");
  chmod(script.c_str(), 0755);
  auto program = Item(script);
  EXPECT_TRUE(program->Launch(Str("one arg; `touch x` 'q' \"d\" \\ *"), true));
  EXPECT_FALSE(PathExists(script + ".args")) << "Launch waited for the program";
  // Nothing of ours is left to reap: the program is not our child.
  int status;
  EXPECT_EQ(waitpid(-1, &status, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
  WriteFile(script + ".go", "");
  ASSERT_TRUE(WaitFor(script + ".args"));
  EXPECT_EQ(ReadFile(script + ".args"), "one arg; `touch x` 'q' \"d\" \\ *|");
  EXPECT_FALSE(PathExists(tree.Path("x")));

  // Without parameters the program gets none.
  std::remove((script + ".args").c_str());
  EXPECT_TRUE(program->Launch(Str(""), true));
  ASSERT_TRUE(WaitFor(script + ".args"));
  EXPECT_EQ(ReadFile(script + ".args"), "|");

  // What cannot run says so.
  WriteFile(tree.Path("document"), "text");
  auto document = Item(tree.Path("document"));
  EXPECT_FALSE(document->Launch(Str(""), true));
  EXPECT_EQ(document->lastError, EACCES);
  auto missing = Item(tree.Path("missing"));
  EXPECT_FALSE(missing->Launch(Str(""), true));
  EXPECT_EQ(missing->lastError, ENOENT);
}

TEST(UnixItemOperations, CreateDeleteAndStreams) {
  TempTree tree;
  auto folder = Item(tree.Path("new folder"));
  EXPECT_TRUE(folder->CreateAsFolder());
  EXPECT_EQ(Text(folder->GetPath()), tree.Path("new folder/"));
  // Again: the error, and the path still ends with "/".
  auto again = Item(tree.Path("new folder"));
  again->nativePath = Str(tree.Path("new folder"));
  EXPECT_FALSE(again->CreateAsFolder());
  EXPECT_EQ(again->lastError, EEXIST);
  EXPECT_EQ(Text(again->GetPath()), tree.Path("new folder/"));

  auto file = Item(tree.Path("new folder/f"));
  WriteThroughStream(file.get(), "abc");
  std::unique_ptr<RandomAccessMechanism> read(file->OpenStream(true, false));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->GetLength(), 3);
  EXPECT_FALSE(read->Write("x", 1));  // opened for reading only
  read.reset();
  EXPECT_EQ(file->GetLength(), 3);
  EXPECT_TRUE(file->SetLength(1));
  EXPECT_EQ(ReadFile(tree.Path("new folder/f")), "a");
  auto missing = Item(tree.Path("missing"));
  EXPECT_EQ(missing->OpenStream(true, false), nullptr);
  EXPECT_EQ(missing->lastError, ENOENT);

  EXPECT_FALSE(folder->Delete());  // not empty
  EXPECT_EQ(folder->lastError, ENOTEMPTY);
  EXPECT_TRUE(file->Delete());
  EXPECT_TRUE(folder->Delete());
  EXPECT_FALSE(PathExists(tree.Path("new folder")));
  EXPECT_FALSE(file->Delete());
  EXPECT_EQ(file->lastError, ENOENT);
}

TEST(UnixItemOperations, LinksResolveBesideThemselvesAndGoThemselves) {
  TempTree tree;
  mkdir(tree.Path("dir").c_str(), 0755);
  mkdir(tree.Path("target dir").c_str(), 0755);
  WriteFile(tree.Path("dir/target.txt"), "t");
  WriteFile(tree.Path("target dir/kept"), "k");
  ASSERT_EQ(symlink("target.txt", tree.Path("dir/rel").c_str()), 0);
  ASSERT_EQ(symlink(tree.Path("dir/target.txt").c_str(), tree.Path("abs").c_str()), 0);
  ASSERT_EQ(symlink("../target dir", tree.Path("dir/folder link").c_str()), 0);

  auto rel = Item(tree.Path("dir/rel"));
  EXPECT_TRUE(rel->IsAlias());
  std::unique_ptr<FolderItemImp> resolved(rel->ResolveAlias());
  ASSERT_NE(resolved, nullptr);
  EXPECT_EQ(Text(resolved->GetPath()), tree.Path("dir/target.txt"));
  resolved.reset(Item(tree.Path("abs"))->ResolveAlias());
  ASSERT_NE(resolved, nullptr);
  EXPECT_EQ(Text(resolved->GetPath()), tree.Path("dir/target.txt"));
  // A link to a folder reads as a folder, yet is a link.
  auto folderLink = Item(tree.Path("dir/folder link"));
  EXPECT_EQ(Text(folderLink->GetPath()), tree.Path("dir/folder link/"));
  EXPECT_TRUE(folderLink->IsAlias());
  EXPECT_TRUE(folderLink->IsDirectory());
  resolved.reset(folderLink->ResolveAlias());
  ASSERT_NE(resolved, nullptr);
  EXPECT_EQ(Text(resolved->GetPath()), tree.Path("dir/../target dir/"));
  // Listing with resolution gives the targets.
  auto dir = Item(tree.Path("dir"));
  for (int32_t i = 0; i < dir->GetCount(); ++i) {
    std::unique_ptr<FolderItemImp> child(dir->GetItem(i, true));
    EXPECT_FALSE(child->IsAlias()) << Text(child->GetPath());
  }
  // Not a link: nothing to resolve.
  EXPECT_EQ(Item(tree.Path("dir/target.txt"))->ResolveAlias(), nullptr);
  // Deleting a link deletes the link, not what it points to.
  EXPECT_TRUE(folderLink->Delete());
  EXPECT_FALSE(PathExists(tree.Path("dir/folder link")));
  EXPECT_EQ(ReadFile(tree.Path("target dir/kept")), "k");
}

// A link another user put in a folder everyone may write (sticky, as /tmp)
// is no alias of this user's: it is not resolved, so that the item names
// the link (which opening then refuses), not the file it points to. The
// user's own link there resolves as any other. Only root can make another
// user's link.
TEST(UnixItemOperations, LinksAnotherUserPlantedInASharedFolderAreNotResolved) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can make a link of another user";
  TempTree tree;
  mkdir(tree.Path("shared").c_str(), 0755);
  chmod(tree.Path("shared").c_str(), 01777);
  WriteFile(tree.Path("target"), "t");
  ASSERT_EQ(symlink("../target", tree.Path("shared/planted").c_str()), 0);
  ASSERT_EQ(lchown(tree.Path("shared/planted").c_str(), 65534, 65534), 0);
  ASSERT_EQ(symlink("../target", tree.Path("shared/own").c_str()), 0);

  auto planted = Item(tree.Path("shared/planted"));
  EXPECT_TRUE(planted->IsAlias());
  EXPECT_EQ(planted->ResolveAlias(), nullptr);
  EXPECT_EQ(planted->lastError, EACCES);
  std::unique_ptr<FolderItemImp> resolved(Item(tree.Path("shared/own"))->ResolveAlias());
  ASSERT_NE(resolved, nullptr);
  EXPECT_EQ(Text(resolved->GetPath()), tree.Path("shared/../target"));
}

TEST(UnixItemOperations, WellKnownFoldersAndMakingExecutable) {
  TempTree tree;
  std::unique_ptr<FolderItemImp> etc(Item("/")->FindFolder(1034));
  ASSERT_NE(etc, nullptr);
  EXPECT_EQ(Text(etc->GetPath()), "/etc/");
  const char* home = getenv("HOME");
  std::string saved = home ? home : "";
  setenv("HOME", tree.root().c_str(), 1);
  std::unique_ptr<FolderItemImp> found(Item("/")->FindFolder(1041));
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(Text(found->GetPath()), tree.root() + "/");
  unsetenv("HOME");
  EXPECT_EQ(Item("/")->FindFolder(1041), nullptr);
  if (home) setenv("HOME", saved.c_str(), 1);
  EXPECT_EQ(Item("/")->FindFolder(1000), nullptr);

  WriteFile(tree.Path("tool"), "#!/bin/sh\n");
  chmod(tree.Path("tool").c_str(), 0600);
  mode_t mask = umask(022);
  Item(tree.Path("tool"))->MakeExecutable();
  umask(mask);
  struct stat info;
  stat(tree.Path("tool").c_str(), &info);
  EXPECT_EQ(info.st_mode & 07777, 0711u);
}

}  // namespace
