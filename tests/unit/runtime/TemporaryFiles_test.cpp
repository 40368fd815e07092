// Temporary data files made through the support library go with the
// runtime's shutdown tasks, in their place among the other tasks.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "runtime/loop/ShutdownTask.h"
#include "support/streams/DataFile.h"
#include "support/streams/TemporaryItems.h"

namespace {

std::vector<std::string> gSeen;
std::string gFolder;

// Notes, when it runs, whether the temporary folder is still there.
class Witness : public runShutdownTask {
 public:
  ~Witness() override {
    gSeen.push_back(access(gFolder.c_str(), F_OK) == 0 ? "folder there" : "folder gone");
  }
};

TEST(TemporaryFiles, GoWithTheShutdownTasks) {
  InstallShutdownWorkRegistrar();  // as start-up does
  gSeen.clear();
  new Witness;  // registered before the files: runs after their removal
  DataFile* f = NewDataFile();
  ASSERT_TRUE(f->CreateTemporary("kept-open"));
  ASSERT_TRUE(f->Write("x", 1));
  DataFileCleaner* cleaner = new DataFileCleaner(f);  // closes it at quit
  (void)cleaner;
  gFolder = PrivateTemporaryFolder();
  new Witness;  // registered after: runs first
  RunShutdownTasks();
  EXPECT_EQ(gSeen, (std::vector<std::string>{"folder there", "folder gone"}));
  EXPECT_NE(access(gFolder.c_str(), F_OK), 0);
  EXPECT_EQ(f->cleaner, nullptr);
  EXPECT_FALSE(f->Close());  // the cleaner closed it already
  delete f;
  // Files made after the tasks ran get a task of their own.
  f = NewDataFile();
  ASSERT_TRUE(f->CreateTemporary("late"));
  std::string again = PrivateTemporaryFolder();
  f->Close();
  delete f;
  RunShutdownTasks();
  EXPECT_NE(access(again.c_str(), F_OK), 0);
}

}  // namespace
