// The scheduler's choice of the next thread, its slot table and its wake
// times, on records without POSIX threads (the choice only names the next
// record); and the Mutex lock file.
#include <gtest/gtest.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "runtime/threads/MutexLockFile.h"
#include "runtime/threads/ThreadScheduler.h"
#include "runtime/threads/ThreadWaiters.h"
#include "support/streams/TemporaryItems.h"

namespace {

class Scheduler : public ::testing::Test {
 protected:
  void SetUp() override {
    main_ = ThreadMainRecord();
    ASSERT_EQ(ThreadCurrentRecord(), main_);
    ThreadSetRecordSlots(nullptr, 5);
    ThreadClearServedMarks();
  }
  void TearDown() override {
    for (ThreadRecord* r : records_) ThreadRecordDiscard(r);
    ThreadSetRecordSlots(nullptr, 0);
    main_->mWakeTime = main_->mSleepStart = 0;
    main_->mSuspendCount = 0;
  }
  ThreadRecord* NewRecord(int32_t priority) {
    ThreadRecord* r = ThreadRecordNew();
    ThreadSetRecordSlots(r, priority);
    records_.push_back(r);
    return r;
  }
  // The next n choices, as letters: 'M' the main thread, 'a', 'b', ... the
  // records in the order they were made.
  std::string Choices(int n) {
    std::string out;
    for (int i = 0; i < n; ++i) {
      ThreadRecord* r = ThreadChooseNext();
      char c = '?';
      if (r == main_) c = 'M';
      for (size_t k = 0; k < records_.size(); ++k)
        if (records_[k] == r) c = (char)('a' + k);
      out += c;
    }
    return out;
  }
  void Sleep(ThreadRecord* r, uint32_t ms, bool early) {
    uint32_t now = RuntimeTickCountMs();
    r->mSleepStart = now;
    r->mWakeTime = now + ms;
    r->mWakeEarly = early;
  }

  ThreadRecord* main_ = nullptr;
  std::vector<ThreadRecord*> records_;
};

TEST_F(Scheduler, EachThreadGetsItsPriorityInTurnsPerCycleNewestFirst) {
  NewRecord(10);
  EXPECT_EQ(Choices(30), "aaaaaaaaaaMMMMMaaaaaaaaaaMMMMM");
}

TEST_F(Scheduler, PriorityChangesAddSlotsAtTheFrontAndRemoveTheRecordsLast) {
  ThreadRecord* a = NewRecord(5);
  ThreadRecord* b = NewRecord(1);
  ThreadSetRecordSlots(a, 7);
  ASSERT_EQ(ThreadSlotCount(), 5 + 1 + 7);
  // a's two new slots, b's one, a's first five, the main thread's five.
  std::string table;
  for (int i = 0; i < ThreadSlotCount(); ++i)
    table += ThreadSlotAt(i) == a ? 'a' : ThreadSlotAt(i) == b ? 'b' : 'M';
  EXPECT_EQ(table, "aabaaaaaMMMMM");
  ThreadSetRecordSlots(a, 3);
  table.clear();
  for (int i = 0; i < ThreadSlotCount(); ++i)
    table += ThreadSlotAt(i) == a ? 'a' : ThreadSlotAt(i) == b ? 'b' : 'M';
  EXPECT_EQ(table, "aabaMMMMM");
  EXPECT_EQ(a->mPriority, 3);
}

// A huge priority once froze the application: every slot was inserted at
// the front by moving the whole table. It is limited, and what is kept is
// the same table the small steps give: the new slots first, the main
// thread's last.
TEST_F(Scheduler, AHugePriorityIsLimitedAndKeepsTheTableInOrder) {
  ThreadRecord* a = NewRecord(2);
  ThreadSetRecordSlots(a, 1000000);
  EXPECT_EQ(a->mPriority, kThreadMaxSlots);
  ASSERT_EQ(ThreadSlotCount(), kThreadMaxSlots + 5);
  for (int i = 0; i < kThreadMaxSlots; ++i) ASSERT_EQ(ThreadSlotAt(i), a) << i;
  for (int i = kThreadMaxSlots; i < kThreadMaxSlots + 5; ++i) EXPECT_EQ(ThreadSlotAt(i), main_);
  ThreadSetRecordSlots(a, -7);
  EXPECT_EQ(ThreadSlotCount(), 5);
  EXPECT_EQ(a->mPriority, 0);
}

TEST_F(Scheduler, SleepingAndSuspendedThreadsAreSkipped) {
  ThreadRecord* a = NewRecord(2);
  ThreadRecord* b = NewRecord(2);
  Sleep(a, 60000, false);
  b->mSuspendCount = 1;
  EXPECT_EQ(Choices(7), "MMMMMMM");
  b->mSuspendCount = 0;
  ThreadClearServedMarks();
  EXPECT_EQ(Choices(7), "bbMMMMM");
}

TEST_F(Scheduler, AnEarlyWakeSleeperIsChosenAheadOfLaterReadySlotsOncePerCycle) {
  ThreadRecord* a = NewRecord(1);
  NewRecord(1);  // b, ahead of a in the table
  Sleep(a, 60000, true);
  a->mStateBits = kThreadSleepingBit;
  // b's slot comes first; then a's unserved early-wake slot wins over the
  // main thread's ready slots behind it, and a reads as running.
  EXPECT_EQ(Choices(2), "ba");
  EXPECT_EQ(a->mStateBits, 0u);
  EXPECT_EQ(Choices(6), "MMMMMb");
}

TEST_F(Scheduler, OnlyRecordsThatReallySleepGiveAWait) {
  // Records that never slept (wake time 0) and records woken by Resume
  // give no wait at all, not one of about 2^31 ms.
  ThreadRecord* a = NewRecord(1);
  EXPECT_EQ(ThreadMsUntilNextWake(), 0u);
  ThreadRecordResume(a);
  EXPECT_EQ(ThreadMsUntilNextWake(), 0u);
  Sleep(a, 5000, false);
  uint32_t wait = ThreadMsUntilNextWake();
  EXPECT_GT(wait, 4000u);
  EXPECT_LE(wait, 5000u);
  // A suspended sleeper cannot run when it wakes.
  a->mSuspendCount = 1;
  EXPECT_EQ(ThreadMsUntilNextWake(), 0u);
  a->mSuspendCount = 0;
  // Resume ends the sleep.
  ThreadRecordResume(a);
  EXPECT_EQ(ThreadMsUntilNextWake(), 0u);
  EXPECT_EQ(a->mSuspendCount, 0);
}

TEST_F(Scheduler, ASleepThatWrapsTheClockEndsAtTheNextChoice) {
  ThreadRecord* a = NewRecord(1);
  uint32_t now = RuntimeTickCountMs();
  // Began "after" now: the clock wrapped below the start, so a is ready.
  a->mSleepStart = now + 1000;
  a->mWakeTime = now + 2000;
  EXPECT_EQ(Choices(1), "a");
}

TEST_F(Scheduler, AWakeUpNeverDrivesTheSuspensionCountBelowZero) {
  ThreadRecord* a = NewRecord(1);
  ThreadWaiters waiters;
  waiters.Append(a);
  a->mSuspendCount = 0;  // resumed meanwhile
  EXPECT_EQ(ThreadWaitersWakeFirst(&waiters), a);
  EXPECT_EQ(a->mSuspendCount, 0);
  EXPECT_EQ(ThreadWaitersWakeFirst(&waiters), nullptr);
}

TEST(SchedulerClock, CountsFromTwoToTheThirtyFirst) {
  uint32_t a = RuntimeTickCountMs();
  usleep(50000);
  uint32_t b = RuntimeTickCountMs();
  EXPECT_GE(b - a, 16u);
  EXPECT_LT(b - a, 1000u);
}

std::string TestLockName() { return "qn-unit-mutex-" + std::to_string(getpid()); }

bool Exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

TEST(MutexLockFileTest, ASecondOpenOfTheSameNameCannotLockItWhileTheFirstHolds) {
  MutexLockFile* first = MutexLockFile::Create(TestLockName());
  MutexLockFile* second = MutexLockFile::Create(TestLockName());
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->Path(), std::string(MutexLockFolder()) + TestLockName());
  EXPECT_TRUE(first->Lock());
  EXPECT_FALSE(first->Lock());
  EXPECT_FALSE(second->Lock());
  // A finalisation that does not hold the lock leaves the file alone.
  second->RemoveFile();
  EXPECT_TRUE(Exists(first->Path()));
  first->Unlock();
  EXPECT_TRUE(second->Lock());
  second->RemoveFile();
  EXPECT_FALSE(Exists(first->Path()));
  // The name still works after the file went: the lock makes it anew.
  EXPECT_TRUE(first->Lock());
  first->RemoveFile();
  delete first;
  delete second;
}

TEST(MutexLockFileTest, NamesStayInsideTheFolderAndUnnamedFilesAreUnique) {
  MutexLockFile* dotted = MutexLockFile::Create("../" + TestLockName());
  ASSERT_TRUE(dotted);
  EXPECT_EQ(dotted->Path().find(MutexLockFolder()), 0u);
  EXPECT_EQ(dotted->Path().find('/', strlen(MutexLockFolder())), std::string::npos);
  dotted->RemoveFile();
  delete dotted;
  MutexLockFile* a = MutexLockFile::Create("");
  MutexLockFile* b = MutexLockFile::Create("");
  ASSERT_TRUE(a && b);
  EXPECT_NE(a->Path(), b->Path());
  // Unnamed files live in the private folder that goes at quit.
  EXPECT_EQ(a->Path().find(PrivateTemporaryFolder() + "/"), 0u);
  EXPECT_TRUE(a->Lock());
  EXPECT_TRUE(b->Lock());
  a->RemoveFile();
  b->RemoveFile();
  EXPECT_FALSE(Exists(a->Path()));
  delete a;
  delete b;
}

TEST(MutexLockFileTest, ALinkPlantedUnderTheNameIsNotFollowed) {
  std::string victim = PrivateTemporaryFolder() + "/victim";
  std::string planted = std::string(MutexLockFolder()) + TestLockName() + "-planted";
  unlink(planted.c_str());
  ASSERT_EQ(symlink(victim.c_str(), planted.c_str()), 0);
  MutexLockFile* m = MutexLockFile::Create(TestLockName() + "-planted");
  EXPECT_EQ(m, nullptr);
  EXPECT_FALSE(Exists(victim));  // not made through the link
  delete m;
  unlink(planted.c_str());
}

}  // namespace
