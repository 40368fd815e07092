/*
 * Checks the text report that debugDumpObjects writes about the live objects: a line of bytes
 * used, a line with the object count, then one class name for each object from the head of the
 * live list. The first test walks the same list beforehand to build the lines it expects, then
 * reads the written file back and compares. The second passes an unwritable path and a null one,
 * and expects one "file" failure from each call.
 */
#include "objects/introspection/HeapReport.h"

#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "ObjectTestSupport.h"
#include "support/memory/Memory.h"

namespace {

// A file that cannot be opened gives an empty vector, so the caller's comparison fails. A line
// longer than 255 characters would come back as several entries.
std::vector<std::string> ReadLines(const std::string& path) {
  std::vector<std::string> lines;
  FILE* f = fopen(path.c_str(), "r");
  if (!f) return lines;
  char buffer[256];
  while (fgets(buffer, sizeof buffer, f)) {
    std::string line(buffer);
    if (!line.empty() && line.back() == '\n') line.pop_back();
    lines.push_back(line);
  }
  fclose(f);
  return lines;
}

TEST(HeapReport, CountsBytesAndObjectsAndNamesEveryLiveObjectInListOrder) {
  char folder[] = "/tmp/qn_heapXXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  std::string path = std::string(folder) + "/heap.txt";

  RuntimeClass* widget = MakeClass("HeapWidget", nullptr, 32);
  RuntimeClass* gadget = MakeClass("HeapGadget", nullptr, 24);
  RuntimeObject* first = RuntimeNewObject(widget);
  RuntimeObject* second = RuntimeNewObject(gadget);
  string where(path.c_str());

  // Expected text, taken from the live list itself before the report
  // allocates anything of its own.
  std::vector<std::string> expected;
  std::vector<std::string> names;
  for (RuntimeObject* o = RuntimeFirstLiveObject(); o; o = o->nextLive)
    names.push_back(stringStorage::CString(RuntimeObjectGetClass(o)->className));
  expected.push_back(std::to_string(names.size()) + " objects");
  expected.insert(expected.end(), names.begin(), names.end());
  // Takes index 0 now, so the vector need not grow between reading the byte count and the dump.
  expected.insert(expected.begin(), std::string(32, ' '));  // the byte line, filled in below

  // The byte count is taken last: the test's own containers allocate from
  // the same pools.
  uint32_t bytes = RuntimeDebugMemoryUsed();
  debugDumpObjects(where.Storage());
  expected[0] = std::to_string(bytes) + " used in heap1";
  EXPECT_EQ(ReadLines(path), expected);
  std::vector<std::string> lines = ReadLines(path);
  // Stops the test here if the two header lines and two names are missing, as the indexing below
  // needs them.
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[2], "HeapGadget");  // newest first
  EXPECT_EQ(lines[3], "HeapWidget");

  RuntimeUnlockObject(second);
  RuntimeUnlockObject(first);
  unlink(path.c_str());
  rmdir(folder);
}

TEST(HeapReport, APathThatCannotBeWrittenIsReported) {
  FailureCapture failures;
  string where("/nonexistent-folder/heap.txt");
  debugDumpObjects(where.Storage());
  debugDumpObjects(nullptr);
  EXPECT_EQ(failures.conditions(), (std::vector<std::string>{"file", "file"}));
}

}  // namespace
