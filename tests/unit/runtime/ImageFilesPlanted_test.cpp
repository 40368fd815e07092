// The image is read from the executable the first argument names, or from
// the loose block files: through a link another user planted in a folder
// others may write, neither reads the file the link leads to (which would
// run the bytes of that user's choosing, or of a victim's file, as the
// application's code). A link of the user's own there is followed as ever.
#include <errno.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "LinkerTestSupport.h"
#include "runtime/image/ApplicationImage.h"
#include "runtime/image/LooseImageFiles.h"
#include "support/streams/TemporaryItems.h"

using namespace linkertest;

namespace {

constexpr uid_t kOtherUser = 65534;

Bytes Block(const Bytes& bytes) {
  Bytes b;
  Put32(&b, (uint32_t)bytes.size());
  b.insert(b.end(), bytes.begin(), bytes.end());
  return b;
}

// An executable's bytes with an image of one code byte behind them.
Bytes Executable() {
  Bytes sequence = Join({Block({0xC3}), Block({}), Block({}), Block({}), Block({}), Block({})});
  Bytes file = Join({Bytes(64, 0x7f), sequence});
  Put32(&file, (uint32_t)sequence.size());
  const char magic[] = QN_IMAGE_MAGIC;
  file.insert(file.end(), magic, magic + QN_IMAGE_MAGIC_LENGTH);
  return file;
}

void Write(const std::string& path, const Bytes& bytes) {
  std::ofstream(path, std::ios::binary).write((const char*)bytes.data(), bytes.size());
}

TEST(ImageFiles, AreNotReadThroughALinkAnotherUserPlanted) {
  if (geteuid() != 0) GTEST_SKIP() << "not root: no link of another user can be made";
  char made[] = "/tmp/qn_image_planted_XXXXXX";
  ASSERT_NE(mkdtemp(made), nullptr);
  std::string root = made;
  // shared/ as /tmp (root's, sticky, writable by all); victim/ root's.
  std::string shared = root + "/shared", victim = root + "/victim";
  ASSERT_EQ(mkdir(shared.c_str(), 0755), 0);
  ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
  ASSERT_EQ(mkdir(victim.c_str(), 0755), 0);
  Write(victim + "/app", Executable());
  Write(victim + "/code.dat", {0xC3, 0x90});
  struct Case {
    const char* what;
    uid_t owner;  // of the links
    bool read;
  } cases[] = {
      {"a link of the user's own", 0, true},
      {"a link another user planted", kOtherUser, false},
  };
  char working[4096];
  ASSERT_NE(getcwd(working, sizeof working), nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string app = shared + "/app", code = shared + "/code.dat";
    ASSERT_EQ(symlink((victim + "/app").c_str(), app.c_str()), 0);
    ASSERT_EQ(symlink((victim + "/code.dat").c_str(), code.c_str()), 0);
    ASSERT_EQ(lchown(app.c_str(), c.owner, c.owner), 0);
    ASSERT_EQ(lchown(code.c_str(), c.owner, c.owner), 0);

    uint8_t* bytes = nullptr;
    uint32_t size = 0;
    std::string problem;
    EXPECT_EQ(ReadWholeFile(code.c_str(), &bytes, &size, &problem), c.read) << problem;
    EXPECT_EQ(size, c.read ? 2u : 0u);
    if (!c.read) EXPECT_NE(problem.find(strerror(EACCES)), std::string::npos) << problem;
    free(bytes);

    // Without the image behind the link, the program's own file is read
    // (this test program carries none) and then the loose files of the
    // working folder (root/, which has none).
    ASSERT_EQ(chdir(root.c_str()), 0);
    ImageBlocks blocks;
    problem.clear();
    bool found = ReadApplicationImage(app.c_str(), &blocks, &problem);
    ASSERT_EQ(chdir(working), 0);
    EXPECT_EQ(found, c.read) << problem;
    EXPECT_EQ(blocks.code.size, c.read ? 1u : 0u);
    unlink(app.c_str());
    unlink(code.c_str());
  }
  RemoveFromDisk(root, true);
}

}  // namespace
